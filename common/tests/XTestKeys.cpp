/*
 * Fakes a shortcut as XTest events, using the key codes of the current keyboard map. The modifiers
 * go down before the key and come up after it in reverse order; XFlush then sends the queued
 * requests.
 */
#include "XTestKeys.h"

#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

void XTestKeys::pressWithControl(quint32 keysym, bool shift)
{
    Display* display = QX11Info::display();
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, control, True, 0);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, True, 0);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, False, 0);
    XTestFakeKeyEvent(display, control, False, 0);
    XFlush(display);
}
