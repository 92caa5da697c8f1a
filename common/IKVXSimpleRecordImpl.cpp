/*
 * Holds one record's values as separately allocated QVariants in a hash keyed by field name, with
 * the schema deciding which names are accepted. Writes, including those assign makes, go through
 * setValue, which hands the change to the table while that table is recording and then marks the
 * record modified.
 */
#include "IKVXSimpleRecordImpl.h"
#include "IKVXSimpleTableImpl.h"
#include "KVXSimpleTableCommandRecordSetValue.h"

IKVXSimpleRecord::~IKVXSimpleRecord() = default;

IKVXSimpleRecordImpl::IKVXSimpleRecordImpl(IKVXSimpleTableSchema* schema) : m_schema(schema) {}

IKVXSimpleRecordImpl::~IKVXSimpleRecordImpl()
{
    qDeleteAll(m_values);
}

QVariant* IKVXSimpleRecordImpl::value(const QString& fieldName)
{
    if (!m_schema || !m_schema->containsField(fieldName))
        return nullptr;
    return m_values.value(fieldName, nullptr);
}

void IKVXSimpleRecordImpl::setValue(const QString& fieldName, const QVariant& value)
{
    if (!m_schema || !m_schema->containsField(fieldName))
        return;
    // A first write puts a null entry in the hash and fills it at once with an invalid QVariant,
    // so the command below has an old value to take.
    QVariant*& stored = m_values[fieldName];
    if (!stored)
        stored = new QVariant;
    // Built before the write, while *stored still holds the old value.
    if (m_table && m_table->isRecording())
        m_table->recordCommand(new KVXSimpleTableCommandRecordSetValue(this, fieldName, *stored, value));
    *stored = value;
    m_modified = true;
}

QJsonObject IKVXSimpleRecordImpl::toJson()
{
    QJsonObject json;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        json.insert(it.key(), it.value()->toString());
    return json;
}

bool IKVXSimpleRecordImpl::isModified()
{
    return m_modified;
}

void IKVXSimpleRecordImpl::setModified(bool modified)
{
    m_modified = modified;
}

IKVXSimpleTable* IKVXSimpleRecordImpl::table()
{
    return m_table;
}

void IKVXSimpleRecordImpl::assign(IKVXSimpleRecord* other)
{
    if (!other || other == this || !m_schema)
        return;
    for (int i = 0; i < m_schema->fieldCount(); ++i) {
        const QString field = m_schema->fieldName(i);
        if (const QVariant* v = other->value(field))
            setValue(field, *v);
        else if (value(field)) // the other has none: neither keeps one that differs
            setValue(field, QVariant());
    }
}
