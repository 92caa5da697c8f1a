#pragma once

#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QApplication>
#include <QTemporaryDir>

// The offscreen application of a bench that compares in the compare window: the compare log goes to a
// folder of the run, never to the user's, and is saved as the bench ends, while that folder still exists.
class CompareBenchApp
{
public:
    CompareBenchApp(int& argc, char** argv)
        : m_app(argc, argv), m_log(new HDCompareLogWidget({}, nullptr, VNLAbstractNavigator::Left))
    {
        IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->setLogWidget(m_log);
    }
    ~CompareBenchApp()
    {
        delete m_log;
        IKVXSingleton<HDCompareLogTreeNavigator>::delInstance();
    }
    CompareBenchApp(const CompareBenchApp&) = delete;
    CompareBenchApp& operator=(const CompareBenchApp&) = delete;

private:
    // Before the application: it reads the platform and the folders as it starts.
    static bool prepare(const QTemporaryDir& home)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        return true;
    }

    QTemporaryDir m_home;
    bool m_prepared = prepare(m_home);
    QApplication m_app;
    HDCompareLogWidget* m_log;
};
