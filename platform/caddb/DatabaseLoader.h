#pragma once

#include "OdDbDatabase.h"

#include <QString>

namespace caddb {

// Fills databases from the CAD importer: one entity per entity of a layout, made of the records the
// importer reports for it (the expanded records of a block reference, dimension or leader belong to it).
class DatabaseLoader
{
public:
    // A new database of the file with its model space read; OdError eCantOpenFile with the reason.
    static OdDbDatabasePtr read(const QString& fileName);
    // Reads the entities of a layout's block (once, on first use).
    static void loadBlock(const OdDbBlockTableRecord* block);
    // Releases the importer's document of a database that goes away.
    static void close(OdDbDatabase* database);
    // A layer's colour and its off and frozen bits as the importer reports them.
    static void setLayerState(OdDbLayerTableRecord* layer, uint32_t rgb, int state);
};

} // namespace caddb
