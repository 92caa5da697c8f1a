/*
 * Expands a text table into one entry per character, in the order of its lines; the order matters
 * to a caller that lets the first entry for a code win, and a bad line stops the load with its
 * number in the message.
 */
#include "MappingTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

bool MappingTable::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    static const QRegularExpression kLine(QStringLiteral(
        "^([0-9A-Fa-f]{1,4})(?:-([0-9A-Fa-f]{1,4}))?\\s+(@diameter|[A-Za-z0-9_]+)(?:\\s+(\\d+))?$"));
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        ++lineNo;
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = kLine.match(line);
        const bool composed = m.hasMatch() && m.captured(3) == QLatin1String("@diameter");
        // Refuses a slot after @diameter and a file name without one: the two sides are equal in
        // just those cases.
        if (!m.hasMatch() || composed == !m.captured(4).isEmpty()) {
            *error = QStringLiteral("%1:%2: expected \"CODE SOURCE SLOT\", \"FIRST-LAST SOURCE SLOT\" or "
                                    "\"CODE @diameter\"")
                         .arg(path)
                         .arg(lineNo);
            return false;
        }
        const uint32_t first = m.captured(1).toUInt(nullptr, 16);
        const uint32_t last = m.captured(2).isEmpty() ? first : m.captured(2).toUInt(nullptr, 16);
        if (last < first) {
            *error = QStringLiteral("%1:%2: the range ends before it starts").arg(path).arg(lineNo);
            return false;
        }
        const int slot = composed ? 0 : m.captured(4).toInt();
        // Slots advance with the codes: 41-43 from slot 33 gives 33, 34 and 35. The 32-bit counter
        // lets a range end at FFFF without wrapping.
        for (uint32_t c = first; c <= last; ++c)
            m_entries.push_back({c, m.captured(3), slot + int(c - first)});
    }
    return true;
}
