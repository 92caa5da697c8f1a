#include "MTextMeasure.h"

#include "MTextPlainText.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

// As the drawing lays out a stack, in heights of its run: the numerator and the denominator are drawn this
// much smaller, and the slanted bar of a diagonal fraction takes this much room between them.
constexpr double kStackScale = 0.7;
constexpr double kSlashRun = 0.4;

// A stop every this many heights where the paragraph sets none.
constexpr double kDefaultTab = 4.0;

// The first of the paragraph's tab stops beyond x, else the next default one.
MTextFormat::TabStop nextStop(const MTextFormat::Paragraph& paragraph, double x)
{
    constexpr double kEpsilon = 1e-9;
    for (const MTextFormat::TabStop& stop : paragraph.tabs) {
        if (stop.at > x + kEpsilon)
            return stop;
    }
    MTextFormat::TabStop stop;
    stop.at = (std::floor(x / kDefaultTab + kEpsilon) + 1.0) * kDefaultTab;
    return stop;
}

double widthOf(const WQDXFTextRun& run)
{
    return run.widthFactor > 0.0f && std::isfinite(run.widthFactor) ? run.widthFactor : 1.0;
}

} // namespace

MTextMeasure::MTextMeasure(WQDXFTextMeasureProc proc, void* user, const QString& fontName)
    : m_proc(proc), m_user(user), m_fontName(fontName)
{
}

double MTextMeasure::advance(const MTextFormat::Line& line, int from, int to, Mode mode) const
{
    if (from >= to)
        return 0.0;
    // A non-breaking space takes the room of a plain one.
    MTextFormat::Line piece = MTextFormat::slice(line, from, to);
    piece.text = MTextFormat::drawn(piece.text);
    if (m_proc && mode == Drawn) {
        const double a = m_proc(reinterpret_cast<const WQChar*>(piece.text.utf16()), piece.text.size(),
                                piece.runs.isEmpty() ? nullptr : piece.runs.constData(), piece.runs.size(),
                                reinterpret_cast<const WQChar*>(m_fontName.utf16()), m_user);
        if (std::isfinite(a) && a >= 0.0)
            return a;
    }
    return estimate(piece);
}

// The runs laid one after another, as the drawing lays them.
double MTextMeasure::estimate(const MTextFormat::Line& piece) const
{
    const QVector<WQDXFTextRun>& runs = piece.runs;
    if (runs.isEmpty())
        return MTextPlainText::estimatedWidth(piece.text, 1.0);
    const auto width = [&](int i, double scale) {
        const WQDXFTextRun& r = runs[i];
        return MTextPlainText::estimatedWidth(piece.text.mid(r.start, r.length), 1.0) * scale * widthOf(r);
    };
    double x = 0.0;
    for (int i = 0; i < runs.size(); ++i) {
        const WQDXFTextRun& r = runs[i];
        if (r.stack == WQ_STACK_NONE) {
            x += width(i, r.scale);
            continue;
        }
        if (r.stack != WQ_STACK_UPPER)
            continue;
        const int sep = i + 1;
        const int low = sep < runs.size() && runs[sep].stack != WQ_STACK_LOWER ? sep + 1 : sep;
        const bool hasLower = low < runs.size() && runs[low].stack == WQ_STACK_LOWER;
        const double wu = width(i, r.scale * kStackScale);
        const double wl = hasLower ? width(low, runs[low].scale * kStackScale) : 0.0;
        if (sep < runs.size() && runs[sep].stack == WQ_STACK_SLASH)
            x += wu + kSlashRun * r.scale + wl;
        else
            x += std::max(wu, wl);
        i = hasLower ? low : i;
    }
    return x;
}

std::vector<MTextMeasure::Piece> MTextMeasure::pieces(const MTextFormat::Line& line, int from, int to,
                                                      double x, Mode mode) const
{
    std::vector<Piece> out;
    MTextFormat::TabStop stop;
    bool afterTab = false;
    int start = from;
    for (int k = from; k <= to; ++k) {
        if (k < to && line.text[k] != QLatin1Char('\t'))
            continue;
        Piece p;
        p.from = start;
        p.to = k;
        p.width = advance(line, start, k, mode);
        p.x = x;
        if (afterTab) {
            // Never back over what stands before the tab.
            const double at = stop.kind == MTextFormat::TabLeft     ? stop.at
                              : stop.kind == MTextFormat::TabCentre ? stop.at - p.width / 2.0
                                                                    : stop.at - p.width;
            p.x = std::max(x, at);
        }
        out.push_back(p);
        x = p.x + p.width;
        if (k < to) {
            stop = nextStop(line.paragraph, x);
            afterTab = true;
        }
        start = k + 1;
    }
    return out;
}

double MTextMeasure::end(const MTextFormat::Line& line, int from, int to, double x, Mode mode) const
{
    const std::vector<Piece> all = pieces(line, from, to, x, mode);
    return all.empty() ? x : all.back().x + all.back().width;
}

} // namespace wqcad
