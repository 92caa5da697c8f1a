/*
 * Exports the style's symbols while building the library, otherwise imports them.
 */
#pragma once

#include <QtGlobal>

#if defined(HWMRIBBONSTYLE_BUILD)
#define HWMRIBBONSTYLE_EXPORT Q_DECL_EXPORT
#else
#define HWMRIBBONSTYLE_EXPORT Q_DECL_IMPORT
#endif
