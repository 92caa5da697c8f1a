#pragma once

#include "HarlLibExport.h"

#include <QString>

#include <cstdint>

class GCadImportLibrary;
class ICadLayers;
class ICadModel;

// Reads one layout of a drawing the CAD importer has open into a model: the layer pass, then every
// entity of the layout through the record conversion. Shared by the import and the PDF export.
class HARLLIB_EXPORT GCadLayoutReader
{
public:
    struct Result
    {
        bool ok = false;
        int skippedRecords = 0; // records whose counts or pointers did not hold together
        QString error;          // why it failed
    };

    // layoutName: empty or "Model" in any ASCII case for model space. Entities read before a failure stay
    // in the model.
    static Result read(GCadImportLibrary* library, int32_t handle, const QString& layoutName,
                       ICadModel* model, ICadLayers* sharedLayers);
    static bool isModelLayout(const QString& name);
};
