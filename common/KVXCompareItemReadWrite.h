#pragma once

#include "KVXCommonExport.h"

#include <QString>

class KVXCustomItem;

// Reads and writes the change marks that KVXCompareItemWrap puts into compared items: "{Changed}" for the
// whole item, "<column>{Changed}" for one column.
class KVXCOMMON_EXPORT KVXCompareItemReadWrite
{
public:
    // A placeholder (or any item without values).
    static bool isEmptyItem(KVXCustomItem* item);
    static bool isChanged(KVXCustomItem* item);
    // The whole item or the column is marked.
    static bool isChanged(KVXCustomItem* item, const QString& column);
    static void setChangeState(KVXCustomItem* item, bool changed);
    static void setChangeState(KVXCustomItem* item, const QString& column, bool changed);
};
