/*
 * Reverses a record move by asking the table to move the record back from its new position to its
 * old one.
 */
#include "KVXSimpleTableCommandRecordMove.h"

#include "IKVXSimpleTable.h"

KVXSimpleTableCommandRecordMove::KVXSimpleTableCommandRecordMove(IKVXSimpleTable* table, int from, int to)
    : KVXSimpleTableCommand(RecordMove), m_table(table), m_from(from), m_to(to)
{
}

void KVXSimpleTableCommandRecordMove::undo()
{
    // A move from 2 to 5 is undone by moveRecord(5, 2).
    m_table->moveRecord(m_to, m_from);
}
