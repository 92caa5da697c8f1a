/*
 * Remembers an appended record, without owning it, so that a rollback can remove it.
 */
#pragma once

#include "KVXSimpleTableCommand.h"

class IKVXSimpleRecord;

class KVXSimpleTableCommandRecordAppend : public KVXSimpleTableCommand
{
public:
    explicit KVXSimpleTableCommandRecordAppend(IKVXSimpleRecord* record);
    void undo() override;

private:
    IKVXSimpleRecord* m_record;
};
