/*
 * Declares a file table whose read and write handle only a marker, and which keeps its context
 * pointer.
 */
#pragma once

#include "HarlLibExport.h"
#include "results/GFileTable.h"

class GProjectContext;

class HARLLIB_EXPORT GCheckSectionTable_11 : public GFileTable
{
public:
    explicit GCheckSectionTable_11(GProjectContext* context);
    int write(QIODevice* device) override;
    int read(QIODevice* device, int length) override;

protected:
    GProjectContext* m_context;
};
