/*
 * Implements a role as a name, a map of rights and a list of users it deletes with itself. Users
 * normally join through KVXUser::setRole, which updates both sides: it removes the user from the
 * old role, then calls add on the new one. Membership is compared by e-mail, not by pointer.
 */
#include "KVXRole.h"

#include "KVXUser.h"

#include <QImage>
#include <QJsonArray>

KVXRole::KVXRole(QString& name) : m_name(name) {}

KVXRole::~KVXRole()
{
    // The list is emptied before the users are deleted, so m_users never holds pointers to users
    // already destroyed here.
    const QList<KVXUser*> users = m_users;
    m_users.clear();
    qDeleteAll(users);
}

// Does not check for duplicates or set the user's own role pointer.
void KVXRole::add(KVXUser* user)
{
    m_users.append(user);
}

bool KVXRole::has(const KVXUser* user) const
{
    if (!user)
        return false;
    for (const KVXUser* member : m_users)
        if (member->email() == user->email())
            return true;
    return false;
}

// Takes out the first user with this e-mail without deleting it, so ownership passes to the
// caller.
bool KVXRole::remove(KVXUser* user)
{
    if (!user)
        return false;
    for (int i = 0; i < m_users.size(); ++i)
        if (m_users.at(i)->email() == user->email()) {
            m_users.removeAt(i);
            return true;
        }
    return false;
}

int KVXRole::permission(RolePermissionType type)
{
    // operator[] inserts a 0, the value of None, for a kind not yet stored.
    return m_permissions[type];
}

void KVXRole::setPermission(RolePermissionType type, int value)
{
    m_permissions[type] = value;
}

bool KVXRole::isAdministrator() const
{
    return m_name == QLatin1String("Administrator");
}

bool KVXRole::isUser() const
{
    return m_name == QLatin1String("Users");
}

// Copies name and rights but no users, since both roles would otherwise delete the same objects.
// The caller owns the copy.
KVXRole* KVXRole::clone() const
{
    QString name = m_name;
    auto* role = new KVXRole(name);
    role->m_permissions = m_permissions;
    return role;
}

QString KVXRole::permissionKey(RolePermissionType type)
{
    // The order must follow RolePermissionType, as the kind is the index: 3 gives
    // "AllProjectReadWrite".
    static const char* const keys[kPermissionCount] = {"ExportProject",        "ExportUnitRate",
                                                       "UploadReportSetting",  "AllProjectReadWrite",
                                                       "ReadWriteRateLibrary", "ReadWriteBQLibrary"};
    const int index = int(type);
    return index >= 0 && index < kPermissionCount ? QString::fromLatin1(keys[index]) : QString();
}

KVXRole* KVXRole::fromJson(const QJsonObject& object)
{
    QString name = object.value(QStringLiteral("Description")).toString();
    auto* role = new KVXRole(name);
    // The rights object is the first element of an array. If the array is missing or empty, this
    // yields an empty object and the loop stores 0 for every kind.
    const QJsonObject rights = object.value(QStringLiteral("Permission")).toArray().at(0).toObject();
    for (int i = 0; i < kPermissionCount; ++i) {
        const auto type = RolePermissionType(i);
        role->setPermission(type, int(rights.value(permissionKey(type)).toDouble()));
    }
    return role;
}

QJsonObject KVXRole::toJson() const
{
    QJsonObject rights;
    for (int i = 0; i < kPermissionCount; ++i) {
        const auto type = RolePermissionType(i);
        // value leaves the map unchanged, as this const method requires, and writes 0 for kinds
        // not stored.
        rights.insert(permissionKey(type), m_permissions.value(type, 0));
    }
    QJsonArray users;
    for (const KVXUser* user : m_users) {
        QJsonObject entry{{QStringLiteral("Name"), user->name()}, {QStringLiteral("Email"), user->email()}};
        if (user->picture())
            entry.insert(QStringLiteral("Picture"), KVXUser::pictureText(*user->picture()));
        users.append(entry);
    }
    return QJsonObject{{QStringLiteral("Name"), m_name},
                       {QStringLiteral("Permission"), QJsonArray{rights}},
                       {QStringLiteral("users"), users}};
}
