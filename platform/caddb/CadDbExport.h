#pragma once

#include <QtCore/qglobal.h>

// Symbols of our CAD database that other deliverables link against.
#if defined(CADDB_BUILD)
#define CADDB_EXPORT Q_DECL_EXPORT
#else
#define CADDB_EXPORT Q_DECL_IMPORT
#endif
