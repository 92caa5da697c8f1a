#include "MTextPlainText.h"

#include "MTextFormat.h"

#include <cmath>

namespace wqcad {

namespace {

// East Asian wide characters: each one may stand at a line break.
bool isWide(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || c.isSurrogate();
}

// Advance of one character in character heights: a rough mean of the usual CAD fonts.
double advanceOf(QChar c)
{
    if (isWide(c))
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

double MTextPlainText::estimatedWidth(const QString& text, double height)
{
    double w = 0.0;
    for (const QChar c : text)
        w += advanceOf(c);
    return w * height;
}

QStringList MTextPlainText::wrap(const QStringList& in, double width, double height)
{
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width / height))
        return in;
    const double limit = width / height; // in character heights
    auto chopSpaces = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    QStringList out;
    for (const QString& text : in) {
        if (estimatedWidth(text, 1.0) <= limit) {
            out << text;
            continue;
        }
        // Pieces that are never split: a word with the spaces after it, or one wide character.
        QString line;
        const int n = text.size();
        int i = 0;
        while (i < n) {
            int j = i;
            if (isWide(text[j])) {
                j += text[j].isHighSurrogate() && j + 1 < n ? 2 : 1;
            } else {
                while (j < n && text[j] != QLatin1Char(' ') && !isWide(text[j]))
                    ++j;
            }
            while (j < n && text[j] == QLatin1Char(' '))
                ++j;
            const QString piece = text.mid(i, j - i);
            if (!chopSpaces(line).isEmpty() &&
                estimatedWidth(line, 1.0) + estimatedWidth(chopSpaces(piece), 1.0) > limit) {
                out << chopSpaces(line);
                line.clear();
            }
            line += piece;
            i = j;
        }
        out << chopSpaces(line);
    }
    return out;
}

QStringList MTextPlainText::lines(const QString& s)
{
    // One reader of the inline codes: the formatted lines' plain texts.
    QStringList out;
    for (const MTextFormat::Line& line : MTextFormat::lines(s, 1.0))
        out << line.text;
    return out;
}

} // namespace wqcad
