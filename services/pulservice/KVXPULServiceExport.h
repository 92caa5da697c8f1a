/*
 * Exports the service's classes while its library is built and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(KVXPULSERVICE_BUILD)
#define KVXPULSERVICE_EXPORT Q_DECL_EXPORT
#else
#define KVXPULSERVICE_EXPORT Q_DECL_IMPORT
#endif
