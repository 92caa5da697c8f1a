/*
 * Keeps project records in lists grouped by kind and answers lookups, renames and removals by
 * walking those lists. The methods take m_lock, shared for reading and exclusive for changes.
 * Returned pointers still belong to the list and outlive the lock, so they are valid only until
 * the project is removed or the list is destroyed. None of these methods emits a signal.
 */
#include "KVXCWProjectList.h"

KVXCWProjectList::KVXCWProjectList(QObject* parent) : QObject(parent) {}

KVXCWProjectList::~KVXCWProjectList()
{
    QWriteLocker lock(&m_lock);
    // Each project may stand in one group only, or it would be deleted twice here.
    for (const QList<KVXProjectInfo*>& projects : qAsConst(m_projectGroups))
        qDeleteAll(projects);
    m_projectGroups.clear();
}

QString KVXCWProjectList::groupKey(TProjectsType type)
{
    // The order must follow TProjectsType, whose value is the index: RateLibrary is 2 and gives
    // "RateLibrary".
    static const char* const keys[] = {"Project", "Stdlib", "RateLibrary", "BQLibrary", "ResourceLibrary"};
    return type >= Project && type <= ResourceLibrary ? QString::fromLatin1(keys[type]) : QString();
}

bool KVXCWProjectList::removeProject(const QString& projectGUID)
{
    QWriteLocker lock(&m_lock);
    // Iterating by non-const reference makes takeAt change the stored list and not a copy.
    for (QList<KVXProjectInfo*>& projects : m_projectGroups)
        for (int i = 0; i < projects.size(); ++i)
            if (projects.at(i)->guid() == projectGUID) {
                // Only the first match goes. Returning at once avoids walking on with an index
                // that no longer fits the shortened list.
                delete projects.takeAt(i);
                return true;
            }
    return false;
}

bool KVXCWProjectList::clearProject(const QString& projectGUID)
{
    // The qualified call skips virtual dispatch, so a subclass's removeProject override does not
    // run and only the local record is dropped.
    return KVXCWProjectList::removeProject(projectGUID);
}

bool KVXCWProjectList::renameProject(const QString& name, const QString& newName, const QString&,
                                     double* result)
{
    // Cleared first, so that a name that is not found leaves 0 behind; a rename sets 1.
    if (result)
        *result = 0;
    QWriteLocker lock(&m_lock);
    // The map is walked in key order, so "BQLibrary" is searched before "Project" and the first
    // project of that name wins.
    for (QList<KVXProjectInfo*>& projects : m_projectGroups)
        for (KVXProjectInfo* project : projects)
            if (project->name() == name) {
                project->setName(newName);
                if (result)
                    *result = 1.0;
                return true;
            }
    return false;
}

bool KVXCWProjectList::existsProject(const QString& name)
{
    QReadLocker lock(&m_lock);
    for (const QList<KVXProjectInfo*>& projects : qAsConst(m_projectGroups))
        for (const KVXProjectInfo* project : projects)
            if (project->name() == name)
                return true;
    return false;
}

KVXProjectInfo* KVXCWProjectList::getProjectInfoByGUID(const QString& projectGUID)
{
    QReadLocker lock(&m_lock);
    for (const QList<KVXProjectInfo*>& projects : qAsConst(m_projectGroups))
        for (KVXProjectInfo* project : projects)
            if (project->guid() == projectGUID)
                return project;
    return nullptr;
}

KVXProjectInfo* KVXCWProjectList::getProjectInfo(const QString& projectGUID, TProjectsType type)
{
    QReadLocker lock(&m_lock);
    for (KVXProjectInfo* project : m_projectGroups.value(groupKey(type)))
        if (project->guid() == projectGUID)
            return project;
    return nullptr;
}

QMap<QString, QList<KVXProjectInfo*>> KVXCWProjectList::projectGroups(TProjectsType type,
                                                                      bool withRateLibrary)
{
    QReadLocker lock(&m_lock);
    QMap<QString, QList<KVXProjectInfo*>> result;
    // While an update runs the caller gets an empty map and not a half-filled list.
    if (m_updateCount != 0)
        return result;
    const QString key = groupKey(type);
    if (key.isEmpty())
        return result;
    QList<KVXProjectInfo*> projects = m_projectGroups.value(key);
    // This appends to a local copy; the stored "Project" group stays as it was.
    if (type == Project && withRateLibrary)
        projects += m_projectGroups.value(groupKey(RateLibrary));
    // Added rate libraries also appear under the "Project" key. A known kind without projects
    // still gets its key, with an empty list, unlike the empty map returned above.
    result.insert(key, projects);
    return result;
}
