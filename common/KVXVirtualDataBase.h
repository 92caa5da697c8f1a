#pragma once

#include "KVXCommonExport.h"

#include <QMap>
#include <QString>
#include <QStringList>

class KVXVirtualTable;

// An in-memory set of named tables of named-value items; the database owns its tables.
class KVXCOMMON_EXPORT KVXVirtualDataBase
{
public:
    KVXVirtualDataBase();
    KVXVirtualDataBase(const KVXVirtualDataBase&) = delete;
    KVXVirtualDataBase& operator=(const KVXVirtualDataBase&) = delete;
    ~KVXVirtualDataBase();

    // A new empty table keyed by "ItemID"; null when a table of that name exists.
    KVXVirtualTable* addTable(const QString& name);
    KVXVirtualTable* findTable(const QString& name) const;
    // The table names in ascending order.
    QStringList tables() const;
    int tablesCount() const;

private:
    QMap<QString, KVXVirtualTable*> m_tables;
};
