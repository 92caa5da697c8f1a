#include "HatchPatternFiller.h"
#include "CadMath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace wqcad {

namespace {

struct PatLine
{
    double angle, x, y, dx, dy;
    std::vector<double> dashes;
};

struct Pattern
{
    const char* name;
    std::vector<PatLine> lines;
};

// Standard patterns (imperial definitions: angle, origin, offset along and across the line, dashes).
const std::vector<Pattern>& table()
{
    static const std::vector<Pattern> t = {
        {"ANSI31", {{45, 0, 0, 0, .125, {}}}},
        {"ANSI32", {{45, 0, 0, 0, .375, {}}, {45, .176776695, 0, 0, .375, {}}}},
        {"ANSI33", {{45, 0, 0, 0, .25, {}}, {45, .176776695, 0, 0, .25, {.125, -.0625}}}},
        {"ANSI34",
         {{45, 0, 0, 0, .75, {}},
          {45, .176776695, 0, 0, .75, {}},
          {45, .353553391, 0, 0, .75, {}},
          {45, .530330086, 0, 0, .75, {}}}},
        {"ANSI35", {{45, 0, 0, 0, .25, {}}, {45, .176776695, 0, 0, .25, {.3125, -.0625, 0, -.0625}}}},
        {"ANSI36", {{45, 0, 0, .21875, .125, {.3125, -.0625, 0, -.0625}}}},
        {"ANSI37", {{45, 0, 0, 0, .125, {}}, {135, 0, 0, 0, .125, {}}}},
        {"ANSI38", {{45, 0, 0, 0, .125, {}}, {135, 0, 0, .25, .125, {.3125, -.1875}}}},
        {"ANGLE", {{0, 0, 0, 0, .275, {.2, -.075}}, {90, 0, 0, 0, .275, {.2, -.075}}}},
        {"BRICK", {{0, 0, 0, 0, .25, {}}, {90, 0, 0, 0, .5, {.25, -.25}}, {90, .25, 0, 0, .5, {-.25, .25}}}},
        {"CROSS", {{0, 0, 0, .25, .25, {.125, -.375}}, {90, .0625, -.0625, .25, .25, {.125, -.375}}}},
        {"DASH", {{0, 0, 0, .125, .125, {.125, -.125}}}},
        {"DOTS", {{0, 0, 0, .03125, .0625, {0, -.0625}}}},
        {"EARTH",
         {{0, 0, 0, .25, .25, {.25, -.25}},
          {0, 0, .09375, .25, .25, {.25, -.25}},
          {0, 0, .1875, .25, .25, {.25, -.25}},
          {90, .03125, .21875, .25, .25, {.25, -.25}},
          {90, .125, .21875, .25, .25, {.25, -.25}},
          {90, .21875, .21875, .25, .25, {.25, -.25}}}},
        {"LINE", {{0, 0, 0, 0, .125, {}}}},
        {"NET", {{0, 0, 0, 0, .125, {}}, {90, 0, 0, 0, .125, {}}}},
        {"NET3", {{0, 0, 0, 0, .125, {}}, {60, 0, 0, 0, .125, {}}, {120, 0, 0, 0, .125, {}}}},
        {"SQUARE", {{0, 0, 0, 0, .125, {.125, -.125}}, {90, 0, 0, 0, .125, {.125, -.125}}}},
        {"STEEL", {{45, 0, 0, 0, .125, {}}, {45, 0, .0625, 0, .125, {}}}},
        {"ZIGZAG", {{0, 0, 0, .125, .125, {.125, -.125}}, {90, .125, 0, .125, .125, {.125, -.125}}}},
    };
    return t;
}

} // namespace

std::vector<std::string> HatchPatternFiller::standardPatternNames()
{
    std::vector<std::string> names;
    for (const Pattern& p : table())
        names.push_back(p.name);
    return names;
}

