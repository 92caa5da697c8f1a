#include "MTextFormat.h"

#include "AciColors.h"
#include "CadMath.h"
#include "DxfTextCodec.h"
#include "MTextMeasure.h"
#include "MTextPlainText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

// What the inline codes have set for the characters that follow.
struct Style
{
    double scale = 1.0; // in MTEXT heights
    bool hasColour = false;
    uint32_t bgr = 0;
    uint8_t format = 0;   // WQDXFRunFormat bits
    double width = 1.0;   // in widths of the plain characters
    double oblique = 0.0; // radians, clockwise

    bool operator==(const Style& o) const
    {
        return scale == o.scale && hasColour == o.hasColour && (!hasColour || bgr == o.bgr) &&
               format == o.format && width == o.width && oblique == o.oblique;
    }
    bool plain() const { return scale == 1.0 && !hasColour && format == 0 && width == 1.0 && oblique == 0.0; }
};

struct Segment
{
    QString text;
    Style style;
    uint8_t stack = WQ_STACK_NONE;
};

// The parameter of a code, up to its ';' (or the end), and the index just past it.
QString parameter(const QString& s, int from, int* next)
{
    const int end = s.indexOf(QLatin1Char(';'), from);
    *next = end < 0 ? s.size() : end + 1;
    return s.mid(from, (end < 0 ? s.size() : end) - from);
}

class Parser
{
public:
    Parser(double height, uint8_t face) : m_height(height) { m_style.format = face; }

    QList<MTextFormat::Line> run(const QString& s);

private:
    void add(const QString& text, uint8_t stack = WQ_STACK_NONE);
    void endLine(bool columnBreak = false);
    void stacked(const QString& stack);
    void setHeight(const QString& value);
    void setWidth(const QString& value);
    void setOblique(const QString& value);
    void setFont(const QString& value);
    void setFormat(uint8_t bit, bool on);
    void setParagraph(const QString& value);
    // The indent that key names, from its value at from on; the index past the value.
    int setIndent(QChar key, const QString& value, int from);
    // The tab stop at at, its kind before its place; the index past it.
    int addTabStop(const QString& value, int at);

    double m_height;
    Style m_style;
    QVector<Style> m_saved;
    int m_alignment = MTextFormat::AlignDefault;
    MTextFormat::Paragraph m_paragraph;
    QVector<Segment> m_line;
    bool m_nextStartsColumn = false;
    QList<MTextFormat::Line> m_out;
};

void Parser::add(const QString& text, uint8_t stack)
{
    if (text.isEmpty())
        return;
    if (stack == WQ_STACK_NONE && !m_line.isEmpty() && m_line.back().stack == WQ_STACK_NONE &&
        m_line.back().style == m_style) {
        m_line.back().text += text;
        return;
    }
    m_line.push_back({text, m_style, stack});
}

void Parser::endLine(bool columnBreak)
{
    MTextFormat::Line line;
    line.alignment = m_alignment;
    line.paragraph = m_paragraph;
    line.indent = m_paragraph.left + m_paragraph.first;
    line.columnBreak = m_nextStartsColumn;
    m_nextStartsColumn = columnBreak;
    bool plain = true;
    for (const Segment& seg : m_line) {
        const QString text = DxfTextCodec::resolveControlCodes(seg.text);
        if (text.isEmpty())
            continue;
        WQDXFTextRun r = {};
        r.start = line.text.size();
        r.length = text.size();
        r.scale = static_cast<float>(seg.style.scale);
        r.color = seg.style.bgr;
        r.hasColor = seg.style.hasColour ? 1 : 0;
        r.stack = seg.stack;
        r.format = seg.style.format;
        r.widthFactor = static_cast<float>(seg.style.width);
        r.oblique = static_cast<float>(seg.style.oblique);
        line.runs.push_back(r);
        line.text += text;
        line.scale = std::max(line.scale, seg.style.scale);
        plain = plain && seg.style.plain() && seg.stack == WQ_STACK_NONE;
    }
    if (plain)
        line.runs.clear();
    // An empty line takes the room of the height in force.
    if (line.text.isEmpty())
        line.scale = std::max(1.0, m_style.scale);
    m_out.push_back(line);
    m_line.clear();
}

