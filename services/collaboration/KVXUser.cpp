#include "KVXUser.h"

#include "KVXRole.h"

#include <QBuffer>
#include <QImage>

KVXUser::KVXUser() = default;

KVXUser::KVXUser(QString& name, QString& email) : m_name(name), m_email(email) {}

KVXUser::KVXUser(const KVXUser& other)
    : m_name(other.m_name), m_email(other.m_email), m_password(other.m_password),
      m_picture(other.m_picture ? new QImage(*other.m_picture) : nullptr), m_role(other.m_role)
{
}

KVXUser& KVXUser::operator=(const KVXUser& other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_email = other.m_email;
    m_password = other.m_password;
    setPicture(other.m_picture ? new QImage(*other.m_picture) : nullptr);
    m_role = other.m_role;
    return *this;
}

KVXUser::~KVXUser()
{
    delete m_picture;
}

bool KVXUser::setPicture(QImage* picture)
{
    if (picture != m_picture)
        delete m_picture;
    m_picture = picture;
    return true;
}

bool KVXUser::setRole(KVXRole* role)
{
    if (m_role)
        m_role->remove(this);
    m_role = role;
    if (m_role)
        m_role->add(this);
    return true;
}

KVXUser* KVXUser::fromJson(KVXRole* role, const QJsonObject& object)
{
    QString name = object.value(QStringLiteral("Name")).toString();
    QString email = object.value(QStringLiteral("Email")).toString();
    auto* user = new KVXUser(name, email);
    const QString picture = object.value(QStringLiteral("Picture")).toString();
    if (!picture.isEmpty()) {
        QImage image;
        if (image.loadFromData(picture.toLatin1()))
            user->setPicture(new QImage(image));
    }
    // Every user read for a role joins it, with or without picture.
    if (role)
        user->setRole(role);
    return user;
}

QString KVXUser::pictureText(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt needs a format to write; PNG keeps the picture lossless and every reader knows it.
    picture.save(&buffer, "PNG");
    // With the size: a PNG holds NUL bytes, where the plain overload would stop.
    return QString::fromLatin1(bytes.constData(), bytes.size());
}
