/*
 * Defines the logging category by which the importer's messages can be filtered.
 */
#include "CadImportLog.h"

Q_LOGGING_CATEGORY(lcCadImport, "contrava.cadimport")
