#pragma once

#include "KVXSystemExport.h"

#include <QString>

// The family log: one text file per run, one line per call, safe from any thread.
// Calls before initLog (or after a failed one) write nothing and do no harm.
class KVXSYSTEM_EXPORT KVXLog
{
public:
    // Opens (and empties) the log file, creating its folder; false when it cannot be opened.
    static bool initLog(const QString& file, const QString& productCode, int mode);
    // Writes a line "yyyy-MM-dd hh:mm:ss.zzz [INFO] text" or "... [ERROR] text"; each line is flushed.
    static void logInfo(const QString& text);
    static void logError(const QString& text);
    // The number of logError calls of this run.
    static int errorCount();
    // Closes the file; later calls write nothing until the next initLog.
    static void closeLog();
};
