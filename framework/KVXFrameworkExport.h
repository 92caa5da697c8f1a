#pragma once

#include <QtCore/qglobal.h>

// Symbols of the application framework that other deliverables link against.
#if defined(KVXFRAMEWORK_BUILD)
#define KVXFRAMEWORK_EXPORT Q_DECL_EXPORT
#else
#define KVXFRAMEWORK_EXPORT Q_DECL_IMPORT
#endif
