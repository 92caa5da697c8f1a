#pragma once

#include "KVXCollaborationExport.h"

#include <QJsonObject>

// A hook through which a project document supplies and saves the additional info of its project.
class KVXCOLLABORATION_EXPORT IKVXCWProjectAdditionalInfo
{
public:
    virtual ~IKVXCWProjectAdditionalInfo();
    virtual QJsonObject additionalInfo() = 0;
    virtual void setAdditionalInfo(const QJsonObject& info) = 0;
    virtual bool saveProject() { return false; }
};
