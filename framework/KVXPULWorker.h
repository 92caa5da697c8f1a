#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

// Connects the cloud-message service for the current user, off the GUI thread.
class KVXFRAMEWORK_EXPORT KVXPULWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    KVXPULWorker() = default;
    bool doWork() override;
};
