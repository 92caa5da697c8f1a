#include "CollaborationTestEnv.h"
#include "KVXCWCommon.h"
#include "KVXCWFileService.h"
#include "KVXCWIDManager.h"
#include "KVXCWLogin.h"
#include "KVXCWMessage.h"
#include "KVXCWOCR.h"
#include "KVXCWProjectData.h"
#include "KVXCWProjectList.h"
#include "KVXCWUser.h"
#include "KVXCollaborator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

QString backendOf(KVXCollaborator::CollaborationServer kind)
{
    return CollaborationTestEnv::programDir() + "/" + KVXCollaborator::libraryFileName(kind);
}

class CollaboratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KVXCollaborator::delInstance();
        counters = CollaborationTestEnv::counters(backendOf(KVXCollaborator::NetServer));
        ASSERT_NE(counters, nullptr);
        *counters = FakeBackendCounters();
        *CollaborationTestEnv::counters(backendOf(KVXCollaborator::CloudServer)) = FakeBackendCounters();
        collab = KVXCollaborator::getInstance();
    }

    void TearDown() override
    {
        // The OCR and message services outlive every reset; the test that made them ends them.
        delete ocr;
        delete messages;
        collab->resetAll(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KVXCollaborator::delInstance();
    }

    void useFullBackend() { ASSERT_TRUE(collab->setCollaborationServer(KVXCollaborator::NetServer)); }

    KVXCollaborator* collab = nullptr;
    FakeBackendCounters* counters = nullptr;
    KVXCWOCR* ocr = nullptr;
    KVXCWMessage* messages = nullptr;
};

} // namespace

TEST_F(CollaboratorTest, ServerKindIsFixedOnceABackendIsLoaded)
{
    EXPECT_EQ(collab->getCollaborationServer(), KVXCollaborator::LocalServer);
    EXPECT_TRUE(collab->setCollaborationServer(KVXCollaborator::CloudServer));
    EXPECT_EQ(collab->getCollaborationServer(), KVXCollaborator::CloudServer);
    EXPECT_NE(collab->userManager(), nullptr); // loads the back end of kind 1
    EXPECT_FALSE(collab->setCollaborationServer(KVXCollaborator::NetServer));
    EXPECT_EQ(collab->getCollaborationServer(), KVXCollaborator::CloudServer);
}

TEST_F(CollaboratorTest, MissingBackendOrUnknownKindGivesNullAndRetries)
{
    // Kind 2's library is not in the program folder.
    EXPECT_EQ(collab->loginManager(), nullptr);
    EXPECT_EQ(collab->userManager(), nullptr);
    EXPECT_TRUE(collab->setCollaborationServer(KVXCollaborator::CollaborationServer(7)));
    EXPECT_EQ(collab->common(), nullptr);
    // Nothing was loaded, so another kind may still be chosen.
    EXPECT_TRUE(collab->setCollaborationServer(KVXCollaborator::NetServer));
    EXPECT_NE(collab->common(), nullptr);
}

TEST_F(CollaboratorTest, LoginManagerBeforeInitCreatesItAtOnce)
{
    useFullBackend();
    QElapsedTimer timer;
    timer.start();
    KVXCWLogin* login = collab->loginManager();
    EXPECT_NE(login, nullptr);
    // A hang check only: a wait for an init that nobody started would take its full minute.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_EQ(counters->loginFactoryCalls, 1);
    EXPECT_EQ(collab->loginManager(), login);
    EXPECT_TRUE(collab->checkLoginManagerInited(0));
    // The state is done: initLoginManager starts nothing more.
    collab->initLoginManager();
    EXPECT_EQ(collab->loginManager(), login);
    EXPECT_EQ(counters->loginFactoryCalls, 1);
    EXPECT_EQ(login->getAcountToken(), QString());
}

