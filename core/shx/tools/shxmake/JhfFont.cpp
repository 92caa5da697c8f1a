/*
 * Reads a Hershey font line by line, cutting each line at fixed columns; a glyph's slot is its
 * place among the non-blank lines, so one bad line fails the whole load instead of shifting the
 * slots after it.
 */
#include "JhfFont.h"

#include <QFile>

namespace {

int coordinate(char c)
{
    // 'R' stands for 0, so 'M' is -5 and 'W' is 5.
    return int(c) - int('R');
}

// Columns 0-4 the glyph number, 5-7 the vertex count (the bounds count as one), then the pairs.
bool parseLine(const QByteArray& line, JhfGlyph& glyph)
{
    if (line.size() < 10)
        return false;
    bool ok = false;
    const int count = line.mid(5, 3).trimmed().toInt(&ok);
    if (!ok || count < 1 || line.size() < 8 + 2 * count)
        return false;
    glyph.left = coordinate(line[8]);
    glyph.right = coordinate(line[9]);
    glyph.strokes.assign(1, {});
    for (int i = 1; i < count; ++i) {
        const char a = line[8 + 2 * i], b = line[9 + 2 * i];
        // This pair lifts the pen and is no point, though it counts as a vertex; two in a row
        // leave an empty stroke.
        if (a == ' ' && b == 'R')
            glyph.strokes.emplace_back();
        else
            glyph.strokes.back().push_back(QPoint(coordinate(a), coordinate(b)));
    }
    return true;
}

} // namespace

bool JhfFont::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    m_glyphs.clear();
    int lineNo = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        ++lineNo;
        // Only line ends go: trimming the front would shift the columns.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        JhfGlyph glyph;
        if (!parseLine(line, glyph)) {
            *error = QStringLiteral("%1:%2: not a Hershey glyph line").arg(path).arg(lineNo);
            return false;
        }
        m_glyphs.push_back(glyph);
    }
    return true;
}
