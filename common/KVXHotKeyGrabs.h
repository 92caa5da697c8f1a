#pragma once

#include <QHash>

#include <xcb/xcb.h>

// The process's key grabs on the root window, counted per (key code, modifiers): several shortcuts of one
// combination share one grab, and releasing one never drops another's. GUI thread only.
class KVXHotKeyGrabs
{
public:
    // Grabs the combination (also with Lock and NumLock on, or it never fires while they are); false
    // when the X server refuses it, typically because another client holds it.
    static bool acquire(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t keycode,
                        quint16 modifiers);
    // Drops one use; the grab goes with the last one. False when the combination was not held.
    static bool release(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t keycode,
                        quint16 modifiers);
    // Uses of a combination in this process (for tests and diagnostics).
    static int useCount(xcb_keycode_t keycode, quint16 modifiers);

private:
    static void ungrabAll(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t keycode,
                          quint16 modifiers);
    static QHash<quint32, int>& counts();
};