TEST_F(CollaboratorTest, OwnThreadAndWorkerShareTheManagerMadeInTheBackground)
{
    useFullBackend();
    counters->loginDelayMs = 300;
    collab->initLoginManager();
    QFuture<KVXCWLogin*> worker = QtConcurrent::run([this] { return collab->loginManager(); });
    QElapsedTimer timer;
    timer.start();
    KVXCWLogin* login = collab->loginManager(); // the collaborator's own thread
    // A hang check only: a thread waiting for itself would wait its full minute.
    EXPECT_LT(timer.elapsed(), 30000);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(worker.result(), login);
    EXPECT_EQ(counters->loginFactoryCalls, 1);
    EXPECT_TRUE(collab->checkLoginManagerInited(50));
}

TEST_F(CollaboratorTest, CheckLoginManagerInitedCountsTurns)
{
    useFullBackend();
    // The manager is being made until the test lets it go: no check can find it made meanwhile.
    counters->loginHeld = true;
    collab->initLoginManager();
    struct Case
    {
        int ms;
        int minElapsed;
    };
    // The lower bounds tell one turn from two; the upper one is a hang check, generous for a loaded machine.
    for (const Case& c : {Case{0, 45}, Case{-5, 45}, Case{49, 45}, Case{120, 95}}) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(collab->checkLoginManagerInited(c.ms));
        EXPECT_GE(timer.elapsed(), c.minElapsed) << c.ms;
        EXPECT_LT(timer.elapsed(), 30000) << c.ms;
    }
    counters->loginHeld = false;
    EXPECT_NE(collab->loginManager(), nullptr);
    EXPECT_EQ(counters->loginFactoryCalls, 1);
}

TEST_F(CollaboratorTest, InitWithoutBackendReportsNullAndLoginManagerRetries)
{
    collab->initLoginManager(); // kind 2 is absent
    EXPECT_TRUE(collab->checkLoginManagerInited(1000));
    EXPECT_EQ(collab->loginManager(), nullptr);
}

TEST_F(CollaboratorTest, PerProjectObjectsAreCachedByGuid)
{
    useFullBackend();
    KVXCWProjectData* data = collab->projectDataSynchronizer("{G1}");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(collab->projectDataSynchronizer("{G1}"), data);
    EXPECT_EQ(counters->projectDataMade, 1);
    EXPECT_STREQ(counters->lastGuid, "{G1}");
    EXPECT_NE(collab->projectDataSynchronizer("{G2}"), data);
    KVXCWIDManager* ids = collab->idManager("{G1}");
    EXPECT_NE(ids, nullptr);
    EXPECT_EQ(collab->idManager("{G1}"), ids);
    EXPECT_EQ(counters->idManagersMade, 1);
}

TEST_F(CollaboratorTest, BackendWithoutProjectFactoriesGivesNullAndCachesNothing)
{
    ASSERT_TRUE(collab->setCollaborationServer(KVXCollaborator::CloudServer));
    EXPECT_EQ(collab->idManager("{G1}"), nullptr);
    EXPECT_EQ(collab->projectDataSynchronizer("{G1}"), nullptr);
    EXPECT_EQ(collab->idManager("{G1}"), nullptr);
    EXPECT_NE(collab->userManager(), nullptr); // the rest of the protocol is there
}

TEST_F(CollaboratorTest, ResetKeepingManagersReleasesOnlyThatProject)
{
    useFullBackend();
    KVXCWLogin* login = collab->loginManager();
    KVXCWUser* users = collab->userManager();
    QPointer<KVXCWProjectData> g1 = collab->projectDataSynchronizer("{G1}");
    QPointer<KVXCWProjectData> g2 = collab->projectDataSynchronizer("{G2}");
    QPointer<KVXCWIDManager> ids = collab->idManager("{G1}");
    collab->reset(true, "{G1}");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g1.isNull());
    EXPECT_TRUE(ids.isNull());
    EXPECT_FALSE(g2.isNull());
    EXPECT_EQ(collab->loginManager(), login);
    EXPECT_EQ(collab->userManager(), users);
    EXPECT_EQ(counters->releaseNetworkCalls, 0);
    EXPECT_EQ(counters->loginsDeleted, 0);
}

