#pragma once

#include "KVXCollaborationExport.h"

#include <QString>

// The project permission manager a back end may provide.
class KVXCOLLABORATION_EXPORT KVXCWProjectPermission
{
public:
    virtual ~KVXCWProjectPermission();
    // Stores the rights of the project's collaborators on the server.
    virtual bool savePermissions(const QString& projectGUID) = 0;

protected:
    KVXCWProjectPermission() = default;
};
