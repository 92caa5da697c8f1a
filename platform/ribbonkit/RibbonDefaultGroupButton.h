#pragma once

#include "HarloRibbonExport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QToolButton>

namespace HarloRibbon {

class RibbonGroup;

// The page's stand-in for a reduced group: one large button titled like the group. A press on
// it shows the group as a popup under the button.
class HARLORIBBON_EXPORT RibbonDefaultGroupButton : public QToolButton
{
    Q_OBJECT
public:
    RibbonDefaultGroupButton(RibbonGroup* group, QWidget* parent);

    RibbonGroup* group() const { return m_group; }
    QSize sizeHint() const override;
    // The width such a button takes for a title, measured with the context's font and style.
    static int widthFor(const QWidget* context, const QString& title);

    // Called by the group when its popup closes: a press that closed the popup does not reopen it.
    void popupClosed();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<RibbonGroup> m_group;
    QElapsedTimer m_closedAt;
};

} // namespace HarloRibbon
