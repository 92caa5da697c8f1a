#pragma once

#include <QtCore/qglobal.h>

// Symbols of the expression engine that other deliverables link against.
#if defined(WRVENGINE_BUILD)
#define WRVENGINE_EXPORT Q_DECL_EXPORT
#else
#define WRVENGINE_EXPORT Q_DECL_IMPORT
#endif
