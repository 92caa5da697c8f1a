#pragma once

#include "VNLCommonExport.h"

#include <QList>
#include <QPair>
#include <QString>

// An INI file held in memory as plain UTF-8 text sections. Reads and writes touch only the memory;
// updateFile() writes it back atomically. A missing or unreadable file gives an empty store.
class VNLCOMMON_EXPORT VNLMemIniFile
{
public:
    explicit VNLMemIniFile(const QString& fileName);

    QString fileName() const;

    QString readString(const QString& section, const QString& ident, const QString& defaultValue) const;
    void writeString(const QString& section, const QString& ident, const QString& value);
    // A value that is not a whole number gives the default.
    long readInteger(const QString& section, const QString& ident, long defaultValue) const;
    void writeInteger(const QString& section, const QString& ident, long value);
    // "1"/"0", "true"/"false" (any case); anything else gives the default.
    bool readBool(const QString& section, const QString& ident, bool defaultValue) const;
    void writeBool(const QString& section, const QString& ident, bool value);

    // Binds the store to another file: with load the file's content replaces the memory, without it
    // the memory is kept for the new name.
    void rename(const QString& fileName, bool load);
    // Writes the memory to the current file; false (old file left whole) when it cannot be written.
    bool updateFile();

private:
    using Entry = QPair<QString, QString>;
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    void load();
    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    QString toText() const;

    QString m_fileName;
    QList<Section> m_sections;
};
