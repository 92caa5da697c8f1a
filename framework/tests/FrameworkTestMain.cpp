/*
 * Gives the test process a private home and implements the file helpers that tests share. main()
 * sets g_home first because programDir() derives from it, then writes a default Config.ini, and
 * only then builds the application and runs the tests.
 */
#include "FrameworkTestEnv.h"
#include "ProcessFolders.h"
#include "TestMainSupport.h"

#include "KVXAppInfo.h"
#include "VNLPaths.h"
#include "hxUserSettingManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
QString g_home;
}

QString FrameworkTestEnv::home()
{
    return g_home;
}

QString FrameworkTestEnv::programDir()
{
    return g_home + "/program";
}

int FrameworkTestEnv::fileMode(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Permission bits only: mode 0100644 gives 0644.
    return int(st.st_mode & 0777);
}

void FrameworkTestEnv::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray FrameworkTestEnv::readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test process gets its own home, configuration, data and program folder; the second process
// started by a test inherits them.
int main(int argc, char** argv)
{
    // Listing needs neither folders nor an application.
    if (isTestListing(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    g_home = root.path();
    enterPrivateTestHome(g_home);
    useOffscreenUnlessChosen();
    FrameworkTestEnv::writeFile(FrameworkTestEnv::programDir() + "/Config.ini",
                                "[General]\nLanguage=en\n\n[Proxy]\nEnabled=false\n");

    int rc = 0;
    {
        // Destroyed at the end of this block, before root deletes the home folder.
        TestUtilityApp app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
        // The singletons are deleted while the application still exists.
        hxUserSettingManager::delInstance();
        KVXAppInfo::delInstance();
    }
    return rc;
}
