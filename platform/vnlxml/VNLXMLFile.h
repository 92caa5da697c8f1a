#pragma once

#include "VNLXMLExport.h"

#include <QDomDocument>
#include <QString>

// The document of an XML file; a missing or malformed file gives an empty document (logged).
VNLXML_EXPORT QDomDocument loadXMLDocument(const QString& fileName);
// Writes the document atomically; false (old file left whole) when it cannot be written.
VNLXML_EXPORT bool saveXMLDocument(const QDomDocument& document, const QString& fileName);
