#include "TextPlacement.h"

#include "WQCADImporter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace caddb {

namespace {

bool fontsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Text units per character where no font measures the text.
constexpr double kEstimatedAdvance = 0.8;

// Baselines of a stack's numerator and denominator and the height of its bar, in heights of its run.
constexpr double kUpperBaseline = 0.45;
constexpr double kLowerBaseline = -0.35;
constexpr double kBarHeight = 0.3;
// The room the slanted bar of a diagonal fraction takes between its numerator and its denominator.
constexpr double kSlashRun = 0.4;

// Where the lines under, over and through a run lie, in heights of the run above its baseline.
constexpr double kUnderline = -0.2;
constexpr double kOverline = 1.2;
constexpr double kStrike = 0.5;

double widthOf(const TextRun* run)
{
    return run ? run->width : 1.0;
}

// Where the words after the gaps of a line begin: a gap is the spaces between two words, not those before
// the first word.
std::vector<int> wordStarts(const QString& text)
{
    std::vector<int> starts;
    bool word = false;
    for (int i = 0; i < text.size(); ++i) {
        const bool space = text[i] == QLatin1Char(' ');
        if (!space && word && text[i - 1] == QLatin1Char(' '))
            starts.push_back(i);
        word = word || !space;
    }
    return starts;
}

} // namespace

QTransform TextPlacement::toWorld(const Frame& f)
{
    double angle = f.angle;
    double sx = 1.0;
    double sy = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    const QPointF span = f.second - f.anchor;
    const double length = std::hypot(span.x(), span.y());
    const double wf = f.widthFactor > 0.0 && std::isfinite(f.widthFactor) ? f.widthFactor : 1.0;
    if (f.stretch && length > 0.0 && f.advance > 0.0 && f.height > 0.0) {
        // Between the two points, from the first, whatever the rotation says; an Aligned text keeps its
        // width factor.
        angle = std::atan2(span.y(), span.x());
        sx = length / (f.advance * f.height);
        if (f.stretch != 5)
            sy = sx / wf;
    } else {
        sx = wf;
        dx = -f.advance * (f.horizontal + 1) / 2.0;
        if (f.vertical == 0)
            dy = -f.extent / 2.0;
        else if (f.vertical == 1)
            dy = -f.extent;
    }
    if (f.backwards)
        sx = -sx;
    if (f.upsideDown)
        sy = -sy;
    QTransform t;
    t.translate(f.anchor.x(), f.anchor.y());
    t.rotateRadians(angle);
    t.scale(f.height * sx, f.height * sy);
    t.translate(dx, dy);
    return t;
}

TextPlacement::Line TextPlacement::layout(const QString& text, const TextRuns& runs, const Measure& measure)
{
    return layout(text, runs, [&](const QString& s, const TextRun*) { return measure(s); });
}

TextPlacement::Line TextPlacement::layout(const QString& text, const TextRuns& runs,
                                          const RunMeasure& measure, double width)
{
    if (!(width > 0.0) || !std::isfinite(width))
        return place(text, runs, measure, -1.0);
    // Its words measured where they stand, then every gap widened alike until the line ends at the width.
    const Line natural = place(text, runs, measure, 0.0);
    const int gaps = static_cast<int>(wordStarts(text).size());
    if (gaps == 0 || !(natural.advance < width))
        return natural;
    return place(text, runs, measure, (width - natural.advance) / gaps);
}

double TextPlacement::justifiedWidth(const EntityPart& part)
{
    const double wf = part.widthFactor > 0.0f && std::isfinite(part.widthFactor) ? part.widthFactor : 1.0;
    if (!(part.count & WQ_TEXT_JUSTIFIED) || part.hAlign != 0 || !(part.a[2] > 0.0) || !(part.a[4] > 0.0))
        return 0.0;
    return part.a[4] / (part.a[2] * wf);
}

