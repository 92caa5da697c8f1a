#pragma once

#include "KVXFrameworkExport.h"

#include <QObject>
#include <QString>

// The application's hub: loads the Qt plug-ins, relays requests between parts that do not know each other
// (open a file, log in, a user registered), performs the automatic login with the stored token and does
// the bookkeeping after every successful login. Created once by the application object.
class KVXFRAMEWORK_EXPORT hxBizEngine : public QObject
{
    Q_OBJECT
public:
    hxBizEngine();
    ~hxBizEngine() override;

    // Called once right after creation.
    virtual bool Setup();
    // Loads the Qt plug-ins; called once at start-up.
    virtual bool Execute();
    // Called by the destructor.
    virtual bool Teardown();
    // The program folder followed by "plugins".
    virtual QString getPluginDir();

    // The automatic login with the stored token, then the log upload and the configuration update. Runs
    // on a worker thread; always true.
    bool autoLogin();
    // Whether the login must make the user accept the privacy policy (UI configuration "checkGDPR").
    bool isNeedCheckGDPR();
    // The folder of the last opened file, kept per user; an empty path is ignored.
    void setLastOpenPath(const QString& path);
    // Defaults to the program's sample folder.
    QString getLastOpenPath();

public slots:
    virtual void slotOpenFile(const QString& file);
    // Bookkeeping after a successful login: request headers, cloud messages, usage report, sigLoginFinished.
    // Subclasses learn from autoLogin whether the login was automatic.
    virtual void slotLoginFinished(bool flag, bool autoLogin = true);
    virtual void slotRegistFinished(const QString& email, const QString& pwd);
    virtual void slotNeedLogin();
    // Starts the upload of an error log and the UI-configuration update on the worker pool.
    virtual void afterAutoLogin();

signals:
    void sigOpenFile(QString file);
    void sigLoginFinished(bool flag);
    void sigRegistFinished(QString email, QString pwd);
    void sigNeedLogin();
};
