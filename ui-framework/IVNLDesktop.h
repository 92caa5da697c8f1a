/*
 * Reads and writes settings as strings, integers and booleans, each addressed by a section and an
 * ident. Reads take a default and have no other way to report a missing value; writes return
 * nothing.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class __attribute__((visibility("default"))) IVNLDesktop
{
public:
    virtual ~IVNLDesktop() {}
    virtual QString readString(const QString& section, const QString& ident, const QString& defaultValue) = 0;
    virtual void writeString(const QString& section, const QString& ident, const QString& value) = 0;
    /* The width of long depends on the platform: 64 bits on 64-bit Linux and macOS, 32 bits on
       32-bit systems. */
    virtual long readInteger(const QString& section, const QString& ident, long defaultValue) = 0;
    virtual void writeInteger(const QString& section, const QString& ident, long value) = 0;
    virtual bool readBool(const QString& section, const QString& ident, bool defaultValue) = 0;
    virtual void writeBool(const QString& section, const QString& ident, bool value) = 0;
};

Q_DECLARE_INTERFACE(IVNLDesktop, "IVNLDesktop")
