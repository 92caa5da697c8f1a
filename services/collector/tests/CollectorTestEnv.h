/*
 * Declares the server double that the collector tests install through the server factory.
 */
#pragma once

#include "IKVXRhyServer.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

// A usage-experience server that keeps what it is sent.
class RecordingRhyServer : public IKVXRhyServer
{
public:
    struct Record
    {
        QString category;
        QString text;
    };
    // Both lists belong to the class and not to an instance: the client makes the server through
    // the factory, so a test holds no pointer to it.
    static std::vector<Record>& records();
    static QStringList& calls();

    void start(const QString& appName, const QString& appVersion) override;
    void logAction(const QString& category, const QString& record) override;
    void logActCount(const QString& name, long count) override;
    void lastAnswer(QString* text, bool* hasText) override;
    void activate() override;
};
