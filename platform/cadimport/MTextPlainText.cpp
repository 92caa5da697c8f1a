#include "MTextPlainText.h"

#include "DxfTextCodec.h"

namespace wqcad {

namespace {

// Index just past the ';' that ends a parameter, or the end of the text.
int skipParameter(const QString& s, int i)
{
    const int end = s.indexOf(QLatin1Char(';'), i);
    return end < 0 ? s.size() : end + 1;
}

} // namespace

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
