#include "PdfIngestLog.h"

Q_LOGGING_CATEGORY(lcPdfIngest, "contrava.pdfingest")
