/*
 * Loads one back-end library from the program folder and creates its managers on demand by calling
 * factories that the library exports by name. Shared managers are cached in one slot each,
 * per-project objects in hashes keyed by GUID, all under m_mutex. The login manager can also be
 * built ahead on a background thread: m_loginState goes from 0 (not started) to 1 (running) to 2
 * (ended), and waiters sleep on m_loginReady. The server kind must be chosen before the first
 * successful load. After a reset, the next request creates a new object.
 */
#include "KVXCollaborator.h"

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
#include "KVXInitLoginThread.h"
#include "VNLPaths.h"

#include <QDeadlineTimer>
#include <QFileInfo>

template class IKVXSingleton<KVXCollaborator>;

namespace {

// At most this long a caller waits for the background creation of the login manager.
constexpr int kLoginWaitMs = 60000;
// The length of one waiting turn in checkLoginManagerInited, and so the step to which its timeout
// is rounded.
constexpr int kTurnMs = 50;

} // namespace

KVXCollaborator::KVXCollaborator() : m_initThread(new KVXInitLoginThread)
{
    // Direct: the manager is handed over on the init thread under the mutex, so a caller waiting on any
    // thread (the collaborator's own included) sees it at once.
    connect(m_initThread, &KVXInitLoginThread::initFinish, this, &KVXCollaborator::onInitFinish,
            Qt::DirectConnection);
}

KVXCollaborator::~KVXCollaborator()
{
    // A running QThread must not be destroyed, and its finish slot still uses this object. If the
    // thread was never started, this returns at once.
    m_initThread->wait();
    delete m_initThread;
}

QString KVXCollaborator::libraryFileName(CollaborationServer kind)
{
    // The enum value is the index, so the order must match CollaborationServer: value 1 gives
    // "libKVXCloudCollaboration.so".
    static const char* const names[] = {"KVXNetCollaboration", "KVXCloudCollaboration",
                                        "KVXLocalCollaboration", "TrelvoCollaboration"};
    if (kind < NetServer || kind > TrelvoServer)
        return QString();
    return QStringLiteral("lib%1.so").arg(QLatin1String(names[kind]));
}

bool KVXCollaborator::setCollaborationServer(CollaborationServer kind)
{
    QMutexLocker lock(&m_mutex);
    // Once a library is loaded the choice is final, even when the same kind is passed again.
    if (m_loaded)
        return false;
    m_server = kind;
    return true;
}

KVXCollaborator::CollaborationServer KVXCollaborator::getCollaborationServer() const
{
    QMutexLocker lock(&m_mutex);
    return m_server;
}

// The caller must hold m_mutex. A failed attempt is not remembered, so the next request tries
// again.
bool KVXCollaborator::loadDll()
{
    if (m_loaded)
        return true;
    const QString fileName = libraryFileName(m_server);
    if (fileName.isEmpty())
        return false;
    // Only the program folder: a back end found on the loader's search path could be anybody's.
    const QString path = exePath() + fileName;
    // QLibrary may try variants of a name, so the exact file has to exist first.
    if (!QFileInfo(path).isFile())
        return false;
    m_library.setFileName(path);
    m_loaded = m_library.load();
    return m_loaded;
}

QFunctionPointer KVXCollaborator::resolve(const char* name)
{
    // Without the m_loaded test, QLibrary::resolve would try to load the library by itself.
    // Callers treat null as "not offered by this back end".
    return m_loaded ? m_library.resolve(name) : nullptr;
}

// The slot must be a member guarded by m_mutex. The compiler cannot check that the named factory
// really makes a T, so name and type must be kept in step by hand.
template <class T> T* KVXCollaborator::cached(T*& slot, const char* factory)
{
    QMutexLocker lock(&m_mutex);
    if (slot)
        return slot;
    if (!loadDll())
        return nullptr;
    auto make = reinterpret_cast<void (*)(T**)>(resolve(factory));
    if (!make)
        return nullptr;
    // The factory writes straight into the slot. If it leaves null there, the next call runs it
    // again.
    make(&slot);
    return slot;
}

template <class T>
T* KVXCollaborator::perProject(QHash<QString, QObject*>& objects, const QString& guid, const char* factory)
{
    QMutexLocker lock(&m_mutex);
    // The cast holds only because each hash stores a single type; never share one hash between two
    // kinds of object.
    if (QObject* known = objects.value(guid))
        return static_cast<T*>(known);
    if (!loadDll())
        return nullptr;
    auto make = reinterpret_cast<void (*)(T**)>(resolve(factory));
    if (!make)
        return nullptr;
    // A local pointer is used first, so that a failed creation leaves no entry in the hash.
    T* object = nullptr;
    make(&object);
    if (!object)
        return nullptr;
    // The GUID is set before the object is stored and while the mutex is held, so no other thread
    // can get it without one.
    object->setProjectGUID(guid);
    objects.insert(guid, object);
    return object;
}

void KVXCollaborator::initLoginManager()
{
    QMutexLocker lock(&m_mutex);
    // The background start happens once. After a reset the state is not 0 again, and loginManager
    // creates the new manager itself.
    if (m_loginState != 0)
        return;
    // The result is not needed: resolve returns null when loading failed.
    loadDll();
    m_initThread->setFactory(reinterpret_cast<KVXInitLoginFunc>(resolve("initLoginManager")));
    // Set before the mutex is released, so a caller of loginManager waits for the thread and
    // onInitFinish cannot set 2 before this line sets 1.
    m_loginState = 1;
    m_initThread->start(QThread::InheritPriority);
}

