#pragma once

#include "HarlLibExport.h"
#include "geometry/GRegionShape.h"

#include <QString>

#include <utility>
#include <vector>

class GBoxGridIndex;
class GDWGComparer;
class ICadEdo;
class IDifferItem;

// Turns the entities of a finished comparison that are not the same in both drawings into
// difference items: every entity gets a shape with a margin of the gap, touching shapes share
// an item, items whose regions meet are merged, and an item lying inside another becomes its
// child. The result replaces the contents of the comparer's collection. All shapes are in
// drawing 1's coordinates.
//
// Indexes find the few shapes or items near a shape or region, and the exact tests then run in
// creation order, so the items are those of a plain scan over all items; a large connected difference
// costs about as much as as many separate ones. The grouping stops within a moment when the comparison
// is cancelled: the collection then keeps what it held.
class HARLLIB_EXPORT GDifferGrouping
{
public:
    explicit GDifferGrouping(GDWGComparer* comparer);
    ~GDifferGrouping();
    GDifferGrouping(const GDifferGrouping&) = delete;
    GDifferGrouping& operator=(const GDifferGrouping&) = delete;

    void run();
    // How many pairs of shapes, boxes or outlines were tested: the measure of the grouping's work.
    size_t pairTests() const { return m_pairTests; }

    // The shape around an entity in its own drawing's coordinates: an axis-parallel line or any
    // entity other than a line gets its box grown by gap, an oblique line a band 2 * gap wide.
    static GRegionShape shapeOf(ICadEdo* edo, double gap);

private:
    struct Record
    {
        ICadEdo* edo;
        GRegionShape shape;
    };

    // False once the comparison was cancelled; reports the grouping's progress otherwise (step of the
    // phase under way).
    bool goOn(size_t step);
    // The position of the first item a shape touches, from the shapes placed near it; -1 when none.
    int touchedItem(const GRegionShape& shape, const std::vector<int>& nearShapes);
    // The shapes of a drawing's differing entities, by their left edge; false once the comparison was
    // cancelled.
    bool collect(bool ofDrawing1, std::vector<Record>& out) const;
    bool place(const std::vector<Record>& records, bool ofDrawing1, GBoxGridIndex& shapes);
    bool merge();
    bool nest();
    void publish();
    // B's shapes, entities and children go to A; B is destroyed.
    void moveInto(size_t a, size_t b);
    HarlDiffer::Box2d itemsExtent() const;

    GDWGComparer* m_comparer;
    std::vector<IDifferItem*> m_items;
    QString m_creator;
    QString m_createTime;
    // Where the grouping stands: the steps of the phases before this one, and the per mille last reported.
    size_t m_stepsBefore = 0;
    size_t m_stepsTotal = 0;
    int m_reported = -1;
    size_t m_calls = 0;
    size_t m_pairTests = 0;
    // The shapes placed so far (they live in the records) and the positions of their items.
    std::vector<const GRegionShape*> m_placedShapes;
    std::vector<int> m_shapeOwner;
    std::vector<std::vector<int>> m_shapesOfItem; // while the item may still take shapes
    std::vector<std::pair<int, int>> m_owners;    // (item, shape) near the shape being placed
};
