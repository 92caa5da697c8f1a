/*
 * Answers permission questions from the current user's role and, for project checks, from that
 * user's rights in the project record. Plain role checks pass through roleHas to
 * getUserPermFromRoles; project checks add a lookup by GUID and, for libraries, the matching
 * library right. Nothing is kept between calls: user and project are fetched again through
 * KVXCollaborator.
 */
#include "KVXPermissionControl.h"

#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXProjectInfo.h"
#include "KVXUser.h"

// The header declares this instantiation extern, so its one definition has to be here.
template class IKVXSingleton<KVXPermissionControl>;

KVXUser* KVXPermissionControl::getLoginUserInfo()
{
    KVXCWLogin* login = KVXCollaborator::getInstance()->loginManager();
    return login ? login->currentUser() : nullptr;
}

// The list is searched by GUID alone; the project type has no influence on the result.
KVXProjectInfo* KVXPermissionControl::getProjectInfo(const QString& projectGUID,
                                                     KVXCWProjectList::TProjectsType)
{
    KVXCWProjectList* list = KVXCollaborator::getInstance()->projectListManager();
    return list ? list->getProjectInfoByGUID(projectGUID) : nullptr;
}

// Compares for equality, not for "at least": a stored 2 matches ReadWrite but not Read.
bool KVXPermissionControl::getUserPermFromRoles(KVXUser* user, KVXRole::RolePermissionType type,
                                                KVXRole::RolePermissionValue value)
{
    if (!user || !user->role())
        return false;
    return user->role()->permission(type) == value;
}

bool KVXPermissionControl::roleHas(KVXRole::RolePermissionType type, KVXRole::RolePermissionValue value)
{
    return getUserPermFromRoles(getLoginUserInfo(), type, value);
}

bool KVXPermissionControl::isAdministrator()
{
    KVXUser* user = getLoginUserInfo();
    return user && user->role() && user->role()->isAdministrator();
}

bool KVXPermissionControl::canExportProject()
{
    return roleHas(KVXRole::ExportProject, KVXRole::Read);
}

bool KVXPermissionControl::canExportUnitRate()
{
    return roleHas(KVXRole::ExportUnitRate, KVXRole::Read);
}

bool KVXPermissionControl::canUploadReportSetting()
{
    return roleHas(KVXRole::UploadReportSetting, KVXRole::Read);
}

bool KVXPermissionControl::canReadRateLibrary()
{
    return roleHas(KVXRole::ReadWriteRateLibrary, KVXRole::Read);
}

bool KVXPermissionControl::canReadWriteRateLibrary()
{
    return roleHas(KVXRole::ReadWriteRateLibrary, KVXRole::ReadWrite);
}

bool KVXPermissionControl::canReadBQLibrary()
{
    return roleHas(KVXRole::ReadWriteBQLibrary, KVXRole::Read);
}

bool KVXPermissionControl::canReadWriteBQLibrary()
{
    return roleHas(KVXRole::ReadWriteBQLibrary, KVXRole::ReadWrite);
}

bool KVXPermissionControl::canReadWriteLibrary(KVXProjectInfo* project)
{
    // Without a project there is no library kind to judge: nothing may be edited.
    if (!project)
        return false;
    if (project->type().compare(QLatin1String("BQLibrary"), Qt::CaseInsensitive) == 0)
        return canReadWriteBQLibrary();
    if (project->type().compare(QLatin1String("ResourceLibrary"), Qt::CaseInsensitive) == 0)
        return canReadWriteRateLibrary();
    // Other types have no library right of their own, so the project right already checked by
    // canEditProject decides.
    return true;
}

bool KVXPermissionControl::canEditProject(const QString& projectGUID)
{
    KVXUser* user = getLoginUserInfo();
    if (!user || !user->role())
        return false;
    KVXProjectInfo* project = getProjectInfo(projectGUID, KVXCWProjectList::Project);
    const bool allProjects = getUserPermFromRoles(user, KVXRole::AllProjectReadWrite, KVXRole::ReadWrite);
    // For ProjectRW, 0 grants editing, and a collaborator with no stored value also yields 0. A
    // user who is no collaborator yields -1 and needs the all-projects right. Even that right ends
    // in false when the project was not found.
    if (allProjects || (project && project->permission(*user, KVXProjectInfo::ProjectRW) == 0))
        return canReadWriteLibrary(project);
    return false;
}

bool KVXPermissionControl::canViewAmount(const QString& projectGUID)
{
    KVXUser* user = getLoginUserInfo();
    if (!user || !user->role())
        return false;
    // Decided before the project lookup, so this right also holds for a GUID the list does not
    // know.
    if (getUserPermFromRoles(user, KVXRole::AllProjectReadWrite, KVXRole::ReadWrite))
        return true;
    KVXProjectInfo* project = getProjectInfo(projectGUID, KVXCWProjectList::Project);
    // A Money value of 1 hides the amount; 0 shows it.
    return project && project->permission(*user, KVXProjectInfo::Money) != 1;
}

bool KVXPermissionControl::canEditAmount(const QString& projectGUID)
{
    return canEditProject(projectGUID) && canViewAmount(projectGUID);
}
