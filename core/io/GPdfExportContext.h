#pragma once

#include "HarlLibExport.h"

#include <QString>

class ICadLayers;
class IDifferItems;

// What the conversion of entities into PDF page objects reads: the layer table for layer names, the
// difference items of a comparison (colours by difference), the shift of entities converted as shifted and
// the document title. The export drivers fill the first three.
struct HARLLIB_EXPORT GPdfExportContext
{
    ICadLayers* layers = nullptr;
    IDifferItems* items = nullptr;
    double dx = 0;
    double dy = 0;
    QString title;
};
