#pragma once

#include "KVXCollaborationExport.h"

#include <QString>
#include <QVariant>

// The common object a back end may provide. The collaborator deletes it through this type.
class KVXCOLLABORATION_EXPORT KVXCWCommon
{
public:
    virtual ~KVXCWCommon();

    virtual QString serverAddress() = 0;
    virtual QVariant value(const QString& key) = 0;
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    virtual bool isOnline() = 0;
};
