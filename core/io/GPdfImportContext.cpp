/*
 * Turns page records into model entities: strokes become lines and arcs, filled paths become
 * hatches, and text records become text. Paths are first flattened into vertex lists, one subpath
 * at a time. Begin and end clip records push and pop a stack whose top region cuts the straight
 * strokes and the fills that follow, so records must arrive in page order. Clipping and arc
 * fitting work in page units; the scale is applied only when an entity is filled in. New entities
 * are held by a unique_ptr until the model receives them, so an early return frees them.
 */
#include "io/GPdfImportContext.h"

#include "io/ImportLayers.h"

#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/IntersectFunc.h"
#include "geometry/LoopsIntersection.h"
#include "geometry/PointList.h"
#include "model/ICadArcEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModel.h"
#include "model/ICadTextEdo.h"

#include "DrawingColours.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace HarlDiffer;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Positive when b points to the left of a, negative when to the right, and zero when they are
// parallel.
double cross(const Point2d& a, const Point2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// The circle through three points; false when they are (nearly) on one line.
bool circleThrough(const Point2d& a, const Point2d& b, const Point2d& c, Point2d* centre, double* radius)
{
    // Four times the signed area of the triangle, so it nears zero as the points line up and the
    // divisions below would blow up.
    const double d = 2.0 * cross(c - a, b - a);
    if (std::abs(d) <= 1e-12)
        return false;
    // Equal distance from a to b and from a to c gives two linear equations for the centre. They
    // are solved by determinants; d takes c before b, hence the division by -d.
    const double ab = b.x * b.x + b.y * b.y - a.x * a.x - a.y * a.y;
    const double ac = c.x * c.x + c.y * c.y - a.x * a.x - a.y * a.y;
    const double x = (ab * (c.y - a.y) - ac * (b.y - a.y)) / -d;
    const double y = (ac * (b.x - a.x) - ab * (c.x - a.x)) / -d;
    *centre = Point2d(x, y);
    *radius = std::hypot(a.x - x, a.y - y);
    return std::isfinite(x) && std::isfinite(y);
}

// Cubic in Bernstein form: t = 0 gives p[0] and t = 1 gives p[3].
Point2d bezier(const Point2d p[4], double t)
{
    const double s = 1.0 - t;
    return p[0] * (s * s * s) + p[1] * (3 * s * s * t) + p[2] * (3 * s * t * t) + p[3] * (t * t * t);
}

Point2d pointAt(const float* points, int index)
{
    return Point2d(double(points[2 * index]), double(points[2 * index + 1]));
}

bool finitePoint(const Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Degrees in (-180, 180].
double degrees(const Point2d& v)
{
    const double a = std::atan2(v.y, v.x) / kPi * 180.0;
    return a <= -180.0 ? 180.0 : a;
}

bool isStroke(const PdfEntity& e)
{
    return e.paint == PDF_PAINT_STROKE;
}

const PdfPathData* pathOf(const PdfEntity& e)
{
    return static_cast<const PdfPathData*>(e.data);
}

// Calls f(vertices, endingPiece, isLast) at the end of every subpath of the path.
template <typename F> void forEachSubpath(const PdfPathData* path, bool tryArcs, F f)
{
    if (!path || path->pieceCount <= 0 || !path->pieces)
        return;
    std::vector<PdfPathVertex> vertices;
    for (int i = 0; i < path->pieceCount; ++i) {
        const PdfPathPiece* piece = path->pieces[i];
        if (!piece)
            continue;
        GPdfImportContext::appendVertices(*piece, tryArcs, vertices);
        const bool last = i + 1 == path->pieceCount;
        // A subpath ends at the last piece, before a null entry, or before a piece that does not
        // continue this one. Until then the vertices of successive pieces gather in one list.
        if (last || !path->pieces[i + 1] || path->pieces[i + 1]->continues == 0) {
            f(vertices, *piece, last);
            vertices.clear();
        }
    }
}

} // namespace

GPdfImportContext::GPdfImportContext(ICadModel* model, ICadLayers* sharedLayers, double scale)
    : m_model(model), m_sharedLayers(sharedLayers), m_scale(scale)
{
}

GPdfImportContext::~GPdfImportContext()
{
    // Entries remain here when a begin clip had no matching end clip.
    for (ClipEntry* entry : m_clips) {
        FreeLoops(entry->loops);
        delete entry;
    }
}

bool GPdfImportContext::onEntity(const PdfEntity* entity, void* userData)
{
    if (entity && userData)
        static_cast<GPdfImportContext*>(userData)->handle(*entity);
    // The answer is true even for a null record or one of a type that handle ignores.
    return true;
}

void GPdfImportContext::handle(const PdfEntity& entity)
{
    switch (entity.type) {
    case PDF_ENTITY_PATH:
        if (entity.paint == PDF_PAINT_STROKE)
            stroke(entity);
        else if (entity.paint == PDF_PAINT_FILL)
            fill(entity);
        break;
    case PDF_ENTITY_TEXT:
        text(entity);
        break;
    case PDF_ENTITY_BEGIN_CLIP:
        beginClip(entity);
        break;
    case PDF_ENTITY_END_CLIP:
        endClip();
        break;
    default:
        break;
    }
}

bool GPdfImportContext::fitArc(const Point2d p[4], double* bulge)
{
    // q is the curve at t = 0.3 (0.7 cubed is 0.343, and so on) and m the curve at t = 0.5. Each
    // gives a circle with the two end points; on a true arc the two circles coincide.
    const Point2d q = p[0] * 0.343 + p[1] * 0.441 + p[2] * 0.189 + p[3] * 0.027;
    const Point2d m = (p[0] + p[1] * 3.0 + p[2] * 3.0 + p[3]) * 0.125;
    Point2d c1, c2;
    double r1 = 0, r2 = 0;
    if (!circleThrough(p[0], q, p[3], &c1, &r1) || !circleThrough(p[0], m, p[3], &c2, &r2))
        return false;
    // Five percent of the mean radius. Radii 10 and 10.4 give 0.51, so their difference of 0.4
    // passes, and the centres may lie at most 0.51 apart.
    const double h = 0.05 * (r1 + r2) / 2.0;
    if (std::abs(r1 - r2) > h || std::hypot(c1.x - c2.x, c1.y - c2.y) > h)
        return false;
    const Point2d u = p[0] - c2, v = p[3] - c2;
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (lu <= 0 || lv <= 0)
        return false;
    // The angle between the radii, at most pi. The clamp keeps a quotient that rounding pushed
    // past 1 from making acos return NaN.
    const double theta = std::acos(std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0));
    const Point2d chord = p[3] - p[0];
    const double side = cross(chord, m - p[0]);
    const double centreSide = cross(chord, c2 - p[0]);
    // The bulge is the tangent of a quarter of the swept angle, positive for counterclockwise.
    // When centre and arc midpoint lie on the same side of the chord, the arc is longer than a
    // half circle and sweeps 2 pi - theta. A quarter circle from (1, 0) to (0, 1) about the origin
    // has its midpoint on the right and its centre on the left, so b = tan(22.5 degrees), about
    // 0.414.
    double b = 0;
    if (side >= 0) // the arc bows to the left: clockwise
        b = centreSide > 0 ? -std::tan((kTwoPi - theta) / 4.0) : -std::tan(theta / 4.0);
    else
        b = centreSide < 0 ? std::tan((kTwoPi - theta) / 4.0) : std::tan(theta / 4.0);
    // Zero marks a straight piece in PdfPathVertex, so it cannot stand for an arc.
    if (b == 0.0 || !std::isfinite(b))
        return false;
    *bulge = b;
    return true;
}

