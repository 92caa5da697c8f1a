/*
 * A large-icon tool button that can also act as a checkable tab, with a roomier size hint.
 */
#include "RibbonBackstageButton.h"

namespace HarloRibbon {

RibbonBackstageButton::RibbonBackstageButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(32, 32));
}

void RibbonBackstageButton::setTabStyle(bool tabStyle)
{
    m_tabStyle = tabStyle;
    setCheckable(tabStyle);
    setAutoExclusive(tabStyle);
}

QSize RibbonBackstageButton::sizeHint() const
{
    const QSize base = QToolButton::sizeHint();
    // A base of 90 by 40 with a 16 px font height gives 120 by 48.
    return QSize(qMax(base.width() + 16, 120), qMax(base.height() + 8, fontMetrics().height() + 16));
}

} // namespace HarloRibbon
