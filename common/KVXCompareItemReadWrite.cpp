/*
 * Stores change marks as boolean values inside the item itself, under names built from one shared
 * suffix.
 */
#include "KVXCompareItemReadWrite.h"

#include "KVXCustomItem.h"

namespace {

const QString kChanged = QStringLiteral("{Changed}");

} // namespace

bool KVXCompareItemReadWrite::isEmptyItem(KVXCustomItem* item)
{
    return item->isEmpty();
}

bool KVXCompareItemReadWrite::isChanged(KVXCustomItem* item)
{
    return item->asBool(kChanged);
}

bool KVXCompareItemReadWrite::isChanged(KVXCustomItem* item, const QString& column)
{
    return item->asBool(kChanged) || item->asBool(column + kChanged);
}

void KVXCompareItemReadWrite::setChangeState(KVXCustomItem* item, bool changed)
{
    item->setAsBool(kChanged, changed);
}

void KVXCompareItemReadWrite::setChangeState(KVXCustomItem* item, const QString& column, bool changed)
{
    // Leaves the whole-item mark alone, so while that is set the column still reads as changed.
    item->setAsBool(column + kChanged, changed);
}
