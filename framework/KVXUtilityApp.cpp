/*
 * Gives an application its start-up, shared objects, installation facts and shut-down, with
 * virtual methods as the points where a program changes them. run passes through IsRuning and
 * InitApp, then shows the main form and starts the login worker; FreeApp takes everything down
 * again in an order that matters. The engine, the user, the version and the ids are made on first
 * request and kept. Worker threads may ask for them, so m_mutex guards them; it is not recursive,
 * and code running under it must not call a method that locks it again.
 */
#include "KVXUtilityApp.h"

#include "KVXUiConfig.h"

#include "KVXAppInfo.h"
#include "KVXHttpClient.h"
#include "KVXLog.h"
#include "KVXPULService.h"
#include "KVXPULWorker.h"
#include "KVXQAService.h"
#include "KVXScreenshot.h"
#include "KVXSystem.h"
#include "KVXUtilityMainForm.h"
#include "KVXUtilityWorkSpaceFrame.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"
#include "hxAutoLoginWorker.h"
#include "hxBizEngine.h"
#include "hxUser.h"
#include "hxWorkerThreadPool.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

namespace {

const QString kDeviceKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnel\\ZRD\\2.0");

// Product numbers and names become part of a file name.
QString fileNamePart(QString text)
{
    // For example "12/3 A" becomes "12_3_A". Texts that differ only in replaced characters give
    // the same result.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}

} // namespace

KVXUtilityApp::KVXUtilityApp(int& argc, char** argv, int flags)
    : VNLApplication(argc, argv, flags), m_pMainForm(nullptr), m_pEngine(nullptr), m_pUser(nullptr),
      m_pInstanceLock(nullptr), m_bVersionRead(false), m_bDeviceIdRead(false), m_bUserIdMade(false)
{
}

// The form goes first: a workspace shown in it is destroyed along with it and the QPointer then
// reads null, so the check below deletes just a workspace without a parent. Pointers cleared by
// FreeApp are null, and deleting them does nothing.
KVXUtilityApp::~KVXUtilityApp()
{
    // Shut-down releases these first; whatever is still here goes with the object.
    delete m_pMainForm;
    // A workspace never shown in a window has no owner but us.
    if (m_pWorkspace && !m_pWorkspace->parent())
        delete m_pWorkspace.data();
    delete m_pEngine;
    delete m_pUser;
    delete m_pInstanceLock;
}

QString KVXUtilityApp::appRegPath()
{
    // One arg call fills all three places, so a "%2" inside a value is not taken for a
    // placeholder.
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\%1\\%2\\%3")
        .arg(productCategory(), productCode(), productShortVersion());
}

QString KVXUtilityApp::registryString(const QString& name, const QString& defaultValue)
{
    return VNLRegistry::readString(VNLRegistry::groupOf(appRegPath()), name, defaultValue);
}

QString KVXUtilityApp::appVersion()
{
    // The lock is held while appRegPath and the product methods it uses run, so their overrides
    // must not call appVersion, getUser or anything else that takes m_mutex. With short version
    // "3" and no stored value the result is "3.0.0".
    QMutexLocker lock(&m_mutex);
    if (!m_bVersionRead) {
        m_sVersion =
            registryString(QStringLiteral("Version"), QStringLiteral("%1.0.0").arg(productShortVersion()));
        m_bVersionRead = true;
    }
    return m_sVersion;
}

QString KVXUtilityApp::appName()
{
    return productCode();
}

QString KVXUtilityApp::productCategory()
{
    return QStringLiteral("Harlo");
}

QString KVXUtilityApp::windowTitle()
{
    return QStringLiteral("%1 %2").arg(productCategory(), appName());
}

QString KVXUtilityApp::GATrackingId()
{
    return QString();
}

QString KVXUtilityApp::logFile()
{
    return KVXAppInfo::getInstance()->appInfoData(AppDataPath) + QStringLiteral("log.txt");
}

QString KVXUtilityApp::logErrorFile()
{
    return KVXAppInfo::getInstance()->appInfoData(AppDataPath) + QStringLiteral("log_error.txt");
}

QString KVXUtilityApp::logNetworkFileDir()
{
    return getCommonDocumentsPath() + QStringLiteral("/Metrivo/KVX SC/Client/log");
}

bool KVXUtilityApp::isSupportLog()
{
    return false;
}

bool KVXUtilityApp::isSupportQA()
{
    return false;
}

bool KVXUtilityApp::isSupportPUL()
{
    return false;
}

bool KVXUtilityApp::isSupportCollection(KVXCollector::CollectorType& type)
{
    type = KVXCollector::NoCollector;
    return false;
}

hxUser* KVXUtilityApp::CreateUser()
{
    return new hxUser;
}

hxBizEngine* KVXUtilityApp::CreateBizEngine()
{
    return new hxBizEngine;
}

hxBizEngine* KVXUtilityApp::getBizEngine()
{
    QMutexLocker lock(&m_mutex);
    if (!m_pEngine) {
        // Made under the lock so that two threads cannot build two engines. CreateBizEngine and
        // Setup therefore must not call getUser, getDeviceId or getBizEngine, which would wait for
        // the same lock without end. A null result is not remembered: the next call tries again.
        m_pEngine = CreateBizEngine();
        if (!m_pEngine)
            return nullptr;
        // The automatic login may be first to ask, on a pool thread without an event loop: queued calls
        // to the engine must still be delivered.
        if (m_pEngine->thread() != thread())
            m_pEngine->moveToThread(thread());
        m_pEngine->Setup();
    }
    return m_pEngine;
}

KVXUtilityMainForm* KVXUtilityApp::CreateMainForm()
{
    return nullptr;
}

KVXUtilityWorkSpaceFrame* KVXUtilityApp::CreateWorkspace()
{
    return new KVXUtilityWorkSpaceFrame;
}

QMainWindow* KVXUtilityApp::getMainForm()
{
    if (!m_pMainForm)
        m_pMainForm = CreateMainForm();
    return m_pMainForm;
}

KVXUtilityWorkSpaceFrame* KVXUtilityApp::getWorkspace()
{
    if (!m_pWorkspace)
        m_pWorkspace = CreateWorkspace();
    return m_pWorkspace;
}

int KVXUtilityApp::run()
{
    // The instance check comes first, so a second process stops before InitApp touches the log or
    // starts services.
    if (IsRuning() || !InitApp())
        return -1;
    // The form is made before the login worker starts: its constructor connects to the engine's
    // sigLoginFinished, so the connection stands before this login can finish.
    auto* form = qobject_cast<KVXUtilityMainForm*>(getMainForm());
    if (!form) {
        KVXLog::logError(QStringLiteral("CreateMainForm failed."));
        return -1;
    }
    form->initialize(exePath());
    form->showMaximized();
    (new hxAutoLoginWorker)->runInThread();
    return 0;
}

bool KVXUtilityApp::InitApp()
{
    // A run that starts after a shut-down in the same process talks to servers again.
    KVXHttpClient::resumeTransfers();
    if (isSupportLog()) {
        // The previous run is judged by the last line of its log, so this must happen before
        // initLog and the start line below touch that file.
        rotateLog();
        KVXLog::initLog(logFile(), productCode(), 0);
        KVXLog::logInfo(QStringLiteral("[%1-%2 start]").arg(appName(), appVersion()));
    }
    if (isSupportPUL())
        startPULService();
    startCollecting();
    if (!startEngine())
        return false;
    KVXLog::logInfo(QStringLiteral("UiConfig: %1").arg(KVXAppInfo::getInstance()->uiConfigFile()));
    KVXLog::logInfo(QStringLiteral("InitApp finished."));
    return true;
}

void KVXUtilityApp::rotateLog()
{
    if (!hasLogError())
        return;
    // The error log is replaced, never appended to.
    const QString errorLog = logErrorFile();
    // QFile::copy refuses to overwrite an existing file; without the removal the older error log
    // would stay.
    if (fileExists(errorLog))
        QFile::remove(errorLog);
    QFile::copy(logFile(), errorLog);
}

void KVXUtilityApp::startCollecting()
{
    KVXCollector::CollectorType type = KVXCollector::NoCollector;
    if (!isSupportCollection(type))
        return;
    KVXLog::logInfo(QStringLiteral("Init Collecting : %1...").arg(int(type)));
    KVXCollector* collector = KVXCollector::getInstance();
    // The measurement collector is prepared only for the types that include it, and before
    // startCollecting is called.
    if (type == KVXCollector::GACollectorType || type == KVXCollector::AllCollectorType) {
        KVXCollector::initGACollector(GATrackingId(), appRegPath(), QStringLiteral("GAclientID"));
        KVXLog::logInfo(QStringLiteral("Init GACollector"));
    }
    collector->startCollecting(productCode(), appVersion(), productNumber(), type);
    collector->setAppInstallerId(getInstallerId());
}

bool KVXUtilityApp::startEngine()
{
    KVXLog::logInfo(QStringLiteral("Init Engine..."));
    hxBizEngine* engine = getBizEngine();
    if (!engine) {
        KVXLog::logError(QStringLiteral("The Engine create failed."));
        return false;
    }
    if (!engine->Execute()) {
        KVXLog::logError(QStringLiteral("The Engine execute failed."));
        return false;
    }
    return true;
}

void KVXUtilityApp::FreeApp()
{
    // Requests in flight would hold their workers up to their time-outs (minutes while a server is
    // unreachable): they end now, and the workers with them.
    KVXHttpClient::abortTransfers();
    hxWorkerThreadPool* pool = hxWorkerThreadPool::getInstance();
    KVXLog::logInfo(QStringLiteral("Waiting for %1 workers complete...").arg(pool->activeThreadCount()));
    // Bounded: a worker hung on the network must not keep the program from ending.
    const bool drained = pool->shutdown().isEmpty();
    hxBizEngine* engine = nullptr;
    hxUser* user = nullptr;
    {
        // The lock covers just the exchange of pointers. The deletes come after it, so a
        // destructor that asks for the user or the engine does not block on m_mutex. Once the
        // members are null, a late caller gets a new object instead of a deleted one.
        QMutexLocker lock(&m_mutex);
        // Workers still running may use the engine and the user: those two are then left to the exit.
        if (drained) {
            engine = m_pEngine;
            user = m_pUser;
        }
        m_pEngine = nullptr;
        m_pUser = nullptr;
    }
    if (!drained)
        KVXLog::logError(QStringLiteral("Workers still run: the engine and the user are kept until exit."));
    delete engine;
    // Destroying the lock object also releases the lock, so from here on another process can pass
    // IsRuning.
    delete m_pInstanceLock;
    m_pInstanceLock = nullptr;
    // Must come before stopServices: the form's destructor still sends its "Close" event to the
    // collector and, where QA is supported, frees the QA library.
    delete m_pMainForm;
    m_pMainForm = nullptr;
    delete user;
    stopServices();
    KVXLog::logInfo(QStringLiteral("FreeApp finished."));
    // Must stay the last line logged: at the next start hasLogError looks for "end with" in the
    // last line and reads the number behind it.
    KVXLog::logInfo(QStringLiteral("[%1-%2 end with %3 errors]")
                        .arg(appName(), appVersion(), QString::number(KVXLog::errorCount())));
}

void KVXUtilityApp::stopServices()
{
    KVXPULService::getInstance()->stop();
    KVXPULService::delInstance();
    KVXScreenshot::delInstance();
    KVXQAService::getInstance()->freeUserQALib();
    KVXCollector::getInstance()->endCollecting();
}

bool KVXUtilityApp::startPULService()
{
    KVXLog::logInfo(QStringLiteral("Start KVXPULService..."));
    (new KVXPULWorker)->runInThread();
    connect(KVXPULService::getInstance(), &KVXPULService::sigReceivedServerMsg, this,
            &KVXUtilityApp::slotRecieveServerMsg, Qt::UniqueConnection);
    return true;
}

void KVXUtilityApp::slotRecieveServerMsg(const QString& msg)
{
    Q_UNUSED(msg)
}

hxUser* KVXUtilityApp::getUser()
{
    QMutexLocker lock(&m_mutex);
    if (!m_pUser)
        m_pUser = CreateUser();
    return m_pUser;
}

// The caller must hold m_mutex. getUserId uses this instead of getDeviceId because it already has
// the lock at that point.
QString KVXUtilityApp::deviceIdLocked()
{
    if (!m_bDeviceIdRead) {
        m_sDeviceId =
            VNLRegistry::readString(VNLRegistry::groupOf(kDeviceKey), QStringLiteral("guid"), QString());
        m_bDeviceIdRead = true;
    }
    return m_sDeviceId;
}

QString KVXUtilityApp::getDeviceId()
{
    QMutexLocker lock(&m_mutex);
    return deviceIdLocked();
}

QString KVXUtilityApp::getUserId()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_bUserIdMade)
            return m_sUserId;
    }
    // The user is asked outside the lock: getUser takes it too.
    const QString nameDigest = KVXSystem::MD5(getUser()->userName());
    QMutexLocker lock(&m_mutex);
    // Checked again because another thread may have made the id while the lock was released; the
    // first result is the one kept.
    if (!m_bUserIdMade) {
        m_sUserId = deviceIdLocked() + nameDigest;
        m_bUserIdMade = true;
    }
    return m_sUserId;
}

