#pragma once

#include "KVXCollaborationExport.h"

#include <QObject>

// The data synchroniser of one project, made per project GUID.
class KVXCOLLABORATION_EXPORT KVXCWProjectData : public QObject
{
    Q_OBJECT
public:
    explicit KVXCWProjectData(QObject* parent = nullptr);
    ~KVXCWProjectData() override;

    virtual void setProjectGUID(const QString& projectGUID) = 0;
    virtual bool pull() = 0;
    virtual bool push() = 0;
    virtual bool hasChanges() = 0;
    virtual void cancel() = 0;

signals:
    void changed();
};
