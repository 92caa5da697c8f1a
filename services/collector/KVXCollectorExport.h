/*
 * Exports marked classes while the library is built, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(KVXCOLLECTOR_BUILD)
#define KVXCOLLECTOR_EXPORT Q_DECL_EXPORT
#else
#define KVXCOLLECTOR_EXPORT Q_DECL_IMPORT
#endif
