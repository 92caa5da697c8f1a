#pragma once

#include <QtCore/qglobal.h>

// Symbols of the family's system library that other deliverables link against.
#if defined(KVXSYSTEM_BUILD)
#define KVXSYSTEM_EXPORT Q_DECL_EXPORT
#else
#define KVXSYSTEM_EXPORT Q_DECL_IMPORT
#endif
