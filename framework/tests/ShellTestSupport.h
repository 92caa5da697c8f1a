#pragma once

// Doubles for the shell's tests: a usage-experience server that records what reaches it, and a shared
// list of the events that the test subclasses record as they are destroyed.
#include "IKVXRhyServer.h"
#include "KVXRhyClient.h"

#include <QMutex>
#include <QStringList>

namespace ShellTest {

inline QMutex& eventMutex()
{
    static QMutex mutex;
    return mutex;
}

inline QStringList& eventList()
{
    static QStringList events;
    return events;
}

inline void record(const QString& event)
{
    QMutexLocker lock(&eventMutex());
    eventList() << event;
}

inline QStringList events()
{
    QMutexLocker lock(&eventMutex());
    return eventList();
}

// What the usage-experience server was told; the records are compact JSON texts.
struct RhyLog
{
    QStringList starts;
    QStringList records;
};

inline RhyLog& rhyLog()
{
    static RhyLog log;
    return log;
}

class RecordingRhyServer : public IKVXRhyServer
{
public:
    ~RecordingRhyServer() override { record(QStringLiteral("collector")); }
    void start(const QString& appName, const QString& appVersion) override
    {
        rhyLog().starts << appName + QLatin1Char(' ') + appVersion;
    }
    void logAction(const QString& category, const QString& text) override
    {
        rhyLog().records << category + QLatin1Char(' ') + text;
    }
    void logActCount(const QString&, long) override {}
    void lastAnswer(QString* text, bool* hasText) override
    {
        if (text)
            text->clear();
        if (hasText)
            *hasText = false;
    }
    void activate() override {}
};

inline void useRecordingRhyServer()
{
    KVXRhyClient::setServerFactory([] { return static_cast<IKVXRhyServer*>(new RecordingRhyServer); });
}

} // namespace ShellTest
