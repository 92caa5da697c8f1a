#pragma once

#include <QtCore/qglobal.h>

// Symbols of the local-server collaboration back end.
#if defined(KVXLOCALCOLLABORATION_BUILD)
#define KVXLOCALCOLLABORATION_EXPORT Q_DECL_EXPORT
#else
#define KVXLOCALCOLLABORATION_EXPORT Q_DECL_IMPORT
#endif
