/*
 * Declares the role that permission checks read: a right is looked up by kind and gives a level.
 * The kinds double as indexes for the JSON keys, so enum, key table and kPermissionCount have to
 * change together.
 */
#pragma once

#include "KVXCollaborationExport.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class KVXUser;

// A named set of rights; owns its users.
class KVXCOLLABORATION_EXPORT KVXRole
{
public:
    enum RolePermissionType : int
    {
        ExportProject = 0,
        ExportUnitRate = 1,
        UploadReportSetting = 2,
        AllProjectReadWrite = 3,
        ReadWriteRateLibrary = 4,
        ReadWriteBQLibrary = 5,
    };
    // Levels are stored as plain int, so the map can also hold other numbers.
    enum RolePermissionValue : int
    {
        None = 0,
        Read = 1,
        ReadWrite = 2,
    };

    explicit KVXRole(QString& name);
    virtual ~KVXRole();
    KVXRole(const KVXRole&) = delete;
    KVXRole& operator=(const KVXRole&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QList<KVXUser*> users() const { return m_users; }
    void add(KVXUser* user);
    bool has(const KVXUser* user) const;
    bool remove(KVXUser* user);

    QMap<RolePermissionType, int> permissions() const { return m_permissions; }
    // Not const, because asking for a missing kind adds it with 0.
    int permission(RolePermissionType type);
    void setPermission(RolePermissionType type, int value);

    bool isAdministrator() const;
    bool isUser() const;

    KVXRole* clone() const;
    static KVXRole* fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // The JSON key of each kind, in kind order.
    static QString permissionKey(RolePermissionType type);
    // Kinds must run from 0 to 5 without gaps, since loops cast each index to a kind.
    static constexpr int kPermissionCount = 6;

private:
    QString m_name;
    // Deleted by the destructor; remove a user first if it should outlive the role.
    QList<KVXUser*> m_users;
    QMap<RolePermissionType, int> m_permissions;
};
