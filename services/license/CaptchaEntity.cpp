/*
 * Holds a captcha's picture bytes and key between fetching and sign-up; setters take their
 * argument by value and move it in, getters return Qt's implicitly shared copies.
 */
#include "CaptchaEntity.h"

CaptchaEntity::CaptchaEntity() = default;
CaptchaEntity::CaptchaEntity(const CaptchaEntity& other) = default;
CaptchaEntity& CaptchaEntity::operator=(const CaptchaEntity& other) = default;
CaptchaEntity::~CaptchaEntity() = default;

QByteArray CaptchaEntity::getImageByte() const
{
    return m_imageByte;
}

void CaptchaEntity::setImageByte(QByteArray bytes)
{
    m_imageByte = std::move(bytes);
}

QString CaptchaEntity::getCaptchaKey() const
{
    return m_captchaKey;
}

void CaptchaEntity::setCaptchaKey(QString key)
{
    m_captchaKey = std::move(key);
}
