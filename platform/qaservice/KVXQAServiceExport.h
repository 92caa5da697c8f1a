/*
 * Exports the service's symbols when KVXQASERVICE_BUILD is defined and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(KVXQASERVICE_BUILD)
#define KVXQASERVICE_EXPORT Q_DECL_EXPORT
#else
#define KVXQASERVICE_EXPORT Q_DECL_IMPORT
#endif
