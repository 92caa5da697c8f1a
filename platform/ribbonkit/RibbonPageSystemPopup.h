#pragma once

#include "HarloRibbonExport.h"

#include <QMenu>
#include <QPointer>

namespace HarloRibbon {

class RibbonSystemPopupBar;

// A page of commands that a command of the system popup opens over the popup's page area,
// under a caption.
class HARLORIBBON_EXPORT RibbonPageSystemPopup : public QMenu
{
    Q_OBJECT
public:
    explicit RibbonPageSystemPopup(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // The popup bar whose page area the page covers (set by the bar).
    void setPopupBar(RibbonSystemPopupBar* bar);
    RibbonSystemPopupBar* popupBar() const { return m_bar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_caption;
    QPointer<RibbonSystemPopupBar> m_bar;
};

} // namespace HarloRibbon
