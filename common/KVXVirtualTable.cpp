/*
 * Stores items by the number in their primary field and deletes them with itself. Two maps work
 * together: m_items finds an item by key, and m_keys remembers the key each item was stored under.
 * add() has to keep both in step. Changing an item's key field does not move it until it is added
 * again.
 */
#include "KVXVirtualTable.h"

#include "KVXCustomItem.h"

#include <algorithm>

KVXVirtualTable::KVXVirtualTable(const QString& name, const QString& primaryField)
    : m_name(name), m_primaryField(primaryField)
{
}

KVXVirtualTable::~KVXVirtualTable()
{
    qDeleteAll(m_items);
}

bool KVXVirtualTable::add(KVXCustomItem* item)
{
    if (!item || !existPrimaryField(item))
        return false;
    const quint32 key = primaryField(item);
    const auto held = m_keys.constFind(item);
    // If an item stored under 5 now says 7, entry 5 must go first; otherwise two entries would
    // point to one item and the destructor would delete it twice.
    if (held != m_keys.cend() && held.value() != key)
        m_items.remove(held.value()); // its key changed since it was added
    KVXCustomItem*& slot = m_items[key];
    // Adding the same item again under its old key must not delete it.
    if (slot && slot != item) {
        m_keys.remove(slot);
        delete slot; // the item it replaces
    }
    slot = item;
    m_keys.insert(item, key);
    return true;
}

int KVXVirtualTable::count() const
{
    return m_items.size();
}

KVXCustomItem* KVXVirtualTable::find(const unsigned long& key) const
{
    // unsigned long can have 64 bits. Without this check the cast would cut 0x100000005 down to 5
    // and find the wrong item.
    if (key > 0xFFFFFFFFul)
        return nullptr;
    return m_items.value(static_cast<quint32>(key), nullptr);
}

QList<KVXCustomItem*> KVXVirtualTable::getRecords(const QString& sortField) const
{
    QList<KVXCustomItem*> records = m_items.values();
    if (sortField.isEmpty())
        return records;
    // A strict weak order: holders of the field by its value, then the rest.
    std::stable_sort(records.begin(), records.end(), [&](KVXCustomItem* a, KVXCustomItem* b) {
        const bool ha = a->contains(sortField);
        const bool hb = b->contains(sortField);
        if (ha != hb)
            return ha;
        return ha && a->asInterger(sortField) < b->asInterger(sortField);
    });
    return records;
}

QString KVXVirtualTable::tableName() const
{
    return m_name;
}

bool KVXVirtualTable::existPrimaryField(KVXCustomItem* item) const
{
    return item->contains(m_primaryField);
}

quint32 KVXVirtualTable::primaryField(KVXCustomItem* item) const
{
    // The cast wraps negative numbers: -1 becomes key 4294967295.
    return static_cast<quint32>(item->asInterger(m_primaryField));
}
