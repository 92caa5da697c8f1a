#include "io/GCadRecordConverter.h"

#include "io/ImportLayers.h"

#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/IntersectFunc.h"
#include "geometry/LoopsIntersection.h"
#include "geometry/PointList.h"
#include "geometry/PolygonFunc.h"
#include "model/GCadTextEdo.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModel.h"
#include "model/ICadTextEdo.h"

#include "ClipChain.h"
#include "DrawingColours.h"
#include "EntityGeometry.h"

#include <QPainterPath>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

using namespace HarlDiffer;

namespace {

// Thrown while a record is checked, before anything of it reaches the model: its counts or pointers do
// not hold together.
struct BadRecord
{
};

// Longer clip chains than any drawing nests; a longer one is taken as a cycle.
constexpr int kMaxClipChain = 256;
// A bulge at or below this is a straight piece.
constexpr double kMinBulge = 0.00001;
// Loops of a smaller area are slivers.
constexpr double kMinLoopArea = 0.001;
constexpr double kMinTextHeight = 0.01;

Point2d pointOf(const WQDXFVertex& v)
{
    return Point2d(v.x, v.y);
}

// Zero-length segments draw nothing, and as arcs they have no centre.
bool isZeroLength(const CurveSegment& seg)
{
    const double dx = seg.end.x - seg.start.x;
    const double dy = seg.end.y - seg.start.y;
    return dx * dx + dy * dy == 0.0;
}

// The segment from a vertex to the next: an arc when the first carries a bulge.
CurveSegment segmentFrom(const WQDXFVertex& a, const WQDXFVertex& b)
{
    CurveSegment seg(pointOf(a), pointOf(b));
    if (a.hasBulge != 0 && std::abs(a.bulge) > kMinBulge) {
        double radius = 0.0;
        int kind = kArcStraight;
        if (BulgeToArc(seg.start, seg.end, a.bulge, radius, kind)) {
            seg.kind = kind;
            seg.radius = radius;
        }
    }
    return seg;
}

// No clipping is needed when the entity's box lies within the clip box.
bool insideClipBox(const Box2d& box, const Box2d& clipBox)
{
    const int rel = BoxRelation(kEpsilon, box, clipBox);
    return rel == kRelFirstInsideTouching || rel == kRelFirstInside || rel == kRelEqual;
}

// -1 left, 0 centre, 1 right.
int horizontalCode(int32_t hAlign)
{
    switch (hAlign) {
    case 0:
    case 3:
    case 5:
        return -1;
    case 1:
    case 4:
        return 0;
    default:
        return 1;
    }
}

// -1 bottom, 0 middle, 1 top.
int verticalCode(int32_t vAlign, int32_t hAlign)
{
    switch (vAlign) {
    case 1:
        return -1;
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return hAlign == 4 ? 0 : -1;
    }
}

QString stringOf(const WQChar* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// Frees a loop set that the function building it still owns.
class LoopsGuard
{
public:
    explicit LoopsGuard(LoopSet& loops) : m_loops(loops) {}
    ~LoopsGuard() { FreeLoops(m_loops); }
    LoopsGuard(const LoopsGuard&) = delete;
    LoopsGuard& operator=(const LoopsGuard&) = delete;

private:
    LoopSet& m_loops;
};

// The loops of a filled area as the areas it fills: each loop that lies in no other loop, followed by the
// loops inside it (its islands, and islands within those), in their order. Filled by the even-odd rule an
// area leaves its islands open; loops side by side stay areas of their own.
std::vector<std::vector<const Loop*>> filledAreas(const LoopSet& loops)
{
    const size_t n = loops.size();
    std::vector<Box2d> boxes;
    boxes.reserve(n);
    for (const Loop* loop : loops)
        boxes.push_back(GetPointsBox(*loop));
    auto inside = [&](size_t i, size_t j) {
        const int byBox = BoxRelation(kEpsilon, boxes[i], boxes[j]);
        if (byBox != kRelFirstInside && byBox != kRelFirstInsideTouching)
            return false;
        const int rel = PolygonRelation(*loops[i], *loops[j], kEpsilon);
        return rel == kRelFirstInside || rel == kRelFirstInsideTouching;
    };
    // The outermost loop around each loop (itself when none is around it).
    std::vector<size_t> outer(n);
    for (size_t i = 0; i < n; ++i) {
        outer[i] = i;
        for (size_t j = 0; j < n; ++j) {
            if (j != i && inside(i, j) && (outer[i] == i || inside(outer[i], j)))
                outer[i] = j;
        }
    }
    std::vector<std::vector<const Loop*>> areas;
    std::vector<size_t> areaOf(n, n);
    for (size_t i = 0; i < n; ++i) {
        if (outer[i] != i)
            continue;
        areaOf[i] = areas.size();
        areas.push_back({loops[i]});
    }
    for (size_t i = 0; i < n; ++i) {
        if (outer[i] != i && areaOf[outer[i]] < areas.size())
            areas[areaOf[outer[i]]].push_back(loops[i]);
    }
    return areas;
}

// Replaces a by its common area with b; false when nothing is left.
bool intersectLoops(LoopSet& a, const LoopSet& b)
{
    unsigned char closing = 0;
    std::unique_ptr<LoopSet> common(LoopsIntersection(a, b, &closing));
    FreeLoops(a);
    if (!common)
        return false;
    a.swap(*common);
    return !a.empty();
}

// The loop of one clip boundary, counter-clockwise.
std::unique_ptr<Loop> boundaryLoop(const WQDXFRecord& b)
{
    if (b.count < 3 || !b.boundary)
        throw BadRecord();
    auto loop = std::make_unique<Loop>();
    loop->reserve(b.count);
    for (int i = 0; i < b.count; ++i)
        loop->push_back(pointOf(b.boundary[i]));
    if (GetSignedArea(*loop) < 0.0)
        ReversePoints(*loop);
    return loop;
}

// The pieces of seg between consecutive points, in order along it, whose middle keep() accepts; points
// closer than kEpsilon along seg make no piece when skipShort is set.
template <typename Keep>
void piecesBetween(const CurveSegment& seg, const PointList& points,
                   std::vector<std::pair<double, Point2d>> along, bool skipShort, Keep keep,
                   std::vector<CurveSegment>& pieces)
{
    // Ordered by distance along the segment: over an arc of more than a half turn the order of the
    // points' projections on the chord is not their order along the arc.
    along.reserve(along.size() + points.size());
    for (const Point2d& p : points)
        along.emplace_back(DistanceAlong(seg, p), p);
    std::stable_sort(along.begin(), along.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < along.size(); ++i) {
        if (skipShort && along[i + 1].first - along[i].first <= kEpsilon)
            continue;
        Point2d mid;
        PointAtDistance(seg, (along[i].first + along[i + 1].first) / 2.0, mid);
        if (!keep(mid))
            continue;
        CurveSegment piece;
        // Runs from the foot of the second point argument to that of the first.
        SubSegment(along[i + 1].second, seg, along[i].second, piece);
        pieces.push_back(piece);
    }
}

// The pieces of seg inside the loops, in order along it.
void clipSegment(const CurveSegment& seg, const LoopSet& loops, std::vector<CurveSegment>& pieces)
{
    PointList points;
    CurveLoopsIntersections(seg, loops, kEpsilon, points);
    if (points.size() < 2)
        return;
    piecesBetween(
        seg, points, {}, false, [&](const Point2d& mid) { return PointInLoops(mid, kEpsilon, loops) != 2; },
        pieces);
}

// The pieces of seg not strictly inside the loop (a set of one loop), in order along it.
void cutAwayInside(const CurveSegment& seg, const LoopSet& hole, std::vector<CurveSegment>& pieces)
{
    PointList points;
    CurveLoopsIntersections(seg, hole, kEpsilon, points);
    piecesBetween(
        seg, points, {{0.0, seg.start}, {DistanceAlong(seg, seg.end), seg.end}}, true,
        [&](const Point2d& mid) { return PointInLoops(mid, kEpsilon, hole) != 0; }, pieces);
}

QPainterPath pathOf(const LoopSet& loops)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Loop* loop : loops) {
        QPolygonF ring;
        for (const Point2d& p : *loop)
            ring.append(QPointF(p.x, p.y));
        path.addPolygon(ring);
        path.closeSubpath();
    }
    return path;
}

