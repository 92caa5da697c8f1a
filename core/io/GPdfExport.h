#pragma once

#include "HarlLibExport.h"

#include <QString>

class GPdfForgeLibrary;
class ICadModel;
class IDifferProject;
struct GPdfExportContext;

// Writes a drawing model as a one-page vector PDF (1200 x 900 points) with the context's title. True when
// the file was written; on failure the reason is logged and an existing file of that name is kept.
// library: the calls to make, null for the real library.
HARLLIB_EXPORT bool exportModelToPdf(ICadModel* model, GPdfExportContext& context, const QString& path,
                                     GPdfForgeLibrary* library = nullptr);

// Writes a comparison as a one-page vector PDF: drawing 1, and the entities of drawing 2 that are not the
// same moved back by the project's offset, every entity coloured by its difference item (grey without
// one). True when the file was written.
HARLLIB_EXPORT bool exportProjectToPdf(IDifferProject* project, GPdfExportContext& context,
                                       const QString& path, GPdfForgeLibrary* library = nullptr);
