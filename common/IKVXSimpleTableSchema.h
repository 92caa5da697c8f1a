#pragma once

#include "KVXCommonExport.h"

#include <QString>

// The schema of a simple table: its name and the set of field names its records may hold.
class KVXCOMMON_EXPORT IKVXSimpleTableSchema
{
public:
    IKVXSimpleTableSchema() = default;
    IKVXSimpleTableSchema(const IKVXSimpleTableSchema&) = default;
    IKVXSimpleTableSchema& operator=(const IKVXSimpleTableSchema&) = default;
    // Schemas are deleted through this interface.
    virtual ~IKVXSimpleTableSchema();

    virtual QString tableName() = 0;
    virtual void setTableName(const QString& name) = 0;
    // Adds the name when it is not present.
    virtual void addField(const QString& name) = 0;
    virtual void removeField(const QString& name) = 0;
    // When oldName is present: removes it and adds newName.
    virtual void renameField(const QString& oldName, const QString& newName) = 0;
    virtual bool containsField(const QString& name) = 0;
    virtual int fieldCount() = 0;
    // The field at index in the set's iteration order; "" when out of range.
    virtual QString fieldName(int index) = 0;
};