void Parser::stacked(const QString& stack)
{
    // "7\S1/2;" is seven and a half, not "71/2".
    if (!m_line.isEmpty() && !m_line.back().text.isEmpty() && m_line.back().text.back().isDigit() &&
        !stack.isEmpty())
        add(QStringLiteral(" "));
    int sep = -1;
    for (int i = 0; i < stack.size() && sep < 0; ++i) {
        const QChar c = stack[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('#') || c == QLatin1Char('^'))
            sep = i;
    }
    if (sep < 0) {
        add(stack);
        return;
    }
    add(stack.left(sep), WQ_STACK_UPPER);
    const QChar kind = stack[sep];
    add(QStringLiteral("/"), kind == QLatin1Char('^')   ? WQ_STACK_GAP
                             : kind == QLatin1Char('#') ? WQ_STACK_SLASH
                                                        : WQ_STACK_BAR);
    QString lower = stack.mid(sep + 1);
    for (QChar& ch : lower) {
        if (ch == QLatin1Char('^') || ch == QLatin1Char('#'))
            ch = QLatin1Char('/');
    }
    add(lower, WQ_STACK_LOWER);
}

void Parser::setHeight(const QString& value)
{
    QString v = value.trimmed();
    const bool relative = v.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
    if (relative)
        v.chop(1);
    bool ok = false;
    const double h = v.toDouble(&ok);
    if (!ok || !(h > 0.0) || !std::isfinite(h))
        return;
    const double scale = relative ? m_style.scale * h : (m_height > 0.0 ? h / m_height : 1.0);
    if (scale > 0.01 && scale < 100.0)
        m_style.scale = scale;
}

void Parser::setWidth(const QString& value)
{
    QString v = value.trimmed();
    const bool relative = v.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
    if (relative)
        v.chop(1);
    bool ok = false;
    const double w = v.toDouble(&ok);
    if (!ok || !std::isfinite(w))
        return;
    const double width = relative ? m_style.width * w : w;
    if (width >= 0.01 && width <= 100.0)
        m_style.width = width;
}

void Parser::setOblique(const QString& value)
{
    bool ok = false;
    const double degrees = value.trimmed().toDouble(&ok);
    // As the CAD program takes it: at most 85 degrees either way.
    if (ok && std::isfinite(degrees))
        m_style.oblique = std::clamp(degrees, -85.0, 85.0) * kPi / 180.0;
}

void Parser::setFont(const QString& value)
{
    // "Arial|b1|i0|c0|p34": the face follows the family; a font without the items is upright and regular.
    const QStringList items = value.split(QLatin1Char('|'));
    bool bold = false;
    bool italic = false;
    for (int i = 1; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        if (item.size() < 2)
            continue;
        if (item[0] == QLatin1Char('b'))
            bold = item.mid(1).toInt() != 0;
        else if (item[0] == QLatin1Char('i'))
            italic = item.mid(1).toInt() != 0;
    }
    setFormat(WQ_RUN_BOLD, bold);
    setFormat(WQ_RUN_ITALIC, italic);
}

void Parser::setFormat(uint8_t bit, bool on)
{
    m_style.format =
        on ? static_cast<uint8_t>(m_style.format | bit) : static_cast<uint8_t>(m_style.format & ~bit);
}

// An indent or a tab stop in MTEXT heights; '*' (the default) is 0. False when it is no number.
bool paragraphValue(const QString& text, double* value)
{
    const QString v = text.trimmed();
    if (v == QLatin1String("*")) {
        *value = 0.0;
        return true;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    // A paragraph further out than this is damage, not layout.
    *value = std::clamp(d, -1000.0, 1000.0);
    return true;
}

// The end of the value that starts at from, blanks before it passed over: '*' (the default), or a number
// ("-3", "4.5", "1e1"); from itself when there is none.
int valueEnd(const QString& s, int from)
{
    const int n = s.size();
    int i = from;
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    if (i < n && s[i] == QLatin1Char('*'))
        return i + 1;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    const int digits = i;
    while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
        ++i;
    if (i == digits)
        return from;
    if (i + 1 < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ++j;
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit())
                ++j;
            i = j;
        }
    }
    return i;
}

