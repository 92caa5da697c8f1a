#pragma once

#include "KVXNetworkExport.h"

#include <QString>

// The service clients' own log files: one file per process in
// <common documents>/Metrivo/KVX SC/<side>/log/<prefix>yyyyMMddhhmmss.log, a line per message, flushed as
// written. Secrets must be masked before a message gets here.
class KVXNETWORK_EXPORT KVXServiceLog
{
public:
    // Writes one INFO line to the named log, creating its file on first use. side: "Client" or "Server";
    // layout: the log4cplus pattern the file is made with (null: the network service's).
    static void info(const char* loggerName, const QString& side, const QString& filePrefix,
                     const QString& message, const char* file, int line, const char* function,
                     const char* layout = nullptr);
    // The file the named log writes to, empty before its first line.
    static QString fileOf(const char* loggerName);
    // Closes every log; called at exit after the services are gone.
    static void shutdown();
};

#define KVX_NETWORK_LOG(message)                                                                             \
    KVXServiceLog::info("KVXNetworkLog", QStringLiteral("Client"), QStringLiteral("KVXNetworkLog_"),         \
                        (message), __FILE__, __LINE__, __func__)
