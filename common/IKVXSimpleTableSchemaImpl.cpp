/*
 * Keeps a table's name and field names in memory, the fields in a hash set, so a duplicate add
 * changes nothing and the index access walks that set.
 */
#include "IKVXSimpleTableSchemaImpl.h"

IKVXSimpleTableSchema::~IKVXSimpleTableSchema() = default;

IKVXSimpleTableSchemaImpl::IKVXSimpleTableSchemaImpl(const QString& name) : m_name(name) {}

IKVXSimpleTableSchemaImpl::~IKVXSimpleTableSchemaImpl() = default;

QString IKVXSimpleTableSchemaImpl::tableName()
{
    return m_name;
}

void IKVXSimpleTableSchemaImpl::setTableName(const QString& name)
{
    m_name = name;
}

void IKVXSimpleTableSchemaImpl::addField(const QString& name)
{
    m_fields.insert(name);
}

void IKVXSimpleTableSchemaImpl::removeField(const QString& name)
{
    m_fields.remove(name);
}

void IKVXSimpleTableSchemaImpl::renameField(const QString& oldName, const QString& newName)
{
    // The insert depends on the removal, so renaming an absent field adds nothing. Renaming A to
    // an existing B in {A, B} leaves {B}, one field fewer.
    if (m_fields.remove(oldName))
        m_fields.insert(newName);
}

bool IKVXSimpleTableSchemaImpl::containsField(const QString& name)
{
    return m_fields.contains(name);
}

int IKVXSimpleTableSchemaImpl::fieldCount()
{
    return m_fields.size();
}

QString IKVXSimpleTableSchemaImpl::fieldName(int index)
{
    if (index < 0 || index >= m_fields.size())
        return QString();
    auto it = m_fields.cbegin();
    // A set has no random access, so each call walks index steps from the start.
    std::advance(it, index);
    return *it;
}
