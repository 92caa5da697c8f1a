#pragma once

#include "HarlLibExport.h"
#include "results/GFileTable.h"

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
    // `end` is the file offset where the body ends: no read passes it.
    virtual int readItem(QIODevice* device, IDifferItem* item, qint64 end);

protected:
    GProjectContext* m_context;
};