void GPdfImportContext::appendVertices(const PdfPathPiece& piece, bool tryArcs,
                                       std::vector<PdfPathVertex>& out)
{
    if (!piece.points || piece.pointCount <= 0)
        return;
    if (piece.kind != PDF_PIECE_CURVE) {
        for (int i = 0; i < piece.pointCount; ++i) {
            const Point2d p = pointAt(piece.points, i);
            if (finitePoint(p))
                out.push_back({p, 0.0, false});
        }
        return;
    }
    // Groups of four points; a short tail that cannot form a whole group is not read.
    for (int i = 0; i + 3 < piece.pointCount; i += 4) {
        const Point2d g[4] = {pointAt(piece.points, i), pointAt(piece.points, i + 1),
                              pointAt(piece.points, i + 2), pointAt(piece.points, i + 3)};
        // One unusable point drops the whole group, since a curve needs all four; in a straight
        // piece only the bad point itself is dropped.
        if (!finitePoint(g[0]) || !finitePoint(g[1]) || !finitePoint(g[2]) || !finitePoint(g[3]))
            continue;
        double bulge = 0;
        if (tryArcs && fitArc(g, &bulge)) {
            // The bulge sits on the start vertex and describes the way to the next one; the end
            // vertex gets 0 so that whatever follows starts straight.
            out.push_back({g[0], bulge, true});
            out.push_back({g[3], 0.0, false});
            continue;
        }
        out.push_back({g[0], 0.0, false});
        // Five inner points at sixths of the parameter make six chords. The end point is repeated
        // when the next group starts there, and emitSegment drops that zero-length step.
        for (int k = 1; k <= 5; ++k)
            out.push_back({bezier(g, k / 6.0), 0.0, false});
        out.push_back({g[3], 0.0, false});
    }
}