// How much of a text's box an area covers: the box's corners and middle inside it, and none of the area's
// corners within the box (an area may reach into a text without covering one of its corners).
enum class TextCover
{
    None,
    Part,
    Whole
};

TextCover textCover(const Box2d& box, const LoopSet& area)
{
    const Point2d samples[5] = {Point2d(box.minx, box.miny), Point2d(box.maxx, box.miny),
                                Point2d(box.maxx, box.maxy), Point2d(box.minx, box.maxy),
                                Point2d((box.minx + box.maxx) / 2.0, (box.miny + box.maxy) / 2.0)};
    int inside = 0;
    for (const Point2d& p : samples)
        inside += PointInLoops(p, kEpsilon, area) != 2 ? 1 : 0;
    int cornersWithin = 0;
    for (const Loop* loop : area) {
        for (const Point2d& p : *loop)
            cornersWithin += PointInBox(0.0, box, p) ? 1 : 0;
    }
    if (inside == 5 && cornersWithin == 0)
        return TextCover::Whole;
    if (inside == 0 && cornersWithin == 0)
        return TextCover::None;
    return TextCover::Part;
}

} // namespace

// The area a record's clip chain shows: the common area of its ordinary boundaries, less what lies inside
// its inverted ones (an inverted clip hides the inside of its boundary and shows the outside).
struct GCadRecordConverter::ClipRegion
{
    LoopSet loops; // the common area of the ordinary boundaries, when there is one
    Box2d box;
    bool bounded = false;
    std::vector<LoopSet> holes; // the inverted boundaries, one loop each
    std::vector<Box2d> holeBoxes;
    caddb::ClipChain chain; // with inverted boundaries: all of them, for the area a text is cut to

