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

bool HatchPatternFiller::fill(const std::vector<std::vector<Vec2>>& loops,
                              const std::vector<HatchPatternLine>& lines, std::vector<Vec2>& starts,
                              std::vector<Vec2>& ends)
{
    starts.clear();
    ends.clear();
    std::vector<double> cuts;
    size_t lineBudget = kMaxLines;
    auto fail = [&]() {
        starts.clear();
        ends.clear();
        return false;
    };
    for (const HatchPatternLine& pl : lines) {
        const double a = pl.angle * kPi / 180.0;
        const Vec2 u{std::cos(a), std::sin(a)};
        const Vec2 nrm{-u.y, u.x};
        const Vec2 base{pl.baseX, pl.baseY};
        const Vec2 off{pl.offsetX, pl.offsetY};
        const double spacing = off.x * nrm.x + off.y * nrm.y;
        if (!std::isfinite(spacing) || !std::isfinite(base.x) || !std::isfinite(base.y))
            continue;
        double dmin = INFINITY, dmax = -INFINITY;
        for (const auto& loop : loops) {
            for (const Vec2& p : loop) {
                const double d = p.x * nrm.x + p.y * nrm.y;
                dmin = std::min(dmin, d);
                dmax = std::max(dmax, d);
            }
        }
        if (!(dmax >= dmin))
            continue;
        if (std::fabs(spacing) <= (dmax - dmin) * 1e-9 || spacing == 0.0)
            continue; // lines on top of each other: nothing sensible to draw
        const double b = base.x * nrm.x + base.y * nrm.y;
        double k0 = std::ceil((dmin - b) / spacing), k1 = std::floor((dmax - b) / spacing);
        if (k0 > k1)
            std::swap(k0, k1);
        if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 + 1 > static_cast<double>(lineBudget))
            return fail();
        lineBudget -= static_cast<size_t>(k1 - k0 + 1);

        double patternLength = 0.0;
        for (double d : pl.dashes)
            patternLength += std::fabs(d);
        const bool dashed = !pl.dashes.empty() && patternLength > 0.0 && std::isfinite(patternLength);

        for (double k = k0; k <= k1; k += 1.0) {
            const Vec2 o{base.x + k * off.x, base.y + k * off.y};
            cuts.clear();
            for (const auto& loop : loops) {
                const size_t n = loop.size();
                for (size_t i = 0; i < n; ++i) {
                    const Vec2& p = loop[i];
                    const Vec2& q = loop[(i + 1) % n];
                    const double dp = (p.x - o.x) * nrm.x + (p.y - o.y) * nrm.y;
                    const double dq = (q.x - o.x) * nrm.x + (q.y - o.y) * nrm.y;
                    if ((dp > 0.0) == (dq > 0.0))
                        continue;
                    const double tp = (p.x - o.x) * u.x + (p.y - o.y) * u.y;
                    const double tq = (q.x - o.x) * u.x + (q.y - o.y) * u.y;
                    cuts.push_back(tp + (tq - tp) * (dp / (dp - dq)));
                }
            }
            std::sort(cuts.begin(), cuts.end());
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
                const double ta = cuts[i], tb = cuts[i + 1];
                if (!(tb > ta))
                    continue;
                auto emitSpan = [&](double s0, double s1) {
                    starts.push_back({o.x + u.x * s0, o.y + u.y * s0});
                    ends.push_back({o.x + u.x * s1, o.y + u.y * s1});
                };
                if (!dashed) {
                    if (starts.size() >= kMaxSegments)
                        return fail();
                    emitSpan(ta, tb);
                    continue;
                }
                // Dashes repeat from each line's own origin o (the base shifted k offsets).
                double pos = std::floor(ta / patternLength) * patternLength;
                if ((tb - pos) / patternLength * static_cast<double>(pl.dashes.size()) >
                    static_cast<double>(kMaxSegments - starts.size()))
                    return fail();
                while (pos < tb) {
                    for (double d : pl.dashes) {
                        const double len = std::fabs(d);
                        if (d > 0.0) {
                            const double s0 = std::max(pos, ta), s1 = std::min(pos + len, tb);
                            if (s1 > s0) {
                                if (starts.size() >= kMaxSegments)
                                    return fail();
                                emitSpan(s0, s1);
                            }
                        }
                        pos += len;
                        if (pos >= tb)
                            break;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace wqcad
