#pragma once

#include "KVXCollaborationExport.h"

#include <QJsonObject>
#include <QString>

class KVXRole;
class QImage;

// A person working with the collaboration server. Users are compared by e-mail everywhere.
class KVXCOLLABORATION_EXPORT KVXUser
{
public:
    KVXUser();
    KVXUser(QString& name, QString& email);
    // Copies hold a picture of their own, so each copy may delete what it holds.
    KVXUser(const KVXUser& other);
    KVXUser& operator=(const KVXUser& other);
    virtual ~KVXUser();

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    QString password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }

    QImage* picture() const { return m_picture; }
    // Takes ownership; the former picture is deleted.
    bool setPicture(QImage* picture);

    KVXRole* role() const { return m_role; }
    // Leaves the former role's list (without being deleted) and joins the new one; null only leaves.
    bool setRole(KVXRole* role);

    // A new user from "Name", "Email" and an optional "Picture" (image file bytes as Latin-1 text).
    static KVXUser* fromJson(KVXRole* role, const QJsonObject& object);
    // The picture as the text fromJson reads: image file bytes as Latin-1; empty without picture.
    static QString pictureText(const QImage& picture);

private:
    QString m_name;
    QString m_email;
    QString m_password;
    QImage* m_picture = nullptr;
    KVXRole* m_role = nullptr;
};
