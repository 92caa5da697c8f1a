#pragma once

#include <QtCore/qglobal.h>

// Symbols of the PDF document layer and viewer that other deliverables link against.
#if defined(KVXPDFVIEWER_BUILD)
#define KVXPDFVIEWER_EXPORT Q_DECL_EXPORT
#else
#define KVXPDFVIEWER_EXPORT Q_DECL_IMPORT
#endif
