#pragma once

#include "KVXCommonExport.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

class IKVXSimpleTable;

// One record of a simple table: values addressed by the field names of the table's schema.
class KVXCOMMON_EXPORT IKVXSimpleRecord
{
public:
    IKVXSimpleRecord() = default;
    IKVXSimpleRecord(const IKVXSimpleRecord&) = default;
    IKVXSimpleRecord& operator=(const IKVXSimpleRecord&) = default;
    // Records are deleted through this interface.
    virtual ~IKVXSimpleRecord();

    // The stored value; null when the schema lacks the field or no value was ever set.
    virtual QVariant* value(const QString& fieldName) = 0;
    // Ignored for a field the schema does not list; recorded for rollback inside a transaction.
    virtual void setValue(const QString& fieldName, const QVariant& value) = 0;
    // One string member per stored value.
    virtual QJsonObject toJson() = 0;
    virtual bool isModified() = 0;
    virtual void setModified(bool modified) = 0;
    virtual IKVXSimpleTable* table() = 0;
    // Every schema field set to the other record's value of that field.
    virtual void assign(IKVXSimpleRecord* other) = 0;
};
