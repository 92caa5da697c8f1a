#include "MTextPlainText.h"

#include "MTextFormat.h"

namespace wqcad {

namespace {

// Advance of one character in character heights: a rough mean of the usual CAD fonts.
double advanceOf(QChar c)
{
    if (MTextPlainText::isWide(c))
        return 1.0;
    if (c == QLatin1Char(' '))
        return 0.5;
    if (QStringLiteral("iIjl.,:;'!|`1()[]").contains(c))
        return 0.4;
    if (QStringLiteral("MWmw@%").contains(c))
        return 1.0;
    return c.isUpper() || c.isDigit() ? 0.8 : 0.7;
}

} // namespace

// East Asian wide characters: each one may stand at a line break.
bool MTextPlainText::isWide(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || c.isSurrogate();
}

double MTextPlainText::estimatedWidth(const QString& text, double height)
{
    double w = 0.0;
    for (const QChar c : text)
        w += advanceOf(c);
    return w * height;
}

QStringList MTextPlainText::lines(const QString& s)
{
    // One reader of the inline codes: the formatted lines' plain texts.
    QStringList out;
    for (const MTextFormat::Line& line : MTextFormat::lines(s, 1.0))
        out << MTextFormat::drawn(line.text).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

} // namespace wqcad
