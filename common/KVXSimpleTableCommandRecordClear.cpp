/*
 * Undoes a clear by appending the saved records one by one, so they return in the order of the
 * saved list.
 */
#include "KVXSimpleTableCommandRecordClear.h"

#include "IKVXSimpleTable.h"

KVXSimpleTableCommandRecordClear::KVXSimpleTableCommandRecordClear(IKVXSimpleTable* table,
                                                                   const QList<IKVXSimpleRecord*>& records)
    : KVXSimpleTableCommand(RecordClear), m_table(table), m_records(records)
{
}

void KVXSimpleTableCommandRecordClear::undo()
{
    for (IKVXSimpleRecord* record : m_records)
        m_table->appendRecord(record);
}
