/*
 * Declares the string, integer and boolean settings of the desktop on top of a virtual base, so
 * that a class joining several such parts shares a single IVNLDesktop.
 */
#pragma once

#include "IVNLDesktop.h"

class VNLMemIniFile;

// The desktop's key-value part: an INI file kept in memory ("Desktop.ini" once loaded or saved).
class VNLDeskTop : public virtual IVNLDesktop
{
public:
    VNLDeskTop();
    ~VNLDeskTop() override;

    QString readString(const QString& section, const QString& ident, const QString& defaultValue) override;
    void writeString(const QString& section, const QString& ident, const QString& value) override;
    long readInteger(const QString& section, const QString& ident, long defaultValue) override;
    void writeInteger(const QString& section, const QString& ident, long value) override;
    bool readBool(const QString& section, const QString& ident, bool defaultValue) override;
    void writeBool(const QString& section, const QString& ident, bool value) override;

protected:
    // Owned and deleted here; a derived class that swaps it must leave a valid object behind.
    VNLMemIniFile* m_iniFile = nullptr;
};
