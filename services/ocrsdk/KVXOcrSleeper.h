#pragma once

#include "KVXOCRSDKExport.h"

#include <atomic>
#include <functional>

// How OCR jobs wait between service calls: whole seconds, ended early by the job's cancel flag. Tests put
// in a sleeper of their own to run the protocol without real waits.
class KVXOCRSDK_EXPORT KVXOcrSleeper
{
public:
    using Function = std::function<void(int seconds, const std::atomic<bool>& cancel)>;

    // Process-wide; null restores real waiting.
    static void set(Function sleeper);
    static void sleep(int seconds, const std::atomic<bool>& cancel);
};
