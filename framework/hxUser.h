#pragma once

#include "KVXFrameworkExport.h"

#include <QJsonObject>
#include <QRecursiveMutex>
#include <QString>

// The person using the program: name, login token and user id (kept in the per-user settings file), the
// password (memory only), the privacy consent and whether today's login was the first. Login workers write
// it while the GUI thread reads it: every field is guarded by the object's lock.
class KVXFRAMEWORK_EXPORT hxUser
{
public:
    hxUser();
    virtual ~hxUser();

    // Records a successful login reply: "id", "idToken", "agreeGDPR"; stamps the login time.
    virtual void setUserData(const QJsonObject& data);
    // Empties name, password, token and user id and the consent; the settings file is left alone.
    virtual void clear();

    QString userName() const;
    // A different name clears the user; save false keeps the name for this run only.
    void setUserName(const QString& name, bool save);
    QString password() const;
    void setPassword(const QString& password);
    QString token() const;
    QString userId() const;
    QString lastLoginTime() const;
    bool agreeGDPR() const;
    bool isFirstLoginToday() const;

    // Another user's stored token, without touching the current user.
    static QString findToken(const QString& name);
    // The account name used while nobody is stored (setting User/DefaultAccount).
    static QString defaultAccountName();
    static QString defaultAccountSetting() { return QStringLiteral("User/DefaultAccount"); }

private:
    QString cachedSetting(QString& cache, const QString& suffix) const;

    mutable QRecursiveMutex m_mutex;
    mutable QString m_sName;
    QString m_sPassword;
    mutable QString m_sToken;
    mutable QString m_sUserId;
    bool m_bAgreeGDPR;
    bool m_bFirstLoginToday;
};
