#pragma once

#include "ForgeDocument.h"

#include <QByteArray>
#include <QString>

namespace contrava::pdfforge {

// Makes the PDF file of a document in memory through MuPDF: pages with their content streams and
// resources, the layers as optional content groups, the page CAD information and the document
// information. False with the reason when MuPDF fails.
bool buildPdf(const ForgeDocument& document, QByteArray* pdf, QString* error);

} // namespace contrava::pdfforge
