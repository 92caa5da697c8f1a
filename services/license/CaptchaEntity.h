#pragma once

#include "ResponseEntity.h"

#include <QByteArray>

// A sign-up captcha: the picture's bytes and the key that the sign-up sends back with the typed text.
class KVXLICENSE_EXPORT CaptchaEntity : public ResponseEntity
{
public:
    CaptchaEntity();
    CaptchaEntity(const CaptchaEntity& other);
    CaptchaEntity& operator=(const CaptchaEntity& other);
    ~CaptchaEntity() override;

    QByteArray getImageByte() const;
    void setImageByte(QByteArray bytes);
    QString getCaptchaKey() const;
    void setCaptchaKey(QString key);

private:
    QByteArray m_imageByte;
    QString m_captchaKey;
};
