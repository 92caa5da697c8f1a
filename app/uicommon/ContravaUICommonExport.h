#pragma once

#include <QtCore/qglobal.h>

// Symbols of the program's shared UI parts.
#if defined(CONTRAVAUICOMMON_BUILD)
#define CONTRAVAUICOMMON_EXPORT Q_DECL_EXPORT
#else
#define CONTRAVAUICOMMON_EXPORT Q_DECL_IMPORT
#endif
