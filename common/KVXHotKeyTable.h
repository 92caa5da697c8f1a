#pragma once

#include "KVXCommonExport.h"

#include <Qt>

// The key and modifier tables of the global hotkeys. Registrations are described with the family's
// virtual-key codes and modifier flags; on X11 they become a key symbol, a key code and a modifier mask.
namespace KVXHotKeyTable {

enum NativeModifier : quint32
{
    ModAlt = 1,
    ModControl = 2,
    ModShift = 4,
    ModWin = 8,
};

// Virtual-key code of a Qt key; 0 for every key without one.
KVXCOMMON_EXPORT quint32 nativeKeycode(Qt::Key key);
// Shift 4, Control 2, Alt 1, Meta 8, combined; the keypad flag and anything else is dropped.
KVXCOMMON_EXPORT quint32 nativeModifiers(Qt::KeyboardModifiers modifiers);
// The X key symbol of a virtual-key code; 0 when there is none.
KVXCOMMON_EXPORT quint32 keysymOfVirtualKey(quint32 virtualKey);
// The X modifier mask (Shift, Control, Mod1, Mod4) of the native flags.
KVXCOMMON_EXPORT quint16 xModifiersOf(quint32 nativeModifiers);
// The X modifiers that take part in a hotkey: Lock, NumLock and the mouse buttons are left out.
KVXCOMMON_EXPORT quint16 significantXModifiers(quint16 state);

} // namespace KVXHotKeyTable
