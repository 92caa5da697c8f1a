/*
 * Collects a transaction's commands and the records taken out by them. A rollback needs undoAll
 * before discard, because discard deletes the commands and judges by the table's records at that
 * moment which taken-out ones to delete.
 */
#include "KVXSimpleTableCommandList.h"

#include "IKVXSimpleRecord.h"
#include "KVXSimpleTableCommand.h"

KVXSimpleTableCommandList::~KVXSimpleTableCommandList()
{
    // The owning table discards (deleting the taken-out records) before it goes.
    qDeleteAll(m_commands);
}

void KVXSimpleTableCommandList::add(KVXSimpleTableCommand* command)
{
    m_commands.append(command);
}

void KVXSimpleTableCommandList::keepTakenOut(IKVXSimpleRecord* record)
{
    m_takenOut.insert(record);
}

void KVXSimpleTableCommandList::undoAll()
{
    // Lets code reached from undo() recognise, through isUndoing(), changes that belong to the
    // rollback.
    m_undoing = true;
    for (int i = m_commands.size() - 1; i >= 0; --i)
        m_commands.at(i)->undo();
    m_undoing = false;
}

void KVXSimpleTableCommandList::discard(const QList<IKVXSimpleRecord*>& tableRecords)
{
    qDeleteAll(m_commands);
    m_commands.clear();
    const QSet<IKVXSimpleRecord*> inTable(tableRecords.cbegin(), tableRecords.cend());
    for (IKVXSimpleRecord* record : qAsConst(m_takenOut)) {
        if (!inTable.contains(record))
            delete record;
    }
    m_takenOut.clear();
}
