#pragma once

#include "HarlLibExport.h"
#include "results/GEdoItemsTable_12.h"

// The entity table of version 1.1 files, read only.
class HARLLIB_EXPORT GEdoItemsTable_11 : public GEdoItemsTable_12
{
public:
    explicit GEdoItemsTable_11(GProjectContext* context);
    int write(QIODevice* device) override;
};
