/*
 * Marks symbols for export while HXDOCKPANEL_BUILD is defined, for import otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(HXDOCKPANEL_BUILD)
#define HXDOCKPANEL_EXPORT Q_DECL_EXPORT
#else
#define HXDOCKPANEL_EXPORT Q_DECL_IMPORT
#endif
