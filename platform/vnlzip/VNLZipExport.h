#pragma once

#include <QtCore/qglobal.h>

// Symbols of the zip library that other deliverables link against.
#if defined(VNLZIP_BUILD)
#define VNLZIP_EXPORT Q_DECL_EXPORT
#else
#define VNLZIP_EXPORT Q_DECL_IMPORT
#endif
