/*
 * Holds what a user enters for a sign-up and turns it into the JSON object that is sent. The
 * constructor fills in the return address and locale, setters supply the user's own values, and
 * convertToJson() reads them all at the end. The outcome is kept in the ResponseEntity base.
 */
#include "UserRegist.h"

#include "KVXLicenseSettings.h"

// The return address is fixed here: a base address configured later does not reach a record that
// already exists.
UserRegist::UserRegist()
    : m_returnTo(KVXLicenseSettings::baseUrl() + QStringLiteral("/info")), m_locale(QStringLiteral("en"))
{
}

UserRegist::UserRegist(const UserRegist& other) = default;
UserRegist& UserRegist::operator=(const UserRegist& other) = default;
UserRegist::~UserRegist() = default;

QString UserRegist::getIdentity() const
{
    return m_identity;
}

void UserRegist::setIdentity(QString identity)
{
    m_identity = std::move(identity);
}

QString UserRegist::getPassword() const
{
    return m_password;
}

void UserRegist::setPassword(QString password)
{
    m_password = std::move(password);
}

QString UserRegist::getEnterpriseName() const
{
    return m_enterpriseName;
}

bool UserRegist::getIsEnterprise() const
{
    return m_isEnterprise;
}

QString UserRegist::getCaptcha() const
{
    return m_captcha;
}

void UserRegist::setCaptcha(QString captcha)
{
    m_captcha = std::move(captcha);
}

QString UserRegist::getReturnTo() const
{
    return m_returnTo;
}

QString UserRegist::getLocale() const
{
    return m_locale;
}

bool UserRegist::getIsAgreeGDPR() const
{
    return m_agreeGDPR;
}

void UserRegist::setAgreeGDPR(bool agree)
{
    m_agreeGDPR = agree;
}

QString UserRegist::getCaptchaKey() const
{
    return m_captchaKey;
}

void UserRegist::setCaptchaKey(QString key)
{
    m_captchaKey = std::move(key);
}

QJsonObject UserRegist::convertToJson() const
{
    // The captcha key is left out because it travels in the Signup-Key header. The enterprise name
    // and flag have no setters, so "name" goes out empty and "enterprise" false.
    return QJsonObject{
        {QStringLiteral("identity"), m_identity},       {QStringLiteral("password"), m_password},
        {QStringLiteral("captcha"), m_captcha},         {QStringLiteral("returnTo"), m_returnTo},
        {QStringLiteral("locale"), m_locale},           {QStringLiteral("name"), m_enterpriseName},
        {QStringLiteral("enterprise"), m_isEnterprise}, {QStringLiteral("agreeGDPRboolean"), m_agreeGDPR}};
}
