/*
 * Reverses a change to one field of a record by writing the value the field had before. The
 * command stores the record pointer together with the field name and both values when it is made.
 */
#include "KVXSimpleTableCommandRecordSetValue.h"

#include "IKVXSimpleRecord.h"

KVXSimpleTableCommandRecordSetValue::KVXSimpleTableCommandRecordSetValue(IKVXSimpleRecord* record,
                                                                         const QString& field,
                                                                         const QVariant& oldValue,
                                                                         const QVariant& newValue)
    : KVXSimpleTableCommand(RecordSetValue), m_record(record), m_field(field), m_oldValue(oldValue),
      m_newValue(newValue)
{
}

void KVXSimpleTableCommandRecordSetValue::undo()
{
    // This goes through the record's ordinary setValue(), so whatever that call sets off for a
    // normal edit also happens on undo.
    m_record->setValue(m_field, m_oldValue);
}