void KVXCollaborator::onInitFinish(KVXCWLogin* pLogin)
{
    QMutexLocker lock(&m_mutex);
    if (!m_loginManager)
        m_loginManager = pLogin;
    else if (pLogin != m_loginManager)
        delete pLogin; // a waiter gave up and made its own: one manager stays
    // Set even when pLogin is null: 2 means that the attempt ended, not that a manager exists.
    m_loginState = 2;
    m_loginReady.wakeAll();
}

KVXCWLogin* KVXCollaborator::loginManager()
{
    QMutexLocker lock(&m_mutex);
    if (m_loginState == 1) {
        // One deadline covers the whole loop, so early wake-ups do not lengthen the wait beyond
        // 60000 ms.
        QDeadlineTimer deadline(kLoginWaitMs);
        // Waiting releases the mutex, which lets onInitFinish take it and hand over the manager.
        while (m_loginState != 2 && m_loginReady.wait(&m_mutex, deadline)) {
        }
    }
    // Reached without a manager when no background start was made, the wait timed out, the thread
    // delivered null, or a reset deleted the old one.
    if (!m_loginManager && loadDll()) {
        if (auto make = reinterpret_cast<KVXInitLoginFunc>(resolve("initLoginManager"))) {
            make(&m_loginManager);
            m_loginState = 2;
            m_loginReady.wakeAll();
        }
    }
    return m_loginManager;
}

bool KVXCollaborator::checkLoginManagerInited(int milliseconds)
{
    // Whole turns only: 120 ms gives 2 turns, about 100 ms, and 20 ms gives 0, raised to one turn
    // of 50 ms.
    const int turns = qMax(1, milliseconds / kTurnMs);
    QMutexLocker lock(&m_mutex);
    for (int turn = 0; turn < turns; ++turn) {
        if (m_loginState == 2)
            return true;
        // The result is ignored because the state is checked again; an early wake-up also uses up
        // a turn.
        m_loginReady.wait(&m_mutex, kTurnMs);
    }
    // Catches an attempt that ended during the last turn.
    return m_loginState == 2;
}

KVXCWUser* KVXCollaborator::userManager()
{
    return cached(m_userManager, "initUserManager");
}

KVXCWProjectList* KVXCollaborator::projectListManager()
{
    return cached(m_projectListManager, "initProjectListManager");
}

KVXCWProjectPermission* KVXCollaborator::projectPermissionManager()
{
    return cached(m_projectPermissionManager, "initProjectPermissionManager");
}

KVXCWOCR* KVXCollaborator::ocrer()
{
    return cached(m_ocrer, "initOcr");
}

KVXCWFileService* KVXCollaborator::fileService()
{
    return cached(m_fileService, "initFileService");
}

KVXCWMessage* KVXCollaborator::messager()
{
    return cached(m_messager, "initMessage");
}

KVXCWCommon* KVXCollaborator::common()
{
    return cached(m_common, "initCommon");
}

KVXCWProjectData* KVXCollaborator::projectDataSynchronizer(const QString& projectGUID)
{
    // The type is named explicitly because the hash holds plain QObject pointers, from which it
    // cannot be deduced.
    return perProject<KVXCWProjectData>(m_projectData, projectGUID, "initProjectDataSynchronizer");
}

KVXCWIDManager* KVXCollaborator::idManager(const QString& projectGUID)
{
    return perProject<KVXCWIDManager>(m_idManagers, projectGUID, "initIdManager");
}

// The caller must hold m_mutex. Deletion is immediate, so pointers handed out earlier become
// invalid; the nulled slots make the next request create new managers.
void KVXCollaborator::deleteSharedManagers()
{
    delete m_loginManager;
    m_loginManager = nullptr;
    delete m_userManager;
    m_userManager = nullptr;
    delete m_projectListManager;
    m_projectListManager = nullptr;
    delete m_projectPermissionManager;
    m_projectPermissionManager = nullptr;
    delete m_fileService;
    m_fileService = nullptr;
    delete m_common;
    m_common = nullptr;
}

void KVXCollaborator::reset(bool keepManagers, const QString& projectGUID)
{
    QMutexLocker lock(&m_mutex);
    if (!keepManagers)
        deleteSharedManagers();
    // take removes the entry and gives null for an unknown GUID. deleteLater leaves the deletion
    // to the event loop of the object's thread, so a slot now running in it can finish.
    if (QObject* object = m_idManagers.take(projectGUID))
        object->deleteLater();
    if (QObject* object = m_projectData.take(projectGUID))
        object->deleteLater();
    // Runs after the shared managers are deleted, so their destructors come before the network is
    // released.
    if (!keepManagers)
        releaseNetwork();
}

void KVXCollaborator::resetAll(bool keepManagers)
{
    QMutexLocker lock(&m_mutex);
    if (!keepManagers)
        deleteSharedManagers();
    // qAsConst keeps the loop from detaching the hash. Deletion is deferred, so the entries stay
    // valid until the clear below.
    for (QObject* object : qAsConst(m_idManagers))
        object->deleteLater();
    m_idManagers.clear();
    for (QObject* object : qAsConst(m_projectData))
        object->deleteLater();
    m_projectData.clear();
    if (!keepManagers)
        releaseNetwork();
}

void KVXCollaborator::releaseNetwork()
{
    // This may be the first load of the library, after which setCollaborationServer refuses a
    // change.
    if (!loadDll())
        return;
    // The export is optional: without it nothing is released and no error is reported.
    if (auto release = reinterpret_cast<void (*)()>(resolve("releaseNetwork")))
        release();
}
