/*
 * Splits what a viewport shows into the parts its outline holds. The constructor brings the
 * outline into one normal form, and cut() then picks a way for each record by its kind: pathOf()
 * turns line-like records into spans, cutPath() splits those at the outline into runs, and
 * sendRuns() reports the runs, while texts, hatches and endless lines have ways of their own. The
 * results lie in member buffers that the next cut overwrites, and the record handed to send points
 * into them. So send must finish with the record before it returns, and must not call cut() on the
 * same object.
 */
#include "ViewportClip.h"

#include "CadMath.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

constexpr size_t kMaxVertices = 65535; // the record's count is 16 bits
// Measured in the span's parameter, which runs from 0 to 1, not in drawing units. crossings()
// leaves out hits this close to a span's ends, and cutPath() skips pieces no longer than this.
constexpr double kParamTolerance = 1e-12;

double cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for a counter-clockwise polygon. An empty polygon never enters the loop,
// so the modulo by its size does no harm and the result is 0.
double signedArea(const std::vector<Vec2>& poly)
{
    double a = 0.0;
    for (size_t i = 0; i < poly.size(); ++i)
        a += cross(poly[i], poly[(i + 1) % poly.size()]);
    return a / 2.0;
}

WQDXFVertex vertexAt(Vec2 p)
{
    WQDXFVertex v{};
    v.x = p.x;
    v.y = p.y;
    return v;
}

Vec2 pointOf(const WQDXFVertex& v)
{
    return {v.x, v.y};
}

// A missing, non-finite or tiny bulge counts as straight. The radius grows without bound as the
// bulge nears 0, so a nearly flat arc is better handled as a line.
double bulgeOf(const WQDXFVertex& v)
{
    return v.hasBulge && std::isfinite(v.bulge) && std::fabs(v.bulge) > 1e-12 ? v.bulge : 0.0;
}

// The circle of a bulged piece: centre, radius, angle of the start and signed included angle.
struct ArcOf
{
    Vec2 c;
    double r = 0.0, start = 0.0, included = 0.0;
    bool valid = false;

    // The centre lies on the chord's perpendicular bisector, h away from its middle, to the left
    // of a→b for a positive bulge up to 1. Beyond a half circle the cosine turns negative and
    // moves it to the other side. From (1,0) to (0,1) with bulge 0.4142 the included angle is π/2,
    // the chord 1.414, r = 1 and the centre (0,0). A straight or zero-length piece leaves valid
    // false, which callers take as "treat as a line".
    ArcOf(Vec2 a, Vec2 b, double bulge)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double chord = std::hypot(dx, dy);
        if (bulge == 0.0 || !(chord > 0.0))
            return;
        included = 4.0 * std::atan(bulge);
        r = chord / (2.0 * std::fabs(std::sin(included / 2.0)));
        const double h = r * std::cos(included / 2.0) * (bulge > 0 ? 1.0 : -1.0);
        c = {(a.x + b.x) / 2.0 - dy / chord * h, (a.y + b.y) / 2.0 + dx / chord * h};
        start = std::atan2(a.y - c.y, a.x - c.x);
        valid = std::isfinite(r) && std::isfinite(c.x) && std::isfinite(c.y);
    }
};

// Andrew's monotone chain, counter-clockwise.
std::vector<Vec2> convexHull(std::vector<Vec2> pts)
{
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3)
        return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Popping on <= 0 drops collinear and repeated points too, so the hull keeps only true
        // corners.
        while (k >= 2 && cross(sub(hull[k - 1], hull[k - 2]), sub(pts[i], hull[k - 2])) <= 0.0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back builds the upper chain. t keeps the pops from reaching into the finished lower
    // chain, and the walk ends on the first point again, which the resize below removes.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(sub(hull[k - 1], hull[k - 2]), sub(pts[i - 1], hull[k - 2])) <= 0.0)
            --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

} // namespace

