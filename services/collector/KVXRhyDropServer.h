#pragma once

#include "IKVXRhyServer.h"

// The server used when no other is installed: takes every record and keeps none.
class KVXRhyDropServer : public IKVXRhyServer
{
public:
    void start(const QString&, const QString&) override {}
    void logAction(const QString&, const QString&) override {}
    void logActCount(const QString&, long) override {}
    void lastAnswer(QString* text, bool* hasText) override;
    void activate() override {}
};