    ClipRegion() = default;
    ~ClipRegion()
    {
        FreeLoops(loops);
        for (LoopSet& hole : holes)
            FreeLoops(hole);
    }
    ClipRegion(const ClipRegion&) = delete;
    ClipRegion& operator=(const ClipRegion&) = delete;

    // Throws BadRecord for a broken chain.
    void build(const WQDXFRecord* first)
    {
        int n = 0;
        std::vector<std::pair<QPolygonF, bool>> outlines;
        for (const WQDXFRecord* b = first; b; b = b->clip) {
            if (++n > kMaxClipChain)
                throw BadRecord();
            std::unique_ptr<Loop> loop = boundaryLoop(*b);
            const bool inverted = (b->textFlags & WQ_CLIP_INVERTED) != 0;
            QPolygonF outline;
            for (const Point2d& p : *loop)
                outline.append(QPointF(p.x, p.y));
            outlines.emplace_back(std::move(outline), inverted);
            if (inverted) {
                holeBoxes.push_back(GetPointsBox(*loop));
                holes.emplace_back();
                holes.back().push_back(loop.release());
                continue;
            }
            if (!bounded) {
                bounded = true;
                loops.push_back(loop.release());
                continue;
            }
            LoopSet other;
            other.push_back(loop.release());
            LoopsGuard otherGuard(other);
            // An empty common area stays empty: everything of the record is clipped away.
            intersectLoops(loops, other);
        }
        GetLoopsBox(loops, box);
        if (!holes.empty()) {
            for (const auto& outline : outlines)
                chain.addBoundary(outline.first, outline.second);
        }
    }

    bool shows(const Point2d& p) const
    {
        if (bounded && PointInLoops(p, kEpsilon, loops) == 2)
            return false;
        for (const LoopSet& hole : holes) {
            if (PointInLoops(p, kEpsilon, hole) == 0)
                return false;
        }
        return true;
    }

    // Whether all of what lies in the box is shown, so that nothing need be cut.
    bool showsWhole(const Box2d& b) const
    {
        if (bounded && !insideClipBox(b, box))
            return false;
        for (const Box2d& holeBox : holeBoxes) {
            if (BoxRelation(kEpsilon, b, holeBox) != kRelApart)
                return false;
        }
        return true;
    }

    // The pieces of seg that are shown, in order along it.
    void cut(const CurveSegment& seg, std::vector<CurveSegment>& pieces) const
    {
        if (bounded)
            clipSegment(seg, loops, pieces);
        else
            pieces.push_back(seg);
        for (const LoopSet& hole : holes) {
            std::vector<CurveSegment> outside;
            for (const CurveSegment& piece : pieces)
                cutAwayInside(piece, hole, outside);
            pieces.swap(outside);
        }
    }

    // The part of an outline that is shown, as polygons.
    QVector<QPolygonF> cutOutline(const QPolygonF& outline) const
    {
        QPainterPath shown;
        shown.addPolygon(outline);
        shown.closeSubpath();
        if (bounded)
            shown = shown.intersected(pathOf(loops));
        const QRectF r = outline.boundingRect();
        const Box2d outlineBox(r.left(), r.top(), r.right(), r.bottom());
        for (size_t i = 0; i < holes.size(); ++i) {
            if (BoxRelation(kEpsilon, outlineBox, holeBoxes[i]) != kRelApart)
                shown = shown.subtracted(pathOf(holes[i]));
        }
        return shown.toFillPolygons().toVector();
    }

    // Replaces the loops of a filled area (of the given box) by the part that is shown; false when nothing
    // is left.
    bool cutLoops(LoopSet& area, const Box2d& areaBox) const
    {
        if (bounded && !insideClipBox(areaBox, box) && !intersectLoops(area, loops))
            return false;
        QPainterPath shown;
        bool cutAway = false;
        for (size_t i = 0; i < holes.size(); ++i) {
            if (BoxRelation(kEpsilon, areaBox, holeBoxes[i]) == kRelApart)
                continue;
            if (!cutAway)
                shown = pathOf(area);
            shown = shown.subtracted(pathOf(holes[i]));
            cutAway = true;
        }
        if (!cutAway)
            return true;
        FreeLoops(area);
        for (QPolygonF ring : shown.simplified().toSubpathPolygons()) {
            if (ring.size() > 1 && ring.first() == ring.last())
                ring.removeLast();
            auto loop = std::make_unique<Loop>();
            for (const QPointF& p : ring)
                loop->push_back(Point2d(p.x(), p.y()));
            if (loop->size() < 3 || std::abs(GetSignedArea(*loop)) < kMinLoopArea)
                continue;
            area.push_back(loop.release());
        }
        return !area.empty();
    }
};

GCadRecordConverter::GCadRecordConverter(ICadModel* model, ICadLayers* sharedLayers)
    : m_model(model), m_sharedLayers(sharedLayers)
{
}

