/*
 * Keeps a project's data and converts it from and to JSON. fromJson builds the object, adds each
 * listed user as a collaborator, then stores that user's rights, and finally fills the remaining
 * fields through the setters. Collaborators are identified by e-mail, and the public methods that
 * touch their list take m_lock before calling indexOf. Lists are handed out as copies, so callers
 * can walk them without holding the lock.
 */
#include "KVXProjectInfo.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Used for reading and writing alike. It stops at minutes, so 10:15:42 is written as 10:15 and the
// seconds are lost.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm");

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

KVXProjectInfo::KVXProjectInfo(QString name, QString type, Status status, QDateTime createdTime)
    : m_name(name), m_status(status), m_createdTime(createdTime), m_type(type)
{
}

KVXProjectInfo::~KVXProjectInfo() = default;

void KVXProjectInfo::setCreateUser(const QString& name, const QString& email)
{
    m_creator.setName(name);
    m_creator.setEmail(email);
}

void KVXProjectInfo::setLastEditor(const QString& name, const QString& email)
{
    m_lastEditor.setName(name);
    m_lastEditor.setEmail(email);
}

// The status lives inside the additional info, so setAddtionalInfo replaces it too. A missing or
// non-numeric entry reads as 0.
KVXProjectInfo::BidStatusType KVXProjectInfo::bidStatus() const
{
    return int(m_additionalInfo.value(QStringLiteral("BidStatus")).toDouble());
}

void KVXProjectInfo::setBidStatus(int status)
{
    m_additionalInfo.insert(QStringLiteral("BidStatus"), status);
}

// Takes no lock itself: callers already hold m_lock, and locking this non-recursive mutex again
// would deadlock.
int KVXProjectInfo::indexOf(const QString& email) const
{
    for (int i = 0; i < m_userPermissions.size(); ++i)
        if (m_userPermissions.at(i).first.email() == email)
            return i;
    return -1;
}

QList<KVXUser> KVXProjectInfo::collaborators() const
{
    QMutexLocker lock(&m_lock);
    QList<KVXUser> users;
    for (const UserPermission& entry : m_userPermissions)
        users.append(entry.first);
    return users;
}

void KVXProjectInfo::addCollaborator(const KVXUser& user)
{
    QMutexLocker lock(&m_lock);
    // A second user with the same e-mail is ignored, which leaves the first entry and its rights
    // untouched.
    if (indexOf(user.email()) < 0)
        m_userPermissions.append(UserPermission(user, Permissions()));
}

void KVXProjectInfo::removeCollaborator(const KVXUser& user)
{
    QMutexLocker lock(&m_lock);
    const int index = indexOf(user.email());
    if (index >= 0)
        m_userPermissions.removeAt(index);
}

int KVXProjectInfo::permission(const KVXUser& user, ProjectPermissionType type) const
{
    QMutexLocker lock(&m_lock);
    const int index = indexOf(user.email());
    // The default 0 covers a collaborator whose map lacks this kind, while -1 is kept for users
    // not on the list.
    return index < 0 ? -1 : m_userPermissions.at(index).second.value(type, 0);
}

void KVXProjectInfo::setPermission(const KVXUser& user, ProjectPermissionType type, int value)
{
    QMutexLocker lock(&m_lock);
    const int index = indexOf(user.email());
    // Rights for an unknown user are dropped, not added, so addCollaborator has to come first.
    if (index < 0)
        return;
    UserPermission& entry = m_userPermissions[index];
    entry.second[type] = value;
    // The user matched by e-mail only; storing it again brings the entry's name and other data up
    // to date.
    entry.first = user;
}

QList<KVXProjectInfo::UserPermission> KVXProjectInfo::userPermissions() const
{
    QMutexLocker lock(&m_lock);
    return m_userPermissions;
}

// Replaces the whole list as given, without the duplicate check of addCollaborator. With repeated
// e-mails, indexOf finds only the first.
void KVXProjectInfo::setUserPermissions(const QList<UserPermission>& permissions)
{
    QMutexLocker lock(&m_lock);
    m_userPermissions = permissions;
}

