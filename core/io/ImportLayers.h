#pragma once

#include "HarlLibExport.h"

#include <QString>

class ICadLayers;
class ICadModel;

// The id of the model's layer of that name, made when missing: a new layer takes the id of the
// same-named layer of the shared table (when there is one), so equal names keep equal ids.
HARLLIB_EXPORT int ImportLayerId(ICadModel* model, ICadLayers* sharedLayers, const QString& name);
