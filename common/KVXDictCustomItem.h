#pragma once

#include "KVXCustomItem.h"

#include <QMap>

// Named values with unique names, kept in ascending name order (UTF-16 code units, case-sensitive).
class KVXCOMMON_EXPORT KVXDictCustomItem : public KVXCustomItem
{
public:
    KVXDictCustomItem();
    // A copy starts with the flag cleared; assignment copies it.
    KVXDictCustomItem(const KVXDictCustomItem& other);
    KVXDictCustomItem& operator=(const KVXDictCustomItem& other);
    ~KVXDictCustomItem() override;

    bool contains(const QString& name) override;
    bool isEmpty() override;
    void clear() override;
    // An existing name gets the new value.
    void append(const QString& name, const QString& value) override;
    void remove(const QString& name) override;
    void assign(const KVXCustomItem* other) override;
    QString take(const QString& name, const QString& defaultValue) override;
    QList<std::pair<QString, QString>> toList() override;

protected:
    QString getValue(const QString& name) override;
    void setValue(const QString& name, const QString& value) override;

private:
    QMap<QString, QString> m_values;
};