// The alignment a q item names; a distributed paragraph ('d') stands left.
int alignmentOf(QChar c, int current)
{
    switch (c.unicode()) {
    case 'l':
    case 'd':
        return MTextFormat::AlignLeft;
    case 'c':
        return MTextFormat::AlignCentre;
    case 'r':
        return MTextFormat::AlignRight;
    case 'j':
        return MTextFormat::AlignJustified;
    case '*':
        return MTextFormat::AlignDefault;
    default:
        return current;
    }
}

void Parser::setParagraph(const QString& value)
{
    // Keys and their values one after another, commas between them or not, as each program writes them:
    // "xqc", "xi-3,l4,t4", "xi-3,l4t4", "xi-3l4t4", "xi1,l2,r1,qr,t2,c8,r12". x marks the extended form; q
    // aligns the paragraph; i, l and r indent it; t begins its tab stops (each its place after an optional
    // kind: l, c, r), which run on until i or q ends them.
    const int n = value.size();
    bool tabs = false;
    for (int i = 0; i < n;) {
        const QChar key = value[i];
        if (key == QLatin1Char('q')) {
            if (i + 1 < n)
                m_alignment = alignmentOf(value[i + 1], m_alignment);
            i += 2;
            tabs = false;
            continue;
        }
        if (key == QLatin1Char('t')) {
            tabs = true;
            m_paragraph.tabs.clear();
            ++i;
            continue;
        }
        if (key == QLatin1Char('i') || (!tabs && (key == QLatin1Char('l') || key == QLatin1Char('r')))) {
            tabs = false;
            i = setIndent(key, value, i + 1);
            continue;
        }
        if (tabs) {
            i = addTabStop(value, i);
            continue;
        }
        // The extended form's x, commas, blanks and what is not known.
        ++i;
    }
}

int Parser::setIndent(QChar key, const QString& value, int from)
{
    const int end = valueEnd(value, from);
    double* indent = key == QLatin1Char('i')   ? &m_paragraph.first
                     : key == QLatin1Char('l') ? &m_paragraph.left
                                               : &m_paragraph.right;
    paragraphValue(value.mid(from, end - from), indent);
    return end;
}

int Parser::addTabStop(const QString& value, int at)
{
    // "8" or "l8" a left stop, "c8" a centred one, "r8" a right one; a decimal stop ("d8") is not set.
    constexpr int kMaxTabStops = 64;
    const QChar kind = value[at];
    const bool hasKind = kind == QLatin1Char('l') || kind == QLatin1Char('c') || kind == QLatin1Char('r') ||
                         kind == QLatin1Char('d');
    const int from = hasKind ? at + 1 : at;
    const int end = valueEnd(value, from);
    if (end == from)
        return at + 1; // no stop: a character passed over
    MTextFormat::TabStop stop;
    if (kind == QLatin1Char('c'))
        stop.kind = MTextFormat::TabCentre;
    else if (kind == QLatin1Char('r'))
        stop.kind = MTextFormat::TabRight;
    const QString place = value.mid(from, end - from).trimmed();
    if (kind != QLatin1Char('d') && place != QLatin1String("*") && paragraphValue(place, &stop.at) &&
        m_paragraph.tabs.size() < kMaxTabStops)
        m_paragraph.tabs.push_back(stop);
    return end;
}

