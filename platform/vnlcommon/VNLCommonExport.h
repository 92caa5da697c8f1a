#pragma once

#include <QtCore/qglobal.h>

// Symbols of the common library that other deliverables link against.
#if defined(VNLCOMMON_BUILD)
#define VNLCOMMON_EXPORT Q_DECL_EXPORT
#else
#define VNLCOMMON_EXPORT Q_DECL_IMPORT
#endif
