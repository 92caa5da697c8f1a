/*
 * Backs the schema interface with two independent values, a name and a set of fields, so renaming
 * the table leaves its fields untouched.
 */
#pragma once

#include "IKVXSimpleTableSchema.h"

#include <QSet>

class IKVXSimpleTableSchemaImpl : public IKVXSimpleTableSchema
{
public:
    explicit IKVXSimpleTableSchemaImpl(const QString& name = QString());
    ~IKVXSimpleTableSchemaImpl() override;

    QString tableName() override;
    void setTableName(const QString& name) override;
    void addField(const QString& name) override;
    void removeField(const QString& name) override;
    void renameField(const QString& oldName, const QString& newName) override;
    bool containsField(const QString& name) override;
    int fieldCount() override;
    QString fieldName(int index) override;

private:
    QString m_name;
    /* Unordered: adding or removing a field can move the others to new indexes. */
    QSet<QString> m_fields;
};
