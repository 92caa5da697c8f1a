#pragma once

#include <QtCore/qglobal.h>

// Symbols of the XML library that other deliverables link against.
#if defined(VNLXML_BUILD)
#define VNLXML_EXPORT Q_DECL_EXPORT
#else
#define VNLXML_EXPORT Q_DECL_IMPORT
#endif