std::vector<HatchPatternLine> HatchPatternFiller::standardPattern(const std::string& rawName,
                                                                  double angleDegrees, double scale,
                                                                  bool metric)
{
    std::string name(rawName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    std::vector<HatchPatternLine> out;
    if (!std::isfinite(scale) || scale <= 0.0)
        scale = 1.0;
    if (metric)
        scale *= 25.4;
    for (const Pattern& p : table()) {
        if (name != p.name)
            continue;
        const double rot = angleDegrees * kPi / 180.0;
        const double cr = std::cos(rot), sr = std::sin(rot);
        for (const PatLine& l : p.lines) {
            HatchPatternLine h;
            h.angle = l.angle + angleDegrees;
            h.baseX = (l.x * cr - l.y * sr) * scale;
            h.baseY = (l.x * sr + l.y * cr) * scale;
            const double la = h.angle * kPi / 180.0;
            const double cl = std::cos(la), sl = std::sin(la);
            h.offsetX = (l.dx * cl - l.dy * sl) * scale;
            h.offsetY = (l.dx * sl + l.dy * cl) * scale;
            for (double d : l.dashes)
                h.dashes.push_back(d * scale);
            out.push_back(std::move(h));
        }
        break;
    }
    return out;
}

namespace {

// Distances below this share of the hatch's coordinates are noise: the last digits that a program saving
// the same drawing rounds differently. A boundary point that close to a pattern line lies on it, and a span
// or dash piece that short is none, so noise can neither add, drop nor split a piece nor move one by more
// than itself. Boundaries drawn exactly on a pattern line or a dash end are common (a hatch filling a room
// whose corner is the pattern's base point); genuine geometry this close to them is not.
constexpr double kRelativeNoise = 1e-7;
// Far from the origin the noise share would reach into the pattern itself: it stays below this share of
// the line spacing and of the dash period.
constexpr double kMaxNoiseOfPattern = 1e-3;
// Line numbers a double counts exactly, one by one.
constexpr double kCountableLines = 4503599627370496.0; // 2^52

// One family of parallel pattern lines, in the frame of its own direction u and normal n: a line's points
// are o_k + s u with o_k = base + k offset, and dashes repeat along s from s = 0 at o_k.
struct PatternFamily
{
    Vec2 u, n, base, offset;
    double spacing = 0.0;       // offset across the lines
    double period = 0.0;        // dash pattern length
    std::vector<double> starts; // where each dash of the period begins
    const std::vector<double>* dashes = nullptr;
};

class PatternFamilyFiller
{
public:
    PatternFamilyFiller(const std::vector<std::vector<Vec2>>& loops, std::vector<Vec2>& starts,
                        std::vector<Vec2>& ends)
        : loops_(loops), starts_(starts), ends_(ends)
    {
    }

    // False when the pattern needs more lines, pieces or steps than the budgets allow.
    bool fill(const PatternFamily& f, double noise, size_t& lineBudget)
    {
        f_ = &f;
        noise_ = noise;
        double dmin = INFINITY, dmax = -INFINITY;
        for (const auto& loop : loops_) {
            for (const Vec2& p : loop) {
                const double d = dot(p, f.n);
                dmin = std::min(dmin, d);
                dmax = std::max(dmax, d);
            }
        }
        if (!(dmax >= dmin))
            return true;
        if (std::fabs(f.spacing) <= (dmax - dmin) * 1e-9 || f.spacing == 0.0)
            return true; // lines on top of each other: nothing sensible to draw
        // Line k lies at b + k spacing across; the lines within the noise outside the boundary's extent are
        // taken too, and their points on the boundary decide whether they draw.
        const double b = dot(f.base, f.n);
        double lo = (dmin - b) / f.spacing, hi = (dmax - b) / f.spacing;
        if (lo > hi)
            std::swap(lo, hi);
        const double slack = noise / std::fabs(f.spacing);
        const double k0 = std::ceil(lo - slack), k1 = std::floor(hi + slack);
        if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 + 1 > static_cast<double>(lineBudget))
            return false;
        // Past 2^52 lines from the base point a double no longer tells line k from line k + 1: such a
        // pattern cannot be placed (and k + 1 would equal k).
        if (std::max(std::fabs(k0), std::fabs(k1)) >= kCountableLines)
            return false;
        if (k1 < k0)
            return true;
        const auto count = static_cast<size_t>(k1 - k0 + 1);
        lineBudget -= count;
        for (size_t i = 0; i < count; ++i) {
            const double k = k0 + static_cast<double>(i);
            if (!fillLine({f.base.x + k * f.offset.x, f.base.y + k * f.offset.y}))
                return false;
        }
        return true;
    }

private:
    static double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

    // The signed distance of p from the line through o, zero within the noise.
    double across(Vec2 p, Vec2 o) const
    {
        const double d = dot(sub(p, o), f_->n);
        return std::fabs(d) <= noise_ ? 0.0 : d;
    }

    // Where the line through o enters and leaves the loops (even-odd). A boundary point on the line counts
    // as below it, so a boundary edge along the line yields the span along it exactly once, and a corner
    // touching the line yields an empty span.
    bool cutsOf(Vec2 o)
    {
        cuts_.clear();
        if (!spend(edges()))
            return false;
        for (const auto& loop : loops_) {
            const size_t n = loop.size();
            for (size_t i = 0; i < n; ++i) {
                const Vec2& p = loop[i];
                const Vec2& q = loop[(i + 1) % n];
                const double dp = across(p, o), dq = across(q, o);
                if ((dp > 0.0) == (dq > 0.0))
                    continue;
                const double tp = dot(sub(p, o), f_->u), tq = dot(sub(q, o), f_->u);
                cuts_.push_back(dp == 0.0 ? tp : dq == 0.0 ? tq : tp + (tq - tp) * (dp / (dp - dq)));
            }
        }
        std::sort(cuts_.begin(), cuts_.end());
        return true;
    }

    size_t edges()
    {
        if (edges_ == 0) {
            for (const auto& loop : loops_)
                edges_ += loop.size();
        }
        return edges_;
    }

    // Takes steps from the hatch's budget of work; false when it is spent.
    bool spend(double steps)
    {
        if (!(steps <= static_cast<double>(HatchPatternFiller::kMaxSteps - steps_)))
            return false;
        steps_ += static_cast<size_t>(steps);
        return true;
    }

    bool addPiece(Vec2 o, double s0, double s1)
    {
        if (starts_.size() >= HatchPatternFiller::kMaxSegments)
            return false;
        starts_.push_back({o.x + f_->u.x * s0, o.y + f_->u.y * s0});
        ends_.push_back({o.x + f_->u.x * s1, o.y + f_->u.y * s1});
        return true;
    }

    bool fillLine(Vec2 o)
    {
        if (!cutsOf(o))
            return false;
        for (size_t i = 0; i + 1 < cuts_.size(); i += 2) {
            const double ta = cuts_[i], tb = cuts_[i + 1];
            if (!(tb - ta > noise_))
                continue; // a touch, or a sliver of noise
            if (!f_->dashes) {
                if (!addPiece(o, ta, tb))
                    return false;
                continue;
            }
            if (!fillDashes(o, ta, tb))
                return false;
        }
        return true;
    }

    // The dashes of the span from ta to tb. Their places count from the line's origin (period index times
    // period plus the dash's start), never from the span's ends; a piece no longer than the noise (a dash
    // that ends where the span begins) is none.
    bool fillDashes(Vec2 o, double ta, double tb)
    {
        const PatternFamily& f = *f_;
        const double first = std::floor((ta - noise_) / f.period);
        const double count = std::ceil((tb + noise_) / f.period) - first;
        if (!(count >= 0.0) ||
            count * static_cast<double>(f.dashes->size()) >
                static_cast<double>(HatchPatternFiller::kMaxSegments - starts_.size()) ||
            !spend((count + 1.0) * static_cast<double>(f.dashes->size())))
            return false;
        // As with the lines: periods a double cannot count one by one cannot be placed.
        if (std::fabs(first) + count >= kCountableLines)
            return false;
        const auto periods = static_cast<size_t>(count) + 1;
        for (size_t i = 0; i < periods; ++i) {
            const double r = first + static_cast<double>(i);
            for (size_t j = 0; j < f.dashes->size(); ++j) {
                if (!fillDash(o, r * f.period + f.starts[j], (*f.dashes)[j], ta, tb))
                    return false;
            }
        }
        return true;
    }

    // One dash of length len from s0, cut to the span. A length within the noise is a dot: a piece of no
    // length, drawn where it lies inside the span and not within the noise of its ends (so noise cannot
    // add or drop a dot on the boundary). A negative length is a gap.
    bool fillDash(Vec2 o, double s0, double len, double ta, double tb)
    {
        if (std::fabs(len) <= noise_)
            return !(s0 - ta > noise_ && tb - s0 > noise_) || addPiece(o, s0, s0);
        if (!(len > 0.0))
            return true;
        const double a = std::max(s0, ta), b = std::min(s0 + len, tb);
        return !(b - a > noise_) || addPiece(o, a, b);
    }

    const std::vector<std::vector<Vec2>>& loops_;
    std::vector<Vec2>& starts_;
    std::vector<Vec2>& ends_;
    const PatternFamily* f_ = nullptr;
    double noise_ = 0.0;
    std::vector<double> cuts_;
    size_t edges_ = 0;
    size_t steps_ = 0;
};

} // namespace

