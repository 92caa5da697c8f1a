#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/GRegionShape.h"
#include "geometry/Point2d.h"

#include <vector>

// The area one difference item covers: a growing set of owned shapes in the
// coordinates of drawing 1. The shapes are kept sorted by their left edge
// (lazily, on the first test after an addition) so that a scan can stop early.
class HARLLIB_EXPORT GDifferRegion
{
public:
    // Results of testShape and testRegion.
    enum TestResult
    {
        Touches = 1,
        NoTouch = 2,
        Apart = 3
    };
    // Regions with more shapes than this are not scanned shape by shape.
    static constexpr int kMaxScannedShapes = 1000;

    GDifferRegion();
    ~GDifferRegion();
    GDifferRegion(const GDifferRegion&) = delete;
    GDifferRegion& operator=(const GDifferRegion&) = delete;

    void addShape(const GRegionShape& shape);
    // Copies every non-null shape of the list; the list may be this region's own.
    void addShapes(const std::vector<GRegionShape*>& shapes);

    // 1 a shape of this region touches the shape, 2 the boxes meet within the gap
    // but nothing touches (or the region is too large to scan), 3 apart.
    int testShape(const GRegionShape& shape, double tolerance, double gap);
    // As testShape, for any shape of the other region.
    int testRegion(const GDifferRegion& other, double tolerance, double gap);

    // The convex hull of all shape corners, cached until the next addition; the
    // region keeps ownership.
    std::vector<HarlDiffer::Point2d>* getOutline();
    const HarlDiffer::Box2d& getBox() const { return m_box; }
    int size() const { return static_cast<int>(m_shapes.size()); }
    // Null when the index is out of range.
    GRegionShape* getShape(int index) const;
    const std::vector<GRegionShape*>& getShapes() const { return m_shapes; }
    void sortShapes();

private:
    void invalidateDerived();

    std::vector<GRegionShape*> m_shapes;
    bool m_sorted = false;
    HarlDiffer::Box2d m_box;
    std::vector<HarlDiffer::Point2d>* m_outline = nullptr;
};
