#pragma once

#include "KVXCollectorExport.h"

#include <QString>

#include <functional>

// The usage-experience server as this program uses it: the five operations the client calls, numbered as
// the server numbers them.
class KVXCOLLECTOR_EXPORT IKVXRhyServer
{
public:
    virtual ~IKVXRhyServer();
    // 1: announces the application.
    virtual void start(const QString& appName, const QString& appVersion) = 0;
    // 2: one action record (compact JSON) of a category.
    virtual void logAction(const QString& category, const QString& record) = 0;
    // 3: a named counter.
    virtual void logActCount(const QString& name, long count) = 0;
    // 5: the server's answer to the last record; the client does not use it.
    virtual void lastAnswer(QString* text, bool* hasText) = 0;
    // 10: called right after start.
    virtual void activate() = 0;
};

// Makes the server; null when none can be made. Tests replace it with a recording one.
using KVXRhyServerFactory = std::function<IKVXRhyServer*()>;