int GPdfImportContext::layerId(const PdfWChar* name)
{
    return ImportLayerId(m_model, m_sharedLayers, name ? QString::fromUtf16(name) : QString());
}

void GPdfImportContext::setCommon(ICadEdo* edo, const PdfEntity& entity)
{
    edo->setLayer(layerId(entity.layerName));
    // The record keeps red in the low byte while the model wants it in the high one: 0x112233
    // becomes 0x332211.
    const uint32_t bgr = entity.color & 0xFFFFFFu;
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    // Black would vanish on the dark drawing background.
    edo->setColor(int(wqcad::DrawingColours::shownColour(rgb)));
    if (isStroke(entity))
        edo->setLineType(0);
}

const LoopSet* GPdfImportContext::activeClip() const
{
    // Null means that nothing clips. A region that clips but is empty is still returned, and hides
    // the straight strokes and fills drawn under it.
    if (m_clips.empty() || !m_clips.back()->clips)
        return nullptr;
    return &m_clips.back()->loops;
}

void GPdfImportContext::stroke(const PdfEntity& entity)
{
    forEachSubpath(pathOf(entity), true,
                   [&](const std::vector<PdfPathVertex>& v, const PdfPathPiece& end, bool) {
                       // Two points make one segment even when the piece is closed; going through
                       // emitPolyline would draw it a second time on the way back.
                       if (end.kind == PDF_PIECE_STRAIGHT && v.size() == 2)
                           emitSegment(entity, v[0], v[1]);
                       else
                           emitPolyline(entity, v, end.closed == 1);
                   });
}

void GPdfImportContext::emitPolyline(const PdfEntity& entity, const std::vector<PdfPathVertex>& vertices,
                                     bool closed)
{
    // The closing segment is always straight, because the last vertex of a subpath carries no
    // bulge. A single closed vertex gives a zero-length segment, which is dropped.
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i + 1 < vertices.size())
            emitSegment(entity, vertices[i], vertices[i + 1]);
        else if (closed)
            emitSegment(entity, vertices[i], vertices[0]);
    }
}

void GPdfImportContext::emitSegment(const PdfEntity& entity, const PdfPathVertex& a, const PdfPathVertex& b)
{
    if (a.bulge != 0.0) {
        emitArc(entity, a, b);
        return;
    }
    // The comparison is exact, so only truly coinciding points are skipped. Straight segments in
    // pure white are left out too.
    if ((a.point.x == b.point.x && a.point.y == b.point.y) || (entity.color & 0xFFFFFFu) == kWhite)
        return;
    const LoopSet* clip = activeClip();
    if (!clip) {
        emitLine(entity, a.point, b.point);
        return;
    }
    PointList points;
    CurveLoopsIntersections(CurveSegment(a.point, b.point), *clip, kEpsilon, points);
    // Intersection points are used in pairs, each pair one stretch to draw: four points give two
    // lines and none gives nothing. An odd count cannot be paired, so the segment is drawn whole.
    if (points.size() % 2 == 1) {
        emitLine(entity, a.point, b.point);
        return;
    }
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        emitLine(entity, points[i], points[i + 1]);
}

void GPdfImportContext::emitLine(const PdfEntity& entity, const Point2d& a, const Point2d& b)
{
    std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoLine));
    auto* line = dynamic_cast<ICadLineEdo*>(edo.get());
    if (!line)
        return;
    setCommon(line, entity);
    line->getStartPoint() = a * m_scale;
    line->getEndPoint() = b * m_scale;
    m_model->addEdo(edo.release());
}

void GPdfImportContext::emitArc(const PdfEntity& entity, const PdfPathVertex& a, const PdfPathVertex& b)
{
    double radius = 0;
    int kind = 0;
    if (!BulgeToArc(a.point, b.point, a.bulge, radius, kind))
        return;
    Point2d centre;
    ArcCenter(radius, b.point, a.point, kind, centre);
    // The arc entity gets its angles in counterclockwise order, so the ends of a clockwise arc
    // change places. The angles are taken before scaling, as they need only directions.
    const bool clockwise = kind == 2 || kind == 4;
    const Point2d start = clockwise ? b.point : a.point;
    const Point2d end = clockwise ? a.point : b.point;
    std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoArc));
    auto* arc = dynamic_cast<ICadArcEdo*>(edo.get());
    if (!arc)
        return;
    setCommon(arc, entity);
    arc->getCenter() = centre * m_scale;
    arc->setStartAngle(degrees(start - centre));
    arc->setEndAngle(degrees(end - centre));
    arc->setRadius(radius * m_scale);
    m_model->addEdo(edo.release());
}

