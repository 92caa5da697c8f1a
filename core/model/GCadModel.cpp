#include "model/GCadModel.h"

#include "geometry/Epsilon.h"
#include "geometry/GBoxTree2d.h"
#include "geometry/GeomBase.h"
#include "geometry/IntersectFunc.h"
#include "geometry/LoopSet.h"
#include "geometry/LoopsIntersection.h"
#include "model/GCadArcEdo.h"
#include "model/GCadCircleEdo.h"
#include "model/GCadEdoIterator.h"
#include "model/GCadHatchEdo.h"
#include "model/GCadLayers.h"
#include "model/GCadLineEdo.h"
#include "model/GCadPointEdo.h"
#include "model/GCadSelSet.h"
#include "model/GCadTextEdo.h"
#include "model/GPoolMap.h"
#include "model/ICadModelListener.h"
#include "model/ICadModelViewData.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

using namespace HarlDiffer;

namespace {

// A model of at least this many entities frees them on the pool's threads, in ranges of kFreeChunk.
const size_t kParallelFreeEdos = 65536;
const size_t kFreeChunk = 16384;
// A model of at least this many entities merges its boxes for the extents in ranges of kExtentsChunk on the
// pool's threads (an arc's box costs a few sines).
const size_t kParallelExtents = 65536;
const size_t kExtentsChunk = 16384;

// Whether merging box in another order may give other bits: comparisons with NaN depend on the order, and of
// two equal zeros the one met first stays.
bool orderMatters(const Box2d& box)
{
    for (double v : {box.minx, box.miny, box.maxx, box.maxy})
        if (std::isnan(v) || (v == 0.0 && std::signbit(v)))
            return true;
    return false;
}

// The boxes of edos[first, last) merged in turn, starting from the first.
Box2d mergedBoxes(const std::vector<ICadEdo*>& edos, size_t first, size_t last, bool* ordered)
{
    Box2d box = edos[first]->getBox();
    bool matters = orderMatters(box);
    for (size_t i = first + 1; i < last; ++i) {
        const Box2d b = edos[i]->getBox();
        matters = matters || orderMatters(b);
        box.MergeBox(b);
    }
    if (ordered)
        *ordered = matters;
    return box;
}

// The extents as merging every entity's box in turn gives them. A large model merges ranges on the pool's
// threads, then the ranges in turn: merging keeps the least and greatest values, which are the same whatever
// the order unless a value is NaN or a negative zero; then the boxes are merged in turn after all.
Box2d extentsOf(const std::vector<ICadEdo*>& edos)
{
    if (edos.size() < kParallelExtents || !livePool())
        return mergedBoxes(edos, 0, edos.size(), nullptr);
    struct Range
    {
        size_t first;
        size_t last;
        Box2d box;
        bool ordered;
    };
    std::vector<Range> ranges;
    for (size_t first = 0; first < edos.size(); first += kExtentsChunk)
        ranges.push_back({first, std::min(first + kExtentsChunk, edos.size()), Box2d(), false});
    poolMap(ranges, [&edos](Range& r) { r.box = mergedBoxes(edos, r.first, r.last, &r.ordered); });
    Box2d box = ranges.front().box;
    for (const Range& r : ranges) {
        if (r.ordered)
            return mergedBoxes(edos, 0, edos.size(), nullptr);
        if (&r != &ranges.front())
            box.MergeBox(r.box);
    }
    return box;
}

// The closed five-point outline of a box, corner order as the selection uses it.
Loop* boxLoop(const Box2d& b)
{
    return new Loop{Point2d(b.minx, b.miny), Point2d(b.minx, b.maxy), Point2d(b.maxx, b.maxy),
                    Point2d(b.maxx, b.miny), Point2d(b.minx, b.miny)};
}

// Arc kind of a sweep given as end angle - start angle, in degrees.
int arcKindOfSweep(double d)
{
    if (d > 180.0)
        return kArcCcwMajor;
    if (d >= 0.0)
        return kArcCcwMinor;
    if (d >= -180.0)
        return kArcCwMinor;
    return kArcCwMajor;
}

// The arc meets one of the box's diagonals.
bool arcMeetsDiagonals(const Box2d& box, const Point2d& start, const Point2d& end, const Point2d& centre,
                       int kind, double radius)
{
    Point2d c, d;
    if (ArcSegmentIntersection(Point2d(box.minx, box.miny), Point2d(box.maxx, box.maxy), start, end, centre,
                               kind, radius, kEpsilon, c, d) > 0)
        return true;
    return ArcSegmentIntersection(Point2d(box.minx, box.maxy), Point2d(box.maxx, box.miny), start, end,
                                  centre, kind, radius, kEpsilon, c, d) > 0;
}

// The common area of the outline and the selection exceeds epsilon.
bool areaMeetsSelection(const LoopSet& outline, const LoopSet& selection)
{
    unsigned char closing = 0;
    LoopSet* common = LoopsIntersection(outline, selection, &closing);
    if (!common)
        return false;
    const bool hit = GetLoopsArea(*common) > kEpsilon;
    FreeLoops(*common);
    delete common;
    return hit;
}

bool crossesBox(ICadEdo* edo, const Box2d& box, const LoopSet& selection, const LoopSet& selectionCcw)
{
    switch (edo->getType()) {
    case EdoLine: {
        auto* line = dynamic_cast<ICadLineEdo*>(edo);
        if (!line)
            return false;
        // Crossings of the box edges, or line ends inside the box.
        const CurveSegment seg(line->getStartPoint(), line->getEndPoint());
        PointList points;
        CurveLoopsIntersections(seg, selection, kEpsilon, points);
        return !points.empty();
    }
    case EdoArc: {
        auto* arc = dynamic_cast<ICadArcEdo*>(edo);
        if (!arc)
            return false;
        const int kind = arcKindOfSweep(arc->getEndAngle() - arc->getStartAngle());
        return arcMeetsDiagonals(box, arc->getStartPoint(), arc->getEndPoint(), arc->getCenter(), kind,
                                 arc->getRadius());
    }
    case EdoCircle: {
        auto* circle = dynamic_cast<ICadCircleEdo*>(edo);
        if (!circle)
            return false;
        const Point2d centre = circle->getCenter();
        const double r = circle->getRadius();
        // The circle as the major arc from its leftmost to its rightmost point.
        Point2d left = centre, right = centre;
        CircleLineIntersection(left, r, kEpsilon, centre, Point2d(1.0, 0.0), right, centre);
        return arcMeetsDiagonals(box, left, right, centre, kArcCcwMajor, r);
    }
    case EdoText: {
        const Box2d tb = edo->getBox();
        LoopSet outline{boxLoop(tb)};
        const bool hit = areaMeetsSelection(outline, selection);
        FreeLoops(outline);
        return hit;
    }
    case EdoHatch: {
        auto* hatch = dynamic_cast<ICadHatchEdo*>(edo);
        if (!hatch || !hatch->getLoops() || hatch->getLoops()->empty())
            return false;
        // The loop intersection links pieces end to start, so both outlines
        // must run the same way round. The readers make a hatch's outer loop
        // counter-clockwise (holes clockwise); against the clockwise selection
        // loop a hatch crossing the box edge would never be picked.
        const LoopSet& loops = *hatch->getLoops();
        const bool ccw = loops.front() && GetSignedArea(*loops.front()) > 0.0;
        return areaMeetsSelection(loops, ccw ? selectionCcw : selection);
    }
    default:
        // Points and polygons are never picked by a box.
        return false;
    }
}

} // namespace

