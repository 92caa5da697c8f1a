/*
 * Defines a constructor and destructor that add nothing to QObject's own.
 */
#include "hxWorkerProcess.h"

hxWorkerProcess::hxWorkerProcess() = default;

hxWorkerProcess::~hxWorkerProcess() = default;
