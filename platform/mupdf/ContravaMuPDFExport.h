#pragma once

#include <QtCore/qglobal.h>

// Symbols of our MuPDF layer that the PDF libraries link against.
#if defined(CONTRAVAMUPDF_BUILD)
#define CONTRAVAMUPDF_EXPORT Q_DECL_EXPORT
#else
#define CONTRAVAMUPDF_EXPORT Q_DECL_IMPORT
#endif
