#pragma once

#include "KVXCollaborationExport.h"
#include "KVXErrorCode.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class KVXUser;

// The login manager a back end implements; only back ends construct it.
class KVXCOLLABORATION_EXPORT KVXCWLogin : public QObject
{
    Q_OBJECT
public:
    enum LoginType : int
    {
        LoginPassword = 1,
        LoginToken = 2,
        LoginUnchecked = 3,
    };

    ~KVXCWLogin() override;

    virtual QStringList searchServers(int port) = 0;
    virtual QString serverPort(const QString& host) = 0;
    // "fail", "uninstalled" or "running".
    virtual QString serverState(const QString& host) = 0;
    virtual int setProxy(const QVariant& first, const QVariant& second, int type, const QString& host,
                         int port, const QString& user, const QString& password) = 0;
    virtual KVXErrorCode login(const QString& user, const QString& password, LoginType type);
    virtual KVXErrorCode loginAccount(const QString& user, const QString& password, const QVariant& first,
                                      const QVariant& second, const QVariant& third) = 0;
    virtual int leftLoginCount() = 0;
    // The HTTP status of the last login that ended with KVX_ERROR_SERVER_ERROR.
    virtual int serverErrorStatus() { return m_serverErrorStatus; }
    virtual bool canLogin(const QVariant& value) = 0;
    // The logged-in user, null before a login; the manager keeps it.
    virtual KVXUser* currentUser() = 0;
    virtual void stopSearchServer() = 0;
    virtual QString getGID() { return m_gid; }
    virtual QString getAcountToken() { return QString(); }
    virtual QString getAcountRefreshToken() { return QString(); }
    virtual void setCompanyAccount(const QString& account) { m_companyAccount = account; }
    virtual QString companyAccount() { return m_companyAccount; }

signals:
    // A server found while a search runs, emitted on the search's thread. The text goes by const reference
    // so that a queued connection can copy it to a receiver on another thread.
    void searchServerProgress(const QString& hostInfo, int pos, int total);

protected:
    explicit KVXCWLogin(QObject* parent = nullptr);

    QString m_gid;
    QString m_companyAccount;
    int m_serverErrorStatus = 0;
};
