#pragma once

#include "HarlLibExport.h"

#include <QString>

// Process-wide map from layer name to layer id. Ids start at 1 and are never
// reused; names compare exactly (case-sensitive). Safe from any thread.
class HARLLIB_EXPORT GCadLayerRegistry
{
public:
    // The id of the name, given the next free id on first sight.
    static int idOf(const QString& name);

    GCadLayerRegistry() = delete;
};
