/*
 * Keeps tables in a map by name, makes them on request and deletes them with itself. Pointers from
 * addTable() and findTable() are therefore valid only while the database lives.
 */
#include "KVXVirtualDataBase.h"

#include "KVXVirtualTable.h"

KVXVirtualDataBase::KVXVirtualDataBase() = default;

KVXVirtualDataBase::~KVXVirtualDataBase()
{
    // The table's destructor is private and this class its friend, so qDeleteAll() could not do
    // this.
    for (KVXVirtualTable* table : qAsConst(m_tables))
        delete table;
}

KVXVirtualTable* KVXVirtualDataBase::addTable(const QString& name)
{
    // Inserting over a used name would lose the only owning pointer to the old table.
    if (m_tables.contains(name))
        return nullptr;
    auto* table = new KVXVirtualTable(name, QStringLiteral("ItemID"));
    m_tables.insert(name, table);
    return table;
}

KVXVirtualTable* KVXVirtualDataBase::findTable(const QString& name) const
{
    return m_tables.value(name, nullptr);
}

QStringList KVXVirtualDataBase::tables() const
{
    return m_tables.keys();
}

int KVXVirtualDataBase::tablesCount() const
{
    return m_tables.size();
}