// Repeated neighbours and a closing point equal to the first are dropped, since the outline is
// closed implicitly by index wrap-around; a closing copy would also make a rectangle count five
// points and miss the rectangle test. The order of steps matters: the hull, the box and the
// rectangle test all work on the tidied outline.
ViewportClip::ViewportClip(std::vector<Vec2> outline)
{
    for (const Vec2& p : outline) {
        if (outline_.empty() || p.x != outline_.back().x || p.y != outline_.back().y)
            outline_.push_back(p);
    }
    if (outline_.size() > 1 && outline_.front().x == outline_.back().x &&
        outline_.front().y == outline_.back().y)
        outline_.pop_back();
    if (signedArea(outline_) < 0.0)
        std::reverse(outline_.begin(), outline_.end());
    convex_ = convexHull(outline_);
    if (!outline_.empty()) {
        minX_ = maxX_ = outline_[0].x;
        minY_ = maxY_ = outline_[0].y;
    }
    for (const Vec2& p : outline_) {
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxY_ = std::max(maxY_, p.y);
    }
    rectangle_ = outline_.size() == 4;
    // Four corners whose edges each run along an axis. The comparison is exact, so a slightly
    // turned rectangle goes through the general cutting.
    for (size_t i = 0; rectangle_ && i < 4; ++i) {
        const Vec2 a = outline_[i], b = outline_[(i + 1) % 4];
        rectangle_ = a.x == b.x || a.y == b.y;
    }
}