TEST_F(CollaboratorTest, ResetWithoutKeepingDeletesSharedManagersButNotOcrAndMessages)
{
    useFullBackend();
    collab->loginManager();
    collab->userManager();
    collab->projectListManager();
    collab->projectPermissionManager();
    collab->fileService();
    collab->common();
    ocr = collab->ocrer();
    messages = collab->messager();
    collab->reset(false, "{none}");
    EXPECT_EQ(counters->loginsDeleted, 1);
    EXPECT_EQ(counters->userManagersDeleted, 1);
    // Deleted through their interface types: the implementations' destructors ran.
    EXPECT_EQ(counters->fileServicesDeleted, 1);
    EXPECT_EQ(counters->commonsDeleted, 1);
    EXPECT_EQ(counters->ocrDeleted, 0);
    EXPECT_EQ(counters->releaseNetworkCalls, 1);
    EXPECT_EQ(collab->ocrer(), ocr);
    EXPECT_EQ(collab->messager(), messages);
    // The login state stays done: a new manager is made directly, without waiting.
    QElapsedTimer timer;
    timer.start();
    EXPECT_NE(collab->loginManager(), nullptr);
    // A hang check only: a wait for an init would take its full minute.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_EQ(counters->loginFactoryCalls, 2);
}

TEST_F(CollaboratorTest, ResetAllKeepingManagersEmptiesHashesOnly)
{
    useFullBackend();
    QPointer<KVXCWProjectData> g1 = collab->projectDataSynchronizer("{G1}");
    QPointer<KVXCWIDManager> g2 = collab->idManager("{G2}");
    collab->resetAll(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g1.isNull());
    EXPECT_TRUE(g2.isNull());
    EXPECT_EQ(counters->releaseNetworkCalls, 0);
    EXPECT_NE(collab->projectDataSynchronizer("{G1}"), nullptr);
    EXPECT_EQ(counters->projectDataMade, 2);
    collab->resetAll(false);
    EXPECT_EQ(counters->releaseNetworkCalls, 1);
}

// Runs in a child process whose program folder is empty and whose loader path holds the back end.
TEST(CollaboratorSearchPath, ChildBackendOnLoaderPathIsNotLoaded)
{
    if (qEnvironmentVariableIsEmpty("COLLAB_SEARCH_PATH_CHILD"))
        GTEST_SKIP() << "runs only as the child of BackendOnLoaderPathIsNotLoaded";
    KVXCollaborator* collab = KVXCollaborator::getInstance();
    ASSERT_TRUE(collab->setCollaborationServer(KVXCollaborator::NetServer));
    // The loader itself would find it by plain name...
    QLibrary plain("KVXNetCollaboration");
    EXPECT_TRUE(plain.load()) << qPrintable(plain.errorString());
    // ...but the collaborator looks in the program folder only.
    EXPECT_EQ(collab->loginManager(), nullptr);
    EXPECT_EQ(collab->userManager(), nullptr);
    EXPECT_TRUE(collab->setCollaborationServer(KVXCollaborator::NetServer));
}

TEST(CollaboratorSearchPath, BackendOnLoaderPathIsNotLoaded)
{
    if (!qEnvironmentVariableIsEmpty("COLLAB_SEARCH_PATH_CHILD"))
        GTEST_SKIP() << "the child runs its own case";
    QTemporaryDir emptyProgram;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("COLLAB_SEARCH_PATH_CHILD", "1");
    env.insert("CONTRAVA_PROGRAM_DIR", emptyProgram.path());
    env.insert("LD_LIBRARY_PATH", CollaborationTestEnv::programDir());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CollaboratorSearchPath.ChildBackendOnLoaderPathIsNotLoaded"});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}