bool GPdfImportContext::pathLoops(const PdfEntity& entity, LoopSet& loops) const
{
    // Arcs are not tried because a loop stores bare points and a bulge would be lost; curves
    // arrive as chords.
    forEachSubpath(
        pathOf(entity), false, [&](const std::vector<PdfPathVertex>& v, const PdfPathPiece& end, bool last) {
            const bool meets = v.size() >= 3 && std::abs(v.front().point.x - v.back().point.x) <= kEpsilon &&
                               std::abs(v.front().point.y - v.back().point.y) <= kEpsilon;
            // An open subpath in the middle of the path is skipped, while the last one counts as
            // closed even when its ends do not meet.
            if (end.closed != 1 && !meets && !last)
                return;
            auto loop = std::make_unique<Loop>();
            for (const PdfPathVertex& vertex : v)
                loop->push_back(vertex.point);
            // Fewer than three points or an area below 0.001 in page units encloses nothing worth
            // filling; the unique_ptr frees the loop.
            if (loop->size() <= 2 || std::abs(GetSignedArea(*loop)) < 0.001)
                return;
            const double area = GetSignedArea(*loop);
            // The first loop kept gets a positive signed area and every later one a negative area,
            // whatever the path's own direction. Areas -4 and 3 both flip, to 4 and -3.
            if (loops.empty() ? area < 0 : area > 0)
                ReversePoints(*loop);
            loops.push_back(loop.release());
        });
    return !loops.empty();
}

void GPdfImportContext::fill(const PdfEntity& entity)
{
    LoopSet loops;
    if (!pathLoops(entity, loops))
        return;
    if (const LoopSet* clip = activeClip()) {
        unsigned char closing = 0;
        std::unique_ptr<LoopSet> common(LoopsIntersection(loops, *clip, &closing));
        // The intersection comes back as a separate set, so the path's own loops are freed before
        // it takes their place. A null or empty result leaves nothing visible and no hatch is
        // made.
        FreeLoops(loops);
        if (!common)
            return;
        loops.swap(*common);
        if (loops.empty())
            return;
    }
    std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoHatch));
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo.get());
    if (!hatch) {
        FreeLoops(loops);
        return;
    }
    setCommon(hatch, entity);
    // Scaling waits until after the intersection, because the clip regions are kept in page units.
    ScaleLoops(loops, m_scale);
    // The loops move to a set on the heap, which is handed over to the hatch; the local set is
    // left empty.
    auto owned = std::make_unique<LoopSet>();
    owned->swap(loops);
    hatch->setLoops(owned.release());
    m_model->addEdo(edo.release());
}

void GPdfImportContext::text(const PdfEntity& entity)
{
    const auto* data = static_cast<const PdfTextData*>(entity.data);
    if (!data)
        return;
    std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoText));
    auto* t = dynamic_cast<ICadTextEdo*>(edo.get());
    if (!t)
        return;
    setCommon(t, entity);
    t->getText() = data->text ? QString::fromUtf16(data->text) : QString();
    t->getPosition() = Point2d(double(data->x) * m_scale, double(data->y) * m_scale);
    t->setAngle(double(data->angle));
    t->setHeight(double(data->height) * m_scale);
    // Comes last, once text, position, angle and height are set.
    t->layoutTextBox(-1, -1);
    m_model->addEdo(edo.release());
}

void GPdfImportContext::beginClip(const PdfEntity& entity)
{
    auto entry = std::make_unique<ClipEntry>();
    LoopSet loops;
    // Must be read before the new entry is pushed. The top region already includes the limits of
    // those beneath it, so intersecting with it alone is enough.
    const LoopSet* below = activeClip();
    if (pathLoops(entity, loops)) {
        entry->clips = true;
        if (below) {
            // A nested clip shows only what both regions show.
            unsigned char closing = 0;
            std::unique_ptr<LoopSet> common(LoopsIntersection(loops, *below, &closing));
            FreeLoops(loops);
            if (common)
                loops.swap(*common);
        }
        entry->loops.swap(loops);
    } else if (below) {
        // A clip path without a usable loop leaves the region as it was. The entry takes a copy,
        // so that endClip can free its loops without touching the entry beneath.
        entry->clips = true;
        CopyLoops(entry->loops, *below);
    }
    // Pushed even when it does not clip, so that each end clip removes the entry of its own begin
    // clip.
    m_clips.push_back(entry.release());
}

void GPdfImportContext::endClip()
{
    // An end clip without a begin clip is ignored.
    if (m_clips.empty())
        return;
    FreeLoops(m_clips.back()->loops);
    delete m_clips.back();
    m_clips.pop_back();
}
