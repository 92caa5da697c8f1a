/*
 * Builds CAD importer records in memory and turns entities of the model into short text lines that
 * can be compared. The shape methods start from add, which zeroes a record, and then point its
 * fields at vertices, arrays and strings kept in the builder's own containers. Those containers
 * are deques that only grow at the end, so addresses handed out earlier stay valid while more
 * records are built. In the other direction, describeModel walks a model and passes each entity to
 * describe, which formats its numbers through fmt.
 */
#include "RecordBuilder.h"

#include "geometry/LoopSet.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModel.h"
#include "model/ICadTextEdo.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

using HarlDiffer::Point2d;

// The returned reference stays valid after further add calls, because growing a deque at its end
// does not move existing elements; a vector would break it.
WQDXFRecord& RecordBuilder::add(uint16_t kind)
{
    m_records.emplace_back();
    WQDXFRecord& r = m_records.back();
    // Zeroing first leaves pointers null and counts at 0, so a shape method sets just the fields
    // its kind uses. It must come before the assignments below.
    std::memset(&r, 0, sizeof r);
    r.kind = kind;
    r.layerName = str(u"0");
    r.color = 0x00FFFFFF;
    return r;
}

WQDXFVertex* RecordBuilder::vertex(double x, double y, double bulge)
{
    WQDXFVertex v;
    std::memset(&v, 0, sizeof v);
    v.x = x;
    v.y = y;
    v.bulge = bulge;
    // The flag follows the value: a bulge of 0.0 gives 0, any other gives 1.
    v.hasBulge = bulge != 0.0 ? 1 : 0;
    m_vertices.push_back(v);
    return &m_vertices.back();
}

WQDXFVertex* RecordBuilder::array(const std::vector<Pt>& pts)
{
    // Sizing the vector up front value-initialises the elements and avoids reallocation while they
    // are filled.
    std::vector<WQDXFVertex> a(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        a[i].x = pts[i].x;
        a[i].y = pts[i].y;
        a[i].bulge = pts[i].bulge;
        a[i].hasBulge = pts[i].bulge != 0.0 ? 1 : 0;
    }
    // An empty list has no first vertex to carry the count.
    if (!a.empty())
        a[0].loopCount = static_cast<int32_t>(a.size());
    // Moving the vector hands its buffer to the deque, so the address returned below stays good as
    // long as the builder does.
    m_arrays.push_back(std::move(a));
    return m_arrays.back().data();
}

// Keeps its own copy, so callers may pass temporaries. The pointer is taken from the stored
// element, not from the argument.
const WQChar* RecordBuilder::str(const std::u16string& s)
{
    m_strings.push_back(s);
    return m_strings.back().c_str();
}

WQDXFRecord& RecordBuilder::line(double x0, double y0, double x1, double y1, double bulge)
{
    WQDXFRecord& r = add(WQ_KIND_LINE);
    // The bulge goes on the start vertex; the end vertex keeps the default of 0.
    r.point0 = vertex(x0, y0, bulge);
    r.point1 = vertex(x1, y1);
    r.lineWidth = 0.25f;
    return r;
}

// The end points are computed from the angles, while sweep is stored as passed and not checked
// against them. With centre (0,0), radius 10 and angles 0 and 90, point1 is (10,0) and point2 is
// (0,10), up to rounding.
WQDXFRecord& RecordBuilder::arc(double cx, double cy, double radius, double a0, double a1, double sweep)
{
    const double k = 3.141592653589793 / 180.0;
    WQDXFRecord& r = add(WQ_KIND_ARC);
    r.point0 = vertex(cx, cy);
    r.point1 = vertex(cx + radius * std::cos(a0 * k), cy + radius * std::sin(a0 * k));
    r.point2 = vertex(cx + radius * std::cos(a1 * k), cy + radius * std::sin(a1 * k));
    r.radius = radius;
    r.sweep = sweep;
    return r;
}

WQDXFRecord& RecordBuilder::circle(double cx, double cy, double radius)
{
    WQDXFRecord& r = add(WQ_KIND_CIRCLE);
    r.point0 = vertex(cx, cy);
    r.radius = radius;
    return r;
}

WQDXFRecord& RecordBuilder::polyline(uint16_t kind, const std::vector<Pt>& pts, bool closed)
{
    WQDXFRecord& r = add(kind);
    r.vertices = array(pts);
    // The count field has 16 bits, so a list must stay below 65536 points to be counted in full.
    r.count = static_cast<uint16_t>(pts.size());
    r.closed = closed ? 1 : 0;
    return r;
}

WQDXFRecord& RecordBuilder::text(const std::u16string& s, double x, double y, double height, int hAlign,
                                 int vAlign)
{
    WQDXFRecord& r = add(WQ_KIND_TEXT);
    r.text = str(s);
    r.fontName = str(u"txt.shx");
    r.point0 = vertex(x, y);
    r.height = height;
    r.hAlign = hAlign;
    r.vAlign = vAlign;
    return r;
}

