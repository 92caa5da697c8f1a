#pragma once

#include <QtCore/qglobal.h>

// Symbols of the widget library that the program's windows link against.
#if defined(KVXUISTYLE_BUILD)
#define KVXUISTYLE_EXPORT Q_DECL_EXPORT
#else
#define KVXUISTYLE_EXPORT Q_DECL_IMPORT
#endif
