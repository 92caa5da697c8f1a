#pragma once

#include "OdDbDatabase.h"

#include <QString>

#include <functional>

namespace caddb {

// Fills databases from the CAD importer: one entity per entity of a layout, made of the records the
// importer reports for it (the expanded records of a block reference, dimension or leader belong to it).
class DatabaseLoader
{
public:
    // Told how far a read has come (0 to 100); answering false stops it.
    using Progress = std::function<bool(int percent)>;

    // A new database of the file with its model space read; OdError eCantOpenFile with the reason, or
    // eUserBreak when progress stopped it.
    static OdDbDatabasePtr read(const QString& fileName, const Progress& progress = Progress());
    // Reads the entities of a layout's block (once, on first use).
    static void loadBlock(const OdDbBlockTableRecord* block);
    // The same, telling the entities read as the second half of a read's progress.
    static void loadBlock(const OdDbBlockTableRecord* block, const Progress* progress);

    // Releases the importer's document of a database that goes away.
    static void close(OdDbDatabase* database);
    // A layer's colour and its off and frozen bits as the importer reports them.
    static void setLayerState(OdDbLayerTableRecord* layer, uint32_t rgb, int state);

private:
    // opening: the model space read by the open, whose refusal fails the open and whose warnings the
    // database keeps for the user.
    static void loadBlock(const OdDbBlockTableRecord* block, const Progress* progress, bool opening);
};

} // namespace caddb