// Two levels of storage are needed: one vertex array for each loop, and one array of pointers to
// them. The record's count is the number of loops; the number of points in a loop is in the
// loopCount of its first vertex.
WQDXFRecord& RecordBuilder::hatch(uint16_t kind, const std::vector<std::vector<Pt>>& loops,
                                  const std::vector<std::pair<Pt, Pt>>& pattern)
{
    WQDXFRecord& r = add(kind);
    std::vector<WQDXFVertex*> ptrs;
    for (const auto& loop : loops)
        ptrs.push_back(array(loop));
    m_loopArrays.push_back(std::move(ptrs));
    r.loops = m_loopArrays.back().data();
    r.count = static_cast<uint16_t>(loops.size());
    // Without a pattern the two pointers stay null and patternCount stays 0, as add left them.
    if (!pattern.empty()) {
        std::vector<WQDXFPoint> starts;
        std::vector<WQDXFPoint> ends;
        for (const auto& p : pattern) {
            starts.push_back({p.first.x, p.first.y});
            ends.push_back({p.second.x, p.second.y});
        }
        // Starts and ends are parallel arrays: index i in both belongs to pattern line i.
        m_points.push_back(std::move(starts));
        r.patternStarts = m_points.back().data();
        m_points.push_back(std::move(ends));
        r.patternEnds = m_points.back().data();
        r.patternCount = static_cast<int32_t>(pattern.size());
    }
    return r;
}

// Boundaries live in their own deque, so they do not show up in records(). A chain is built from
// its tail: boundary(a, boundary(b)) returns a, whose clip leads to b.
WQDXFRecord* RecordBuilder::boundary(const std::vector<Pt>& pts, WQDXFRecord* next)
{
    m_boundaries.emplace_back();
    WQDXFRecord& b = m_boundaries.back();
    std::memset(&b, 0, sizeof b);
    b.count = static_cast<uint16_t>(pts.size());
    b.boundary = array(pts);
    b.clip = next;
    return &b;
}

WQDXFRecord* RecordBuilder::square(double x0, double y0, double x1, double y1, WQDXFRecord* next)
{
    // The corners run around the outline and the first is not repeated, so the count is 4.
    return boundary({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, next);
}

std::string fmt(double v)
{
    // 1.23456 becomes 12346 / 1e4 and prints as 1.2346; -0.00003 rounds to negative zero, which
    // the next test catches.
    double r = std::round(v * 1e4) / 1e4;
    if (r == 0.0)
        r = 0.0; // no "-0"
    std::ostringstream os;
    // The stream default of 6 significant digits would print 123456.789 as 123457.
    os.precision(12);
    os << r;
    return os.str();
}

namespace {

std::string pt(const Point2d& p)
{
    return "(" + fmt(p.x) + "," + fmt(p.y) + ")";
}

} // namespace

// The reported type selects the interface to cast to, and the cast result is used directly, so
// getType must agree with the interface the entity implements.
std::string describe(ICadEdo* edo)
{
    switch (edo->getType()) {
    case EdoLine: {
        auto* l = dynamic_cast<ICadLineEdo*>(edo);
        return "L " + pt(l->getStartPoint()) + "-" + pt(l->getEndPoint());
    }
    case EdoArc: {
        auto* a = dynamic_cast<ICadArcEdo*>(edo);
        return "A " + pt(a->getCenter()) + " r=" + fmt(a->getRadius()) + " " + fmt(a->getStartAngle()) +
               ".." + fmt(a->getEndAngle());
    }
    case EdoCircle: {
        auto* c = dynamic_cast<ICadCircleEdo*>(edo);
        return "C " + pt(c->getCenter()) + " r=" + fmt(c->getRadius());
    }
    case EdoText: {
        auto* t = dynamic_cast<ICadTextEdo*>(edo);
        std::string s = "T '" + t->getText().toStdString() + "' " + pt(t->getPosition()) +
                        " h=" + fmt(t->getHeight()) + " at " + pt(t->getAlignPoint());
        // The suffix appears just for clipped text, so unclipped text keeps the shorter form. Two
        // loops of four points give " cut [4,4]".
        if (!t->getClip().isEmpty()) {
            s += " cut [";
            for (int i = 0; i < t->getClip().size(); ++i)
                s += (i ? "," : "") + std::to_string(t->getClip()[i].size());
            s += "]";
        }
        return s;
    }
    case EdoHatch: {
        auto* h = dynamic_cast<ICadHatchEdo*>(edo);
        std::string s = "H [";
        const HarlDiffer::LoopSet& loops = *h->getLoops();
        for (size_t i = 0; i < loops.size(); ++i)
            s += (i ? "," : "") + std::to_string(loops[i]->size());
        // The box covers the loops together, so a moved hatch changes the line even when its point
        // counts stay the same.
        HarlDiffer::Box2d box;
        HarlDiffer::GetLoopsBox(loops, box);
        s += "] box(" + fmt(box.minx) + "," + fmt(box.miny) + "," + fmt(box.maxx) + "," + fmt(box.maxy) + ")";
        s += " aux=" + std::to_string(h->getAuxList().size()) + " solid=" + (h->isSolid() ? "1" : "0");
        return s;
    }
    // Other kinds still produce a line with their type number, so the output keeps one entry per
    // entity.
    default:
        return "? type " + std::to_string(edo->getType());
    }
}

std::vector<std::string> describeModel(ICadModel& model)
{
    std::vector<std::string> out;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    // moveNext comes before the first current, since the iterator starts ahead of the first
    // entity.
    while (it->moveNext())
        out.push_back(describe(it->current()));
    return out;
}
