/*
 * Gathers copies of shapes and tests whether another shape or region comes near them. Each
 * addition widens the joint box and drops the cached hull and the sort order, which are made again
 * on demand. Tests run from cheap to costly: joint box, shape count, then a scan by left edge.
 */
#include "geometry/GDifferRegion.h"

#include "geometry/ConvexHull.h"

#include <algorithm>

using HarlDiffer::Point2d;

GDifferRegion::GDifferRegion() = default;

GDifferRegion::~GDifferRegion()
{
    delete m_outline;
    for (GRegionShape* shape : m_shapes)
        delete shape;
}

void GDifferRegion::addShape(const GRegionShape& shape)
{
    auto* copy = new GRegionShape(shape);
    m_shapes.push_back(copy);
    m_box.MergeBox(copy->box);
    invalidateDerived();
}

void GDifferRegion::addShapes(const std::vector<GRegionShape*>& shapes)
{
    // By index over the count at entry: the list may be our own, which grows meanwhile.
    const size_t count = shapes.size();
    for (size_t i = 0; i < count; ++i) {
        if (shapes[i])
            addShape(*shapes[i]);
    }
}

int GDifferRegion::testShape(const GRegionShape& shape, double tolerance, double gap)
{
    sortShapes();
    if (m_shapes.empty() || !m_box.IsIntersectant(shape.box, gap))
        return Apart;
    if (size() > kMaxScannedShapes)
        return NoTouch;
    // With a gap of 2 and a shape ending at x = 10, the scan ends after the first r that starts
    // beyond 12.
    for (const GRegionShape* r : m_shapes) {
        if (r->touches(shape, tolerance, gap) == 1)
            return Touches;
        // Sorted by left edge: no later shape can start close enough.
        if (r->box.minx - gap > shape.box.maxx)
            break;
    }
    return NoTouch;
}

int GDifferRegion::testRegion(const GDifferRegion& other, double tolerance, double gap)
{
    if (m_shapes.empty() || !m_box.IsIntersectant(other.m_box, gap))
        return Apart;
    if (size() > kMaxScannedShapes || other.size() > kMaxScannedShapes || other.m_shapes.empty())
        return NoTouch;
    // Testing a region against itself sorts the very list being walked; walk it by index.
    for (size_t i = 0; i < other.m_shapes.size(); ++i) {
        // A single shape may come back Apart; since the joint boxes met, the answer for the region
        // is still NoTouch.
        if (testShape(*other.m_shapes[i], tolerance, gap) == Touches)
            return Touches;
    }
    return NoTouch;
}

std::vector<Point2d>* GDifferRegion::getOutline()
{
    if (!m_outline)
        m_outline = HarlDiffer::GetLoopsConvexHull(m_shapes);
    return m_outline;
}

GRegionShape* GDifferRegion::getShape(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return m_shapes[static_cast<size_t>(index)];
}

void GDifferRegion::sortShapes()
{
    if (m_sorted)
        return;
    // This reorders the list, so an index used with getShape before a test may name another shape
    // afterwards.
    std::stable_sort(m_shapes.begin(), m_shapes.end(),
                     [](const GRegionShape* a, const GRegionShape* b) { return a->box.minx < b->box.minx; });
    m_sorted = true;
}

void GDifferRegion::invalidateDerived()
{
    // Frees the hull that getOutline handed out, so callers must fetch it again after an addition.
    delete m_outline;
    m_outline = nullptr;
    m_sorted = false;
}
