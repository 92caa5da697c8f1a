// A collaboration back end for the tests: every factory of the protocol, each object counting its end.
#include "FakeBackendCounters.h"
#include "KVXCWCommon.h"
#include "KVXCWFileService.h"
#include "KVXCWIDManager.h"
#include "KVXCWLogin.h"
#include "KVXCWMessage.h"
#include "KVXCWOCR.h"
#include "KVXCWProjectData.h"
#include "KVXCWProjectList.h"
#include "KVXCWProjectPermission.h"
#include "KVXCWUser.h"
#include "KVXUser.h"
#include "StubProjectList.h"

#include <QThread>

#include <cstring>

// C linkage keeps the names unmangled, so a loader can find a factory by its plain text, such as
// "fakeCounters"; the Qt macro makes the symbol visible outside the library.
#define FAKE_EXPORT extern "C" Q_DECL_EXPORT

namespace {

// One set of counters serves the whole library. The fakes write to it and fakeCounters() hands out
// its address, so a test sees changes directly and can steer the fakes through it. Nothing here
// resets it, so counts add up over repeated inits while the library stays loaded.
FakeBackendCounters g_counters;

// The answers are fixed and independent of each other: loginAccount() fails although canLogin()
// says yes and leftLoginCount() stays at 5. Only currentUser() can be changed, through the
// counters.
class FakeLogin : public KVXCWLogin
{
public:
    ~FakeLogin() override { ++g_counters.loginsDeleted; }
    QStringList searchServers(int) override { return {}; }
    QString serverPort(const QString&) override { return QString(); }
    QString serverState(const QString&) override { return QStringLiteral("running"); }
    int setProxy(const QVariant&, const QVariant&, int, const QString&, int, const QString&,
                 const QString&) override
    {
        return 0;
    }
    KVXErrorCode loginAccount(const QString&, const QString&, const QVariant&, const QVariant&,
                              const QVariant&) override
    {
        return KVX_ERROR_FAILED;
    }
    int leftLoginCount() override { return 5; }
    bool canLogin(const QVariant&) override { return true; }
    // Hands on the pointer as the test set it, null by default; the destructor does not delete the
    // user.
    KVXUser* currentUser() override { return g_counters.currentUser; }
    void stopSearchServer() override {}
};

class FakeUsers : public KVXCWUser
{
public:
    ~FakeUsers() override { ++g_counters.userManagersDeleted; }
    bool refresh() override { return true; }
    void updated() override {}
    bool saveUser(KVXUser*, KVXRole*) override { return true; }
    bool deleteUser(KVXUser*) override { return true; }
};

// Adds nothing to the stub, but fakeAddProject casts to this type, so initProjectListManager has
// to go on making it.
class FakeProjects : public StubProjectList
{
};

class FakePermission : public KVXCWProjectPermission
{
public:
    bool savePermissions(const QString&) override { return true; }
};

class FakeProjectData : public KVXCWProjectData
{
public:
    void setProjectGUID(const QString& guid) override
    {
        // Copies at most 63 bytes into the 64-byte array. The last byte is never written and
        // starts as zero, so the text stays terminated; a shorter GUID is padded with zeros, which
        // wipes the rest of the one before.
        std::strncpy(g_counters.lastGuid, guid.toUtf8().constData(), sizeof(g_counters.lastGuid) - 1);
    }
    bool pull() override { return true; }
    bool push() override { return true; }
    bool hasChanges() override { return false; }
    void cancel() override {}
};

// Keeps neither ids nor locks: nextId() gives 1 each time, and isTableLocked() stays false even
// after lockTable() returned true.
class FakeIds : public KVXCWIDManager
{
public:
    void setProjectGUID(const QString&) override {}
    qint64 nextId(const QString&) override { return 1; }
    qint64 reserveIds(const QString&, int) override { return 1; }
    bool releaseId(const QString&, qint64) override { return true; }
    bool isOwnId(const QString&, qint64) override { return true; }
    qint64 currentId(const QString&) override { return 1; }
    bool setCurrentId(const QString&, qint64) override { return true; }
    bool lockTable(const QString&) override { return true; }
    bool unlockTable(const QString&) override { return true; }
    bool isTableLocked(const QString&) override { return false; }
    bool load() override { return true; }
    bool save() override { return true; }
    bool synchronize() override { return true; }
    void clear() override {}
};

class FakeOcr : public KVXCWOCR
{
public:
    ~FakeOcr() override { ++g_counters.ocrDeleted; }
    bool startOcr(QList<KVXCWOCRParams*>) override { return false; }
    void cancel() override {}
};

// Holds a heap member: deleting it through the interface type must run this destructor (ASan sees it).
class FakeFiles : public KVXCWFileService
{
public:
    ~FakeFiles() override { ++g_counters.fileServicesDeleted; }
    bool upload(const QString&, const QString&, KVXCWFileServiceProgress*) override { return false; }
    bool download(const QString&, const QString&, KVXCWFileServiceProgress*) override { return false; }
    bool remove(const QString&) override { return false; }
    bool exists(const QString&) override { return false; }
    QString remoteMd5(const QString&) override { return m_cache; }
    qint64 remoteSize(const QString&) override { return 0; }
    void cancel() override {}

private:
    QString m_cache = QStringLiteral("a text long enough to live on the heap");
};

class FakeMessage : public KVXCWMessage
{
public:
    bool connectBroker() override { return false; }
    void disconnectBroker() override {}
    bool publish(const QJsonObject&) override { return false; }
};

class FakeCommon : public KVXCWCommon
{
public:
    ~FakeCommon() override { ++g_counters.commonsDeleted; }
    QString serverAddress() override { return m_address; }
    QVariant value(const QString&) override { return {}; }
    bool setValue(const QString&, const QVariant&) override { return false; }
    bool isOnline() override { return false; }

private:
    QString m_address = QStringLiteral("http://127.0.0.1:1/collaboration-server");
};

} // namespace

