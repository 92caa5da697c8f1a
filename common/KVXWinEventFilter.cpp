/*
 * Picks X11 key presses out of the native event stream and passes them to the owner, whose answer
 * decides whether the event is consumed. Without an owner, events pass through.
 */
#include "KVXWinEventFilter.h"

#include "KVXGlobalShortCut.h"

#include <xcb/xcb.h>

KVXWinEventFilter::KVXWinEventFilter(KVXGlobalShortCut* owner) : m_owner(owner) {}

KVXWinEventFilter::~KVXWinEventFilter() = default;

bool KVXWinEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result);
    // The type name tells what message points to, so it must be checked before the cast below.
    if (!m_owner || !message || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; they count the same.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // detail is the key code of the physical key, not a character; state holds the modifier and
    // button bits.
    return m_owner->handleKeyPress(press->detail, press->state);
}
