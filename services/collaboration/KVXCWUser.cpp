/*
 * Keeps roles and a flat list of users behind one mutex and counts nested updates. The list
 * getters return copies, but the pointers in them still belong to this object.
 */
#include "KVXCWUser.h"

KVXCWUser::KVXCWUser(QObject* parent) : QObject(parent) {}

KVXCWUser::~KVXCWUser()
{
    QMutexLocker lock(&m_mutex);
    // Users are freed through their roles, so m_users is only cleared.
    qDeleteAll(m_roles);
    m_roles.clear();
    m_users.clear();
}

void KVXCWUser::endUpdate(bool notify)
{
    // An endUpdate without a matching begin is ignored, so the count cannot drop below zero here.
    if (m_updateCount <= 0)
        return;
    --m_updateCount;
    // After two beginUpdate calls the first end leaves 1, and only the second can call updated().
    if (notify && m_updateCount == 0)
        updated();
}

QList<KVXRole*> KVXCWUser::roles() const
{
    QMutexLocker lock(&m_mutex);
    return m_roles;
}

QList<KVXUser*> KVXCWUser::users() const
{
    QMutexLocker lock(&m_mutex);
    return m_users;
}

KVXRole* KVXCWUser::addRole(QString& name)
{
    QMutexLocker lock(&m_mutex);
    // A name already present returns its existing role and adds no duplicate.
    for (KVXRole* role : m_roles)
        if (role->name() == name)
            return role;
    auto* role = new KVXRole(name);
    m_roles.append(role);
    return role;
}

void KVXCWUser::deleteRole(const KVXRole* role)
{
    if (!role)
        return;
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_roles.size(); ++i)
        if (m_roles.at(i)->name() == role->name()) {
            // Matching is by name, so role may be this very object. Returning at once keeps the
            // loop from reading its name after the delete.
            delete m_roles.takeAt(i);
            return;
        }
}
