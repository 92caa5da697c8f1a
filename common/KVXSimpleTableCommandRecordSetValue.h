/*
 * Declares the undo step of a field change. Field name and values are held as members of their
 * own, so the constructor's arguments may go away, but the record must outlive the command.
 */
#pragma once

#include "KVXSimpleTableCommand.h"

#include <QString>
#include <QVariant>

class IKVXSimpleRecord;

class KVXSimpleTableCommandRecordSetValue : public KVXSimpleTableCommand
{
public:
    KVXSimpleTableCommandRecordSetValue(IKVXSimpleRecord* record, const QString& field,
                                        const QVariant& oldValue, const QVariant& newValue);
    void undo() override;

private:
    IKVXSimpleRecord* m_record;
    QString m_field;
    QVariant m_oldValue;
    QVariant m_newValue;
};
