/*
 * Shares key grabs through one process-wide table of use counts. The first acquire of a
 * combination asks the server, later ones only raise the count, and the release that brings it to
 * zero ungrabs. One combination stands for four server grabs, one per lock variant, which are held
 * or given up together.
 */
#include "KVXHotKeyGrabs.h"

#include <cstdlib>

namespace {

quint32 keyOf(xcb_keycode_t keycode, quint16 modifiers)
{
    // The key code sits above the 16 modifier bits, so the two cannot overlap: code 39 with mask
    // 12 gives 2555916.
    return quint32(keycode) << 16 | modifiers;
}

// The lock states under which a grab must still fire: none, Caps Lock, Num Lock (Mod2), both.
const quint16 kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

QHash<quint32, int>& KVXHotKeyGrabs::counts()
{
    static QHash<quint32, int> table;
    return table;
}

bool KVXHotKeyGrabs::acquire(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t keycode,
                             quint16 modifiers)
{
    // A new combination gets an entry of 0 here, which the refusal path has to remove again: a
    // later release would find it, count down to -1 and report success.
    int& uses = counts()[keyOf(keycode, modifiers)];
    if (uses > 0) {
        ++uses;
        return true;
    }
    bool refused = false;
    for (quint16 variant : kLockVariants) {
        xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, root, modifiers | variant, keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The refusal (BadAccess) is read at once, not found later among the events.
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            refused = true;
        }
    }
    if (refused) {
        // Some variants may have been granted before or after the refused one, so all four are
        // given back.
        ungrabAll(connection, root, keycode, modifiers);
        counts().remove(keyOf(keycode, modifiers));
        return false;
    }
    uses = 1;
    return true;
}

bool KVXHotKeyGrabs::release(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t keycode,
                             quint16 modifiers)
{
    auto it = counts().find(keyOf(keycode, modifiers));
    if (it == counts().end())
        return false;
    if (--it.value() == 0) {
        counts().erase(it);
        ungrabAll(connection, root, keycode, modifiers);
    }
    return true;
}

int KVXHotKeyGrabs::useCount(xcb_keycode_t keycode, quint16 modifiers)
{
    return counts().value(keyOf(keycode, modifiers), 0);
}

void KVXHotKeyGrabs::ungrabAll(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t keycode,
                               quint16 modifiers)
{
    for (quint16 variant : kLockVariants)
        xcb_ungrab_key(connection, keycode, root, modifiers | variant);
    // Ungrab requests wait in the output buffer until flushed; without this the keys could stay
    // grabbed for a while.
    xcb_flush(connection);
}
