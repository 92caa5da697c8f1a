#pragma once

#include "KVXCommonExport.h"

#include <QAbstractNativeEventFilter>

class KVXGlobalShortCut;

// Watches the application's native events for key presses of its shortcut's grabbed combination.
class KVXCOMMON_EXPORT KVXWinEventFilter : public QAbstractNativeEventFilter
{
public:
    explicit KVXWinEventFilter(KVXGlobalShortCut* owner);
    ~KVXWinEventFilter() override;

    // Consumes ("xcb_generic_event_t") key presses of the owner's combination and emits its activated();
    // every other event passes on.
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    KVXGlobalShortCut* m_owner;
};