// The caller owns the returned object. Missing fields cause no failure: texts become empty,
// numbers 0 and dates invalid.
KVXProjectInfo* KVXProjectInfo::fromJson(const QJsonObject& object)
{
    const QDateTime created = QDateTime::fromString(text(object, "CreateDate"), kDateFormat);
    auto* project = new KVXProjectInfo(text(object, "Description"), text(object, "Type"), 2, created);
    for (const QJsonValue& value : object.value(QStringLiteral("users")).toArray()) {
        const QJsonObject entry = value.toObject();
        // Named variables are needed because the KVXUser constructor takes non-const references,
        // which cannot bind to temporaries.
        QString name = text(entry, "Name");
        QString email = text(entry, "Email");
        const KVXUser user(name, email);
        // Must precede the setPermission calls below, which ignore users not yet on the list.
        project->addCollaborator(user);
        for (const QJsonValue& right : entry.value(QStringLiteral("Permission")).toArray()) {
            const QJsonObject rights = right.toObject();
            // Each array element carries one right. [{"ProjectRW":0},{"Money":1}] gives two calls,
            // storing ProjectRW 0 and Money 1; an element without ProjectRW counts as Money.
            if (!rights.contains(QStringLiteral("ProjectRW")))
                project->setPermission(user, Money, int(rights.value(QStringLiteral("Money")).toDouble()));
            else
                project->setPermission(user, ProjectRW,
                                       int(rights.value(QStringLiteral("ProjectRW")).toDouble()));
        }
    }
    project->setGuid(text(object, "ProjectGUID"));
    project->setCreateUser(text(object, "CreatorName"), text(object, "CreatorEmail"));
    project->setLastEditor(text(object, "LastEditorName"), text(object, "LastEditorEmail"));
    project->setModifiedTime(QDateTime::fromString(text(object, "LastModifyDate"), kDateFormat));
    // An absent LogVersion becomes 0 here, not the -1 of a newly constructed project.
    project->setLogVersion(int(object.value(QStringLiteral("LogVersion")).toDouble()));
    project->setAmount(text(object, "Amount"));
    // The additional info arrives as a string that itself holds JSON. Text that does not parse
    // gives an empty object, and bidStatus is then 0.
    project->setAddtionalInfo(QJsonDocument::fromJson(text(object, "AdditionalInfo").toUtf8()).object());
    return project;
}

QJsonObject KVXProjectInfo::toJson() const
{
    // The collaborators go out in the form fromJson reads back: name, e-mail and one object per right.
    QJsonArray users;
    // Iterates over a copy taken under the lock, so the list may change meanwhile without
    // disturbing the loop.
    for (const UserPermission& entry : userPermissions()) {
        QJsonArray rights;
        // Only stored rights are written, so a right that was never set stays absent and is not
        // turned into an explicit 0.
        if (entry.second.contains(ProjectRW))
            rights.append(QJsonObject{{QStringLiteral("ProjectRW"), entry.second.value(ProjectRW)}});
        if (entry.second.contains(Money))
            rights.append(QJsonObject{{QStringLiteral("Money"), entry.second.value(Money)}});
        users.append(QJsonObject{{QStringLiteral("Name"), entry.first.name()},
                                 {QStringLiteral("Email"), entry.first.email()},
                                 {QStringLiteral("Permission"), rights}});
    }
    // An invalid date is written as empty text, which fromJson reads back as an invalid date.
    return QJsonObject{{QStringLiteral("Description"), m_name},
                       {QStringLiteral("CreatorName"), m_creator.name()},
                       {QStringLiteral("CreatorEmail"), m_creator.email()},
                       {QStringLiteral("CreateDate"), m_createdTime.toString(kDateFormat)},
                       {QStringLiteral("LastModifyDate"), m_modifiedTime.toString(kDateFormat)},
                       {QStringLiteral("LogVersion"), m_logVersion},
                       {QStringLiteral("LastEditorName"), m_lastEditor.name()},
                       {QStringLiteral("LastEditorEmail"), m_lastEditor.email()},
                       {QStringLiteral("ProjectGUID"), m_guid},
                       {QStringLiteral("Amount"), m_amount},
                       {QStringLiteral("Type"), m_type},
                       {QStringLiteral("users"), users}};
}
