/*
 * Reads and edits a sectioned key=value text file. Each public call loads the file into a list of
 * lines, lets findKey locate the key, and an edit changes that list and hands it to writeLines.
 * Lines are held without their line breaks, so a rewrite ends each one with CR LF whatever it had
 * before. Lookups work on trimmed copies, which leaves the spacing of untouched lines alone.
 */
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// Expects a line that passed isSectionLine. Inner blanks go too: "[ Proxy ]" gives "Proxy".
QString sectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

// On failure lines is left untouched and false is returned.
bool IniFile::readLines(QStringList& lines) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    // A byte-order mark left in place would keep a "[Section]" on the first line from being
    // recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines = text.split(QLatin1Char('\n'));
    // Text ending in a line break splits into one extra empty entry. Keeping it would add a blank
    // line to the file on each rewrite.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

bool IniFile::writeLines(const QStringList& lines) const
{
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so each
    // early return leaves the old file as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size())
        return false;
    // The file may hold proxy credentials: owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.commit();
}

int IniFile::findKey(const QStringList& lines, const QString& section, const QString& key, int& sectionEnd)
{
    sectionEnd = -1;
    bool inside = false;
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (isSectionLine(trimmed)) {
            // The next header ends the search, so a later section of the same name is not looked
            // at.
            if (inside)
                return found;
            inside = sectionName(trimmed).compare(section, Qt::CaseInsensitive) == 0;
            if (inside)
                sectionEnd = i + 1;
            continue;
        }
        if (!inside)
            continue;
        // Blank lines do not move the end, so a new key lands before the gap. For "[A]", "x=1",
        // "", "[B]" the end of A is 2, directly after "x=1".
        if (!trimmed.isEmpty())
            sectionEnd = i + 1;
        const int eq = trimmed.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without "=" or with nothing before it; found < 0 keeps the first of
        // duplicate keys.
        if (found < 0 && eq > 0 && trimmed.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    return found;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    QStringList lines;
    if (!readLines(lines))
        return defaultValue;
    int end = -1;
    const int at = findKey(lines, section, key, end);
    if (at < 0)
        return defaultValue;
    const QString line = lines.at(at);
    // Cuts at the first "=", so "Url=a=b" gives "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue, bool* ok) const
{
    const QString text = value(section, key, QString());
    if (ok)
        *ok = true;
    // An empty value counts as missing: the default is returned and ok stays true.
    if (text.isEmpty())
        return defaultValue;
    bool number = false;
    const int result = text.toInt(&number);
    if (ok)
        *ok = number;
    return number ? result : defaultValue;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    QStringList lines;
    // A missing file starts as an empty list, but one that exists and cannot be read stops the
    // write, which would otherwise replace its contents.
    if (QFileInfo::exists(m_path) && !readLines(lines))
        return false;
    const QString line = key + QLatin1Char('=') + value;
    int end = -1;
    const int at = findKey(lines, section, key, end);
    if (at >= 0)
        lines[at] = line;
    else if (end >= 0)
        lines.insert(end, line);
    else
        lines << QStringLiteral("[%1]").arg(section) << line;
    return writeLines(lines);
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    QStringList lines;
    if (!readLines(lines))
        return true;
    int end = -1;
    bool removed = false;
    // Removes duplicates as well, since a second one would otherwise become the value. The search
    // restarts each time because removal shifts the indexes.
    for (int at = findKey(lines, section, key, end); at >= 0; at = findKey(lines, section, key, end)) {
        lines.removeAt(at);
        removed = true;
    }
    return !removed || writeLines(lines);
}