int32_t GCadRecordConverter::onRecord(WQDXFRecord* record, void* userData)
{
    auto* self = static_cast<GCadRecordConverter*>(userData);
    if (!self || !record)
        return 0;
    // Nothing may unwind through the library's frames.
    try {
        self->convert(*record);
    } catch (...) {
        self->m_failed = true;
        return 1;
    }
    return 0;
}

void GCadRecordConverter::convert(WQDXFRecord& record)
{
    // 0x00BBGGRR becomes 0x00RRGGBB.
    const uint32_t c = record.color;
    record.color = (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);

    if (record.kind == WQ_KIND_LAYER) {
        if (record.layerState & (WQ_LAYER_OFF | WQ_LAYER_FROZEN))
            m_hiddenLayers.insert(stringOf(record.layerName));
        return;
    }
    switch (record.kind) {
    case WQ_KIND_LINE:
    case WQ_KIND_QUAD:
    case WQ_KIND_CIRCLE:
    case WQ_KIND_ARC:
    case WQ_KIND_POLYLINE:
    case WQ_KIND_CURVE:
    case WQ_KIND_PATH:
    case WQ_KIND_MERGED_PATH:
    case WQ_KIND_TEXT:
    case WQ_KIND_MTEXT:
    case WQ_KIND_HATCH:
    case WQ_KIND_FILL:
        break;
    default:
        return;
    }
    if (!m_model)
        return;

    try {
        ClipRegion region;
        const ClipRegion* clip = nullptr;
        if (record.clip) {
            region.build(record.clip);
            clip = &region;
        }
        switch (record.kind) {
        case WQ_KIND_LINE:
            convertLine(record, clip);
            break;
        case WQ_KIND_QUAD:
            convertQuad(record, clip);
            break;
        case WQ_KIND_CIRCLE:
            convertCircle(record, clip);
            break;
        case WQ_KIND_ARC:
            convertArc(record, clip);
            break;
        case WQ_KIND_POLYLINE:
        case WQ_KIND_CURVE:
            convertPolyline(record, clip);
            break;
        case WQ_KIND_PATH:
        case WQ_KIND_MERGED_PATH:
            convertMergedPolyline(record, clip);
            break;
        case WQ_KIND_TEXT:
        case WQ_KIND_MTEXT:
            convertText(record, clip);
            break;
        case WQ_KIND_HATCH:
            convertPatternHatch(record, clip);
            break;
        case WQ_KIND_FILL:
            convertFilledArea(record, clip);
            break;
        }
    } catch (const BadRecord&) {
        ++m_skipped;
    }
}

int GCadRecordConverter::layerId(const WQChar* name)
{
    static const char16_t kEmpty[] = u"";
    const QStringView view(name ? name : kEmpty);
    if (m_hasLastLayer && view == QStringView(m_lastLayerName))
        return m_lastLayerId;

    const QString layerName = view.toString();
    m_lastLayerName = layerName;
    m_lastLayerId = ImportLayerId(m_model, m_sharedLayers, layerName);
    m_hasLastLayer = true;
    // A layer the drawing has off or frozen is not shown until the user turns it on.
    if (m_hiddenLayers.remove(layerName)) {
        if (ICadLayer* layer = m_model->getLayers()->findById(m_lastLayerId))
            layer->setVisible(false);
    }
    return m_lastLayerId;
}

void GCadRecordConverter::setCommon(ICadEdo* edo, const WQDXFRecord& r)
{
    edo->setLayer(layerId(r.layerName));
    // Black would vanish on the dark drawing background.
    edo->setColor(static_cast<int>(wqcad::DrawingColours::shownColour(r.color)));
    edo->setLineType(r.lineType);
}

void GCadRecordConverter::emitLineOrArc(const WQDXFRecord& r, const CurveSegment& seg)
{
    ICadEdoCreator* creator = m_model->getCreator();
    if (seg.kind == kArcStraight) {
        std::unique_ptr<ICadEdo> edo(creator->createEdo(EdoLine));
        auto* line = dynamic_cast<ICadLineEdo*>(edo.get());
        if (!line)
            return;
        setCommon(line, r);
        line->getStartPoint() = seg.start;
        line->getEndPoint() = seg.end;
        line->setLineWidth(r.lineWidth);
        takeWidthOutline(line);
        m_model->addEdo(edo.release());
        return;
    }

    std::unique_ptr<ICadEdo> edo(creator->createEdo(EdoArc));
    auto* arc = dynamic_cast<ICadArcEdo*>(edo.get());
    if (!arc)
        return;
    setCommon(arc, r);
    Point2d centre;
    ArcCenter(seg.radius, seg.end, seg.start, seg.kind, centre);
    arc->getCenter() = centre;
    // Stored counter-clockwise: a clockwise arc runs from its end to its start.
    const bool clockwise = IsClockwiseArc(seg.kind);
    const double a0 = ((clockwise ? seg.end : seg.start) - centre).Angle();
    const double a1 = ((clockwise ? seg.start : seg.end) - centre).Angle();
    arc->setStartAngle(a0 / kPi * 180.0);
    arc->setEndAngle(a1 / kPi * 180.0);
    arc->setRadius(seg.radius);
    arc->setLineWidth(r.lineWidth);
    takeWidthOutline(arc);
    m_model->addEdo(edo.release());
}

