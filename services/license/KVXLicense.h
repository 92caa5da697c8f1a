#pragma once

#include "CaptchaEntity.h"
#include "IKVXSingleton.h"
#include "KVXLicenseExport.h"
#include "UserRegist.h"

#include <QString>

class KVXLicense;
class KVXLicenseImpl;
extern template class IKVXSingleton<KVXLicense, KVXLicenseImpl>;

// The client of the account service: password login, token check, privacy consent, captcha and sign-up,
// error texts, and a reachability test of the account web site. One object per process; every call is
// synchronous on the caller's thread and may come from any thread, setProxy included.
class KVXLICENSE_EXPORT KVXLicense : public IKVXSingleton<KVXLicense, KVXLicenseImpl>
{
    friend class IKVXSingleton<KVXLicense, KVXLicenseImpl>;

public:
    enum StatusCode : int
    {
        NoAnswer = 0, // no usable answer: transport failure, an HTTP status other than 200, no JSON
        Success = 1,
        Refused = 2,       // any other service code
        NotActivated = 3,  // service code 11103
        WrongPassword = 4, // service code 11101; tries left are reported
        NoPermission = 5,  // service code 11100
    };

    // type 2 socks5, any other http; an empty host means no proxy. Calls under way finish on the old
    // connection settings.
    virtual void setProxy(int type, const QString& host, int port, const QString& user,
                          const QString& password, int requestTimeout, int connectTimeout) = 0;
    virtual StatusCode getAccountToken(QString user, QString password, QString& accessToken, int& leftCount,
                                       QString& userId) = 0;
    // 1 when the service accepts the token, 11 otherwise.
    virtual int checkToken(const QString& token) = 0;
    // Whether the account web site's login page answers with status 200 through the current settings.
    virtual bool testProxy() = 0;
    virtual StatusCode updatePrivacyStatus(const QString& identity) = 0;
    virtual void getCaptcha(CaptchaEntity& captcha) = 0;
    virtual StatusCode signup(UserRegist& user) = 0;
    // The text of a service error code; negative codes are time-outs.
    virtual QString errorString(int code) = 0;

protected:
    KVXLicense();
    virtual ~KVXLicense();
};
