#pragma once

#include "IVNLDesktop.h"
#include "IVNLNavigatorChangePlugin.h"

#include <QMap>
#include <QStringList>

#include <stdexcept>

// A frame that records the items it is asked to switch to and answers as told.
class FakeChangePlugin : public IVNLNavigatorChangePlugin
{
public:
    bool navigatorChanged(const QString& itemName, const QString& params) override
    {
        // Recorded before the throw, so a call that fails is listed too. Item "a" with parameters
        // "b" becomes "a|b".
        asked.append(itemName + "|" + params);
        if (throws)
            throw std::runtime_error("plug-in failed");
        return accept;
    }

    QStringList asked;
    bool accept = true;
    bool throws = false;
};

// Desktop settings in memory; writes are counted.
class FakeDesktop : public IVNLDesktop
{
public:
    QString readString(const QString& section, const QString& ident, const QString& def) override
    {
        return strings.value(section + "/" + ident, def);
    }
    void writeString(const QString& section, const QString& ident, const QString& value) override
    {
        strings[section + "/" + ident] = value;
    }
    long readInteger(const QString& section, const QString& ident, long def) override
    {
        return integers.value(section + "/" + ident, def);
    }
    void writeInteger(const QString& section, const QString& ident, long value) override
    {
        integers[section + "/" + ident] = value;
        ++writes;
    }
    bool readBool(const QString& section, const QString& ident, bool def) override
    {
        // Bools live among the integers: a stored value other than 0 reads as true, and a missing
        // one gives def back.
        return readInteger(section, ident, def) != 0;
    }
    void writeBool(const QString& section, const QString& ident, bool value) override
    {
        writeInteger(section, ident, value);
    }

    QMap<QString, QString> strings;
    QMap<QString, long> integers;
    // Raised by writeInteger, and through it once by each writeBool; writeString leaves it as it
    // is.
    int writes = 0;
};
