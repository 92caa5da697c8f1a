#pragma once

#include <QtGlobal>

// Key presses sent to the X server through XTest, kept apart from the test code because Xlib's macros
// collide with GoogleTest's names.
namespace XTestKeys {

// Presses and releases the key of the symbol with Control (and Shift) held, as a person would.
void pressWithControl(quint32 keysym, bool shift);

} // namespace XTestKeys
