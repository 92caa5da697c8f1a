/*
 * Rewrites an entity's geometry in place under a uniform scale and an offset. The entry point
 * rejects an unusable transform before touching anything, then picks a helper by the entity's type
 * and passes it a small mapping object. Points go through the full mapping, while lengths take
 * only the size of the scale. A negative scale needs a further step for lines, arcs and texts.
 */
#include "compare/GEdoTransform.h"

#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"
#include "geometry/LoopSet.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPointEdo.h"
#include "model/ICadPolygonEdo.h"
#include "model/ICadTextEdo.h"

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

struct Mapping
{
    double scale;
    Point2d offset;
    // Scale 2 with offset (10, 5) takes (3, 4) to (16, 13); scale -2 with the same offset takes it
    // to (4, -3).
    Point2d operator()(const Point2d& p) const
    {
        return Point2d(p.x * scale + offset.x, p.y * scale + offset.y);
    }
    // The offset cancels out of a distance, and the absolute value keeps a radius from turning
    // negative: 3 becomes 6 for scale 2 and for scale -2.
    double length(double d) const { return d * std::abs(scale); }
    // Negating both coordinates is a rotation by half a turn, not a mirror image, so arcs keep
    // their direction.
    bool turned() const { return scale < 0.0; }
};

// A width outline moves with its segment.
QVector<QPolygonF> mappedOutline(const QVector<QPolygonF>& outline, const Mapping& m)
{
    // A Qt container copy shares its data until written to, so the loops below change only the
    // copy.
    QVector<QPolygonF> out = outline;
    for (QPolygonF& loop : out)
        for (QPointF& p : loop) {
            const Point2d q = m(Point2d(p.x(), p.y()));
            p = QPointF(q.x, q.y);
        }
    return out;
}

void mapLine(ICadLineEdo* l, const Mapping& m)
{
    if (!l->getWidthOutline().isEmpty())
        l->setWidthOutline(mappedOutline(l->getWidthOutline(), m));
    l->setStartPoint(m(l->getStartPoint()));
    l->setEndPoint(m(l->getEndPoint()));
    // A negative scale reverses the order of the ends along each axis (x 1 and 4 become -1 and -4
    // at scale -1), so normalize runs once both are mapped.
    if (m.turned())
        l->normalize();
}

void mapArc(ICadArcEdo* a, const Mapping& m)
{
    if (!a->getWidthOutline().isEmpty())
        a->setWidthOutline(mappedOutline(a->getWidthOutline(), m));
    // getCenter returns a reference, so this assignment writes into the entity.
    a->getCenter() = m(a->getCenter());
    a->setRadius(m.length(a->getRadius()));
    if (m.turned()) {
        // Arc angles are in degrees. The sum can pass a full turn, as 300 becomes 480, and
        // normalize follows only after both angles are set.
        a->setStartAngle(a->getStartAngle() + 180.0);
        a->setEndAngle(a->getEndAngle() + 180.0);
        a->normalize();
    }
}

// A half turn leaves a circle's shape unchanged, so a negative scale needs no extra step here.
void mapCircle(ICadCircleEdo* c, const Mapping& m)
{
    c->getCenter() = m(c->getCenter());
    c->setRadius(m.length(c->getRadius()));
}

void mapText(ICadTextEdo* t, const Mapping& m)
{
    t->getPosition() = m(t->getPosition());
    t->getAlignPoint() = m(t->getAlignPoint());
    t->setTextWidth(m.length(t->getTextWidth()));
    t->setHeight(m.length(t->getHeight()));
    // Text angles turn by pi, in radians, unlike the degrees of arcs.
    if (m.turned())
        t->setAngle(t->getAngle() + HarlDiffer::kPi);
    const Box2d box = t->getBox();
    if (!box.IsNull())
        t->setTextBox(Box2d(m(Point2d(box.minx, box.miny)), m(Point2d(box.maxx, box.maxy))));
}

void mapHatch(ICadHatchEdo* h, const Mapping& m)
{
    // Both the loop set and a single loop in it may be null; the pattern lines are mapped either
    // way.
    if (HarlDiffer::LoopSet* loops = h->getLoops()) {
        for (HarlDiffer::Loop* loop : *loops)
            if (loop)
                for (Point2d& p : *loop)
                    p = m(p);
    }
    // The pattern lines belong to the hatch as much as its loops do.
    for (HarlDiffer::CurveSegment& seg : h->getAuxList()) {
        seg.start = m(seg.start);
        seg.end = m(seg.end);
        seg.radius = m.length(seg.radius);
    }
}

void mapPoint(ICadPointEdo* p, const Mapping& m)
{
    p->getPosition() = m(p->getPosition());
    p->setWidth(m.length(p->getWidth()));
}

void mapPolygon(ICadPolygonEdo* p, const Mapping& m)
{
    if (HarlDiffer::PointList* points = p->getPoints())
        for (Point2d& q : *points)
            q = m(q);
}

} // namespace

bool GEdoTransform::isUsable(double scale, const Point2d& offset)
{
    // A zero scale would collapse every point onto the offset and could not be undone. The finite
    // test is needed as well, since a NaN scale passes the comparison with zero.
    return scale != 0.0 && std::isfinite(scale) && std::isfinite(offset.x) && std::isfinite(offset.y);
}

bool GEdoTransform::apply(ICadEdo* edo, double scale, const Point2d& offset)
{
    if (!edo || !isUsable(scale, offset))
        return false;
    const Mapping m{scale, offset};
    switch (edo->getType()) {
    case EdoLine:
        if (auto* l = dynamic_cast<ICadLineEdo*>(edo))
            mapLine(l, m);
        break;
    case EdoArc:
        if (auto* a = dynamic_cast<ICadArcEdo*>(edo))
            mapArc(a, m);
        break;
    case EdoCircle:
        if (auto* c = dynamic_cast<ICadCircleEdo*>(edo))
            mapCircle(c, m);
        break;
    case EdoText:
        if (auto* t = dynamic_cast<ICadTextEdo*>(edo))
            mapText(t, m);
        break;
    case EdoHatch:
        if (auto* h = dynamic_cast<ICadHatchEdo*>(edo))
            mapHatch(h, m);
        break;
    case EdoPoint:
        if (auto* p = dynamic_cast<ICadPointEdo*>(edo))
            mapPoint(p, m);
        break;
    case EdoPolygon:
        if (auto* p = dynamic_cast<ICadPolygonEdo*>(edo))
            mapPolygon(p, m);
        break;
    default:
        break;
    }
    // True means that the transform was usable; a type without a case above also ends here, with
    // its entity unchanged.
    return true;
}
