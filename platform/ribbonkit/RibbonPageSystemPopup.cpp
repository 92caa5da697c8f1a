/*
 * Shows a menu of commands under a caption band and, on each show, lays it over the page area of
 * the popup bar passed to setPopupBar, if that bar is visible.
 */
#include "RibbonPageSystemPopup.h"

#include "RibbonPageSystemPopupListCaption.h"
#include "RibbonSystemPopupBar.h"

#include <QWidgetAction>

namespace HarloRibbon {

RibbonPageSystemPopup::RibbonPageSystemPopup(const QString& caption, QWidget* parent)
    : QMenu(caption, parent), m_caption(caption)
{
    auto* captionAction = new QWidgetAction(this);
    auto* band = new RibbonPageSystemPopupListCaption(caption, this);
    band->setMinimumHeight(band->captionHeight());
    captionAction->setDefaultWidget(band);
    captionAction->setEnabled(false);
    addAction(captionAction);
}

void RibbonPageSystemPopup::setPopupBar(RibbonSystemPopupBar* bar)
{
    m_bar = bar;
}

void RibbonPageSystemPopup::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    // Without a visible bar the menu keeps the geometry QMenu gave it.
    if (!m_bar || !m_bar->isVisible())
        return;
    // Over the bar's page area rather than beside the command.
    const QRect area = m_bar->pageArea();
    const QPoint origin = m_bar->mapToGlobal(area.topLeft());
    // The page area is a minimum: an area of 300x400 with a size hint of 340x250 gives 340x400.
    setGeometry(QRect(
        origin, QSize(qMax(area.width(), sizeHint().width()), qMax(area.height(), sizeHint().height()))));
}

} // namespace HarloRibbon
