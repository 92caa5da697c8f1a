/*
 * Declares the table of the compared drawings' identity, scale and offset, which works on a
 * context it is given.
 */
#pragma once

#include "HarlLibExport.h"
#include "results/GFileTable.h"

class GProjectContext;

class HARLLIB_EXPORT GProjectInfoTable_11 : public GFileTable
{
public:
    explicit GProjectInfoTable_11(GProjectContext* context);
    int write(QIODevice* device) override;
    int read(QIODevice* device, int length) override;

protected:
    GProjectContext* m_context;
};
