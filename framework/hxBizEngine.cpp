/*
 * Performs the start-up login and the bookkeeping after a login, and relays requests as signals.
 * autoLogin() hands the stored token to the login manager and on success calls slotLoginFinished,
 * which sets the request headers before it tells listeners about the login. afterAutoLogin then
 * starts the background jobs, whether or not the login succeeded. The user, the server address and
 * the device data are held by the application object and the singletons; the engine keeps no state
 * of its own.
 */
#include "hxBizEngine.h"

#include "KVXAppInfo.h"
#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXCollector.h"
#include "KVXLog.h"
#include "KVXLogfileUploadWorker.h"
#include "KVXNetwork.h"
#include "KVXUiConfig.h"
#include "KVXUiConfigUpdateWorker.h"
#include "KVXUtilityApp.h"
#include "VNLPaths.h"
#include "hxPluginManager.h"
#include "hxServerRequest.h"
#include "hxUser.h"
#include "hxUserSettingManager.h"

#include <QFileInfo>
#include <QMap>

namespace {

const QString kLastOpenPath = QStringLiteral("LastOpenPath");

} // namespace

hxBizEngine::hxBizEngine() : QObject(nullptr) {}

hxBizEngine::~hxBizEngine()
{
    Teardown();
}

bool hxBizEngine::Setup()
{
    return true;
}

bool hxBizEngine::Execute()
{
    // A missing plug-in folder is normal: the program runs without plug-ins.
    hxPluginManager::getInstance()->LoadPlugins();
    return true;
}

bool hxBizEngine::Teardown()
{
    return true;
}

QString hxBizEngine::getPluginDir()
{
    // No separator is added, so exePath() has to end in one: "/opt/app/" gives "/opt/app/plugins".
    return exePath() + QStringLiteral("plugins");
}

bool hxBizEngine::autoLogin()
{
    KVXUtilityApp* application = hxServerRequest::app();
    // Without the application there is no user to log in, and afterAutoLogin would have nothing to
    // do either, so the whole step is skipped.
    if (!application)
        return true;
    hxUser* user = application->getUser();
    const QString name = user->userName();
    KVXLog::logInfo(QStringLiteral("Auto login...user: %1").arg(name));
    QString url;
    if (application->getServerRequestUrl(url))
        KVXLog::logInfo(QStringLiteral("The request url is %1").arg(url));
    const QString token = user->token();
    // An empty token means that no login is stored: no attempt is made, and control goes straight
    // on to the background jobs.
    if (!token.isEmpty()) {
        // Without a collaboration back end there is nobody to log in with: the program stays logged out.
        KVXCWLogin* login = KVXCollaborator::getInstance()->loginManager();
        if (!login)
            KVXLog::logError(QStringLiteral("Auto login: no login manager, the user stays logged out."));
        else if (login->login(name, token, KVXCWLogin::LoginToken) == KVX_ERROR_SUCCESS)
            slotLoginFinished(false, true);
    }
    // Also reached after a missing token, a missing login manager or a refused login, because the
    // log upload and the configuration update do not wait for a logged-in user.
    afterAutoLogin();
    return true;
}

bool hxBizEngine::isNeedCheckGDPR()
{
    return KVXUiConfig::getInstance()->isCheckGDPR();
}

void hxBizEngine::setLastOpenPath(const QString& path)
{
    // Ignoring an empty path keeps the folder stored before.
    if (!path.isEmpty())
        hxUserSettingManager::getInstance()->setValue(kLastOpenPath, path);
}

QString hxBizEngine::getLastOpenPath()
{
    // The second argument is the fallback for a user with no stored folder. As with the plug-in
    // folder, the application path must end in a separator: "/opt/app/" gives "/opt/app/Sample".
    return hxUserSettingManager::getInstance()->stringValue(
        kLastOpenPath, KVXAppInfo::getInstance()->appInfoData(AppPath) + QStringLiteral("Sample"));
}

void hxBizEngine::slotOpenFile(const QString& file)
{
    emit sigOpenFile(file);
}

void hxBizEngine::slotLoginFinished(bool flag, bool autoLogin)
{
    Q_UNUSED(autoLogin)
    KVXCWLogin* login = KVXCollaborator::getInstance()->loginManager();
    KVXUtilityApp* application = hxServerRequest::app();
    // Without a login manager or application the slot ends here: no headers are set and
    // sigLoginFinished is not emitted.
    if (!login || !application)
        return;
    hxUser* user = application->getUser();
    // The map copies the token and user id as they are now, so the user object must hold the new
    // login's data before this slot is called.
    const QMap<QString, QString> headers{
        {QStringLiteral("Authorization"), QStringLiteral("Bearer ") + user->token()},
        {QStringLiteral("UserId"), user->userId()},
        {QStringLiteral("DeviceId"), application->getDeviceId()},
        {QStringLiteral("InstallerId"), application->getInstallerId()}};
    // Only the family server gets the token: any other host the program talks to goes without it.
    QString server;
    application->getServerRequestUrl(server);
    KVXNetwork::getInstance()->setDefaultHeaders(headers, server);
    if (application->isSupportPUL())
        application->startPULService();
    // Comes after the headers, so listeners that send requests find them set. In an automatic
    // login this runs on a worker thread, and auto-connected receivers living in another thread
    // get the signal through their event loop.
    emit sigLoginFinished(flag);
    const QString name = user->userName();
    KVXCollector* collector = KVXCollector::getInstance();
    // The name and GID are set before sendEvent, so the collector knows the new user when the
    // login event reaches it.
    collector->setUserName(name);
    collector->setGID(login->getGID());
    collector->sendEvent(QStringLiteral("Login"), QStringLiteral("Login Successful!"),
                         {{QStringLiteral("User"), name}}, -1);
}

void hxBizEngine::slotRegistFinished(const QString& email, const QString& pwd)
{
    // The password goes to the signal's receivers only; the usage event and the log line below
    // carry just the email.
    emit sigRegistFinished(email, pwd);
    KVXCollector* collector = KVXCollector::getInstance();
    collector->setUserName(email);
    collector->sendEvent(QStringLiteral("Login"), QStringLiteral("Register Successful!"),
                         {{QStringLiteral("Email"), email}}, -1);
    KVXLog::logInfo(QStringLiteral("User: %1 regist successful.").arg(email));
}

void hxBizEngine::slotNeedLogin()
{
    emit sigNeedLogin();
}

void hxBizEngine::afterAutoLogin()
{
    KVXUtilityApp* application = hxServerRequest::app();
    if (!application)
        return;
    const QString errorLog = application->logErrorFile();
    // Without an error log there is no upload, but the configuration update starts either way.
    // Both jobs belong to the pool once started, so nothing here waits for them or deletes them.
    if (QFileInfo::exists(errorLog)) {
        KVXLog::logInfo(QStringLiteral("Start Upload logfile..."));
        (new KVXLogfileUploadWorker(errorLog))->runInThread();
    }
    KVXLog::logInfo(QStringLiteral("Start update UiConfig..."));
    (new KVXUiConfigUpdateWorker)->runInThread();
}