QList<MTextFormat::Line> Parser::run(const QString& s)
{
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('{')) {
            m_saved.push_back(m_style);
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (!m_saved.isEmpty())
                m_style = m_saved.takeLast();
            continue;
        }
        if (c == QLatin1Char('^') && i + 1 < n) {
            const QChar k = s[++i];
            if (k == QLatin1Char(' '))
                add(QStringLiteral("^"));
            else if (k == QLatin1Char('J') || k == QLatin1Char('M'))
                endLine();
            else if (k == QLatin1Char('I'))
                add(QStringLiteral("\t"));
            else if (k.unicode() < 0x40 || k.unicode() > 0x5F)
                add(QLatin1Char('^') + QString(k));
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            add(QString(c));
            continue;
        }
        const QChar k = s[i + 1];
        int next = i + 2;
        switch (k.unicode()) {
        case 'P':
        case 'X':
            endLine();
            ++i;
            break;
        case 'N':
            endLine(true);
            ++i;
            break;
        case '~':
            add(QChar(MTextFormat::kNoBreakSpace));
            ++i;
            break;
        case '\\':
        case '{':
        case '}':
            add(QString(k));
            ++i;
            break;
        case 'L':
        case 'l':
            setFormat(WQ_RUN_UNDERLINE, k == QLatin1Char('L'));
            ++i;
            break;
        case 'O':
        case 'o':
            setFormat(WQ_RUN_OVERLINE, k == QLatin1Char('O'));
            ++i;
            break;
        case 'K':
        case 'k':
            setFormat(WQ_RUN_STRIKE, k == QLatin1Char('K'));
            ++i;
            break;
        case 'U':
        case 'M':
            if (i + 2 < n && s[i + 2] == QLatin1Char('+')) {
                const int len = k == QLatin1Char('U') ? 7 : 8;
                const QString esc = s.mid(i, len);
                const QString resolved = DxfTextCodec::resolveEscapes(esc);
                if (resolved != esc) {
                    add(resolved);
                    i += len - 1;
                    break;
                }
            }
            add(QString(k));
            ++i;
            break;
        case 'S':
            stacked(parameter(s, i + 2, &next));
            i = next - 1;
            break;
        case 'C': {
            bool ok = false;
            const int index = parameter(s, i + 2, &next).trimmed().toInt(&ok);
            if (ok && index >= 1 && index <= 255) {
                m_style.hasColour = true;
                m_style.bgr = AciColors::toBgr(AciColors::rgb(index));
            } else if (ok) {
                m_style.hasColour = false; // by layer or by block: the entity's own colour
            }
            i = next - 1;
            break;
        }
        case 'c': {
            bool ok = false;
            const uint value = parameter(s, i + 2, &next).trimmed().toUInt(&ok);
            if (ok) {
                // The true colour of the code, red in its lowest byte.
                m_style.hasColour = true;
                m_style.bgr = value & 0xFFFFFFu;
            }
            i = next - 1;
            break;
        }
        case 'H':
        case 'h':
            setHeight(parameter(s, i + 2, &next));
            i = next - 1;
            break;
        case 'p':
            setParagraph(parameter(s, i + 2, &next));
            i = next - 1;
            break;
        case 'F':
        case 'f':
            setFont(parameter(s, i + 2, &next));
            i = next - 1;
            break;
        case 'W':
            setWidth(parameter(s, i + 2, &next));
            i = next - 1;
            break;
        case 'Q':
            setOblique(parameter(s, i + 2, &next));
            i = next - 1;
            break;
        case 'A':
        case 'q':
        case 'T':
        case 't':
        case 'w':
            parameter(s, i + 2, &next);
            i = next - 1;
            break;
        default:
            // An unknown escape shows its character.
            add(QString(k));
            ++i;
            break;
        }
    }
    endLine();
    return m_out;
}

} // namespace

QString MTextFormat::drawn(QString text)
{
    return text.replace(QChar(kNoBreakSpace), QLatin1Char(' '));
}

QList<MTextFormat::Line> MTextFormat::lines(const QString& formatted, double height, uint8_t face)
{
    return Parser(height, face).run(formatted);
}