GCadModel::GCadModel() : m_layers(new GCadLayers()), m_selSet(new GCadSelSet()) {}

GCadModel::~GCadModel()
{
    notifyListeners(ModelDestroyed);
    m_viewData.reset();
    freeEdos();
    delete m_layers;
    delete m_selSet;
    delete m_boxTree;
}

void GCadModel::freeEdos()
{
    // Freeing a large drawing entity by entity keeps a user waiting when closing it: the pool's threads
    // share the work. A model freed at exit (a static) finds no pool, and one thread does it.
    if (m_edos.size() < kParallelFreeEdos || !livePool()) {
        for (ICadEdo* edo : m_edos)
            delete edo;
        return;
    }
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t first = 0; first < m_edos.size(); first += kFreeChunk)
        ranges.emplace_back(first, std::min(first + kFreeChunk, m_edos.size()));
    poolMap(ranges, [this](const std::pair<size_t, size_t>& range) {
        for (size_t i = range.first; i < range.second; ++i)
            delete m_edos[i];
    });
}

std::shared_ptr<ICadModelViewData>
GCadModel::viewData(const std::function<std::shared_ptr<ICadModelViewData>()>& make)
{
    QMutexLocker lock(&m_lock);
    if (!m_viewData && make)
        m_viewData = make();
    return m_viewData;
}

