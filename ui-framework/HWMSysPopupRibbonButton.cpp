/*
 * Paints the button in two layers: first the ribbon style's primitive for popup bar buttons, then
 * the normal QToolButton painting on top.
 */
#include "HWMSysPopupRibbonButton.h"

#include "RibbonStyleElements.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

HWMSysPopupRibbonButton::HWMSysPopupRibbonButton(QWidget* parent) : QToolButton(parent) {}

bool HWMSysPopupRibbonButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        event->ignore();
    return QToolButton::event(event);
}

void HWMSysPopupRibbonButton::paintEvent(QPaintEvent* event)
{
    {
        // The inner block destroys the painter before the base class opens its own, as a widget
        // takes one active painter at a time.
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Asking for the largest possible size lets the icon decide, not the button's iconSize.
        option.iconSize =
            icon().actualSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QIcon::Normal, QIcon::Off);
        QPainter painter(this);
        style()->drawPrimitive(HarloRibbon::StyleElement::PE_SystemPopupBarButton, &option, &painter, this);
    }
    QToolButton::paintEvent(event);
}
