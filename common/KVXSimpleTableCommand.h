#pragma once

// One recorded change of a simple table, undone on rollback. Commands never own records: the table tracks
// the records taken out during a transaction (see KVXSimpleTableCommandList).
class KVXSimpleTableCommand
{
public:
    enum Kind
    {
        RecordSetValue = 0,
        RecordAppend = 1,
        RecordRemove = 2,
        RecordMove = 3,
        RecordClear = 4
    };

    explicit KVXSimpleTableCommand(int kind) : m_kind(kind) {}
    KVXSimpleTableCommand(const KVXSimpleTableCommand&) = delete;
    KVXSimpleTableCommand& operator=(const KVXSimpleTableCommand&) = delete;
    virtual ~KVXSimpleTableCommand() = default;

    int kind() const { return m_kind; }
    virtual void undo() = 0;

private:
    int m_kind;
};
