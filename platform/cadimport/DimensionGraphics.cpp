#include "DimensionGraphics.h"
#include "CadMath.h"

#include "ArrowheadShape.h"
#include "MTextPlainText.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

Vec2 add(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec2 mul(Vec2 a, double k)
{
    return {a.x * k, a.y * k};
}

double dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

double length(Vec2 a)
{
    return std::hypot(a.x, a.y);
}

// Unit vector of a, or (0, 0) when a has no length.
Vec2 unit(Vec2 a)
{
    const double l = length(a);
    return l > 0.0 && std::isfinite(l) ? Vec2{a.x / l, a.y / l} : Vec2{0.0, 0.0};
}

double angleOf(Vec2 a)
{
    return std::atan2(a.y, a.x);
}

// Into [0, 2 pi).
double normalized(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

// Text reads from left to right or from bottom to top: into (-pi/2, pi/2].
double readable(double a)
{
    a = normalized(a);
    if (a > kPi / 2.0 + 1e-9 && a <= 3.0 * kPi / 2.0 + 1e-9)
        a -= kPi;
    return a > kPi ? a - kTwoPi : a;
}

class Builder
{
public:
    Builder(const DimStyleDef& s, DimensionGraphics& out)
        : out_(out), asz_(s.asz * s.scale), exo_(s.exo * s.scale), exe_(s.exe * s.scale),
          tsz_(s.tsz * s.scale), dle_(s.dle * s.scale), blocks_{s.arrowBlock(0), s.arrowBlock(1)}
    {
    }

    void line(Vec2 a, Vec2 b) { out_.lines.emplace_back(a, b); }
    void extensionLine(Vec2 a, Vec2 b) { out_.extensionLines.emplace_back(a, b); }

    // Extension line from a defining point towards the end of the dimension line or arc.
    void extension(Vec2 origin, Vec2 end)
    {
        const Vec2 v = sub(end, origin);
        const double len = length(v);
        if (!(len > exo_))
            return;
        const Vec2 dir = mul(v, 1.0 / len);
        extensionLine(add(origin, mul(dir, exo_)), add(end, mul(dir, exe_)));
    }

    // Arrowhead of the first (0) or second (1) end with its tip at p, pointing along dir (a unit vector); a
    // tick when the style asks for one.
    void arrow(int end, Vec2 p, Vec2 dir)
    {
        if (tsz_ > 0.0) {
            const Vec2 d = mul(add(dir, Vec2{-dir.y, dir.x}), tsz_ / std::sqrt(2.0));
            line(sub(p, d), add(p, d));
            return;
        }
        if (asz_ > 0.0)
            out_.arrows.push_back({p, dir, asz_, blocks_[end]});
    }

    // How far the dimension line runs on past the end where a tick stands.
    double runOn(int end) const
    {
        return tsz_ > 0.0 || ArrowheadShape::letsDimensionLineRunOn(blocks_[end]) ? dle_ : 0.0;
    }

    // Dimension line between two points with its arrows, turned outside when they do not fit between.
    void dimensionLine(Vec2 a, Vec2 b)
    {
        const Vec2 u = unit(sub(b, a));
        line(sub(a, mul(u, runOn(0))), add(b, mul(u, runOn(1))));
        if (length(sub(b, a)) >= 2.0 * asz_ || tsz_ > 0.0) {
            arrow(0, a, mul(u, -1.0));
            arrow(1, b, u);
        } else {
            arrow(0, a, u);
            arrow(1, b, mul(u, -1.0));
            line(a, sub(a, mul(u, 2.0 * asz_)));
            line(b, add(b, mul(u, 2.0 * asz_)));
        }
    }

    double arrowSize() const { return asz_; }

private:
    DimensionGraphics& out_;
    double asz_, exo_, exe_, tsz_, dle_;
    std::string blocks_[2]; // of the arrows at the two ends
};

// Where two lines meet; false when they are parallel.
bool intersect(Vec2 p, Vec2 u, Vec2 q, Vec2 v, Vec2& out)
{
    const double den = u.x * v.y - u.y * v.x;
    if (std::fabs(den) < 1e-12)
        return false;
    const Vec2 w = sub(q, p);
    const double t = (w.x * v.y - w.y * v.x) / den;
    out = add(p, mul(u, t));
    return true;
}

// The sector between consecutive rays (angles) that holds the angle a: its start and sweep.
void sectorOf(std::vector<double> rays, double a, double& start, double& sweep)
{
    for (double& r : rays)
        r = normalized(r);
    std::sort(rays.begin(), rays.end());
    a = normalized(a);
    const size_t n = rays.size();
    for (size_t i = 0; i < n; ++i) {
        const double from = rays[i];
        double to = rays[(i + 1) % n];
        if (i + 1 == n)
            to += kTwoPi;
        double b = a;
        if (b < from)
            b += kTwoPi;
        if (b >= from && b <= to) {
            start = from;
            sweep = to - from;
            return;
        }
    }
    start = rays.front();
    sweep = kTwoPi;
}

// The end of the arc on the ray at angle a, with the defining point p on that ray's line.
void angularExtension(Builder& b, Vec2 centre, double radius, double a, Vec2 p)
{
    const Vec2 end = add(centre, Vec2{radius * std::cos(a), radius * std::sin(a)});
    b.extension(p, end);
}

} // namespace

QString DimensionGraphics::formatNumber(double value, int decimals, int separator, int zeroSuppression)
{
    decimals = std::max(0, std::min(8, decimals));
    // Halves round away from zero, as dimensions show them; no "-0.00".
    const double unit = std::pow(10.0, decimals);
    if (std::fabs(value) * unit < 1e15)
        value = std::round(value * unit) / unit;
    if (value == 0.0)
        value = 0.0;
    QString s = QString::number(value, 'f', decimals);
    if ((zeroSuppression & 8) && s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (zeroSuppression & 4) {
        if (s.startsWith(QLatin1String("0.")))
            s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0.")))
            s.remove(1, 1);
    }
    s.replace(QLatin1Char('.'), QChar(static_cast<ushort>(separator)));
    return s;
}

bool DimensionGraphics::build(const DimensionDef& d, const DimStyleDef& style, const QString& overrideText,
                              DimensionGraphics& out)
{
    out = DimensionGraphics();
    for (const Vec2& p : {d.p10, d.p11, d.p13, d.p14, d.p15, d.p16}) {
        if (!finite(p))
            return false;
    }
    Builder b(style, out);
    const double lfac = style.lfac;
    double measurement = 0.0;
    bool angular = false;
    QString prefix;
    double lineAngle = 0.0; // direction the text follows when it is not horizontal
    bool horizontal = style.tih != 0;
    Vec2 defaultText;

    switch (d.type) {
    case 0:
    case 1: {
        const Vec2 u = d.type == 0 ? Vec2{std::cos(d.angle * kPi / 180.0), std::sin(d.angle * kPi / 180.0)}
                                   : unit(sub(d.p14, d.p13));
        if (!(length(u) > 0.0) || !std::isfinite(u.x))
            return false;
        const Vec2 a = add(d.p10, mul(u, dot(sub(d.p13, d.p10), u)));
        const Vec2 e = add(d.p10, mul(u, dot(sub(d.p14, d.p10), u)));
        measurement = std::fabs(dot(sub(d.p14, d.p13), u)) * lfac;
        b.extension(d.p13, a);
        b.extension(d.p14, e);
        b.dimensionLine(a, e);
        lineAngle = angleOf(u);
        defaultText = mul(add(a, e), 0.5);
        break;
    }
    case 3: { // diameter: 15 and 10 on opposite sides of the circle
        const Vec2 a = d.p15, e = d.p10;
        const Vec2 u = unit(sub(e, a));
        if (!(length(u) > 0.0))
            return false;
        const Vec2 c = mul(add(a, e), 0.5);
        const double r = length(sub(e, a)) / 2.0;
        measurement = 2.0 * r * lfac;
        prefix = QString(QChar(0x2300));
        b.line(a, e);
        b.arrow(0, a, mul(u, -1.0));
        b.arrow(1, e, u);
        if (d.hasTextPosition && length(sub(d.p11, c)) > r) {
            const double t = dot(sub(d.p11, c), u);
            b.line(t < 0.0 ? a : e, add(c, mul(u, t)));
        }
        lineAngle = angleOf(u);
        horizontal = style.toh != 0;
        defaultText = c;
        break;
    }
    case 4: { // radius: 10 the centre, 15 on the arc
        const Vec2 c = d.p10, q = d.p15;
        const Vec2 u = unit(sub(q, c));
        const double r = length(sub(q, c));
        if (!(r > 0.0))
            return false;
        measurement = r * lfac;
        prefix = QStringLiteral("R");
        const double t = d.hasTextPosition ? dot(sub(d.p11, c), u) : r / 2.0;
        if (t <= r) {
            b.line(c, q);
            b.arrow(0, q, u);
        } else {
            b.line(q, add(c, mul(u, t)));
            b.arrow(0, q, mul(u, -1.0));
        }
        lineAngle = angleOf(u);
        horizontal = style.toh != 0;
        defaultText = add(c, mul(u, r / 2.0));
        break;
    }
    case 2:
    case 5: {
        Vec2 c;
        double radius = 0.0;
        std::vector<double> rays;
        Vec2 arcPoint;
        std::vector<std::pair<double, Vec2>> defining; // ray angle, defining point on it
        if (d.type == 2) {
            // Lines 13-14 and 10-15; the arc passes through 16.
            const Vec2 u = unit(sub(d.p14, d.p13)), v = unit(sub(d.p15, d.p10));
            if (!(length(u) > 0.0) || !(length(v) > 0.0) || !intersect(d.p13, u, d.p10, v, c))
                return false;
            arcPoint = d.p16;
            const double au = angleOf(u), av = angleOf(v);
            rays = {au, au + kPi, av, av + kPi};
            // The defining point of each ray: the end of its line farthest along it.
            auto farthest = [&](double a, Vec2 p, Vec2 q) {
                const Vec2 dir{std::cos(a), std::sin(a)};
                return dot(sub(p, c), dir) >= dot(sub(q, c), dir) ? p : q;
            };
            for (double a : rays)
                defining.emplace_back(a, farthest(a, (a == au || a == au + kPi) ? d.p13 : d.p10,
                                                  (a == au || a == au + kPi) ? d.p14 : d.p15));
        } else {
            // Vertex 15, legs through 13 and 14; the arc passes through 10.
            c = d.p15;
            arcPoint = d.p10;
            const Vec2 u = sub(d.p13, c), v = sub(d.p14, c);
            if (!(length(u) > 0.0) || !(length(v) > 0.0))
                return false;
            rays = {angleOf(u), angleOf(v)};
            defining = {{rays[0], d.p13}, {rays[1], d.p14}};
        }
        radius = length(sub(arcPoint, c));
        if (!(radius > 0.0) || !finite(c))
            return false;
        double start = 0.0, sweep = 0.0;
        sectorOf(rays, angleOf(sub(arcPoint, c)), start, sweep);
        if (!(sweep > 0.0) || sweep >= kTwoPi)
            return false;
        const double end = start + sweep;
        out.arcs.push_back({c, radius, start, sweep});
        for (const auto& def : defining) {
            const double a = normalized(def.first);
            if (std::fabs(a - normalized(start)) < 1e-9 || std::fabs(a - normalized(end)) < 1e-9)
                angularExtension(b, c, radius, a, def.second);
        }
        b.arrow(0, add(c, Vec2{radius * std::cos(start), radius * std::sin(start)}),
                Vec2{std::sin(start), -std::cos(start)});
        b.arrow(1, add(c, Vec2{radius * std::cos(end), radius * std::sin(end)}),
                Vec2{-std::sin(end), std::cos(end)});
        measurement = sweep * 180.0 / kPi;
        angular = true;
        const double mid = start + sweep / 2.0;
        defaultText = add(c, Vec2{radius * std::cos(mid), radius * std::sin(mid)});
        const Vec2 t = d.hasTextPosition ? d.p11 : defaultText;
        lineAngle = angleOf(sub(t, c)) + kPi / 2.0;
        break;
    }
    case 6: { // ordinate: 10 the origin, 13 the feature, 14 the end of the leader
        const Vec2 f = d.p13, l = d.p14;
        const Vec2 axis = d.ordinateX ? Vec2{0.0, 1.0} : Vec2{1.0, 0.0};
        measurement = std::fabs(d.ordinateX ? f.x - d.p10.x : f.y - d.p10.y) * lfac;
        const double along = dot(sub(l, f), axis);
        const double side = dot(sub(l, f), Vec2{axis.y, -axis.x});
        const double sgn = along < 0.0 ? -1.0 : 1.0;
        const double jog = 2.0 * b.arrowSize();
        if (std::fabs(side) < 1e-9 || std::fabs(along) <= 2.0 * jog) {
            b.extension(f, l);
        } else {
            const Vec2 p1 = add(f, mul(axis, along - sgn * 2.0 * jog));
            const Vec2 p2 = add(l, mul(axis, -sgn * jog));
            b.extension(f, p1);
            b.extensionLine(p1, p2);
            b.extensionLine(p2, l);
        }
        lineAngle = angleOf(axis);
        horizontal = style.toh != 0;
        defaultText = l;
        break;
    }
    default:
        return false;
    }
    if (!std::isfinite(measurement))
        return false;

    // Text: the override, with "<>" standing for the measurement; a single space suppresses it.
    QString value = angular
                        ? formatNumber(measurement, style.adec < 0 ? style.dec : style.adec, style.dsep, 0) +
                              QChar(0x00B0)
                        : prefix + formatNumber(measurement, style.dec, style.dsep, style.zin);
    const QString post = QString::fromLatin1(style.post.c_str());
    if (!post.isEmpty() && !angular)
        value = post.contains(QLatin1String("<>")) ? QString(post).replace(QLatin1String("<>"), value)
                                                   : value + post;
    QString text;
    const QString given = overrideText.trimmed();
    if (given.isEmpty()) {
        if (overrideText != QLatin1String(" "))
            text = value;
    } else {
        // A prefix written before "<>" ("R<>") stands in place of the automatic one.
        const int at = given.indexOf(QLatin1String("<>"));
        const QString number =
            at >= prefix.size() && !prefix.isEmpty() && given.mid(at - prefix.size(), prefix.size()) == prefix
                ? value.mid(prefix.size())
                : value;
        text = QString(given).replace(QLatin1String("<>"), number);
    }
    if (!text.isEmpty()) {
        out.text = MTextPlainText::lines(text);
        while (!out.text.isEmpty() && out.text.back().trimmed().isEmpty())
            out.text.removeLast();
    }
    out.textHeight = style.txt * style.scale;
    out.textPosition = d.hasTextPosition ? d.p11 : defaultText;
    out.textAngle = d.hasTextAngle ? d.textAngle * kPi / 180.0 : horizontal ? 0.0 : readable(lineAngle);
    return true;
}

} // namespace wqcad
