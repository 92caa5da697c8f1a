/*
 * Declares the KVXLicense implementation that talks to the account service. Its calls share one
 * HTTP client, kept in m_client beside a read-write lock, and perform() reduces an exchange to a
 * Reply holding a code and a body.
 */
#pragma once

#include "KVXLicense.h"

#include <QReadWriteLock>

#include <memory>

class KVXHttpClient;
class KVXHttpRequest;
class QByteArray;
class QNetworkRequest;

class KVXLICENSE_EXPORT KVXLicenseImpl : public KVXLicense
{
public:
    KVXLicenseImpl();
    ~KVXLicenseImpl() override;

    void setProxy(int type, const QString& host, int port, const QString& user, const QString& password,
                  int requestTimeout, int connectTimeout) override;
    StatusCode getAccountToken(QString user, QString password, QString& accessToken, int& leftCount,
                               QString& userId) override;
    int checkToken(const QString& token) override;
    bool testProxy() override;
    StatusCode updatePrivacyStatus(const QString& identity) override;
    void getCaptcha(CaptchaEntity& captcha) override;
    StatusCode signup(UserRegist& user) override;
    QString errorString(int code) override;

private:
    struct Reply
    {
        long code = 0; // HTTP status, or libcurl's code (below 100) when the transfer failed
        QByteArray body;
    };

    // Returned by value, so a caller holding the result keeps that client alive even if m_client
    // is pointed at another one meanwhile.
    std::shared_ptr<KVXHttpClient> client() const;
    // One exchange through the HTTP client with the Basic authorization; form may be empty.
    Reply perform(KVXHttpRequest& request, const QByteArray& form);

    // Mutable so that const methods such as client() can lock it.
    mutable QReadWriteLock m_lock;
    std::shared_ptr<KVXHttpClient> m_client;
};
