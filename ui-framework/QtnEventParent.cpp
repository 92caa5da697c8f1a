/*
 * Gives the event a type registered once, on the first call, and reused afterwards.
 */
#include "QtnEventParent.h"

QtnEventParent::QtnEventParent(HWMRibbonSystemPopupBar* bar) : QEvent(eventType()), m_bar(bar) {}

QEvent::Type QtnEventParent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
