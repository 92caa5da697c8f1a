/*
 * Declares the undo step of a record move, which keeps a plain table pointer and both positions,
 * so the table must still exist when undo() runs.
 */
#pragma once

#include "KVXSimpleTableCommand.h"

class IKVXSimpleTable;

class KVXSimpleTableCommandRecordMove : public KVXSimpleTableCommand
{
public:
    KVXSimpleTableCommandRecordMove(IKVXSimpleTable* table, int from, int to);
    void undo() override;

private:
    IKVXSimpleTable* m_table;
    int m_from;
    int m_to;
};
