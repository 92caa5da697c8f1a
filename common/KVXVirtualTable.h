#pragma once

#include "KVXCommonExport.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class KVXCustomItem;
class KVXVirtualDataBase;

// One table of a virtual database: named-value items keyed by the unsigned 32-bit value of their primary
// field "ItemID". The table owns its items; only the database makes and deletes tables.
class KVXCOMMON_EXPORT KVXVirtualTable
{
public:
    KVXVirtualTable(const KVXVirtualTable&) = delete;
    KVXVirtualTable& operator=(const KVXVirtualTable&) = delete;

    // Takes the item and stores it under its key; false (the item stays the caller's) when it lacks the
    // primary field. An item stored under the same key before is deleted; an item added again under a new
    // key moves there.
    bool add(KVXCustomItem* item);
    int count() const;
    KVXCustomItem* find(const unsigned long& key) const;
    // All items in ascending key order; with a sort field, the items holding it come first in ascending
    // integer value of it (ties and the rest keep key order).
    QList<KVXCustomItem*> getRecords(const QString& sortField) const;
    QString tableName() const;

private:
    friend class KVXVirtualDataBase;
    KVXVirtualTable(const QString& name, const QString& primaryField);
    virtual ~KVXVirtualTable();

    bool existPrimaryField(KVXCustomItem* item) const;
    quint32 primaryField(KVXCustomItem* item) const;

    QString m_name;
    QString m_primaryField;
    QMap<quint32, KVXCustomItem*> m_items;
    QHash<KVXCustomItem*, quint32> m_keys; // each held item once
};
