#pragma once

#include "KVXUtilityApp.h"

#include <QStringList>
#include <QThread>

// The application object of the framework's tests and of their second process.
class TestUtilityApp : public KVXUtilityApp
{
public:
    TestUtilityApp(int& argc, char** argv) : KVXUtilityApp(argc, argv)
    {
        // Data locations follow these names; both processes must agree.
        setOrganizationName(QStringLiteral("Harlo"));
        setApplicationName(QStringLiteral("ContravaTest"));
    }

    QString productCode() override { return QStringLiteral("CONTRAVA"); }
    QString productNumber() override { return QStringLiteral("4711"); }
    QString productShortVersion() override { return QStringLiteral("2.1"); }

    void setServerUrl(const QString& url) { m_sServerUrl = url; }
    using KVXUtilityApp::IsRuning;

    // The cloud-message service's messages as they arrived, and whether all arrived on this object's thread.
    void slotRecieveServerMsg(const QString& msg) override
    {
        serverMessages << msg;
        serverMessagesOnGuiThread = serverMessagesOnGuiThread && QThread::currentThread() == thread();
    }
    bool isSupportPUL() override { return pulSupported; }
    bool pulSupported = false;
    QStringList serverMessages;
    bool serverMessagesOnGuiThread = true;
};
