#pragma once

#include "HarlLibExport.h"
#include "results/GFileTable.h"

class GBlockReader;
class GProjectContext;
class IDifferItem;

// The difference tree, depth first, each item before its children.
class HARLLIB_EXPORT GDifferItemsTable_11 : public GFileTable
{
public:
    explicit GDifferItemsTable_11(GProjectContext* context);
    int write(QIODevice* device) override;
    int read(QIODevice* device, int length) override;
    virtual int writeItem(QIODevice* device, IDifferItem* item);
    // Reads from the table's body, held in memory: no read passes its end.
    virtual int readItem(GBlockReader& body, IDifferItem* item);

protected:
    GProjectContext* m_context;
};