TextPlacement::Line TextPlacement::place(const QString& text, const TextRuns& runs,
                                         const RunMeasure& runMeasure, double gap)
{
    Line line;
    const bool split = gap >= 0.0;
    const std::vector<int> starts = split ? wordStarts(text) : std::vector<int>();
    auto next = starts.begin();
    double x = 0.0;
    // Characters [from, to) of one run on the baseline, a piece for each word that follows a gap.
    const auto onBaseline = [&](int from, int to, double scale, int run) {
        const TextRun* r = run >= 0 ? &runs[static_cast<size_t>(run)] : nullptr;
        for (; next != starts.end() && *next < to; ++next) {
            if (*next < from)
                continue;
            if (*next > from) {
                line.pieces.push_back({from, *next - from, x, 0.0, scale, run});
                x += runMeasure(text.mid(from, *next - from), r) * scale;
                from = *next;
            }
            x += gap;
        }
        line.pieces.push_back({from, to - from, x, 0.0, scale, run});
        x += runMeasure(text.mid(from, to - from), r) * scale;
    };
    // A stack stands whole after the gaps that fall in it.
    const auto gapsUpTo = [&](int to) {
        for (; next != starts.end() && *next < to; ++next)
            x += gap;
    };
    if (runs.empty()) {
        onBaseline(0, text.size(), 1.0, -1);
        line.advance = x;
        return line;
    }
    const auto piece = [&](size_t i) { return text.mid(runs[i].start, runs[i].length); };
    const auto measure = [&](const QString& s, size_t i) { return runMeasure(s, &runs[i]); };
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextRun& r = runs[i];
        if (r.stack != WQ_STACK_UPPER) {
            if (r.stack == WQ_STACK_NONE)
                onBaseline(r.start, r.start + r.length, r.scale, static_cast<int>(i));
            continue;
        }
        // A numerator, its separator and its denominator share one place, centred over each other.
        size_t sep = i + 1;
        size_t low = sep < runs.size() && runs[sep].stack != WQ_STACK_LOWER ? sep + 1 : sep;
        const bool hasLower = low < runs.size() && runs[low].stack == WQ_STACK_LOWER;
        if (split)
            gapsUpTo(hasLower ? runs[low].start + runs[low].length : r.start + r.length);
        const double s = r.scale * kStackScale;
        const double wu = measure(piece(i), i) * s;
        const double wl = hasLower ? measure(piece(low), low) * runs[low].scale * kStackScale : 0.0;
        if (sep < runs.size() && runs[sep].stack == WQ_STACK_SLASH) {
            // A diagonal one stands side by side instead: the numerator's tops at the line's capitals, a bar
            // slanting up from the baseline, the denominator on the baseline after it.
            const double slash = kSlashRun * r.scale;
            line.pieces.push_back({r.start, r.length, x, r.scale - s, s, static_cast<int>(i)});
            line.bars.emplace_back(x + wu, 0.0, x + wu + slash, r.scale);
            if (hasLower)
                line.pieces.push_back({runs[low].start, runs[low].length, x + wu + slash, 0.0,
                                       runs[low].scale * kStackScale, static_cast<int>(low)});
            x += wu + slash + wl;
            i = hasLower ? low : i;
            continue;
        }
        const double w = std::max(wu, wl);
        line.pieces.push_back(
            {r.start, r.length, x + (w - wu) / 2, kUpperBaseline * r.scale, s, static_cast<int>(i)});
        if (hasLower)
            line.pieces.push_back({runs[low].start, runs[low].length, x + (w - wl) / 2,
                                   kLowerBaseline * r.scale, runs[low].scale * kStackScale,
                                   static_cast<int>(low)});
        if (sep < runs.size() && runs[sep].stack == WQ_STACK_BAR)
            line.bars.emplace_back(x, kBarHeight * r.scale, x + w, kBarHeight * r.scale);
        x += w;
        i = hasLower ? low : i;
    }
    line.advance = x;
    return line;
}

QFont TextPlacement::font(const TextRun* run)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(static_cast<int>(kFontPixels));
    if (run && (run->format & WQ_RUN_BOLD))
        f.setBold(true);
    if (run && (run->format & WQ_RUN_ITALIC))
        f.setItalic(true);
    return f;
}

double TextPlacement::unitPixels()
{
    const QFontMetricsF metrics(font());
    double cap = metrics.capHeight();
    // A font that does not say gives the height of its H.
    if (!(cap > 0.0))
        cap = metrics.tightBoundingRect(QStringLiteral("H")).height();
    return cap > 0.0 ? cap : kFontPixels;
}

bool TextPlacement::measuresFonts()
{
    return fontsAvailable();
}

// At unit font pixels a text unit.
TextPlacement::RunMeasure TextPlacement::measurer(double unit)
{
    if (!fontsAvailable()) {
        return [](const QString& s, const TextRun* run) {
            return kEstimatedAdvance * s.trimmed().size() * widthOf(run);
        };
    }
    const QFontMetricsF plain(font());
    return [unit, plain](const QString& s, const TextRun* run) {
        const double px = run && (run->format & (WQ_RUN_BOLD | WQ_RUN_ITALIC))
                              ? QFontMetricsF(font(run)).horizontalAdvance(s)
                              : plain.horizontalAdvance(s);
        return px / unit * widthOf(run);
    };
}