// Even-odd test: counts the edges crossed by a ray from p towards larger x. In the square from
// (0,0) to (10,10), the point (5,5) passes the right edge only, so the count is odd and it is
// inside. Horizontal edges fail the first condition, which also keeps the division from having a
// zero divisor.
bool ViewportClip::contains(Vec2 p) const
{
    bool in = false;
    for (size_t i = 0, j = outline_.size() - 1; i < outline_.size(); j = i++) {
        const Vec2 a = outline_[i], b = outline_[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The hull is counter-clockwise, so a point right of one edge is outside. Points on an edge count
// as inside, and a hull of fewer than three points holds nothing.
bool ViewportClip::insideConvex(Vec2 p) const
{
    for (size_t i = 0; i < convex_.size(); ++i) {
        const Vec2 a = convex_[i], b = convex_[(i + 1) % convex_.size()];
        if (cross(sub(b, a), sub(p, a)) < 0.0)
            return false;
    }
    return convex_.size() >= 3;
}

// An arc adds the box of its whole circle, which may be larger than the arc needs. That can only
// turn a quick answer into Cut, never give a wrong one. An empty path leaves the box inverted and
// comes out as Outside.
ViewportClip::Fate ViewportClip::quickFate(const std::vector<Span>& path) const
{
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto take = [&](double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (const Span& s : path) {
        take(s.a.x, s.a.y);
        take(s.b.x, s.b.y);
        const ArcOf arc(s.a, s.b, s.bulge);
        if (arc.valid) {
            take(arc.c.x - arc.r, arc.c.y - arc.r);
            take(arc.c.x + arc.r, arc.c.y + arc.r);
        }
    }
    if (x1 < minX_ || x0 > maxX_ || y1 < minY_ || y0 > maxY_)
        return Fate::Outside;
    // Only for a rectangle does lying within the box prove lying within the outline. The
    // comparisons are strict, so a path that touches the border takes the exact way.
    if (rectangle_ && x0 > minX_ && x1 < maxX_ && y0 > minY_ && y1 < maxY_)
        return Fate::Inside;
    return Fate::Cut;
}

// Collects, in ascending order, the parameters at which the span meets the outline, without the
// span's own ends, which cutPath() supplies. A hit on an outline corner can appear twice, once for
// each edge; cutPath() skips the empty piece between them.
void ViewportClip::crossings(const Span& s, std::vector<double>& at) const
{
    const ArcOf arc(s.a, s.b, s.bulge);
    const Vec2 d = sub(s.b, s.a);
    for (size_t k = 0; k < outline_.size(); ++k) {
        const Vec2 p = outline_[k], q = outline_[(k + 1) % outline_.size()];
        const Vec2 e = sub(q, p);
        if (!arc.valid) {
            const double den = cross(d, e);
            if (den == 0.0)
                continue; // parallel: the pieces' middles decide
            const Vec2 w = sub(p, s.a);
            // Solves s.a + t·d = p + u·e. For the span (0,5)→(20,5) and the edge (10,0)→(10,10),
            // den is 200 and w is (10,-5), which gives t = 100/200 = 0.5 and u = 0.5.
            const double t = cross(w, e) / den, u = cross(w, d) / den;
            if (t > kParamTolerance && t < 1.0 - kParamTolerance && u >= 0.0 && u <= 1.0)
                at.push_back(t);
            continue;
        }
        const Vec2 f = sub(p, arc.c);
        // Puts the edge point p + u·e into the circle's equation, giving a quadratic in u. A
        // negative discriminant means that the edge's line misses the circle.
        const double a = e.x * e.x + e.y * e.y, b = 2.0 * (f.x * e.x + f.y * e.y);
        const double c = f.x * f.x + f.y * f.y - arc.r * arc.r;
        const double disc = b * b - 4.0 * a * c;
        if (!(a > 0.0) || disc < 0.0)
            continue;
        const double root = std::sqrt(disc);
        for (const double u : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
            if (u < 0.0 || u > 1.0)
                continue;
            double delta = std::atan2(p.y + u * e.y - arc.c.y, p.x + u * e.x - arc.c.x) - arc.start;
            // Brings the angle from the arc's start into one full turn in the arc's own direction,
            // so that t is its share of the included angle. For a clockwise arc of -π/2, a raw
            // delta of 7π/4 becomes -π/4 and t = 0.5; a hit beyond the arc's end gives t above 1
            // and is dropped below.
            if (arc.included > 0.0)
                delta = std::fmod(std::fmod(delta, kTwoPi) + kTwoPi, kTwoPi);
            else
                delta = -std::fmod(std::fmod(-delta, kTwoPi) + kTwoPi, kTwoPi);
            const double t = delta / arc.included;
            if (t > kParamTolerance && t < 1.0 - kParamTolerance)
                at.push_back(t);
        }
    }
    std::sort(at.begin(), at.end());
}

namespace {

// The ends come back exactly as given instead of through sine and cosine, so pieces of
// neighbouring spans meet in identical vertices.
Vec2 pointAlong(Vec2 a, Vec2 b, double bulge, double t)
{
    if (t <= 0.0)
        return a;
    if (t >= 1.0)
        return b;
    const ArcOf arc(a, b, bulge);
    if (!arc.valid)
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    const double angle = arc.start + arc.included * t;
    return {arc.c.x + arc.r * std::cos(angle), arc.c.y + arc.r * std::sin(angle)};
}

} // namespace

// Between two neighbouring crossings a span lies wholly on one side, so the middle of each piece
// decides for all of it. The line (-5,5)→(15,5) over the square from (0,0) to (10,10) is split at
// 0.25 and 0.75; of the middles at x = -2.5, 5 and 12.5 only the second is inside, which leaves
// the run (0,5)→(10,5). Callers may use runs_ only after Cut: a quick answer leaves it empty.
ViewportClip::Fate ViewportClip::cutPath(const std::vector<Span>& path, bool closed,
                                         const std::vector<double>* widths)
{
    runs_.clear();
    runWidths_.clear();
    // Widths that do not match the spans two to one are ignored as a whole, since widthAt()
    // indexes them without a check.
    if (widths && widths->size() != 2 * path.size())
        widths = nullptr;
    // A width tapers evenly along its span: where it is cut it is as wide as it is there.
    const auto widthAt = [widths](size_t span, double t) {
        const double w0 = (*widths)[2 * span], w1 = (*widths)[2 * span + 1];
        return w0 + (w1 - w0) * t;
    };
    if (outline_.size() < 3)
        return Fate::Outside;
    const Fate quick = quickFate(path);
    if (quick != Fate::Cut)
        return quick;
    bool anyIn = false, anyOut = false, firstAtStart = false;
    // Where the last kept piece ended. Adding 1 to SIZE_MAX wraps to 0, the first span's index, so
    // the test for a continued run also asks for an existing run and an end at 1.
    size_t endSpan = SIZE_MAX;
    double endT = 0.0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Span& s = path[i];
        at_.clear();
        crossings(s, at_);
        at_.push_back(1.0);
        double t0 = 0.0;
        for (const double t1 : at_) {
            if (t1 - t0 <= kParamTolerance)
                continue;
            if (!contains(pointAlong(s.a, s.b, s.bulge, (t0 + t1) / 2.0))) {
                anyOut = true;
                t0 = t1;
                continue;
            }
            anyIn = true;
            // Exact comparison works here because endT and t0 are copies of the same crossing
            // value or the literals 0 and 1. A piece that follows on directly extends the run; a
            // gap starts a new one.
            const bool continues = !runs_.empty() && ((endSpan == i && endT == t0) ||
                                                      (endSpan + 1 == i && endT == 1.0 && t0 == 0.0));
            if (!continues) {
                runs_.emplace_back();
                runs_.back().push_back(vertexAt(pointAlong(s.a, s.b, s.bulge, t0)));
                if (widths)
                    runWidths_.push_back({0.0, 0.0});
                if (runs_.size() == 1)
                    firstAtStart = i == 0 && t0 == 0.0;
            }
            // A bulge is the tangent of a quarter of the included angle, so the angle is scaled,
            // not the bulge. Half of a half circle with bulge 1 gets tan(π/4 · 0.5) = 0.4142. It
            // belongs to the vertex the piece starts from, already in the run.
            const double bulge = s.bulge == 0.0 ? 0.0 : std::tan(std::atan(s.bulge) * (t1 - t0));
            runs_.back().back().bulge = bulge;
            runs_.back().back().hasBulge = bulge != 0.0;
            runs_.back().push_back(vertexAt(pointAlong(s.a, s.b, s.bulge, t1)));
            if (widths) {
                // The piece's widths go with the vertex it starts from; the end vertex has none yet.
                std::vector<double>& w = runWidths_.back();
                // A span tapering from 2 to 6 and kept between 0.25 and 0.75 gets the widths 3 and
                // 5. The pair appended below keeps runWidths_ at two entries per vertex.
                w[w.size() - 2] = widthAt(i, t0);
                w[w.size() - 1] = widthAt(i, t1);
                w.insert(w.end(), {0.0, 0.0});
            }
            endSpan = i;
            endT = t1;
            t0 = t1;
        }
    }
    if (!anyOut)
        return Fate::Inside;
    if (!anyIn)
        return Fate::Outside;
    // A closed path cut somewhere in its middle: its last part runs on into its first.
    if (closed && runs_.size() >= 2 && firstAtStart && endSpan + 1 == path.size() && endT == 1.0) {
        // The last run goes in front of the first. Its end vertex is dropped because the first run
        // begins at the same point with the bulge of the piece that follows; the widths are joined
        // in the same way to stay in step.
        Run merged = std::move(runs_.back());
        merged.pop_back();
        merged.insert(merged.end(), runs_.front().begin(), runs_.front().end());
        runs_.front() = std::move(merged);
        runs_.pop_back();
        if (widths) {
            std::vector<double> w = std::move(runWidths_.back());
            w.resize(w.size() - 2);
            w.insert(w.end(), runWidths_.front().begin(), runWidths_.front().end());
            runWidths_.front() = std::move(w);
            runWidths_.pop_back();
        }
    }
    return Fate::Cut;
}

// The helpers overwrite the record's pointers, counts and kind for each part they send, so the
// copy put back at the end is what keeps the caller's record unchanged. Kinds not listed pass
// through uncut.
void ViewportClip::cut(WQDXFRecord& r, const std::function<void()>& send)
{
    const WQDXFRecord saved = r;
    bool closed = false;
    switch (r.kind) {
    case WQ_KIND_TEXT:
    case WQ_KIND_MTEXT:
        cutText(r, send);
        break;
    case WQ_KIND_HATCH:
    case WQ_KIND_FILL:
        cutHatch(r, send);
        break;
    case WQ_KIND_LINE:
    case WQ_KIND_QUAD:
    case WQ_KIND_CIRCLE:
    case WQ_KIND_ARC:
    case WQ_KIND_POLYLINE:
    case WQ_KIND_CURVE:
    case WQ_KIND_PATH:
    case WQ_KIND_MERGED_PATH:
        if (!pathOf(r, closed))
            break;
        switch (cutPath(path_, closed, spanWidths_.empty() ? nullptr : &spanWidths_)) {
        case Fate::Inside:
            send();
            break;
        case Fate::Cut:
            // A wipeout stays one area, which hides what lies under it only inside the outline.
            if (r.kind == WQ_KIND_POLYLINE && r.filled)
                sendCutWhereDrawn(r, send);
            else
                sendRuns(r, send);
            break;
        case Fate::Outside:
            break;
        }
        break;
    case WQ_KIND_POINT:
        if (r.point0 && contains(pointOf(*r.point0)))
            send();
        break;
    case WQ_KIND_XLINE:
    case WQ_KIND_RAY:
        // Endless: what the viewport shows of it is known only where it is drawn.
        if (r.point0 && r.point1 && outline_.size() >= 3)
            sendCutWhereDrawn(r, send);
        break;
    default:
        send();
        break;
    }
    r = saved;
}

// Fills path_ and, for a polyline with widths, spanWidths_. Both are cleared first, because cut()
// reads an empty spanWidths_ as "no widths" and values left from an earlier record would be taken
// for this one's.
bool ViewportClip::pathOf(const WQDXFRecord& r, bool& closed)
{
    path_.clear();
    spanWidths_.clear();
    closed = false;
    switch (r.kind) {
    case WQ_KIND_LINE:
        if (!r.point0 || !r.point1)
            return false;
        path_ = {{pointOf(*r.point0), pointOf(*r.point1), bulgeOf(*r.point0)}};
        return true;
    case WQ_KIND_QUAD: {
        if (!r.point0 || !r.point1 || !r.point2 || !r.point3)
            return false;
        const Vec2 c[4] = {pointOf(*r.point0), pointOf(*r.point1), pointOf(*r.point2), pointOf(*r.point3)};
        path_ = {{c[0], c[1], 0.0}, {c[1], c[2], 0.0}, {c[2], c[3], 0.0}, {c[3], c[0], 0.0}};
        closed = true;
        return true;
    }
    case WQ_KIND_CIRCLE:
    case WQ_KIND_ARC: {
        if (!r.point0 || !(r.radius > 0.0))
            return false;
        // An arc without its end points, or one that goes all the way round, is handled as a
        // circle: a full turn has coinciding ends, and no chord from which a bulge could give the
        // circle back. Two halves with bulge 1 = tan(π/4) avoid that.
        closed = r.kind == WQ_KIND_CIRCLE || !r.point1 || !r.point2 || r.sweep >= kTwoPi - 1e-9;
        if (!closed) {
            path_ = {{pointOf(*r.point1), pointOf(*r.point2), std::tan(r.sweep / 4.0)}};
            return true;
        }
        // Two half circles, counter-clockwise from the east.
        const Vec2 c = pointOf(*r.point0);
        const Vec2 east{c.x + r.radius, c.y}, west{c.x - r.radius, c.y};
        path_ = {{east, west, 1.0}, {west, east, 1.0}};
        return true;
    }
    default: {
        if (!r.vertices || r.count == 0)
            return false;
        const size_t n = r.count;
        for (size_t i = 0; i + 1 < n; ++i)
            path_.push_back({pointOf(r.vertices[i]), pointOf(r.vertices[i + 1]), bulgeOf(r.vertices[i])});
        closed = r.closed && n >= 2;
        if (closed)
            path_.push_back({pointOf(r.vertices[n - 1]), pointOf(r.vertices[0]), bulgeOf(r.vertices[n - 1])});
        // Each span's widths are those of the vertex it starts from.
        for (size_t i = 0; r.kind == WQ_KIND_POLYLINE && r.widths && i < path_.size(); ++i) {
            spanWidths_.push_back(std::isfinite(r.widths[2 * i]) ? r.widths[2 * i] : 0.0);
            spanWidths_.push_back(std::isfinite(r.widths[2 * i + 1]) ? r.widths[2 * i + 1] : 0.0);
        }
        // A span of no length has no crossings, so its middle, the vertex itself, decides between
        // Inside and Outside.
        if (path_.empty()) // a single vertex
            path_.push_back({pointOf(r.vertices[0]), pointOf(r.vertices[0]), 0.0});
        return true;
    }
    }
}

void ViewportClip::sendRuns(WQDXFRecord& r, const std::function<void()>& send)
{
    if (r.kind == WQ_KIND_LINE) {
        // One piece of a line (or of its arc) per run.
        for (Run& run : runs_) {
            r.point0 = &run[0];
            r.point1 = &run[1];
            send();
        }
        return;
    }
    // Polylines keep their kind; the parts of a circle, an arc or an outline of four corners are polylines.
    const bool polyline = r.kind == WQ_KIND_POLYLINE || r.kind == WQ_KIND_CURVE || r.kind == WQ_KIND_PATH ||
                          r.kind == WQ_KIND_MERGED_PATH;
    const uint16_t kind = polyline ? r.kind : static_cast<uint16_t>(WQ_KIND_POLYLINE);
    for (size_t k = 0; k < runs_.size(); ++k) {
        Run& run = runs_[k];
        // Longer runs than a record counts go out in pieces that share their end vertices.
        for (size_t at = 0; at + 1 < run.size(); at += kMaxVertices - 1) {
            r.kind = kind;
            r.count = static_cast<uint16_t>(std::min(kMaxVertices, run.size() - at));
            r.vertices = run.data() + at;
            r.widths = k < runWidths_.size() ? runWidths_[k].data() + 2 * at : nullptr;
            // A part of a cut path is open even when the path was closed, and the corner and
            // centre points of the former kind no longer describe it.
            r.closed = 0;
            r.point0 = r.point1 = r.point2 = r.point3 = nullptr;
            send();
        }
    }
}

void ViewportClip::cutText(WQDXFRecord& r, const std::function<void()>& send)
{
    if (!r.point0 || outline_.size() < 3)
        return;
    // The glyphs are not measured here: a square about the insertion point that holds the text whatever
    // its alignment and turn stands for them.
    const Vec2 at = pointOf(*r.point0);
    size_t length = 0;
    for (const WQChar* c = r.text; c && *c; ++c)
        ++length;
    // Two heights per character and two more: five characters of height 3 reach 36 in each
    // direction. The distance to the second point is added because the text may be placed by that
    // point.
    double reach = (2.0 * static_cast<double>(length) + 2.0) * std::fabs(r.height);
    if (r.point1)
        reach += std::hypot(r.point1->x - at.x, r.point1->y - at.y);
    if (!std::isfinite(reach))
        return;
    // One diagonal is enough, since quickFate() looks only at the box around the path. An outline
    // that is no axis-aligned rectangle never gives Inside here, so such texts go out with the
    // clip chain.
    const std::vector<Span> box = {{{at.x - reach, at.y - reach}, {at.x + reach, at.y + reach}, 0.0}};
    const Fate fate = quickFate(box);
    if (fate == Fate::Outside)
        return;
    if (fate == Fate::Inside) {
        send();
        return;
    }
    sendCutWhereDrawn(r, send);
}

// The new boundary links to the record's former chain, so earlier boundaries stay in force. It
// lives on this function's stack: r.clip is valid only during send, and cut() puts the old pointer
// back afterwards.
void ViewportClip::sendCutWhereDrawn(WQDXFRecord& r, const std::function<void()>& send)
{
    // The outline goes at the head of the record's clip chain, whose boundaries all bound what is shown.
    boundaryVertices_.clear();
    for (const Vec2& p : outline_)
        boundaryVertices_.push_back(vertexAt(p));
    WQDXFRecord boundary{};
    boundary.count = static_cast<uint16_t>(std::min(boundaryVertices_.size(), kMaxVertices));
    boundary.boundary = boundaryVertices_.data();
    boundary.clip = r.clip;
    r.clip = &boundary;
    send();
}

// Sutherland-Hodgman clipping: each hull edge in turn keeps what lies on its left, and the result
// is the input for the next edge. This needs a convex outline, hence the hull.
std::vector<Vec2> ViewportClip::clipLoop(const std::vector<Vec2>& loop) const
{
    if (convex_.size() < 3)
        return {};
    std::vector<Vec2> out = loop, in;
    for (size_t k = 0; k < convex_.size() && !out.empty(); ++k) {
        const Vec2 a = convex_[k], b = convex_[(k + 1) % convex_.size()];
        const Vec2 edge = sub(b, a);
        in.swap(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const Vec2 p = in[i], q = in[(i + 1) % in.size()];
            const double sp = cross(edge, sub(p, a)), sq = cross(edge, sub(q, a));
            if (sp >= 0.0)
                out.push_back(p);
            if ((sp >= 0.0) != (sq >= 0.0)) {
                // The signed distances give the crossing. For the edge (10,0)→(10,10), p = (5,5)
                // gives 50 and q = (15,5) gives -50, so t = 0.5 and the new point is (10,5). The
                // signs differ here, so the divisor is not zero.
                const double t = sp / (sp - sq);
                out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
    }
    if (out.size() < 3)
        out.clear();
    return out;
}

void ViewportClip::cutHatch(WQDXFRecord& r, const std::function<void()>& send)
{
    // Stays true only while each loop vertex lies in the hull and each pattern line is wholly
    // inside; the record then goes out untouched instead of being rebuilt.
    bool whole = true;
    std::vector<std::vector<Vec2>> loops;
    for (int i = 0; r.loops && i < r.count; ++i) {
        // The first vertex of a loop carries the loop's vertex count, so a null or empty loop is
        // skipped before anything else is read. The rebuilt loops below store their new count in
        // the same place.
        const WQDXFVertex* v = r.loops[i];
        if (!v || v[0].loopCount <= 0)
            continue;
        loops.emplace_back();
        for (int k = 0; k < v[0].loopCount; ++k) {
            loops.back().push_back(pointOf(v[k]));
            whole = whole && insideConvex(loops.back().back());
        }
    }
    starts_.clear();
    ends_.clear();
    for (int32_t i = 0; r.patternStarts && r.patternEnds && i < r.patternCount; ++i) {
        const Vec2 a{r.patternStarts[i].x, r.patternStarts[i].y}, b{r.patternEnds[i].x, r.patternEnds[i].y};
        path_ = {{a, b, 0.0}};
        const Fate fate = cutPath(path_, false);
        whole = whole && fate == Fate::Inside;
        if (fate == Fate::Inside) {
            starts_.push_back({a.x, a.y});
            ends_.push_back({b.x, b.y});
        }
        for (size_t k = 0; fate == Fate::Cut && k < runs_.size(); ++k) {
            starts_.push_back({runs_[k][0].x, runs_[k][0].y});
            ends_.push_back({runs_[k][1].x, runs_[k][1].y});
        }
    }
    if (whole) {
        send();
        return;
    }
    loops_.clear();
    loopPointers_.clear();
    for (const std::vector<Vec2>& loop : loops) {
        const std::vector<Vec2> kept = clipLoop(loop);
        if (kept.empty())
            continue;
        loops_.emplace_back();
        for (const Vec2& p : kept)
            loops_.back().push_back(vertexAt(p));
        loops_.back()[0].loopCount = static_cast<int32_t>(loops_.back().size());
    }
    // With no boundary left the hatch is dropped, together with any pattern lines that were kept.
    if (loops_.empty())
        return;
    // The pointers refer to the vertices held in loops_, so loops_ must stay unchanged until send
    // has returned.
    for (auto& loop : loops_)
        loopPointers_.push_back(loop.data());
    r.count = static_cast<uint16_t>(std::min(loopPointers_.size(), kMaxVertices));
    r.loops = loopPointers_.data();
    r.patternCount = static_cast<int32_t>(starts_.size());
    r.patternStarts = starts_.empty() ? nullptr : starts_.data();
    r.patternEnds = ends_.empty() ? nullptr : ends_.data();
    send();
}

} // namespace wqcad
