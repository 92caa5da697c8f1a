#pragma once

#include "KVXCommonExport.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>

class QApplication;
class KVXWinEventFilter;

// A system-wide hotkey: the first key of a key-sequence text (for example "Ctrl+Alt+S") is grabbed on the
// X server, so that pressing it emits activated() even while another program has the focus. Registered
// from construction to destruction. Where no X server is used (Wayland, offscreen) registration fails
// with a log line and the object simply never fires.
class KVXCOMMON_EXPORT KVXGlobalShortCut : public QObject
{
    Q_OBJECT

public:
    // parent: the application object, on which the event filter is installed; the shortcut does not
    // become its child (the creator deletes it).
    KVXGlobalShortCut(QString keyText, QObject* parent);
    ~KVXGlobalShortCut() override;

    // True when the X server accepted the grab.
    bool registerHotKey();
    // True when this object's grab was released.
    bool unregisterHotKey();
    bool isRegistered() const { return m_grabbed; }

    // Called by the filter with an X key press; emits activated() and returns true for this object's
    // combination (whatever the lock keys), false for any other.
    bool handleKeyPress(quint32 xKeycode, quint16 xState);

signals:
    void activated();

private:
    static quint32 nativeKeycode(Qt::Key key);
    static quint32 nativeModifiers(Qt::KeyboardModifiers modifiers);
    void releaseGrab();

    // (virtual key, modifier flags) -> this object; holds only its own registration.
    QHash<QPair<quint32, quint32>, KVXGlobalShortCut*> m_hotKeys;
    QApplication* m_app;
    KVXWinEventFilter* m_filter;
    QKeySequence m_sequence;
    Qt::Key m_key = Qt::Key(0);
    Qt::KeyboardModifiers m_modifiers;
    // The grab made for the registration.
    bool m_grabbed = false;
    quint32 m_xKeycode = 0;
    quint16 m_xModifiers = 0;
};
