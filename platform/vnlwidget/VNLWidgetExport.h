#pragma once

#include <QtCore/qglobal.h>

// Symbols of the widget library that other deliverables link against.
#if defined(VNLWIDGET_BUILD)
#define VNLWIDGET_EXPORT Q_DECL_EXPORT
#else
#define VNLWIDGET_EXPORT Q_DECL_IMPORT
#endif