template <class Edo> void GCadRecordConverter::takeWidthOutline(Edo* edo)
{
    // A clipped segment's outline is already cut to the region: its first piece carries it whole.
    if (!m_widthOutline.isEmpty()) {
        edo->setWidthOutline(m_widthOutline);
        m_widthOutline.clear();
    }
}

void GCadRecordConverter::emitSegment(const WQDXFRecord& r, const CurveSegment& seg, const ClipRegion* clip)
{
    if (isZeroLength(seg))
        return;
    if (!clip) {
        emitLineOrArc(r, seg);
        return;
    }
    std::vector<CurveSegment> pieces;
    clip->cut(seg, pieces);
    for (const CurveSegment& piece : pieces) {
        if (!isZeroLength(piece))
            emitLineOrArc(r, piece);
    }
}

void GCadRecordConverter::convertLine(const WQDXFRecord& r, const ClipRegion* clip)
{
    if (!r.point0 || !r.point1)
        throw BadRecord();
    // A line record of no length is a dot the author drew on purpose: keep it as a
    // line (not as an arc: a bulge on it has no centre). Zero-length pieces of other
    // records are only artefacts of repeated vertices and are skipped.
    const CurveSegment straight(pointOf(*r.point0), pointOf(*r.point1));
    if (isZeroLength(straight)) {
        if (!clip || clip->shows(straight.start))
            emitLineOrArc(r, straight);
        return;
    }
    // Clipped lines stay straight.
    if (clip)
        emitSegment(r, CurveSegment(pointOf(*r.point0), pointOf(*r.point1)), clip);
    else
        emitSegment(r, segmentFrom(*r.point0, *r.point1), nullptr);
}

void GCadRecordConverter::convertQuad(const WQDXFRecord& r, const ClipRegion* clip)
{
    if (!r.point0 || !r.point1 || !r.point2 || !r.point3)
        throw BadRecord();
    const WQDXFVertex* corners[4] = {r.point0, r.point1, r.point2, r.point3};
    for (int i = 0; i < 4; ++i) {
        const WQDXFVertex& a = *corners[i];
        const WQDXFVertex& b = *corners[(i + 1) % 4];
        if (clip)
            emitSegment(r, CurveSegment(pointOf(a), pointOf(b)), clip);
        else
            emitSegment(r, segmentFrom(a, b), nullptr);
    }
}

void GCadRecordConverter::convertCircle(const WQDXFRecord& r, const ClipRegion* clip)
{
    if (!r.point0)
        throw BadRecord();
    const Point2d c = pointOf(*r.point0);
    const double radius = r.radius;
    if (clip && clip->showsWhole(Box2d(c.x - radius, c.y - radius, c.x + radius, c.y + radius)))
        clip = nullptr;
    if (!clip) {
        std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoCircle));
        auto* circle = dynamic_cast<ICadCircleEdo*>(edo.get());
        if (!circle)
            return;
        setCommon(circle, r);
        circle->getCenter() = c;
        circle->setRadius(radius);
        circle->setLineWidth(r.lineWidth);
        m_model->addEdo(edo.release());
        return;
    }
    // Two clockwise half circles: the upper one from the left, then the lower one from the right.
    emitSegment(r, CurveSegment(Point2d(c.x - radius, c.y), Point2d(c.x + radius, c.y), radius), clip);
    emitSegment(r, CurveSegment(Point2d(c.x + radius, c.y), Point2d(c.x - radius, c.y), radius), clip);
}

void GCadRecordConverter::convertArc(const WQDXFRecord& r, const ClipRegion* clip)
{
    if (!r.point0 || !r.point1 || !r.point2)
        throw BadRecord();
    const Point2d m = pointOf(*r.point0);
    const Point2d s = pointOf(*r.point1);
    const Point2d e = pointOf(*r.point2);
    const double radius = r.radius;
    const double angle = NormalizeRadians((s - m).AngleTo(e - m, false));
    const int kind = angle < kPi - kEpsilon ? kArcCcwMinor : kArcCcwMajor;
    const CurveSegment chord(s, e);

    if (radius == 0.0) {
        emitSegment(r, chord, clip);
        return;
    }
    // The sweep decides what the end points cannot: ends that meet within the tolerance after more than a
    // half turn close a circle.
    if (std::abs(r.sweep - kTwoPi) <= kEpsilon || (s.IsEqualTo(e, kEpsilon) && r.sweep > kPi)) {
        convertCircle(r, clip);
        return;
    }
    if (radius <= kEpsilon || !CanFitArc(s, e, radius)) {
        emitSegment(r, chord, clip);
        return;
    }
    // So small a sweep that the arc keeps within the tolerance of its chord.
    if (kind == kArcCcwMinor && radius * (1.0 - std::cos(angle / 2.0)) <= kEpsilon) {
        emitSegment(r, chord, clip);
        return;
    }
    CurveSegment seg(s, e);
    seg.kind = kind;
    seg.radius = radius;
    emitSegment(r, seg, clip);
}

