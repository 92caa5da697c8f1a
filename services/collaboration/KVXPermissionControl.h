#pragma once

#include "IKVXSingleton.h"
#include "KVXCWProjectList.h"
#include "KVXCollaborationExport.h"
#include "KVXRole.h"

class KVXPermissionControl;
class KVXProjectInfo;
class KVXUser;

extern template class IKVXSingleton<KVXPermissionControl>;

// What the logged-in user may do, from the rights of the role and on each project. Every check is false
// without login manager, current user or role.
class KVXCOLLABORATION_EXPORT KVXPermissionControl : public IKVXSingleton<KVXPermissionControl>
{
    friend class IKVXSingleton<KVXPermissionControl>;

public:
    bool isAdministrator();
    bool canExportProject();
    bool canExportUnitRate();
    bool canUploadReportSetting();
    bool canReadRateLibrary();
    bool canReadWriteRateLibrary();
    bool canReadBQLibrary();
    bool canReadWriteBQLibrary();
    bool canEditProject(const QString& projectGUID);
    bool canViewAmount(const QString& projectGUID);
    // Editing the amount needs both: the project may be edited and its amount may be seen.
    bool canEditAmount(const QString& projectGUID);

protected:
    KVXUser* getLoginUserInfo();
    KVXProjectInfo* getProjectInfo(const QString& projectGUID, KVXCWProjectList::TProjectsType type);
    bool getUserPermFromRoles(KVXUser* user, KVXRole::RolePermissionType type,
                              KVXRole::RolePermissionValue value);
    bool canReadWriteLibrary(KVXProjectInfo* project);

private:
    KVXPermissionControl() = default;
    ~KVXPermissionControl() = default;
    bool roleHas(KVXRole::RolePermissionType type, KVXRole::RolePermissionValue value);
};
