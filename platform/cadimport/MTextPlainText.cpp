#include "MTextPlainText.h"

#include "DxfTextCodec.h"

#include <cmath>

namespace wqcad {

namespace {

// Index just past the ';' that ends a parameter, or the end of the text.
int skipParameter(const QString& s, int i)
{
    const int end = s.indexOf(QLatin1Char(';'), i);
    return end < 0 ? s.size() : end + 1;
}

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
    QStringList out;
    QString line;
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        if (c == QLatin1Char('^') && i + 1 < n) {
            const QChar k = s[i + 1];
            ++i;
            if (k == QLatin1Char(' '))
                line += QLatin1Char('^');
            else if (k == QLatin1Char('J') || k == QLatin1Char('M')) {
                out << line;
                line.clear();
            } else if (k == QLatin1Char('I'))
                line += QLatin1Char(' ');
            else if (k.unicode() < 0x40 || k.unicode() > 0x5F)
                line += QLatin1Char('^') + QString(k);
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            line += c;
            continue;
        }
        const QChar k = s[i + 1];
        switch (k.unicode()) {
        case 'P':
        case 'N':
        case 'X':
            out << line;
            line.clear();
            ++i;
            break;
        case '~':
            line += QLatin1Char(' ');
            ++i;
            break;
        case '\\':
        case '{':
        case '}':
            line += k;
            ++i;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            ++i;
            break;
        case 'U':
        case 'M':
            if (i + 2 < n && s[i + 2] == QLatin1Char('+')) {
                const int len = k == QLatin1Char('U') ? 7 : 8;
                const QString esc = s.mid(i, len);
                const QString resolved = DxfTextCodec::resolveEscapes(esc);
                if (resolved != esc) {
                    line += resolved;
                    i += len - 1;
                    break;
                }
            }
            line += k;
            ++i;
            break;
        case 'S': {
            // Stacked fraction "\Snum^den;", "\Snum/den;" or "\Snum#den;": shown inline as num/den.
            const int end = skipParameter(s, i + 2);
            QString stack = s.mid(i + 2, end - (i + 2));
            if (stack.endsWith(QLatin1Char(';')))
                stack.chop(1);
            for (QChar& ch : stack) {
                if (ch == QLatin1Char('^') || ch == QLatin1Char('#'))
                    ch = QLatin1Char('/');
            }
            // "7\S1/2;" is seven and a half, not "71/2"; "38.3\S+0.2^-0.1;" a value and its tolerances.
            if (!line.isEmpty() && line.back().isDigit() && !stack.isEmpty())
                line += QLatin1Char(' ');
            line += stack;
            i = end - 1;
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'h':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'W':
        case 'w':
        case 'p':
            i = skipParameter(s, i + 2) - 1;
            break;
        default:
            // An unknown escape shows its character.
            line += k;
            ++i;
            break;
        }
    }
    out << line;
    for (QString& l : out)
        l = DxfTextCodec::resolveControlCodes(l);
    return out;
}

} // namespace wqcad