void GCadRecordConverter::convertPolyline(const WQDXFRecord& r, const ClipRegion* clip)
{
    const int n = r.count;
    if (n == 0)
        return;
    if (!r.vertices)
        throw BadRecord();
    const WQDXFVertex* v = r.vertices;
    if (clip && clip->showsWhole(reachBox(r)))
        clip = nullptr;
    const std::vector<QVector<QPolygonF>> outlines = widthOutlines(r, clip);
    auto emitWide = [&](int i, const CurveSegment& seg) {
        if (size_t(i) < outlines.size())
            m_widthOutline = outlines[size_t(i)];
        emitSegment(r, seg, clip);
        m_widthOutline.clear();
    };
    for (int i = 0; i + 1 < n; ++i)
        emitWide(i, segmentFrom(v[i], v[i + 1]));
    if (r.closed && n >= 2)
        emitWide(n - 1, segmentFrom(v[n - 1], v[0]));
}

Box2d GCadRecordConverter::reachBox(const WQDXFRecord& r)
{
    const int n = r.count;
    const WQDXFVertex* v = r.vertices;
    Box2d box;
    for (int i = 0; i < n; ++i) {
        box.MergePoint(pointOf(v[i]));
        // A bulge bows out of its chord: its arc lies within (1 + |bulge|) half chords of the chord's middle.
        const int next = i + 1 < n ? i + 1 : (r.closed ? 0 : -1);
        if (next < 0 || !v[i].hasBulge || !(std::abs(v[i].bulge) > kMinBulge))
            continue;
        const Point2d a = pointOf(v[i]), b = pointOf(v[next]);
        const double reach = std::hypot(b.x - a.x, b.y - a.y) / 2.0 * (1.0 + std::abs(v[i].bulge));
        const Point2d mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        if (std::isfinite(reach))
            box.MergeBox(Box2d(mid.x - reach, mid.y - reach, mid.x + reach, mid.y + reach));
    }
    // A width reaches past the centre line, a mitred corner by up to the mitre limit in half widths.
    double halfWidth = 0.0;
    for (int i = 0; r.widths && i < 2 * n; ++i) {
        if (std::isfinite(r.widths[i]))
            halfWidth = std::max(halfWidth, std::abs(r.widths[i]) / 2.0);
    }
    if (halfWidth > 0.0 && !box.IsNull()) {
        const double m = halfWidth * caddb::EntityGeometry::kMitreLimit;
        box = Box2d(box.minx - m, box.miny - m, box.maxx + m, box.maxy + m);
    }
    return box;
}

std::vector<QVector<QPolygonF>> GCadRecordConverter::widthOutlines(const WQDXFRecord& r,
                                                                   const ClipRegion* clip)
{
    std::vector<QVector<QPolygonF>> bySegment;
    const int n = r.count;
    if (!r.widths || n < 2)
        return bySegment;
    // The polyline as the drawing viewer holds it, so that both fill it by the one rule.
    caddb::EntityPart part;
    part.kind = caddb::EntityPart::Polyline;
    part.closed = r.closed != 0;
    part.count = static_cast<uint32_t>(n);
    part.widths = 1;
    std::vector<caddb::PartVertex> vertices(static_cast<size_t>(n));
    std::vector<float> widths(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const WQDXFVertex& v = r.vertices[i];
        const bool bulged = v.hasBulge && std::abs(v.bulge) > kMinBulge;
        vertices[size_t(i)] = {v.x, v.y, bulged ? v.bulge : 0.0};
        for (int k = 0; k < 2; ++k) {
            const double w = r.widths[2 * i + k];
            widths[size_t(2 * i + k)] = std::isfinite(w) ? static_cast<float>(w) : 0.0f;
        }
    }
    std::vector<QPolygonF> outlines;
    std::vector<uint32_t> segments;
    caddb::EntityGeometry::appendWidthOutlines(part, vertices, widths, outlines, 0.0, &segments);
    if (outlines.empty())
        return bySegment;
    bySegment.resize(static_cast<size_t>(n));
    for (size_t k = 0; k < outlines.size(); ++k) {
        QVector<QPolygonF>& shown = bySegment[segments[k]];
        if (clip)
            shown += clip->cutOutline(outlines[k]);
        else
            shown.append(outlines[k]);
    }
    return bySegment;
}

