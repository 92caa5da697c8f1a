/*
 * Layers typed access over getValue and setValue, which a derived class supplies: setters turn the
 * value into text, and getters parse the stored text on each call, passing zero or false as the
 * fallback.
 */
#include "KVXCustomItem.h"

#include "VNLStrings.h"

KVXCustomItem::KVXCustomItem() : m_bFlag(false) {}

KVXCustomItem::KVXCustomItem(const KVXCustomItem& other) : m_bFlag(other.m_bFlag) {}

KVXCustomItem& KVXCustomItem::operator=(const KVXCustomItem& other)
{
    m_bFlag = other.m_bFlag;
    return *this;
}

KVXCustomItem::~KVXCustomItem() = default;

QString KVXCustomItem::asString(const QString& name)
{
    return getValue(name);
}

void KVXCustomItem::setAsString(const QString& name, const QString& value)
{
    setValue(name, value);
}

int KVXCustomItem::asInterger(const QString& name)
{
    return strToIntDef(getValue(name), 0);
}

void KVXCustomItem::setAsInteger(const QString& name, const int& value)
{
    setValue(name, intToStr(value));
}

double KVXCustomItem::asFloat(const QString& name)
{
    return strToFloatDef(getValue(name), 0.0);
}

void KVXCustomItem::setAsFloat(const QString& name, const double& value)
{
    setValue(name, floatToStr(value));
}

bool KVXCustomItem::asBool(const QString& name)
{
    return strToBoolDef(getValue(name), false);
}

void KVXCustomItem::setAsBool(const QString& name, const bool& value)
{
    setValue(name, boolToStr(value, false));
}

bool KVXCustomItem::isNull(const QString& name)
{
    // Tests the text only, so an absent name and a stored empty text look the same.
    return getValue(name).isEmpty();
}

void KVXCustomItem::setAsNull(const QString& name)
{
    // The name is not removed: in KVXDictCustomItem, contains still finds it afterwards.
    setValue(name, QString());
}
