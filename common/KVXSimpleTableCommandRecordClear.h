/*
 * Keeps its own copy of the list of cleared records, though not the records, for appending them
 * again on rollback.
 */
#pragma once

#include "KVXSimpleTableCommand.h"

#include <QList>

class IKVXSimpleRecord;
class IKVXSimpleTable;

class KVXSimpleTableCommandRecordClear : public KVXSimpleTableCommand
{
public:
    KVXSimpleTableCommandRecordClear(IKVXSimpleTable* table, const QList<IKVXSimpleRecord*>& records);
    void undo() override;

private:
    IKVXSimpleTable* m_table;
    QList<IKVXSimpleRecord*> m_records;
};