FAKE_EXPORT FakeBackendCounters* fakeCounters()
{
    return &g_counters;
}

FAKE_EXPORT void fakeAddProject(KVXCWProjectList* list, KVXProjectInfo* project, int type)
{
    // The cast is unchecked, so the list must come from this library's initProjectListManager. The
    // int becomes the enum value as it is.
    static_cast<FakeProjects*>(list)->add(project, KVXCWProjectList::TProjectsType(type));
}

FAKE_EXPORT void initLoginManager(KVXCWLogin** out)
{
    // Counted before the waits, so a test can see that the call has begun while there is no login
    // manager yet.
    ++g_counters.loginFactoryCalls;
    if (g_counters.loginDelayMs > 0)
        QThread::msleep(g_counters.loginDelayMs);
    // Follows the fixed delay and polls every 5 ms, so a release is noticed after about one step.
    // A hold that is never released ends after 60000 / 5 = 12000 steps, so it cannot hang the test
    // run.
    for (int waited = 0; g_counters.loginHeld && waited < 60000; waited += 5)
        QThread::msleep(5);
    *out = new FakeLogin;
}

FAKE_EXPORT void initUserManager(KVXCWUser** out)
{
    *out = new FakeUsers;
}

FAKE_EXPORT void initProjectListManager(KVXCWProjectList** out)
{
    *out = new FakeProjects;
}

FAKE_EXPORT void initProjectPermissionManager(KVXCWProjectPermission** out)
{
    *out = new FakePermission;
}

#ifndef FAKE_NO_PROJECT_FACTORIES
// With FAKE_NO_PROJECT_FACTORIES defined, this factory and initIdManager are left out, so looking
// them up fails while the other factories are still found.
FAKE_EXPORT void initProjectDataSynchronizer(KVXCWProjectData** out)
{
    // Counts objects made, not deleted: FakeProjectData and FakeIds have no counting destructor.
    ++g_counters.projectDataMade;
    *out = new FakeProjectData;
}

FAKE_EXPORT void initIdManager(KVXCWIDManager** out)
{
    ++g_counters.idManagersMade;
    *out = new FakeIds;
}
#endif

FAKE_EXPORT void initOcr(KVXCWOCR** out)
{
    *out = new FakeOcr;
}

FAKE_EXPORT void initFileService(KVXCWFileService** out)
{
    *out = new FakeFiles;
}

FAKE_EXPORT void initMessage(KVXCWMessage** out)
{
    *out = new FakeMessage;
}

FAKE_EXPORT void initCommon(KVXCWCommon** out)
{
    *out = new FakeCommon;
}

FAKE_EXPORT void releaseNetwork()
{
    // Only counts the call; objects already handed out stay alive, so the deletion counts do not
    // move here.
    ++g_counters.releaseNetworkCalls;
}