bool HatchPatternFiller::fill(const std::vector<std::vector<Vec2>>& loops,
                              const std::vector<HatchPatternLine>& lines, std::vector<Vec2>& starts,
                              std::vector<Vec2>& ends)
{
    starts.clear();
    ends.clear();
    double size = 0.0;
    for (const auto& loop : loops) {
        for (const Vec2& p : loop)
            size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
    }
    PatternFamilyFiller filler(loops, starts, ends);
    size_t lineBudget = kMaxLines;
    for (const HatchPatternLine& pl : lines) {
        const double a = pl.angle * kPi / 180.0;
        PatternFamily f;
        f.u = {std::cos(a), std::sin(a)};
        f.n = {-f.u.y, f.u.x};
        f.base = {pl.baseX, pl.baseY};
        f.offset = {pl.offsetX, pl.offsetY};
        f.spacing = f.offset.x * f.n.x + f.offset.y * f.n.y;
        if (!std::isfinite(f.spacing) || !finite(f.base) || !std::isfinite(a))
            continue;
        for (double d : pl.dashes) {
            f.starts.push_back(f.period);
            f.period += std::fabs(d);
        }
        const bool dashed = !pl.dashes.empty() && f.period > 0.0 && std::isfinite(f.period);
        f.dashes = dashed ? &pl.dashes : nullptr;
        double noise = kRelativeNoise * std::max({size, std::fabs(f.base.x), std::fabs(f.base.y)});
        noise = std::min(noise, kMaxNoiseOfPattern * std::fabs(f.spacing));
        if (dashed)
            noise = std::min(noise, kMaxNoiseOfPattern * f.period);
        if (!filler.fill(f, noise, lineBudget)) {
            starts.clear();
            ends.clear();
            return false;
        }
    }
    return true;
}

} // namespace wqcad
