/*
 * Parses INI text into an ordered list of sections with ordered entries and answers lookups from
 * it, matching names without regard to case. The constructor loads the file, and rename() can load
 * again. The integer and bool methods convert to and from text and go through readString() and
 * writeString(). updateFile() rebuilds the whole text from the list, so comments and skipped lines
 * of the old file are not kept.
 */
#include "VNLMemIniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QtDebug>

VNLMemIniFile::VNLMemIniFile(const QString& fileName) : m_fileName(fileName)
{
    load();
}

QString VNLMemIniFile::fileName() const
{
    return m_fileName;
}

void VNLMemIniFile::load()
{
    // Clearing comes first so that each early return below leaves an empty store, also when
    // rename() has switched to a file that does not exist.
    m_sections.clear();
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "INI file could not be read:" << m_fileName << file.errorString();
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Points into m_sections, where an append may move the elements. It stays valid because
    // sections are added only at a header line, which sets it anew.
    Section* current = nullptr;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Trimming also drops the "\r" of Windows line ends and blanks at the end of a value.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header continues the section already held, under its first spelling.
            current = &sectionFor(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || !current)
            continue; // malformed lines and values outside a section are ignored
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c"; blanks right
        // after the "=" stay in the value. Duplicate keys are all kept, but readString() and
        // writeString() use the first.
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

const VNLMemIniFile::Section* VNLMemIniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

VNLMemIniFile::Section& VNLMemIniFile::sectionFor(const QString& name)
{
    for (Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    m_sections.append(Section{name, {}});
    // The reference holds until the next section is added.
    return m_sections.last();
}

QString VNLMemIniFile::readString(const QString& section, const QString& ident,
                                  const QString& defaultValue) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.first.compare(ident, Qt::CaseInsensitive) == 0)
                return e.second;
    return defaultValue;
}

void VNLMemIniFile::writeString(const QString& section, const QString& ident, const QString& value)
{
    // An entry with an empty key would be written as "=value", which load() skips.
    if (section.isEmpty() || ident.isEmpty())
        return;
    Section& s = sectionFor(section);
    for (Entry& e : s.entries)
        if (e.first.compare(ident, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    s.entries.append({ident, value});
}

long VNLMemIniFile::readInteger(const QString& section, const QString& ident, long defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, which toLong() rejects just as it does words or a number
    // too large for long, so one check covers them all.
    const long value = readString(section, ident, QString()).trimmed().toLong(&ok);
    return ok ? value : defaultValue;
}

void VNLMemIniFile::writeInteger(const QString& section, const QString& ident, long value)
{
    writeString(section, ident, QString::number(value));
}

bool VNLMemIniFile::readBool(const QString& section, const QString& ident, bool defaultValue) const
{
    const QString text = readString(section, ident, QString()).trimmed();
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

void VNLMemIniFile::writeBool(const QString& section, const QString& ident, bool value)
{
    writeString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void VNLMemIniFile::rename(const QString& fileName, bool load)
{
    // The new file is not written here; that waits for updateFile(). With load, changes not yet
    // written are lost.
    m_fileName = fileName;
    if (load)
        this->load();
}

QString VNLMemIniFile::toText() const
{
    QString text;
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries)
            text += e.first + QLatin1Char('=') + e.second + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

bool VNLMemIniFile::updateFile()
{
    if (m_fileName.isEmpty())
        return false;
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(toText().toUtf8()) < 0 || !file.commit()) {
        qWarning() << "INI file could not be written:" << m_fileName << file.errorString();
        return false;
    }
    return true;
}
