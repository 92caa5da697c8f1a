#pragma once

#include <QtCore/qglobal.h>

// Symbols of the login window library that the program and its tests link against.
#if defined(KVXLOGIN_BUILD)
#define KVXLOGIN_EXPORT Q_DECL_EXPORT
#else
#define KVXLOGIN_EXPORT Q_DECL_IMPORT
#endif
