/*
 * Turns an entity's stored pieces into geometry: curve objects for callers that calculate with
 * them, and boxes for fitting and measuring. getOdGeCurve gives either one plain curve or a chain
 * in the order of the pieces. The extents methods share one worker, extentsOf, whose flags decide
 * whether layers and clips count and whether points do. The results are flat: z is zero
 * throughout.
 */
#include "OdDbCurve.h"
#include "EntityGeometry.h"
#include "OdDbLayerTableRecord.h"
#include "OdGeCircArc3d.h"
#include "OdGeCompositeCurve3d.h"
#include "OdGeLineSeg3d.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace caddb {

namespace {

// The bulge is the tangent of a quarter of the sweep, positive for counterclockwise. From (0,0) to
// (2,0) with bulge 1 the chord is 2, the sweep pi, the radius 1, the centre (1,0) and the start
// angle pi, so the arc runs through (1,-1).
OdGeCurve3d* bulgePiece(const PartVertex& p, const PartVertex& q)
{
    const OdGePoint3d a(p.x, p.y, 0.0), b(q.x, q.y, 0.0);
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    // A zero bulge would divide by zero below, and a zero or NaN chord gives no arc, so both
    // become a line.
    if (p.bulge == 0.0 || !(chord > 0.0))
        return new OdGeLineSeg3d(a, b);
    const double sweep = 4.0 * std::atan(p.bulge);
    const double r = chord * (1.0 + p.bulge * p.bulge) / (4.0 * std::fabs(p.bulge));
    const double s = (1.0 - p.bulge * p.bulge) / (4.0 * p.bulge);
    const double cx = (p.x + q.x) / 2.0 - (q.y - p.y) * s, cy = (p.y + q.y) / 2.0 + (q.x - p.x) * s;
    return new OdGeCircArc3d(OdGePoint3d(cx, cy, 0.0), r, std::atan2(p.y - cy, p.x - cx), sweep);
}

// With first 4 and count 3, an open part gives the segments 4-5 and 5-6, a closed one 6-4 as well;
// the last vertex's bulge matters only then.
void appendPolyline(const EntityPart& part, const std::vector<PartVertex>& v, OdGeCompositeCurve3d& out)
{
    const uint32_t end = std::min<uint32_t>(part.first + part.count, static_cast<uint32_t>(v.size()));
    for (uint32_t i = part.first; i < end; ++i) {
        const bool last = i + 1 >= end;
        if (last && !part.closed)
            break;
        out.append(bulgePiece(v[i], v[last ? part.first : i + 1]));
    }
}

OdGeCurve3d* pieceOf(const EntityPart& part)
{
    switch (part.kind) {
    case EntityPart::Line:
        return new OdGeLineSeg3d(OdGePoint3d(part.a[0], part.a[1], 0.0),
                                 OdGePoint3d(part.a[2], part.a[3], 0.0));
    case EntityPart::Circle:
        return new OdGeCircArc3d(OdGePoint3d(part.a[0], part.a[1], 0.0), part.a[2], 0.0, kTwoPi);
    case EntityPart::Arc:
        return new OdGeCircArc3d(OdGePoint3d(part.a[0], part.a[1], 0.0), part.a[2], part.a[3], part.a[4]);
    default:
        return nullptr;
    }
}

} // namespace

OdResult OdDbCurve::getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol&) const
{
    curve = nullptr;
    // A lone line, circle or arc is returned as itself, while a polyline becomes a chain even when
    // it is the only piece.
    if (m_parts.size() == 1 && m_parts[0].kind != EntityPart::Polyline) {
        curve = pieceOf(m_parts[0]);
        return curve ? eOk : eInvalidInput;
    }
    auto chain = std::make_unique<OdGeCompositeCurve3d>();
    for (const EntityPart& p : m_parts) {
        if (p.kind == EntityPart::Polyline)
            appendPolyline(p, m_vertices, *chain);
        else if (OdGeCurve3d* piece = pieceOf(p))
            chain->append(piece);
    }
    // Reached when the pieces give no segment, as with an open polyline of a single vertex.
    if (chain->numCurves() == 0)
        return eInvalidInput;
    curve = chain.release();
    return eOk;
}

OdResult OdDbEntity::getGeomExtents(OdGeExtents3d& extents) const
{
    return extentsOf(extents, false);
}

OdResult OdDbEntity::getShownExtents(OdGeExtents3d& extents) const
{
    return extentsOf(extents, true);
}

OdResult OdDbEntity::getExtentsWithoutPoints(OdGeExtents3d& extents) const
{
    return extentsOf(extents, false, false);
}

// Each piece gets a box of its own first, so that its clip cuts that piece alone before it joins
// the total. On failure the caller's extents stay as they were.
OdResult OdDbEntity::extentsOf(OdGeExtents3d& extents, bool shownOnly, bool withPoints) const
{
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    bool any = false;
    for (const EntityPart& p : m_parts) {
        if (shownOnly && p.layer && !p.layer->isVisible())
            continue;
        if (!withPoints && p.kind == EntityPart::Point)
            continue;
        const QString text =
            p.kind == EntityPart::Text && p.first < m_strings.size() ? m_strings[p.first] : QString();
        // A text of blanks only shows nothing and has no extents.
        if (p.kind == EntityPart::Text && text.trimmed().isEmpty())
            continue;
        double one[4] = {1e300, 1e300, -1e300, -1e300};
        if (!EntityGeometry::addExtents(p, m_vertices, one, text,
                                        p.kind == EntityPart::Text ? runsOf(p.first) : TextRuns()))
            return eInvalidExtents;
        if (p.widths > 0)
            EntityGeometry::addWidthExtents(p, m_vertices, m_widths, one);
        if (const ClipChain* clip = shownOnly ? clipOf(p) : nullptr) {
            // What the clip leaves of the piece lies in both boxes.
            const QRectF c = clip->box();
            // QRectF's top is its smaller y, so it bounds the minimum here. A piece from x 0 to 10
            // under a clip from 4 to 20 keeps 4 to 10.
            one[0] = std::max(one[0], c.left());
            one[1] = std::max(one[1], c.top());
            one[2] = std::min(one[2], c.right());
            one[3] = std::min(one[3], c.bottom());
            if (one[0] > one[2] || one[1] > one[3])
                continue;
            if (clip->hides(QRectF(QPointF(one[0], one[1]), QPointF(one[2], one[3]))))
                continue;
        }
        box[0] = std::min(box[0], one[0]);
        box[1] = std::min(box[1], one[1]);
        box[2] = std::max(box[2], one[2]);
        box[3] = std::max(box[3], one[3]);
        any = true;
    }
    if (!any || box[0] > box[2] || box[1] > box[3])
        return eInvalidExtents;
    extents.set(OdGePoint3d(box[0], box[1], 0.0), OdGePoint3d(box[2], box[3], 0.0));
    return eOk;
}

} // namespace caddb