void GCadModel::assign(const IObjectIntf*) {}

IObjectIntf* GCadModel::clone() const
{
    return nullptr;
}

void GCadModel::addEdo(ICadEdo* edo)
{
    if (!edo)
        return;
    QMutexLocker locker(&m_lock);
    m_edos.push_back(edo);
    m_extentsValid = false;
    // A box index built earlier would not know the new entity.
    delete m_boxTree;
    m_boxTree = nullptr;
}

int GCadModel::takeIds(int count)
{
    QMutexLocker locker(&m_lock);
    const int first = m_nextId;
    m_nextId += count;
    return first;
}

void GCadModel::addNewEdos(std::vector<ICadEdo*> edos)
{
    edos.erase(std::remove(edos.begin(), edos.end(), nullptr), edos.end());
    QMutexLocker locker(&m_lock);
    if (m_edos.empty())
        m_edos = std::move(edos);
    else
        m_edos.insert(m_edos.end(), edos.begin(), edos.end());
    m_extentsValid = false;
    delete m_boxTree;
    m_boxTree = nullptr;
}

bool GCadModel::containsEdo(ICadEdo* edo) const
{
    return std::find(m_edos.begin(), m_edos.end(), edo) != m_edos.end();
}

ICadLayers* GCadModel::getLayers()
{
    return m_layers;
}

Box2d GCadModel::getExtents()
{
    QMutexLocker locker(&m_lock);
    if (!m_extentsValid) {
        // Without entities a zero box at the origin, not the null box.
        m_extents = m_edos.empty() ? Box2d(0.0, 0.0, 0.0, 0.0) : extentsOf(m_edos);
        m_extentsValid = true;
    }
    return m_extents;
}

ICadEdoIterator* GCadModel::createIterator()
{
    return new GCadEdoIterator(m_edos);
}

void GCadModel::addListener(ICadModelListener* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void GCadModel::removeListener(ICadModelListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void GCadModel::notifyListeners(int code)
{
    if (code == ModelLoaded) {
        for (ICadEdo* edo : m_edos)
            edo->normalize();
    }
    // A listener may remove itself (or another) while it is told; the removed are skipped.
    const std::vector<ICadModelListener*> listeners = m_listeners;
    for (ICadModelListener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->onModelChanged(code);
    }
}

ICadSelSet* GCadModel::getSelSet()
{
    QMutexLocker locker(&m_lock);
    return m_selSet;
}

void GCadModel::queryEdos(const Box2d& box)
{
    if (box.minx > box.maxx || box.miny > box.maxy)
        return;

    QMutexLocker locker(&m_lock);
    m_selSet->clear();

    if (!m_boxTree) {
        m_boxTree = new GBoxTree2d();
        for (ICadEdo* edo : m_edos) {
            const Box2d b = edo->getBox();
            if (!b.IsNull())
                m_boxTree->addNode(m_boxTree->insert(b, edo));
        }
    }

    LoopSet selection{boxLoop(box)};
    LoopSet selectionCcw{boxLoop(box)};
    ReversePoints(*selectionCcw.front());
    for (void* item : m_boxTree->search(box)) {
        auto* edo = static_cast<ICadEdo*>(item);
        if (crossesBox(edo, box, selection, selectionCcw))
            m_selSet->add(edo);
    }
    FreeLoops(selection);
    FreeLoops(selectionCcw);
}

void GCadModel::setOffsetScale(Point2d offset, double scale)
{
    m_offset = offset;
    m_scale = scale;
}

ICadEdo* GCadModel::createEdo(int type)
{
    ICadEdo* edo = nullptr;
    switch (type) {
    case EdoLine:
        edo = new GCadLineEdo();
        break;
    case EdoArc:
        edo = new GCadArcEdo();
        break;
    case EdoCircle:
        edo = new GCadCircleEdo();
        break;
    case EdoText:
        edo = new GCadTextEdo();
        break;
    case EdoHatch:
        edo = new GCadHatchEdo();
        break;
    case EdoPoint:
        edo = new GCadPointEdo();
        break;
    default:
        // Polygons are made by the views directly, never by a model.
        return nullptr;
    }
    edo->setId(m_nextId++);
    edo->setModel(this);
    edo->setHighlighted(false);
    edo->setChecked(false);
    return edo;
}
