#pragma once

#include "KVXFrameworkExport.h"

#include <QObject>

// Base for jobs that run as a process of their own; kept for the family's libraries.
class KVXFRAMEWORK_EXPORT hxWorkerProcess : public QObject
{
public:
    hxWorkerProcess();
    ~hxWorkerProcess() override;
};