TextPlacement::RunMeasure TextPlacement::measurer()
{
    return measurer(fontsAvailable() ? unitPixels() : kFontPixels);
}

TextPlacement::TextPlacement(const EntityPart& part, const QString& text, const TextRuns& runs)
    : m_text(text), m_runs(runs), m_measured(fontsAvailable())
{
    if (m_measured)
        m_unit = unitPixels();
    const RunMeasure measure = measurer(m_unit);
    m_line = layout(text, m_runs, measure, justifiedWidth(part));
    addRules(measure);
    m_toWorld = toWorld(frameOf(part, m_line.advance));
}

TextPlacement::Frame TextPlacement::frameOf(const EntityPart& part, double advance)
{
    Frame f;
    f.anchor = QPointF(part.a[0], part.a[1]);
    f.height = part.a[2];
    f.angle = part.a[3];
    f.advance = advance;
    f.widthFactor = part.widthFactor;
    if (part.hAlign == 1 || part.hAlign == 4)
        f.horizontal = 0;
    else if (part.hAlign == 2)
        f.horizontal = 1;
    if (part.vAlign == 2 || part.hAlign == 4)
        f.vertical = 0;
    else if (part.vAlign == 3)
        f.vertical = 1;
    if ((part.hAlign == 3 || part.hAlign == 5) && part.a[4] > 0.0) {
        f.stretch = part.hAlign;
        f.second = f.anchor + QPointF(std::cos(f.angle), std::sin(f.angle)) * part.a[4];
    }
    f.backwards = (part.count & WQ_TEXT_BACKWARDS) != 0;
    f.upsideDown = (part.count & WQ_TEXT_UPSIDE_DOWN) != 0;
    return f;
}

void TextPlacement::addRules(const RunMeasure& measure)
{
    const std::vector<Piece>& pieces = m_line.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const TextRun* run = runOf(p);
        if (!run || !(run->format & (WQ_RUN_UNDERLINE | WQ_RUN_OVERLINE | WQ_RUN_STRIKE)))
            continue;
        // The words of a spread line are pieces of their own: one rule runs on across their gaps.
        while (i + 1 < pieces.size() && pieces[i + 1].run == p.run && pieces[i + 1].y == p.y)
            ++i;
        const Piece& last = pieces[i];
        const double end = last.x + measure(m_text.mid(last.start, last.length), run) * last.scale;
        for (const auto& [bit, at] : {std::pair<int, double>{WQ_RUN_UNDERLINE, kUnderline},
                                      {WQ_RUN_OVERLINE, kOverline},
                                      {WQ_RUN_STRIKE, kStrike}}) {
            if (run->format & bit)
                m_rules.push_back({QLineF(p.x, p.y + at * p.scale, end, p.y + at * p.scale), p.run});
        }
    }
}

const TextRun* TextPlacement::runOf(const Piece& piece) const
{
    return piece.run >= 0 && static_cast<size_t>(piece.run) < m_runs.size()
               ? &m_runs[static_cast<size_t>(piece.run)]
               : nullptr;
}

QTransform TextPlacement::pieceToText(const Piece& piece) const
{
    const TextRun* run = runOf(piece);
    const double k = piece.scale / m_unit;
    const double slant = run ? std::tan(static_cast<double>(run->oblique)) : 0.0;
    return QTransform(k * widthOf(run), 0.0, -k * slant, -k, piece.x, piece.y);
}

std::array<QPointF, 4> TextPlacement::inkCorners() const
{
    // In text units.
    QRectF ink;
    if (m_measured) {
        for (const Piece& p : m_line.pieces) {
            const QRectF r = QFontMetricsF(font(runOf(p))).tightBoundingRect(m_text.mid(p.start, p.length));
            if (r.isEmpty())
                continue;
            ink |= pieceToText(p).mapRect(r);
        }
        for (const QLineF& bar : m_line.bars)
            ink |= QRectF(bar.p1(), bar.p2()).adjusted(0, -0.01, 0, 0.01);
        for (const Rule& rule : m_rules)
            ink |= QRectF(rule.line.p1(), rule.line.p2()).adjusted(0, -0.01, 0, 0.01);
    } else {
        ink = QRectF(0.0, 0.0, m_line.advance, 1.0);
    }
    return {m_toWorld.map(ink.topLeft()), m_toWorld.map(ink.topRight()), m_toWorld.map(ink.bottomRight()),
            m_toWorld.map(ink.bottomLeft())};
}

} // namespace caddb
