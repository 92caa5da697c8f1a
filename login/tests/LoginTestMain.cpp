/*
 * Sets up the process in which the login tests run: a private home folder, a program folder with
 * the scripted back end copied in under three library names, and an application object whose
 * engine records what it is told. The LoginTestEnv functions are the tests' way into that process.
 * They read g_home and g_app, so they work only while main is inside its application block.
 * useKind switches the collaborator to another back end and hands out the script that the loaded
 * library shares with the tests.
 */
#include "LoginTestEnv.h"
#include "ProcessFolders.h"
#include "TestMainSupport.h"

#include "KVXAppInfo.h"
#include "KVXCollaborator.h"
#include "KVXLicense.h"
#include "KVXSearchServerForm.h"
#include "KVXUtilityApp.h"
#include "VNLPaths.h"
#include "hxUserSettingManager.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString g_home;

class LoginTestApp : public KVXUtilityApp
{
public:
    LoginTestApp(int& argc, char** argv) : KVXUtilityApp(argc, argv)
    {
        setOrganizationName(QStringLiteral("Harlo"));
        setApplicationName(QStringLiteral("ContravaLoginTest"));
    }
    QString productCode() override { return QStringLiteral("CONTRAVA"); }
    QString productNumber() override { return QStringLiteral("4712"); }
    QString productShortVersion() override { return QStringLiteral("2.1"); }
    void setServerUrl(const QString& url) { m_sServerUrl = url; }

protected:
    hxBizEngine* CreateBizEngine() override { return new RecordingEngine; }
};

LoginTestApp* g_app = nullptr;

} // namespace

QString LoginTestEnv::home()
{
    return g_home;
}

QString LoginTestEnv::programDir()
{
    return g_home + "/program";
}

QString LoginTestEnv::loginIni()
{
    return KVXAppInfo::getInstance()->loginConfigFile();
}

RecordingEngine* LoginTestEnv::engine()
{
    // The cast holds because CreateBizEngine makes nothing but a RecordingEngine.
    return static_cast<RecordingEngine*>(g_app->getBizEngine());
}

KVXUtilityApp* LoginTestEnv::app()
{
    return g_app;
}

void LoginTestEnv::setServerUrl(const QString& url)
{
    g_app->setServerUrl(url);
}

void LoginTestEnv::clearIni()
{
    QFile file(loginIni());
    // Windows does not remove a read-only file, so write permission is given back first. A missing
    // file just makes both calls fail quietly.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.remove();
}

std::unique_ptr<KVXSearchServerForm> LoginTestEnv::searchedForm()
{
    useKind(KVXCollaborator::LocalServer);
    KVXCollaborator::getInstance()->initLoginManager();
    auto search = std::make_unique<KVXSearchServerForm>(loginIni());
    search->show();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return search->searchState() == KVXSearchServerForm::SearchDone; }, 30000));
    // A fixed wait on purpose: the list's delayed layout must not bring a sideways scroll bar.
    QTest::qWait(50);
    return search;
}

LoginScript* LoginTestEnv::useKind(KVXCollaborator::CollaborationServer kind)
{
    KVXCollaborator* current = KVXCollaborator::getInstance();
    // A collaborator already of the wanted kind is kept, and only the script is reset below.
    if (current->getCollaborationServer() != kind) {
        // A login manager still being made in the background would outlive the reset.
        current->checkLoginManagerInited(5000);
        current->resetAll(false);
        KVXCollaborator::delInstance();
        KVXCollaborator::getInstance()->setCollaborationServer(kind);
    }
    // Loading the same path again gives the library already in the process, so this is the script
    // the login manager reads. QLibrary's destructor does not unload, so the pointer stays valid
    // after return.
    QLibrary library(programDir() + "/" + KVXCollaborator::libraryFileName(kind));
    auto script = reinterpret_cast<LoginScript* (*)()>(library.resolve("loginScript"));
    LoginScript* result = script ? script() : nullptr;
    if (result)
        result->reset();
    return result;
}

int main(int argc, char** argv)
{
    if (isTestListing(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    // Declared outside the application block, so the folder is removed only after the application
    // is gone.
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    g_home = root.path();
    enterPrivateTestHome(g_home);
    useOffscreenUnlessChosen();
    // Each copy loads as a library of its own with its own script, so a test must ask useKind
    // again after changing the kind.
    for (auto kind : {KVXCollaborator::NetServer, KVXCollaborator::CloudServer, KVXCollaborator::LocalServer})
        QFile::copy(SCRIPTED_BACKEND,
                    LoginTestEnv::programDir() + "/" + KVXCollaborator::libraryFileName(kind));

    int rc = 0;
    {
        LoginTestApp app(argc, argv);
        g_app = &app;
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
        // Login threads left by closed pages free themselves once their event is delivered.
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A login manager still being made in the background has to finish before the reset. The
        // singletons then go while the application object still exists.
        KVXCollaborator::getInstance()->checkLoginManagerInited(5000);
        KVXCollaborator::getInstance()->resetAll(false);
        KVXCollaborator::delInstance();
        KVXLicense::delInstance();
        hxUserSettingManager::delInstance();
        KVXAppInfo::delInstance();
        g_app = nullptr;
    }
    return rc;
}
