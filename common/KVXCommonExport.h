#pragma once

#include <QtCore/qglobal.h>

// Symbols of the common utilities that other deliverables link against.
#if defined(KVXCOMMON_BUILD)
#define KVXCOMMON_EXPORT Q_DECL_EXPORT
#else
#define KVXCOMMON_EXPORT Q_DECL_IMPORT
#endif
