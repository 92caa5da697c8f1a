/*
 * Translates hotkeys in two stages through constant tables. A Qt key becomes a virtual-key code
 * and that code an X key symbol, while modifiers go from Qt flags to native flags and then to an X
 * mask. The two lookup tables are built on first use and not changed afterwards, and a key missing
 * from them yields 0.
 */
#include "KVXHotKeyTable.h"

#include <QHash>

#include <X11/keysym.h>

namespace {

// X modifier masks (the core protocol's values).
constexpr quint16 kShiftMask = 1 << 0;
// Alt is carried by Mod1 and Meta by Mod4; the native flags use other numbers for the same
// modifiers, so the two sets must not be mixed.
constexpr quint16 kControlMask = 1 << 2;
constexpr quint16 kMod1Mask = 1 << 3;
constexpr quint16 kMod4Mask = 1 << 6;

const QHash<int, quint32>& virtualKeys()
{
    static const QHash<int, quint32> table = [] {
        // Several Qt keys may share a code: Backtab is the Tab key pressed with Shift, and Return
        // and Enter both become 13. The sign keys use number pad codes, so Asterisk becomes 106
        // and then XK_KP_Multiply.
        QHash<int, quint32> t{
            {Qt::Key_Space, 32},    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Comma, 108},
            {Qt::Key_Minus, 109},   {Qt::Key_Slash, 111},    {Qt::Key_Escape, 27}, {Qt::Key_Tab, 9},
            {Qt::Key_Backtab, 9},   {Qt::Key_Backspace, 8},  {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
            {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},    {Qt::Key_Pause, 19},  {Qt::Key_Print, 42},
            {Qt::Key_Clear, 12},    {Qt::Key_Home, 36},      {Qt::Key_End, 35},    {Qt::Key_Left, 37},
            {Qt::Key_Up, 38},       {Qt::Key_Right, 39},     {Qt::Key_Down, 40},   {Qt::Key_PageUp, 33},
            {Qt::Key_PageDown, 34},
        };
        // Qt numbers digits and letters by their ASCII codes, so the value serves as the code
        // unchanged: Key_A is 65.
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
            t.insert(k, quint32(k));
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            t.insert(k, quint32(k));
        // F1 to F24 take 112 to 135; F5, for example, is 112 + 4 = 116.
        for (int i = 0; i < 24; ++i)
            t.insert(Qt::Key_F1 + i, 112 + i);
        return t;
    }();
    return table;
}

const QHash<quint32, quint32>& keysyms()
{
    // Covers each code that virtualKeys() can return; a code added there needs its symbol here as
    // well.
    static const QHash<quint32, quint32> table = [] {
        QHash<quint32, quint32> t{
            {32, XK_space},        {106, XK_KP_Multiply}, {107, XK_KP_Add}, {108, XK_KP_Separator},
            {109, XK_KP_Subtract}, {111, XK_KP_Divide},   {27, XK_Escape},  {9, XK_Tab},
            {8, XK_BackSpace},     {13, XK_Return},       {45, XK_Insert},  {46, XK_Delete},
            {19, XK_Pause},        {42, XK_Print},        {12, XK_Clear},   {36, XK_Home},
            {35, XK_End},          {37, XK_Left},         {38, XK_Up},      {39, XK_Right},
            {40, XK_Down},         {33, XK_Prior},        {34, XK_Next},
        };
        // Digits and letters are offsets into consecutive symbols: 'S' is 83, 18 past 'A', and
        // gives XK_a + 18, which is XK_s.
        for (quint32 vk = '0'; vk <= '9'; ++vk)
            t.insert(vk, XK_0 + (vk - '0'));
        // Letters grab the key of the lower-case symbol; Shift is a modifier of its own.
        for (quint32 vk = 'A'; vk <= 'Z'; ++vk)
            t.insert(vk, XK_a + (vk - 'A'));
        for (quint32 i = 0; i < 24; ++i)
            t.insert(112 + i, XK_F1 + i);
        return t;
    }();
    return table;
}

} // namespace

quint32 KVXHotKeyTable::nativeKeycode(Qt::Key key)
{
    return virtualKeys().value(int(key), 0);
}

quint32 KVXHotKeyTable::nativeModifiers(Qt::KeyboardModifiers modifiers)
{
    quint32 native = 0;
    if (modifiers & Qt::ShiftModifier)
        native |= ModShift;
    if (modifiers & Qt::ControlModifier)
        native |= ModControl;
    if (modifiers & Qt::AltModifier)
        native |= ModAlt;
    if (modifiers & Qt::MetaModifier)
        native |= ModWin;
    return native;
}

quint32 KVXHotKeyTable::keysymOfVirtualKey(quint32 virtualKey)
{
    return keysyms().value(virtualKey, 0);
}

// Control and Alt, native 2 | 1 = 3, become 4 | 8 = 12.
quint16 KVXHotKeyTable::xModifiersOf(quint32 nativeModifiers)
{
    quint16 mask = 0;
    if (nativeModifiers & ModShift)
        mask |= kShiftMask;
    if (nativeModifiers & ModControl)
        mask |= kControlMask;
    if (nativeModifiers & ModAlt)
        mask |= kMod1Mask;
    if (nativeModifiers & ModWin)
        mask |= kMod4Mask;
    return mask;
}

quint16 KVXHotKeyTable::significantXModifiers(quint16 state)
{
    // These must be the same bits that xModifiersOf can set, because the two results are compared
    // for equality. Control with Num Lock, 4 | 16 = 20, comes out as 4.
    return state & (kShiftMask | kControlMask | kMod1Mask | kMod4Mask);
}
