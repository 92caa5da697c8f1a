#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

// The automatic login at start-up, run on the worker pool: the engine logs in with the stored token and
// then starts the log upload and the UI-configuration update.
class KVXFRAMEWORK_EXPORT hxAutoLoginWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    hxAutoLoginWorker() = default;
    bool doWork() override;
};
