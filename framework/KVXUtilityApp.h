#pragma once

#include "KVXCollector.h"
#include "KVXFrameworkExport.h"
#include "VNLApplication.h"

#include <QMutex>
#include <QPointer>
#include <QString>

class KVXUtilityMainForm;
class KVXUtilityWorkSpaceFrame;
class QLockFile;
class QMainWindow;
class hxBizEngine;
class hxUser;

// The family's application class. The program derives from it, supplies its identity and runs it; every
// part of the process reaches it as qApp. It owns the single-instance guard, the family log rule, the
// current user, the installation facts and the account-server address.
class KVXFRAMEWORK_EXPORT KVXUtilityApp : public VNLApplication
{
    Q_OBJECT
public:
    KVXUtilityApp(int& argc, char** argv, int flags = ApplicationFlags);
    ~KVXUtilityApp() override;

    // Identity of the product.
    virtual QString productCode() = 0;
    virtual QString productNumber() = 0;
    virtual QString productShortVersion() = 0;
    // Start-up without the event loop: single-instance check, InitApp, the main form shown maximised and
    // the automatic login on the worker pool. 0 when running, -1 otherwise. The caller runs exec() and
    // FreeApp() itself.
    virtual int run();
    // Installation key "HKEY_LOCAL_MACHINE\SOFTWARE\<category>\<code>\<short version>" (a settings group).
    virtual QString appRegPath();
    // Installed "Version", default "<short version>.0.0"; read once.
    virtual QString appVersion();
    virtual QString appName();
    virtual QString productCategory();
    virtual QString windowTitle();
    virtual QString GATrackingId();
    virtual QString logFile();
    virtual QString logErrorFile();
    virtual QString logNetworkFileDir();
    virtual bool isSupportLog();
    virtual bool isSupportQA();
    virtual bool isSupportPUL();
    // Usage collection: true with the collector type to use (measurement hits, usage log or both); the base
    // collects nothing.
    virtual bool isSupportCollection(KVXCollector::CollectorType& type);

    // The main form, created with CreateMainForm on first call (GUI thread).
    QMainWindow* getMainForm();
    // The main form if there is one; never creates it.
    QMainWindow* currentMainForm() const { return m_pMainForm; }
    // The one workspace frame of the document windows, created with CreateWorkspace on first call (GUI
    // thread). It belongs to the window that shows it; once that is gone the next call makes a new one.
    KVXUtilityWorkSpaceFrame* getWorkspace();
    // The current user, created on first call (any thread).
    hxUser* getUser();
    // The engine, created and set up on first call (any thread); it lives on the GUI thread.
    hxBizEngine* getBizEngine();
    // Starts the cloud-message service on a worker and receives its server messages, once however often
    // it is called; always true.
    bool startPULService();
    // The machine's device guid, read once (even when empty).
    QString getDeviceId();
    // Device id + MD5 of the user name, fixed by the first call for the whole run.
    QString getUserId();
    // Installation source, default "unknown".
    QString getUtmSource();
    QString getInstallerId();
    // True once per installation flag: the flag is reset when read as set.
    bool isRunFirstly();
    // Whether the previous run's log shows an unclean end or logged errors.
    bool hasLogError();
    // Base address of the account and family servers: command line, else the configured Server/Url.
    bool getServerRequestUrl(QString& url);

    // Setting that holds the server address, and its default: a reserved name, so an installation that
    // was never configured sends logins nowhere.
    // The running application, when it is a utility application.
    static KVXUtilityApp* current() { return qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()); }
    static QString serverUrlSetting() { return QStringLiteral("Server/Url"); }
    static QString defaultServerUrl() { return QStringLiteral("https://accounts.contrava.invalid"); }

public slots:
    // A message of the cloud-message service, on the GUI thread; the base does nothing with it.
    virtual void slotRecieveServerMsg(const QString& msg);

protected:
    // Log (with the error-log rule), cloud-message service, usage collector and engine; false when the
    // engine cannot be made or run.
    virtual bool InitApp();
    // Drains the worker pool, releases engine, single-instance guard, main form and user, stops the
    // services and writes the log's end line.
    virtual void FreeApp();
    // True when another process of this product holds the single-instance lock; otherwise this process
    // takes it and keeps it until it ends (a crashed holder's lock is taken over).
    virtual bool IsRuning();
    virtual hxUser* CreateUser();
    virtual hxBizEngine* CreateBizEngine();
    // The product's main form; none here, so the base run fails.
    virtual KVXUtilityMainForm* CreateMainForm();
    virtual KVXUtilityWorkSpaceFrame* CreateWorkspace();

    // Account-server address given on the command line; empty unless the program sets it.
    QString m_sServerUrl;

private:
    QString registryString(const QString& name, const QString& defaultValue);
    QString deviceIdLocked();
    void rotateLog();
    void startCollecting();
    bool startEngine();
    void stopServices();

    QMainWindow* m_pMainForm;
    QPointer<KVXUtilityWorkSpaceFrame> m_pWorkspace;
    hxBizEngine* m_pEngine;
    hxUser* m_pUser;
    QMutex m_mutex;
    QLockFile* m_pInstanceLock;
    QString m_sVersion;
    QString m_sDeviceId;
    QString m_sUserId;
    bool m_bVersionRead;
    bool m_bDeviceIdRead;
    bool m_bUserIdMade;
};
