/*
 * Undoes an append by removing the record from the table that the record names.
 */
#include "KVXSimpleTableCommandRecordAppend.h"

#include "IKVXSimpleTable.h"

KVXSimpleTableCommandRecordAppend::KVXSimpleTableCommandRecordAppend(IKVXSimpleRecord* record)
    : KVXSimpleTableCommand(RecordAppend), m_record(record)
{
}

void KVXSimpleTableCommandRecordAppend::undo()
{
    m_record->table()->removeRecord(m_record);
}
