/*
 * Declares the project record that permission checks query and JSON conversion fills. Simple
 * fields have inline accessors without locking; the collaborator list is reached through methods
 * that lock m_lock. Each list entry pairs a user with a map of rights, where a missing kind
 * differs from a missing user. The bid status has no field of its own but is read from the
 * additional info.
 */
#pragma once

#include "KVXCollaborationExport.h"
#include "KVXUser.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

// A collaboration project with its creator, last editor, collaborators and their rights on it.
class KVXCOLLABORATION_EXPORT KVXProjectInfo
{
public:
    typedef int Status;
    typedef int BidStatusType;
    enum ProjectPermissionType : int
    {
        // 0 lets the collaborator edit the project.
        ProjectRW = 0,
        // 1 hides the amount from the collaborator.
        Money = 1,
    };
    using Permissions = QMap<ProjectPermissionType, int>;
    using UserPermission = QPair<KVXUser, Permissions>;

    // GUID, amount, users and the other fields keep their defaults until set.
    KVXProjectInfo(QString name, QString type, Status status, QDateTime createdTime);
    virtual ~KVXProjectInfo();
    // The mutex member cannot be copied, so projects are passed by pointer.
    KVXProjectInfo(const KVXProjectInfo&) = delete;
    KVXProjectInfo& operator=(const KVXProjectInfo&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    int id() const { return m_id; }
    Status status() const { return m_status; }
    // Setter, told apart from the getter only by its parameter.
    void status(Status status) { m_status = status; }
    QDateTime createdTime() const { return m_createdTime; }
    QDateTime modifiedTime() const { return m_modifiedTime; }
    void setModifiedTime(const QDateTime& time) { m_modifiedTime = time; }
    QString amount() const { return m_amount; }
    void setAmount(QString amount) { m_amount = amount; }
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    int logVersion() const { return m_logVersion; }
    void setLogVersion(int version) { m_logVersion = version; }
    // Returns a copy; changes take effect only through setAddtionalInfo.
    QJsonObject addtionalInfo() const { return m_additionalInfo; }
    void setAddtionalInfo(const QJsonObject& info) { m_additionalInfo = info; }

    KVXUser createUser() const { return m_creator; }
    void setCreateUser(const QString& name, const QString& email);
    KVXUser lastEditor() const { return m_lastEditor; }
    void setLastEditor(const QString& name, const QString& email);

    BidStatusType bidStatus() const;
    void setBidStatus(int status);
    void setDefaultBidStatus() { setBidStatus(0); }

    QList<KVXUser> collaborators() const;
    void addCollaborator(const KVXUser& user);
    void removeCollaborator(const KVXUser& user);
    // -1 when the user is no collaborator; 0 when the kind was never set.
    int permission(const KVXUser& user, ProjectPermissionType type) const;
    // Does nothing unless the user is already a collaborator.
    void setPermission(const KVXUser& user, ProjectPermissionType type, int value);
    QList<UserPermission> userPermissions() const;
    void setUserPermissions(const QList<UserPermission>& permissions);

    // Returns a new object that the caller must delete.
    static KVXProjectInfo* fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

private:
    // Position of the first entry with this e-mail, or -1. Call with m_lock held.
    int indexOf(const QString& email) const;

    QString m_name;
    QString m_guid;
    int m_id = 0;
    Status m_status;
    QDateTime m_createdTime;
    QDateTime m_modifiedTime;
    KVXUser m_creator;
    KVXUser m_lastEditor;
    QString m_amount;
    QString m_type;
    // -1 until a version is set.
    int m_logVersion = -1;
    QJsonObject m_additionalInfo;
    QList<UserPermission> m_userPermissions;
    // Guards m_userPermissions only; mutable so that const readers can lock it.
    mutable QMutex m_lock;
};
