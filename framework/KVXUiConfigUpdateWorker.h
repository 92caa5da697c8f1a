#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

// Asks the family server whether a newer UI configuration exists and, when one is announced, downloads it
// and stores it for the next start. True unless an announced configuration could not be downloaded or
// stored; the stored configuration is then left as it was.
class KVXFRAMEWORK_EXPORT KVXUiConfigUpdateWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    KVXUiConfigUpdateWorker() = default;
    bool doWork() override;

private:
    bool downloadAndStore(const QString& base);
};
