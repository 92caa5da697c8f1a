#pragma once

#include "HarloRibbonExport.h"

#include <QToolButton>

namespace HarloRibbon {

// A large flat command button for the pages of the backstage view.
class HARLORIBBON_EXPORT RibbonBackstageButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RibbonBackstageButton(QWidget* parent = nullptr);

    // A tab-like button stays pressed while its page shows.
    void setTabStyle(bool tabStyle);
    bool tabStyle() const { return m_tabStyle; }
    QSize sizeHint() const override;

private:
    bool m_tabStyle = false;
};

} // namespace HarloRibbon
