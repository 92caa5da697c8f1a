#pragma once

#include "KVXCommonExport.h"

#include <QList>
#include <QString>

#include <utility>

// A record of text values addressed by name, with typed access on top of two storage operations.
// Values are always stored as text; the empty text is the null value and an absent name reads as null.
class KVXCOMMON_EXPORT KVXCustomItem
{
public:
    KVXCustomItem();
    KVXCustomItem(const KVXCustomItem& other);
    KVXCustomItem& operator=(const KVXCustomItem& other);
    virtual ~KVXCustomItem();

    virtual QString asString(const QString& name);
    virtual void setAsString(const QString& name, const QString& value);
    // Spelt so: the readers of the family call it by this name.
    virtual int asInterger(const QString& name);
    virtual void setAsInteger(const QString& name, const int& value);
    virtual double asFloat(const QString& name);
    virtual void setAsFloat(const QString& name, const double& value);
    virtual bool asBool(const QString& name);
    virtual void setAsBool(const QString& name, const bool& value);
    virtual bool isNull(const QString& name);
    virtual void setAsNull(const QString& name);

    virtual bool contains(const QString& name) = 0;
    virtual bool isEmpty() = 0;
    virtual void clear() = 0;
    virtual void append(const QString& name, const QString& value) = 0;
    virtual void remove(const QString& name) = 0;
    // Copies the storage of an item of the same kind; an item of another kind changes nothing.
    virtual void assign(const KVXCustomItem* other) = 0;
    virtual QString take(const QString& name, const QString& defaultValue) = 0;
    virtual QList<std::pair<QString, QString>> toList() = 0;

protected:
    virtual QString getValue(const QString& name) = 0;
    virtual void setValue(const QString& name, const QString& value) = 0;

    // Kept for the family's readers; nothing here reads it.
    bool m_bFlag;
};
