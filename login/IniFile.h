#pragma once

#include "KVXLoginExport.h"

#include <QString>
#include <QStringList>

// A Windows-style profile file ("[Section]" and "Key=Value" lines) read and rewritten one key at a time.
// Section and key names compare without letter case; the first of duplicate keys wins. A write rewrites
// only that key's line (or adds it) and keeps every other line as it was. Values are taken verbatim
// (no quoting, no escaping, no length limit). Files are UTF-8, written atomically and readable only by
// their owner. Each call reads the file afresh: no state is kept between calls.
class KVXLOGIN_EXPORT IniFile
{
public:
    explicit IniFile(const QString& path);

    // The value, or defaultValue when the file, the section or the key is missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // The value as a decimal integer; defaultValue when missing, ok false when present but not a number.
    int intValue(const QString& section, const QString& key, int defaultValue, bool* ok = nullptr) const;
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    QString path() const { return m_path; }

private:
    bool readLines(QStringList& lines) const;
    bool writeLines(const QStringList& lines) const;
    // Index of the key's line inside the section, or -1; sectionEnd gets the line index after the section
    // (-1 when the section is missing).
    static int findKey(const QStringList& lines, const QString& section, const QString& key, int& sectionEnd);

    QString m_path;
};
