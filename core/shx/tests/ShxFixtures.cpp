/*
 * Builds small fonts in memory with ShxWriter and puts them, or raw bytes, into a test's folder.
 */
#include "ShxFixtures.h"

#include <QFile>

namespace shxtest {

QByteArray codes(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

QString writeBytes(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    // The path comes back even when the file did not open.
    return path;
}

QString writeFont(const QString& folder, const QString& name, const ShxWriter& writer)
{
    return writeBytes(folder, name, writer.bytes());
}

ShxWriter basicFont(ShxWriter::Kind kind)
{
    ShxWriter w(kind);
    w.setInfo("basic", 6, 2);
    if (kind == ShxWriter::BigFont)
        w.addRange(0x81, 0xFE);
    w.addShape(0x20, codes({2, 8, 4, 0, 0}));
    w.addShape('?', codes({2, 8, 0, 2, 1, 8, 0, 4, 2, 8, 3, -6, 0}));
    // The strokes run from (0, 0) to (2, 6) and down to (4, 0); the pen then lifts and moves to
    // (5, 0), the advance.
    w.addShape('A', codes({1, 8, 2, 6, 8, 2, -6, 2, 8, 1, 0, 0}));
    return w;
}

QString shippedFontDir()
{
    return QStringLiteral(CONTRAVA_FONT_DIR);
}

} // namespace shxtest
