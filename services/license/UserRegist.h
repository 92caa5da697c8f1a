#pragma once

#include "ResponseEntity.h"

#include <QJsonObject>

// A sign-up request and, after KVXLicense::signup, its outcome. The enterprise fields, the return address
// (the account service's base address followed by "/info") and the locale ("en") keep their defaults.
class KVXLICENSE_EXPORT UserRegist : public ResponseEntity
{
public:
    UserRegist();
    UserRegist(const UserRegist& other);
    UserRegist& operator=(const UserRegist& other);
    ~UserRegist() override;

    QString getIdentity() const;
    void setIdentity(QString identity);
    QString getPassword() const;
    void setPassword(QString password);
    QString getEnterpriseName() const;
    bool getIsEnterprise() const;
    QString getCaptcha() const;
    void setCaptcha(QString captcha);
    QString getReturnTo() const;
    QString getLocale() const;
    bool getIsAgreeGDPR() const;
    void setAgreeGDPR(bool agree);
    QString getCaptchaKey() const;
    void setCaptchaKey(QString key);

    // The body of the sign-up call.
    QJsonObject convertToJson() const;

private:
    QString m_identity;
    QString m_password;
    QString m_enterpriseName;
    bool m_isEnterprise = false;
    QString m_captcha;
    QString m_returnTo;
    QString m_locale;
    bool m_agreeGDPR = false;
    QString m_captchaKey;
};