void GCadRecordConverter::convertMergedPolyline(const WQDXFRecord& r, const ClipRegion* clip)
{
    const int n = r.count;
    if (n == 0)
        return;
    if (!r.vertices)
        throw BadRecord();
    if (n < 2)
        return;
    const WQDXFVertex* v = r.vertices;
    std::vector<CurveSegment> segments;
    if (n == 2) {
        segments.push_back(segmentFrom(v[0], v[1]));
    } else {
        int p = 0;
        int q = 1;
        Point2d d;
        if (!pointOf(v[p]).IsEqualTo(pointOf(v[q]), kEpsilon))
            d = (pointOf(v[q]) - pointOf(v[p])) / pointOf(v[p]).DistanceTo(pointOf(v[q]));
        if (d.Length() < kEpsilon)
            d = Point2d(1.0 / std::sqrt(2.0), 1.0 / std::sqrt(2.0));
        for (int k = 2; k < n; ++k) {
            const Point2d pq = pointOf(v[q]);
            const Point2d pk = pointOf(v[k]);
            if (pq.IsEqualTo(pk, kEpsilon))
                continue;
            const Point2d e = (pk - pq) / pq.DistanceTo(pk);
            if (std::abs(d.AngleTo(e, true)) > kEpsilon) {
                segments.push_back(segmentFrom(v[p], v[q]));
                p = q;
                d = e;
            }
            q = k;
        }
        segments.push_back(segmentFrom(v[p], v[n - 1]));
        // The closing edge belongs to the last vertex, bulge and all.
        if (r.closed)
            segments.push_back(segmentFrom(v[n - 1], v[0]));
    }
    for (const CurveSegment& seg : segments)
        emitSegment(r, seg, clip);
}

void GCadRecordConverter::convertText(const WQDXFRecord& r, const ClipRegion* clip)
{
    if (!r.text)
        return;
    QString text = QString::fromUtf16(r.text);
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    if (text.isEmpty())
        return;
    if (!(r.height >= kMinTextHeight))
        return;
    if (!r.point0)
        throw BadRecord();
    const Point2d position = pointOf(*r.point0);

    std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoText));
    auto* t = dynamic_cast<ICadTextEdo*>(edo.get());
    if (!t)
        return;
    setCommon(t, r);
    t->getText() = text;
    t->getFontName() = stringOf(r.fontName);
    t->getPosition() = position;
    t->setHeight(r.height);
    t->setAngle(r.rotation);
    if (auto* own = dynamic_cast<GCadTextEdo*>(t))
        setTextStyle(own, r);
    t->layoutTextBox(horizontalCode(r.hAlign), verticalCode(r.vAlign, r.hAlign));
    if (clip && !clipText(t, *clip))
        return;
    m_model->addEdo(edo.release());
}

// A text is cut where it is drawn, as a line is cut here: it keeps the clip region unless it lies wholly
// inside. False when nothing of it is inside.
bool GCadRecordConverter::clipText(ICadTextEdo* text, const ClipRegion& clip)
{
    const Box2d box = text->getBox();
    if (box.IsNull())
        return false;
    bool cutByBoundary = false;
    if (clip.bounded) {
        if (clip.loops.empty() || BoxRelation(kEpsilon, box, clip.box) == kRelApart)
            return false;
        const TextCover cover = textCover(box, clip.loops);
        if (cover == TextCover::None)
            return false;
        cutByBoundary = cover == TextCover::Part;
    }
    bool cutByHole = false;
    for (size_t i = 0; i < clip.holes.size(); ++i) {
        if (BoxRelation(kEpsilon, box, clip.holeBoxes[i]) == kRelApart)
            continue;
        const TextCover cover = textCover(box, clip.holes[i]);
        if (cover == TextCover::Whole)
            return false; // hidden inside an inverted boundary
        cutByHole = cutByHole || cover == TextCover::Part;
    }
    QVector<QPolygonF> loops;
    if (cutByHole) {
        // The shown area around the text (with room for strokes beyond its box): the region less the
        // inverted boundaries.
        const double room = std::max(box.maxx - box.minx, box.maxy - box.miny);
        const QRectF around(box.minx - room, box.miny - room, box.maxx - box.minx + 2.0 * room,
                            box.maxy - box.miny + 2.0 * room);
        for (QPolygonF ring : clip.chain.path(around).simplified().toSubpathPolygons()) {
            if (ring.size() > 1 && ring.first() == ring.last())
                ring.removeLast();
            loops.append(ring);
        }
    } else if (cutByBoundary) {
        for (const Loop* loop : clip.loops) {
            QPolygonF ring;
            for (const Point2d& p : *loop)
                ring.append(QPointF(p.x, p.y));
            loops.append(ring);
        }
    }
    if (!loops.isEmpty())
        text->setClip(loops);
    return true;
}