MTextFormat::Line MTextFormat::slice(const Line& line, int from, int to)
{
    Line part = line;
    part.text = line.text.mid(from, to - from);
    part.runs.clear();
    part.columnBreak = line.columnBreak && from == 0;
    if (line.runs.isEmpty())
        return part;
    part.scale = 1.0;
    // The runs follow each other in text order: from the first that reaches past from.
    const auto first =
        std::upper_bound(line.runs.begin(), line.runs.end(), from,
                         [](int at, const WQDXFTextRun& r) { return at < r.start + r.length; });
    for (auto it = first; it != line.runs.end() && it->start < to; ++it) {
        const WQDXFTextRun& r = *it;
        const int b = std::max(r.start, from);
        const int e = std::min(r.start + r.length, to);
        if (b >= e)
            continue;
        WQDXFTextRun cut = r;
        cut.start = b - from;
        cut.length = e - b;
        part.runs.push_back(cut);
        part.scale = std::max(part.scale, static_cast<double>(r.scale));
    }
    return part;
}

namespace {

// How far beyond the limit, in shares of the line's room, the guess at a line's end may fall and the line
// still be measured.
constexpr double kGuessMargin = 0.15;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The end of characters [from, to) without the blanks at their end.
int chopBlanks(const QString& text, int from, int to)
{
    while (to > from && isBlank(text[to - 1]))
        --to;
    return to;
}

} // namespace

QList<MTextFormat::Line> MTextFormat::wrap(const QList<Line>& lines, double width,
                                           const MTextMeasure& measure)
{
    QList<Line> out;
    for (const Line& line : lines) {
        const QString& text = line.text;
        const int n = text.size();
        const double limit = width - line.paragraph.right;
        const auto piece = [&](int from, int to, bool first) {
            Line part = slice(line, from, chopBlanks(text, from, to));
            part.text = drawn(part.text);
            part.indent = first ? line.indent : line.paragraph.left;
            part.wrapped = to < n;
            out.push_back(part);
        };
        const double whole = measure.end(line, 0, chopBlanks(text, 0, n), line.indent);
        if (!(width > 0.0) || !std::isfinite(width) || whole <= limit) {
            piece(0, n, true);
            continue;
        }
        // Pieces that are never split: a word with the blanks after it, or one wide character.
        struct Unit
        {
            int from, word, to; // the word ends at word, its blanks at to
        };
        std::vector<Unit> units;
        for (int i = 0; i < n;) {
            int j = i;
            if (MTextPlainText::isWide(text[j])) {
                j += text[j].isHighSurrogate() && j + 1 < n ? 2 : 1;
            } else {
                while (j < n && !isBlank(text[j]) && !MTextPlainText::isWide(text[j]))
                    ++j;
            }
            const int word = j;
            while (j < n && isBlank(text[j]))
                ++j;
            units.push_back({i, word, j});
            i = j;
        }
        // Each line takes the units that end within the limit, a word too long for it a line of its own. The
        // drawn measure is dear: the break is guessed from the estimate, scaled as the whole paragraph's
        // measure is to its estimate, then checked and moved until the line fits and one more unit would not
        // (which the guess settles where it puts that unit well beyond the limit).
        const double estimated =
            measure.end(line, 0, chopBlanks(text, 0, n), line.indent, MTextMeasure::Estimated);
        const double scale =
            estimated > line.indent ? (whole - line.indent) / (estimated - line.indent) : 1.0;
        bool first = true;
        for (size_t s = 0; s < units.size();) {
            const double x = first ? line.indent : line.paragraph.left;
            const auto guess = [&](size_t k) {
                return x + (measure.end(line, units[s].from, units[k].word, x, MTextMeasure::Estimated) - x) *
                               scale;
            };
            const auto fits = [&](size_t k) {
                return measure.end(line, units[s].from, units[k].word, x) <= limit;
            };
            // Blanks that begin a paragraph stay with its first word.
            size_t least = s;
            while (least + 1 < units.size() && units[least].word == units[least].from)
                ++least;
            size_t k = least;
            while (k + 1 < units.size() && guess(k + 1) <= limit)
                ++k;
            while (k > least && !fits(k))
                --k;
            while (k + 1 < units.size() && guess(k + 1) <= limit + kGuessMargin * (limit - x) && fits(k + 1))
                ++k;
            piece(units[s].from, units[k].to, first);
            s = k + 1;
            first = false;
        }
    }
    return out;
}

} // namespace wqcad
