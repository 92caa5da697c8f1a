/*
 * Stores name and value pairs in one list and finds names by scanning it from the front. Lookups,
 * removal and replacement by name go through indexOf, so they agree on which of several equal
 * names is meant. Position-based access reads the same list, and a removal shifts the positions
 * behind it.
 */
#include "KVXListCustomItem.h"

KVXListCustomItem::KVXListCustomItem() = default;

KVXListCustomItem::KVXListCustomItem(const KVXListCustomItem& other) : KVXCustomItem(), m_pairs(other.m_pairs)
{
}

KVXListCustomItem& KVXListCustomItem::operator=(const KVXListCustomItem& other)
{
    KVXCustomItem::operator=(other);
    m_pairs = other.m_pairs;
    return *this;
}

KVXListCustomItem::~KVXListCustomItem() = default;

bool KVXListCustomItem::contains(const QString& name)
{
    return indexOf(name) != -1;
}

bool KVXListCustomItem::isEmpty()
{
    return m_pairs.isEmpty();
}

void KVXListCustomItem::clear()
{
    m_pairs.clear();
}

void KVXListCustomItem::append(const QString& name, const QString& value)
{
    m_pairs.append(std::make_pair(name, value));
}

void KVXListCustomItem::remove(const QString& name)
{
    const int index = indexOf(name);
    if (index != -1)
        m_pairs.removeAt(index);
}

// Replaces the pairs, without merging, and leaves the base class state alone. A null pointer or an
// item of another class fails the cast and changes nothing.
void KVXListCustomItem::assign(const KVXCustomItem* other)
{
    if (const auto* list = dynamic_cast<const KVXListCustomItem*>(other))
        m_pairs = list->m_pairs;
}

// Removes one pair per call: with a=1 and a=2 stored, the first take of "a" returns 1 and the next
// returns 2.
QString KVXListCustomItem::take(const QString& name, const QString& defaultValue)
{
    const int index = indexOf(name);
    if (index == -1)
        return defaultValue;
    return m_pairs.takeAt(index).second;
}

QList<std::pair<QString, QString>> KVXListCustomItem::toList()
{
    return m_pairs;
}

int KVXListCustomItem::indexOf(const QString& name)
{
    // A linear scan with a case-sensitive comparison.
    for (int i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs.at(i).first == name)
            return i;
    }
    return -1;
}

QString KVXListCustomItem::names(const int& index)
{
    if (index < 0 || index >= m_pairs.size())
        return QString();
    return m_pairs.at(index).first;
}

QString KVXListCustomItem::values(const int& index)
{
    if (index < 0 || index >= m_pairs.size())
        return QString();
    return m_pairs.at(index).second;
}

int KVXListCustomItem::count()
{
    return m_pairs.size();
}

QString KVXListCustomItem::getValue(const QString& name)
{
    const int index = indexOf(name);
    // A missing name and a stored empty value look alike here; contains() tells them apart.
    return index == -1 ? QString() : m_pairs.at(index).second;
}

void KVXListCustomItem::setValue(const QString& name, const QString& value)
{
    const int index = indexOf(name);
    if (index == -1)
        append(name, value);
    else
        m_pairs[index].second = value;
}
