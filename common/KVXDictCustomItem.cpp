/*
 * Supplies the storage behind the typed accessors with one sorted map, through which the named
 * reads, writes and listings pass.
 */
#include "KVXDictCustomItem.h"

KVXDictCustomItem::KVXDictCustomItem() = default;

KVXDictCustomItem::KVXDictCustomItem(const KVXDictCustomItem& other)
    : KVXCustomItem(), m_values(other.m_values)
{
}

KVXDictCustomItem& KVXDictCustomItem::operator=(const KVXDictCustomItem& other)
{
    KVXCustomItem::operator=(other);
    m_values = other.m_values;
    return *this;
}

KVXDictCustomItem::~KVXDictCustomItem() = default;

bool KVXDictCustomItem::contains(const QString& name)
{
    return m_values.contains(name);
}

bool KVXDictCustomItem::isEmpty()
{
    // Counts names, not values: an item whose single value is the empty text is not empty.
    return m_values.isEmpty();
}

void KVXDictCustomItem::clear()
{
    m_values.clear();
}

void KVXDictCustomItem::append(const QString& name, const QString& value)
{
    setValue(name, value);
}

void KVXDictCustomItem::remove(const QString& name)
{
    m_values.remove(name);
}

void KVXDictCustomItem::assign(const KVXCustomItem* other)
{
    // The cast yields null for a null pointer as well as for another kind of item, so both leave
    // the values alone. Unlike operator=, this does not copy the flag.
    if (const auto* dict = dynamic_cast<const KVXDictCustomItem*>(other))
        m_values = dict->m_values;
}

QString KVXDictCustomItem::take(const QString& name, const QString& defaultValue)
{
    // Checks for the name, not the value, so a stored empty text is returned as it is instead of
    // the default.
    if (!contains(name))
        return defaultValue;
    return m_values.take(name);
}

QList<std::pair<QString, QString>> KVXDictCustomItem::toList()
{
    QList<std::pair<QString, QString>> pairs;
    pairs.reserve(m_values.size());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        pairs.append(std::make_pair(it.key(), it.value()));
    return pairs;
}

QString KVXDictCustomItem::getValue(const QString& name)
{
    return m_values.value(name);
}

void KVXDictCustomItem::setValue(const QString& name, const QString& value)
{
    m_values.insert(name, value);
}
