#pragma once

#include "KVXCollaborationExport.h"
#include "KVXRole.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>

// The user and role manager a back end may provide. Owns its roles (and through them their users).
class KVXCOLLABORATION_EXPORT KVXCWUser : public QObject
{
    Q_OBJECT
public:
    explicit KVXCWUser(QObject* parent = nullptr);
    ~KVXCWUser() override;

    // Reloads users and roles from the server.
    virtual bool refresh() = 0;
    // Called by endUpdate when the last update ends.
    virtual void updated() = 0;
    virtual bool saveUser(KVXUser* user, KVXRole* role) = 0;
    virtual bool deleteUser(KVXUser* user) = 0;

    bool isUpdating() const { return m_updateCount != 0; }
    void beginUpdate() { ++m_updateCount; }
    void endUpdate(bool notify);

    QList<KVXRole*> roles() const;
    QList<KVXUser*> users() const;
    KVXRole* addRole(QString& name);
    void deleteRole(const KVXRole* role);

signals:
    void currentUserPermissionChanged(QMap<KVXRole::RolePermissionType, int>,
                                      QMap<KVXRole::RolePermissionType, int>);

protected:
    QList<KVXRole*> m_roles;
    QList<KVXUser*> m_users;
    mutable QMutex m_mutex;
    int m_updateCount = 0;
};
