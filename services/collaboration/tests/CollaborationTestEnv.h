#pragma once

#include "FakeBackendCounters.h"

#include <QString>

// The test process's program folder holds the fake back ends: the full one as kind 0, the one without
// per-project factories as kind 1.
namespace CollaborationTestEnv {
QString programDir();
QString fullBackendPath();
FakeBackendCounters* counters(const QString& backendPath);
FakeAddProjectFunc addProject(const QString& backendPath);
} // namespace CollaborationTestEnv
