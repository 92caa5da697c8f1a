/*
 * Passes the desktop's section and key reads and writes straight to one in-memory INI object. The
 * constructor creates that object and the destructor deletes it, so the methods use the pointer
 * without a null test. The caller's default value goes along with each read, and nothing is
 * converted or cached here.
 */
#include "VNLDeskTop.h"

#include "VNLMemIniFile.h"

VNLDeskTop::VNLDeskTop() : m_iniFile(new VNLMemIniFile(QString())) {}

VNLDeskTop::~VNLDeskTop()
{
    delete m_iniFile;
}

QString VNLDeskTop::readString(const QString& section, const QString& ident, const QString& defaultValue)
{
    return m_iniFile->readString(section, ident, defaultValue);
}

void VNLDeskTop::writeString(const QString& section, const QString& ident, const QString& value)
{
    m_iniFile->writeString(section, ident, value);
}

long VNLDeskTop::readInteger(const QString& section, const QString& ident, long defaultValue)
{
    return m_iniFile->readInteger(section, ident, defaultValue);
}

void VNLDeskTop::writeInteger(const QString& section, const QString& ident, long value)
{
    m_iniFile->writeInteger(section, ident, value);
}

bool VNLDeskTop::readBool(const QString& section, const QString& ident, bool defaultValue)
{
    return m_iniFile->readBool(section, ident, defaultValue);
}

void VNLDeskTop::writeBool(const QString& section, const QString& ident, bool value)
{
    m_iniFile->writeBool(section, ident, value);
}
