#pragma once

#include <QtCore/qglobal.h>

// Symbols of the comparison core that other deliverables link against.
#if defined(HARLLIB_BUILD)
#define HARLLIB_EXPORT Q_DECL_EXPORT
#else
#define HARLLIB_EXPORT Q_DECL_IMPORT
#endif
