/*
 * Turns a key text into a key grab on the X server and reports its presses. Registration
 * translates the Qt key to a virtual key, then to a key symbol, then to this keyboard's key code,
 * and takes a counted grab that equal shortcuts share. The event filter hands key presses to
 * handleKeyPress, which compares them with the code and mask stored at registration.
 */
#include "KVXGlobalShortCut.h"

#include "KVXHotKeyGrabs.h"
#include "KVXHotKeyTable.h"
#include "KVXLog.h"
#include "KVXWinEventFilter.h"

#include <QApplication>
#include <QX11Info>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

// The first key code that produces the symbol on this server's keyboard; 0 when none does.
xcb_keycode_t keycodeOf(xcb_connection_t* connection, quint32 keysym)
{
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (!symbols)
        return 0;
    xcb_keycode_t code = 0;
    // The library allocates this list and leaves it to the caller to free.
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
        code = codes[0];
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    return code;
}

} // namespace

KVXGlobalShortCut::KVXGlobalShortCut(QString keyText, QObject* parent)
    : QObject(nullptr), m_app(qobject_cast<QApplication*>(parent)), m_filter(new KVXWinEventFilter(this)),
      m_sequence(keyText, QKeySequence::NativeText)
{
    if (m_app)
        m_app->installNativeEventFilter(m_filter);
    if (!registerHotKey())
        KVXLog::logError(QStringLiteral("The global HotKey: %1 register failed.").arg(keyText));
}

KVXGlobalShortCut::~KVXGlobalShortCut()
{
    unregisterHotKey();
    if (m_app)
        m_app->removeNativeEventFilter(m_filter);
    delete m_filter;
}

quint32 KVXGlobalShortCut::nativeKeycode(Qt::Key key)
{
    return KVXHotKeyTable::nativeKeycode(key);
}

quint32 KVXGlobalShortCut::nativeModifiers(Qt::KeyboardModifiers modifiers)
{
    return KVXHotKeyTable::nativeModifiers(modifiers);
}

bool KVXGlobalShortCut::registerHotKey()
{
    // Only the first key of a multi-key sequence counts.
    const int first = m_sequence.isEmpty() ? 0 : m_sequence[0];
    // "Ctrl+Alt+S" splits into key 83 and two modifier bits; these become native flags 3 and later
    // X mask 12.
    m_key = Qt::Key(first & ~Qt::KeyboardModifierMask);
    m_modifiers = Qt::KeyboardModifiers(first & Qt::KeyboardModifierMask);
    const quint32 key = nativeKeycode(m_key);
    const quint32 modifiers = nativeModifiers(m_modifiers);
    m_hotKeys.insert(qMakePair(key, modifiers), this);

    // A repeated call gives back its old grab first; otherwise the shared count would rise twice
    // for one later release.
    releaseGrab();
    // An empty sequence ends here too, as key 0 has no table entry.
    if (key == 0 || !QX11Info::isPlatformX11())
        return false;
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_keycode_t code = keycodeOf(connection, KVXHotKeyTable::keysymOfVirtualKey(key));
    if (code == 0)
        return false;
    const quint16 xModifiers = KVXHotKeyTable::xModifiersOf(modifiers);
    if (!KVXHotKeyGrabs::acquire(connection, QX11Info::appRootWindow(), code, xModifiers))
        return false;
    // Stored only after success, so that the release names exactly the combination that was
    // acquired.
    m_grabbed = true;
    m_xKeycode = code;
    m_xModifiers = xModifiers;
    return true;
}

bool KVXGlobalShortCut::unregisterHotKey()
{
    const bool held = m_grabbed;
    releaseGrab();
    return held;
}

void KVXGlobalShortCut::releaseGrab()
{
    if (!m_grabbed)
        return;
    // Cleared so that a second call, such as the destructor's, cannot drop another shortcut's use
    // of the same grab.
    m_grabbed = false;
    if (QX11Info::isPlatformX11())
        KVXHotKeyGrabs::release(QX11Info::connection(), QX11Info::appRootWindow(), xcb_keycode_t(m_xKeycode),
                                m_xModifiers);
}

bool KVXGlobalShortCut::handleKeyPress(quint32 xKeycode, quint16 xState)
{
    // Ctrl+Alt with Caps Lock arrives as 14 and is reduced to 12 before the comparison.
    if (!m_grabbed || xKeycode != m_xKeycode || KVXHotKeyTable::significantXModifiers(xState) != m_xModifiers)
        return false;
    const auto pair = qMakePair(nativeKeycode(m_key), nativeModifiers(m_modifiers));
    if (!m_hotKeys.contains(pair))
        return false;
    emit activated();
    return true;
}
