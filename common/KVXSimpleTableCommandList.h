#pragma once

#include <QList>
#include <QSet>

class IKVXSimpleRecord;
class KVXSimpleTableCommand;

// The changes recorded by a simple table's open transaction, and the records it took out of the table. Those
// records belong to this list (one owner, however many commands name them) until they are back in the table
// or the transaction ends.
class KVXSimpleTableCommandList
{
public:
    KVXSimpleTableCommandList() = default;
    KVXSimpleTableCommandList(const KVXSimpleTableCommandList&) = delete;
    KVXSimpleTableCommandList& operator=(const KVXSimpleTableCommandList&) = delete;
    ~KVXSimpleTableCommandList();

    bool isUndoing() const { return m_undoing; }
    int count() const { return m_commands.size(); }
    void add(KVXSimpleTableCommand* command);
    void keepTakenOut(IKVXSimpleRecord* record);
    // Undoes every command, the last first.
    void undoAll();
    // Deletes the commands and the taken-out records that are not in the table.
    void discard(const QList<IKVXSimpleRecord*>& tableRecords);

private:
    bool m_undoing = false;
    QList<KVXSimpleTableCommand*> m_commands;
    QSet<IKVXSimpleRecord*> m_takenOut;
};
