// A test application in a temporary home whose program folder holds the real back end (linked to the built
// library, so the front's load by name and this program share one copy).
#include "LocalTestEnv.h"
#include "ProcessFolders.h"
#include "TestMainSupport.h"
#include "TestUtilityApp.h"

#include "KVXAppInfo.h"
#include "KVXCollaborator.h"
#include "KVXLicense.h"
#include "KVXLocalServerInfo.h"
#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXUtilityApp.h"
#include "VNLPaths.h"
#include "hxUserSettingManager.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Set once in main before the tests run; the path helpers below build on it, so none of them is of
// use before that.
QString g_home;

// Points at the application object on main's stack. setServerUrl uses it unchecked, so it may be
// called only while the inner block of main is running.
TestUtilityApp* g_app = nullptr;

} // namespace

QString LocalTestEnv::home()
{
    return g_home;
}

QString LocalTestEnv::programDir()
{
    return g_home + "/program";
}

QString LocalTestEnv::logFile()
{
    return g_home + "/log/family.log";
}

void LocalTestEnv::setServerUrl(const QString& url)
{
    g_app->setServerUrl(url);
}

void LocalTestEnv::writeConfig(const QByteArray& text)
{
    const QString path = programDir() + "/Config.ini";
    // Removed first, so empty text leaves no file at all instead of an empty one.
    QFile::remove(path);
    if (!text.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    // The next getInstance() builds a new record from the file just written. A pointer or
    // reference taken from the old record must not be used after this.
    KVXLocalServerInfo::releaseInstance();
}

KVXCWLogin* LocalTestEnv::freshLoginManager()
{
    KVXCollaborator* collaborator = KVXCollaborator::getInstance();
    collaborator->checkLoginManagerInited(5000);
    collaborator->resetAll(false);
    KVXCollaborator::delInstance();
    // Runs pending deleteLater() calls now, so nothing of the old front is still waiting to be
    // destroyed when the new one is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    collaborator = KVXCollaborator::getInstance();
    collaborator->setCollaborationServer(KVXCollaborator::LocalServer);
    return collaborator->loginManager();
}

QStringList LocalTestEnv::filesContaining(const QByteArray& text)
{
    QStringList found;
    // Hidden also enters dot folders, where settings may lie; NoSymLinks leaves out the linked
    // back end library.
    QDirIterator it(g_home, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

int main(int argc, char** argv)
{
    // Listing needs no home or application, so it ends here with g_app still null.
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
    // A link, not a copy: the loader then sees the library this program is linked to.
    QFile::link(QStringLiteral(LOCAL_BACKEND),
                LocalTestEnv::programDir() + "/" +
                    KVXCollaborator::libraryFileName(KVXCollaborator::LocalServer));

    int rc = 0;
    {
        // Declared after the temporary folder, so it is destroyed first and the folder outlasts
        // it.
        TestUtilityApp app(argc, argv);
        g_app = &app;
        KVXLog::initLog(LocalTestEnv::logFile(), QStringLiteral("CONTRAVA"), 0);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
        // Gives queued events a last turn of the event loop before the singletons go.
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KVXCollaborator::getInstance()->checkLoginManagerInited(5000);
        KVXCollaborator::getInstance()->resetAll(false);
        KVXCollaborator::delInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KVXLicense::delInstance();
        KVXNetwork::delInstance();
        hxUserSettingManager::delInstance();
        KVXAppInfo::delInstance();
        // Closed after the other singletons, so their teardown can still log.
        KVXLog::closeLog();
        g_app = nullptr;
    }
    return rc;
}
