/*
 * Refuses both directions with TableNotImplemented, for tables that override only one of them.
 */
#include "results/GFileTable.h"

GFileTable::GFileTable(int id) : m_id(id) {}

GFileTable::~GFileTable() = default;

int GFileTable::write(QIODevice*)
{
    return TableNotImplemented;
}

int GFileTable::read(QIODevice*, int)
{
    return TableNotImplemented;
}