QString KVXUtilityApp::getUtmSource()
{
    return registryString(QStringLiteral("UTMSource"), QStringLiteral("unknown"));
}

QString KVXUtilityApp::getInstallerId()
{
    return registryString(QStringLiteral("InstallerID"), QString());
}

bool KVXUtilityApp::isRunFirstly()
{
    // Held over both the read and the write, so two threads cannot both see the flag set. A
    // missing value counts as not set.
    QMutexLocker lock(&m_mutex);
    const QString group = VNLRegistry::groupOf(appRegPath());
    const QString name = QStringLiteral("RunFirstly");
    if (!VNLRegistry::readBool(group, name, false))
        return false;
    VNLRegistry::writeValue(group, name, false);
    return true;
}

bool KVXUtilityApp::hasLogError()
{
    const QString path = logFile();
    // No log means no earlier run to report on, while a log that exists but cannot be opened
    // counts as an error.
    if (!fileExists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    QTextStream in(&file);
    QString last;
    // Only the last line matters. An empty log leaves it empty, so the marker is not found and the
    // run counts as not ended properly.
    while (!in.atEnd())
        last = in.readLine();
    const QString marker = QStringLiteral("end with");
    const int at = last.indexOf(marker);
    if (at < 0)
        return true;
    // For "[KV-3.0.0 end with 3 errors]" the text behind the marker is "3 errors]", which matches,
    // so the result is true; "0 errors]" does not match and gives false. A count such as 10
    // matches on its first digit, which is enough.
    static const QRegularExpression errors(QStringLiteral("^[1-9]+"));
    return errors.match(last.mid(at + marker.size()).trimmed()).hasMatch();
}

bool KVXUtilityApp::getServerRequestUrl(QString& url)
{
    // The sources are tried in order: m_sServerUrl as it stands, the server of the UI
    // configuration if it passes the check, then the stored setting with its default. A refused
    // configuration address is logged and the search goes on. url is overwritten even when the
    // result is false.
    url = m_sServerUrl;
    if (url.isEmpty()) {
        // The downloaded configuration decides where logins go only through a verified address.
        const QString configured = KVXUiConfig::getInstance()->server();
        if (KVXUiConfig::isTrustedServerUrl(configured))
            url = configured;
        else if (!configured.isEmpty())
            KVXLog::logError(
                QStringLiteral("UiConfig: server %1 ignored: not an https address.").arg(configured));
    }
    if (url.isEmpty())
        url = VNLRegistry::readString(QString(), serverUrlSetting(), defaultServerUrl());
    return !url.isEmpty();
}

bool KVXUtilityApp::IsRuning()
{
    // A process that already holds the lock, as on a second run, keeps it; going on would release
    // it and take it anew.
    if (m_pInstanceLock && m_pInstanceLock->isLocked())
        return false;
    KVXAppInfo* info = KVXAppInfo::getInstance();
    QString folder = info->appInfoData(AppDataPath);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QLatin1Char('/');
    const QString name =
        QStringLiteral("%1_%2.lock")
            .arg(fileNamePart(info->appInfoData(ProductNumber)), fileNamePart(info->appInfoData(AppName)));
    delete m_pInstanceLock;
    m_pInstanceLock = new QLockFile(folder + name);
    // Age never makes a lock stale: only a holder that no longer runs does.
    m_pInstanceLock->setStaleLockTime(0);
    // Does not wait: a lock held elsewhere is reported at once, and the error code then separates
    // that case from a lock file that cannot be made.
    if (m_pInstanceLock->tryLock(0))
        return false;
    if (m_pInstanceLock->error() != QLockFile::LockFailedError) {
        // No lock can be made here (a read-only folder): run unguarded rather than never start.
        KVXLog::logError(QStringLiteral("Single-instance lock %1 cannot be created").arg(folder + name));
        return false;
    }
    KVXLog::logInfo(tr("The current program is running"));
    return true;
}
