#pragma once

#include "KVXUtilityApp.h"

#include <QStringList>
#include <QThread>

#include <functional>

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

    // Start-up and shut-down as a test sets them up; unset factories keep the framework's defaults.
    bool isSupportLog() override { return logSupported; }
    bool isSupportQA() override { return qaSupported; }
    bool isSupportCollection(KVXCollector::CollectorType& type) override
    {
        type = collectorType;
        return collectorType != KVXCollector::NoCollector;
    }
    hxBizEngine* CreateBizEngine() override
    {
        return engineFactory ? engineFactory() : KVXUtilityApp::CreateBizEngine();
    }
    hxUser* CreateUser() override { return userFactory ? userFactory() : KVXUtilityApp::CreateUser(); }
    KVXUtilityMainForm* CreateMainForm() override { return mainFormFactory ? mainFormFactory() : nullptr; }
    using KVXUtilityApp::FreeApp;
    using KVXUtilityApp::InitApp;

    bool logSupported = false;
    bool qaSupported = false;
    KVXCollector::CollectorType collectorType = KVXCollector::NoCollector;
    std::function<hxBizEngine*()> engineFactory;
    std::function<hxUser*()> userFactory;
    std::function<KVXUtilityMainForm*()> mainFormFactory;
    QStringList serverMessages;
    bool serverMessagesOnGuiThread = true;
};
