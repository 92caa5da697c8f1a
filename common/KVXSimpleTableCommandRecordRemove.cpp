/*
 * Brings a removed record back by handing it to appendRecord() of the table the record itself
 * names; no former position is kept.
 */
#include "KVXSimpleTableCommandRecordRemove.h"

#include "IKVXSimpleTable.h"

KVXSimpleTableCommandRecordRemove::KVXSimpleTableCommandRecordRemove(IKVXSimpleRecord* record)
    : KVXSimpleTableCommand(RecordRemove), m_record(record)
{
}

void KVXSimpleTableCommandRecordRemove::undo()
{
    m_record->table()->appendRecord(m_record);
}
