#pragma once

#include <QtCore/qglobal.h>

// Symbols of the ribbon kit that the style, the framework and the programs link against.
#if defined(HARLORIBBON_BUILD)
#define HARLORIBBON_EXPORT Q_DECL_EXPORT
#else
#define HARLORIBBON_EXPORT Q_DECL_IMPORT
#endif