void GCadRecordConverter::setTextStyle(GCadTextEdo* t, const WQDXFRecord& r)
{
    if (r.point1 && (r.hAlign == 3 || r.hAlign == 5))
        t->setStretch(r.hAlign, pointOf(*r.point1));
    t->setMirror((r.textFlags & WQ_TEXT_BACKWARDS) != 0, (r.textFlags & WQ_TEXT_UPSIDE_DOWN) != 0);
    if (!r.runs || r.runCount <= 0)
        return;
    // The compare views keep their own text rule: the viewer's formats (lines, width, slant, face) neither
    // split a run nor make a plain line formatted.
    caddb::TextRuns runs;
    runs.reserve(static_cast<size_t>(r.runCount));
    bool plain = true;
    for (int32_t i = 0; i < r.runCount; ++i) {
        const WQDXFTextRun& in = r.runs[i];
        const WQDXFTextRun* before = i > 0 ? &r.runs[i - 1] : nullptr;
        if (before && in.stack == WQ_STACK_NONE && before->stack == WQ_STACK_NONE &&
            in.scale == before->scale && in.hasColor == before->hasColor &&
            (!in.hasColor || in.color == before->color)) {
            runs.back().length += in.length;
            continue;
        }
        caddb::TextRun run;
        run.start = in.start;
        run.length = in.length;
        run.scale = std::isfinite(in.scale) && in.scale > 0.0f ? in.scale : 1.0f;
        run.stack = in.stack;
        runs.push_back(run);
        plain = plain && in.scale == 1.0f && !in.hasColor && in.stack == WQ_STACK_NONE;
    }
    if (!plain)
        t->setRuns(runs);
}

bool GCadRecordConverter::readHatchLoops(const WQDXFRecord& r, LoopSet& loops)
{
    if (!r.loops || r.count == 0)
        return false;
    // Checked whole before anything is built.
    for (int i = 0; i < r.count; ++i) {
        if (!r.loops[i] || r.loops[i][0].loopCount < 0)
            throw BadRecord();
    }
    for (int i = 0; i < r.count; ++i) {
        const WQDXFVertex* lv = r.loops[i];
        const int n = lv[0].loopCount;
        if (n < 3)
            continue;
        auto loop = std::make_unique<Loop>();
        loop->reserve(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            loop->push_back(pointOf(lv[j]));
        if (std::abs(GetSignedArea(*loop)) < kMinLoopArea)
            continue;
        loops.push_back(loop.release());
    }
    return !loops.empty();
}

void GCadRecordConverter::convertPatternHatch(const WQDXFRecord& r, const ClipRegion* clip)
{
    if (r.patternCount < 0 || (r.patternCount > 0 && (!r.patternStarts || !r.patternEnds)))
        throw BadRecord();
    LoopSet loops;
    LoopsGuard guard(loops);
    if (!readHatchLoops(r, loops))
        return;
    if (clip) {
        Box2d box;
        GetLoopsBox(loops, box);
        if (!clip->cutLoops(loops, box))
            return;
    }

    std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoHatch));
    auto* hatch = dynamic_cast<ICadHatchEdo*>(edo.get());
    if (!hatch)
        return;
    setCommon(hatch, r);
    auto owned = std::make_unique<LoopSet>();
    owned->swap(loops);
    hatch->setLoops(owned.release());

    if (r.patternCount > 0) {
        std::vector<CurveSegment>& aux = hatch->getAuxList();
        for (int i = 0; i < r.patternCount; ++i) {
            const CurveSegment seg(Point2d(r.patternStarts[i].x, r.patternStarts[i].y),
                                   Point2d(r.patternEnds[i].x, r.patternEnds[i].y));
            // A piece of no length is a dot of the pattern (DOTS and the like): kept where it lies.
            if (isZeroLength(seg)) {
                if (!clip || clip->shows(seg.start))
                    aux.push_back(seg);
                continue;
            }
            if (!clip) {
                aux.push_back(seg);
                continue;
            }
            std::vector<CurveSegment> pieces;
            clip->cut(seg, pieces);
            for (const CurveSegment& piece : pieces) {
                if (!isZeroLength(piece))
                    aux.push_back(piece);
            }
        }
        hatch->setSolid(false);
    }
    m_model->addEdo(edo.release());
}

void GCadRecordConverter::convertFilledArea(const WQDXFRecord& r, const ClipRegion* clip)
{
    LoopSet loops;
    LoopsGuard guard(loops);
    if (!readHatchLoops(r, loops))
        return;
    if (clip) {
        Box2d box;
        GetLoopsBox(loops, box);
        if (clip->bounded && BoxRelation(kEpsilon, box, clip->box) == kRelApart)
            return;
        if (!clip->cutLoops(loops, box))
            return;
    }
    for (const std::vector<const Loop*>& area : filledAreas(loops)) {
        std::unique_ptr<ICadEdo> edo(m_model->getCreator()->createEdo(EdoHatch));
        auto* hatch = dynamic_cast<ICadHatchEdo*>(edo.get());
        if (!hatch)
            return;
        setCommon(hatch, r);
        // The hatch owns the set, and each copy as soon as it is in it.
        auto* set = new LoopSet();
        hatch->setLoops(set);
        for (const Loop* loop : area) {
            auto copy = std::make_unique<Loop>(*loop);
            set->push_back(copy.get());
            copy.release();
        }
        m_model->addEdo(edo.release());
    }
}
