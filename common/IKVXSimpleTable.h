#pragma once

#include "IKVXSimpleRecord.h"
#include "IKVXSimpleTableSchema.h"
#include "KVXCommonExport.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

// An in-memory table of records with a schema, a modified state, JSON forms, sorting and searching, and
// transactions whose changes can be rolled back. The table owns its records and its schema.
class KVXCOMMON_EXPORT IKVXSimpleTable
{
public:
    IKVXSimpleTable() = default;
    IKVXSimpleTable(const IKVXSimpleTable&) = default;
    IKVXSimpleTable& operator=(const IKVXSimpleTable&) = default;
    // Tables are deleted through this interface.
    virtual ~IKVXSimpleTable();

    // {"tableName", "records": [record members + "@recNo"]}; with modifiedOnly only the modified records of a
    // modified table.
    virtual QJsonObject recordsToJson(bool modifiedOnly) = 0;
    // A new record on this table's schema, not yet in the table (the caller owns it until it is added).
    virtual IKVXSimpleRecord* newRecord() = 0;
    virtual void appendRecord(IKVXSimpleRecord* record) = 0;
    // Inserts behind the record at index; appends when index is out of range.
    virtual void insertRecord(IKVXSimpleRecord* record, int index) = 0;
    // Outside a transaction the record is deleted; inside one it is kept for a rollback.
    virtual void removeRecord(IKVXSimpleRecord* record) = 0;
    virtual void moveRecord(int from, int to) = 0;
    virtual void clearRecords() = 0;
    // Appends copies of the other table's records; returns how many.
    virtual int appendRecords(IKVXSimpleTable* other) = 0;
    // Stable: records without a value first, then numbers by value, then the rest by text.
    virtual void sortRecords(const QString& fieldName) = 0;
    virtual IKVXSimpleTableSchema* schema() = 0;
    virtual QString tableName() = 0;
    // The first record whose value equals (exact) or equals ignoring case as text (not exact); null when
    // none.
    virtual IKVXSimpleRecord* findRecord(const QString& fieldName, const QVariant& value, bool exact) = 0;
    virtual IKVXSimpleRecord* record(int index) = 0;
    virtual int recordCount() = 0;
    virtual bool isModified() = 0;
    // false also clears the flag of every record.
    virtual void setModified(bool modified) = 0;
    // Transactions nest and share one list of changes.
    virtual void beginCommand() = 0;
    virtual void commitCommand() = 0;
    virtual void rollbackCommand() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual bool isLocked() = 0;

    // A new empty table whose schema has that name and no fields.
    static IKVXSimpleTable* create(const QString& name);
    // Reads {"tablename", "tabledata": {"schema": "a,b", "records": [...]}} and also the shape toJson
    // writes ("tabledata" an array of records). Never null; a document of another shape gives an empty table.
    static IKVXSimpleTable* fromJson(const QJsonObject& json);
    // {"tablename", "tabledata": [record.toJson()...]}
    static QJsonObject toJson(IKVXSimpleTable* table);
};
