/*
 * Declares the undo step of a record removal; the removed record must stay alive and still know
 * its table until undo() runs.
 */
#pragma once

#include "KVXSimpleTableCommand.h"

class IKVXSimpleRecord;

class KVXSimpleTableCommandRecordRemove : public KVXSimpleTableCommand
{
public:
    explicit KVXSimpleTableCommandRecordRemove(IKVXSimpleRecord* record);
    void undo() override;

private:
    IKVXSimpleRecord* m_record;
};
