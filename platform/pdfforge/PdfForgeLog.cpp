/*
 * Defines the logging category that the library's warnings go to.
 */
#include "PdfForgeLog.h"

Q_LOGGING_CATEGORY(lcPdfForge, "contrava.pdfforge")
