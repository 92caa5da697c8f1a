/*
 * Declares the record that a table creates on its schema and binds to itself through setTable;
 * until it is bound, a record has no table to report its changes to.
 */
#pragma once

#include "IKVXSimpleRecord.h"

#include <QHash>

class IKVXSimpleTableSchema;
class IKVXSimpleTableImpl;

class IKVXSimpleRecordImpl : public IKVXSimpleRecord
{
public:
    explicit IKVXSimpleRecordImpl(IKVXSimpleTableSchema* schema);
    // The hash holds owning pointers, so a copy would delete the same values twice.
    IKVXSimpleRecordImpl(const IKVXSimpleRecordImpl&) = delete;
    IKVXSimpleRecordImpl& operator=(const IKVXSimpleRecordImpl&) = delete;
    ~IKVXSimpleRecordImpl() override;

    QVariant* value(const QString& fieldName) override;
    void setValue(const QString& fieldName, const QVariant& value) override;
    QJsonObject toJson() override;
    bool isModified() override;
    void setModified(bool modified) override;
    IKVXSimpleTable* table() override;
    void assign(IKVXSimpleRecord* other) override;

    void setTable(IKVXSimpleTableImpl* table) { m_table = table; }

private:
    IKVXSimpleTableSchema* m_schema; // the table's; not owned
    // Owned; a field never set has no entry.
    QHash<QString, QVariant*> m_values;
    bool m_modified = false;
    IKVXSimpleTableImpl* m_table = nullptr;
};
