/*
 * Window-flag, geometry and hide-timer helpers for popups, written as free functions that keep no
 * state; the caller owns the timer that followMouse drives.
 */
#include "VNLRibbonPopupSupport.h"

#include "IVNLMainForm.h"
#include "IVNLToolBarBuilder.h"
#include "VNLGroup.h"

#include "RibbonMainWindow.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace VNLRibbonPopup {

bool isWindow(const QWidget* widget)
{
    return widget && (int(widget->windowFlags()) & kPopupFlags) != 0;
}

void makeFrameless(QWidget* widget)
{
    if (!widget)
        return;
    // Flags of 0x9 become 0x801: bit 0x1 is cleared and set again, so isWindow still answers true
    // afterwards. Qt hides a visible widget when its window flags change, so the caller must show
    // it again.
    const int flags = (int(widget->windowFlags()) & ~kPopupFlags) | kFramelessWindowFlags;
    widget->setWindowFlags(Qt::WindowFlags(flags));
}

QRect globalRect(const QWidget* widget)
{
    if (!widget)
        return QRect();
    const QRect r = widget->rect();
    return QRect(widget->mapToGlobal(r.topLeft()), widget->mapToGlobal(r.bottomRight()));
}

bool keepPinnedOnPageChange(QWidget* widget)
{
    auto* form = dynamic_cast<IVNLMainForm*>(VNLGroup::findMainWindow(widget));
    IVNLToolBarBuilder* builder = form ? form->getToolBarBuilder() : nullptr;
    return builder && builder->optionFlag();
}

bool followMouse(QTimer* hideTimer, bool inside, QEvent::Type type)
{
    if (inside) {
        hideTimer->stop();
        return false;
    }
    if (type == QEvent::ActivationChange)
        return true;
    // A running timer is not restarted, so repeated leave events cannot push the hide back.
    if (!hideTimer->isActive())
        hideTimer->start(kHideDelayMs);
    return false;
}

bool isProductStyleActive()
{
    return QCoreApplication::instance() &&
           QCoreApplication::instance()->property("VNLHWMRibbonStyle").toBool();
}

} // namespace VNLRibbonPopup
