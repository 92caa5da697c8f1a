#pragma once

#include "KVXCustomItem.h"

// Named values in the order they were added; a name may occur more than once and every lookup by name
// uses the first pair with exactly that name.
class KVXCOMMON_EXPORT KVXListCustomItem : public KVXCustomItem
{
public:
    KVXListCustomItem();
    // A copy starts with the flag cleared; assignment copies it.
    KVXListCustomItem(const KVXListCustomItem& other);
    KVXListCustomItem& operator=(const KVXListCustomItem& other);
    ~KVXListCustomItem() override;

    bool contains(const QString& name) override;
    bool isEmpty() override;
    void clear() override;
    // Always adds a new pair at the end.
    void append(const QString& name, const QString& value) override;
    // Removes the first pair of that name only.
    void remove(const QString& name) override;
    void assign(const KVXCustomItem* other) override;
    QString take(const QString& name, const QString& defaultValue) override;
    QList<std::pair<QString, QString>> toList() override;

    // Position of the first pair of that name; -1 when there is none.
    int indexOf(const QString& name);
    // Name and value at a position; the empty text outside 0 .. count() - 1.
    QString names(const int& index);
    QString values(const int& index);
    int count();

protected:
    QString getValue(const QString& name) override;
    // Replaces the first pair of that name, or appends one.
    void setValue(const QString& name, const QString& value) override;

private:
    QList<std::pair<QString, QString>> m_pairs;
};
