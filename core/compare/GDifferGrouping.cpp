#include "compare/GDifferGrouping.h"

#include "compare/GBoxGridIndex.h"
#include "compare/GDWGComparer.h"
#include "compare/GItemBoxTree.h"
#include "geometry/Epsilon.h"
#include "geometry/GDifferRegion.h"
#include "geometry/GeomBase.h"
#include "geometry/PolygonFunc.h"
#include "model/GUtilFunc.h"
#include "model/ICadEdo.h"
#include "model/ICadLineEdo.h"
#include "results/IDifferItem.h"
#include "results/IDifferItems.h"

#include <algorithm>
#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::kEpsilon;
using HarlDiffer::Point2d;

namespace {

Box2d grown(const Box2d& b, double d)
{
    return Box2d(b.minx - d, b.miny - d, b.maxx + d, b.maxy + d);
}

// Outlines whose boxes lie further apart than this relate as apart (0) for PolygonRelation
// with the core epsilon, so the pair need not be examined.
constexpr double kNestMargin = 4.0 * kEpsilon;

} // namespace

GDifferGrouping::GDifferGrouping(GDWGComparer* comparer) : m_comparer(comparer) {}

GDifferGrouping::~GDifferGrouping()
{
    // Items that never reached the collection (only on an early exit) are ours to free.
    for (IDifferItem* item : m_items)
        if (item && !item->getParent())
            delete item;
}

GRegionShape GDifferGrouping::shapeOf(ICadEdo* edo, double gap)
{
    if (edo->getType() == EdoLine) {
        if (auto* line = dynamic_cast<ICadLineEdo*>(edo)) {
            const Point2d s = line->getStartPoint();
            const Point2d e = line->getEndPoint();
            if (std::abs(s.x - e.x) <= kEpsilon || std::abs(s.y - e.y) <= kEpsilon) {
                const Box2d box(s, e);
                return GRegionShape(box.minx - gap, box.miny - gap, box.maxx + gap, box.maxy + gap);
            }
            const Point2d u = e - s;
            Point2d v = u.Normalize() * (2.0 * gap);
            v.RotateHalfPiSelf(false);
            const Point2d origin = s - v / 2.0;
            return GRegionShape(u, v, origin.x, origin.y);
        }
    }
    const Box2d box = edo->getBox();
    return GRegionShape(box.minx - gap, box.miny - gap, box.maxx + gap, box.maxy + gap);
}

bool GDifferGrouping::collect(bool ofDrawing1, std::vector<Record>& out) const
{
    const QList<ICadEdo*>& taken = ofDrawing1 ? m_comparer->getTaken1() : m_comparer->getTaken2();
    const double halfTolerance = m_comparer->shortLineLimit(ofDrawing1);
    // Not reserved for every entity taken: only the differences are kept, and a large drawing's records
    // would take hundreds of megabytes for a few thousand differences.
    size_t looked = 0;
    for (ICadEdo* e : taken) {
        // Shaping the differences of a large drawing takes seconds: a cancel is looked at from the first
        // entity on, every thousand entities.
        if ((looked++ & 1023) == 0 && m_comparer->isCancelled())
            return false;
        if (e->getState() == EdoSame)
            continue;
        // A checked line stays listed also where a larger tolerance makes it too short to compare.
        if (e->getType() == EdoLine && !e->isChecked()) {
            auto* line = dynamic_cast<ICadLineEdo*>(e);
            if (!line || line->getLength() < halfTolerance)
                continue;
        }
        out.push_back({e, m_comparer->regionShapeOf(e, ofDrawing1)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Record& a, const Record& b) { return a.shape.box.minx < b.shape.box.minx; });
    return true;
}

bool GDifferGrouping::goOn(size_t step)
{
    // Called for every unit of work and looked at every thousand calls: often enough to stop within a
    // moment, rarely enough to cost nothing.
    if ((++m_calls & 1023) != 0)
        return true;
    if (m_comparer->isCancelled())
        return false;
    const size_t total = std::max<size_t>(1, m_stepsTotal);
    const int perMille = static_cast<int>(std::min<size_t>(1000, (m_stepsBefore + step) * 1000 / total));
    if (perMille / 10 > m_reported / 10) {
        m_reported = perMille;
        emit m_comparer->groupingProgress(perMille, 1000);
    }
    return true;
}

int GDifferGrouping::touchedItem(const GRegionShape& shape, const std::vector<int>& nearShapes)
{
    const double tolerance = m_comparer->getLineTolerance();
    const double gap = m_comparer->getGap();
    // With a gap wider than the core epsilon two shapes touch only when their boxes meet within the gap: a
    // region's own scan (by left edge, up to the first shape starting beyond the gap) then finds a touching
    // shape exactly when one of the shapes near this one touches it, so only those are tested.
    const bool nearShapesDecide = gap >= 2.0 * kEpsilon;
    // Shapes whose boxes lie further apart than this never touch (see place).
    const double reach = 2.0 * std::max(gap, kEpsilon);
    m_owners.clear();
    for (int id : nearShapes)
        if (m_placedShapes[static_cast<size_t>(id)]->box.IsIntersectant(shape.box, reach))
            m_owners.emplace_back(m_shapeOwner[static_cast<size_t>(id)], id);
    // The first item in creation order that the shape touches.
    std::sort(m_owners.begin(), m_owners.end());
    for (size_t k = 0; k < m_owners.size();) {
        const int owner = m_owners[k].first;
        size_t end = k;
        while (end < m_owners.size() && m_owners[end].first == owner)
            ++end;
        GDifferRegion* region = m_items[static_cast<size_t>(owner)]->getRegion();
        if (!nearShapesDecide) {
            ++m_pairTests;
            if (region->testShape(shape, tolerance, gap) == GDifferRegion::Touches)
                return owner;
        } else if (region->size() <= GDifferRegion::kMaxScannedShapes &&
                   region->getBox().IsIntersectant(shape.box, gap)) {
            for (size_t m = k; m < end; ++m) {
                ++m_pairTests;
                if (m_placedShapes[static_cast<size_t>(m_owners[m].second)]->touches(shape, tolerance, gap) ==
                    1)
                    return owner;
            }
        }
        k = end;
    }
    return -1;
}

bool GDifferGrouping::place(const std::vector<Record>& records, bool ofDrawing1, GBoxGridIndex& shapes)
{
    // A shape touches another only when their boxes meet within the gap (rectangles) or the core epsilon
    // (parallelograms).
    const double reach = 2.0 * std::max(m_comparer->getGap(), kEpsilon);
    std::vector<int> nearShapes;
    size_t step = 0;
    for (const Record& r : records) {
        if (!goOn(step++))
            return false;
        shapes.query(grown(r.shape.box, reach), nearShapes);
        int owner = touchedItem(r.shape, nearShapes);
        if (owner < 0) {
            IDifferItem* created = m_comparer->getItems()->createItem();
            created->getCreator() = m_creator;
            created->getCreateTime() = m_createTime;
            m_items.push_back(created);
            owner = static_cast<int>(m_items.size() - 1);
        }
        IDifferItem* target = m_items[static_cast<size_t>(owner)];
        const int placed = static_cast<int>(m_placedShapes.size());
        shapes.insert(r.shape.box, placed);
        m_placedShapes.push_back(&r.shape);
        m_shapeOwner.push_back(owner);
        if (static_cast<size_t>(owner) >= m_shapesOfItem.size())
            m_shapesOfItem.resize(static_cast<size_t>(owner) + 1);
        m_shapesOfItem[static_cast<size_t>(owner)].push_back(placed);
        target->getRegion()->addShape(r.shape);
        // A region grown past the size it is scanned up to takes no further shape: its shapes leave the
        // index, so that a dense difference does not pass them again and again.
        if (target->getRegion()->size() == GDifferRegion::kMaxScannedShapes + 1) {
            for (int id : m_shapesOfItem[static_cast<size_t>(owner)])
                shapes.remove(id);
            std::vector<int>().swap(m_shapesOfItem[static_cast<size_t>(owner)]);
        }
        if (ofDrawing1)
            target->addEdo1(r.edo);
        else
            target->addEdo2(r.edo);
    }
    m_stepsBefore += records.size();
    return true;
}

void GDifferGrouping::moveInto(size_t a, size_t b)
{
    IDifferItem* A = m_items[a];
    IDifferItem* B = m_items[b];
    A->getRegion()->addShapes(B->getRegion()->getShapes());
    for (int i = 0; i < B->getEdo1Count(); ++i)
        A->addEdo1(B->getEdo1(i));
    for (int i = 0; i < B->getEdo2Count(); ++i)
        A->addEdo2(B->getEdo2(i));
    // Items nested in B stay in the result: destroying them with B would lose their entities.
    for (int n = B->getChildCount(); n > 0; --n) {
        A->addChild(B->getChild(0));
        if (B->getChildCount() >= n)
            break;
    }
    delete B;
    m_items[b] = nullptr;
}

Box2d GDifferGrouping::itemsExtent() const
{
    Box2d extent;
    for (IDifferItem* item : m_items)
        if (item)
            extent.MergeBox(item->getRegion()->getBox());
    return extent;
}

bool GDifferGrouping::merge()
{
    const double gap = m_comparer->getGap();
    // The items not yet looked at; until then each keeps the region it was placed with. An item leaves the
    // tree when its turn comes and when it is merged, so each is found at most once.
    std::vector<Box2d> boxes(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i])
            boxes[i] = m_items[i]->getRegion()->getBox();
    GItemBoxTree later(boxes);

    size_t done = 0;
    bool stopped = false;
    for (size_t i = 0; i < m_items.size() && !stopped; ++i) {
        if (!m_items[i])
            continue;
        later.remove(static_cast<int>(i));
        ++done;
        // The first later item whose region box meets A's within the gap joins, and the look starts again
        // with A's grown box. (testRegion is 3, apart, exactly when the boxes do not meet; 1 and 2 both
        // merge.)
        for (;;) {
            if (!goOn(done)) {
                stopped = true;
                break;
            }
            const int j = later.firstMeeting(m_items[i]->getRegion()->getBox(), gap);
            if (j < 0)
                break;
            later.remove(j);
            moveInto(i, static_cast<size_t>(j));
            ++done;
        }
    }
    m_pairTests += later.boxTests();
    return !stopped;
}

bool GDifferGrouping::nest()
{
    GBoxGridIndex regions(itemsExtent(), static_cast<int>(m_items.size()));
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i])
            regions.insert(m_items[i]->getRegion()->getBox(), static_cast<int>(i));

    std::vector<int> candidates;
    auto laterCandidates = [&](size_t i) {
        regions.query(grown(m_items[i]->getRegion()->getBox(), 2.0 * kNestMargin), candidates);
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [i](int id) { return static_cast<size_t>(id) <= i; }),
                         candidates.end());
    };
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!goOn(i))
            return false;
        if (!m_items[i])
            continue;
        laterCandidates(i);
        size_t next = i + 1; // the position the scan goes on from
        size_t k = 0;        // index into the candidates
        while (k < candidates.size()) {
            if (!goOn(i))
                return false;
            const size_t j = static_cast<size_t>(candidates[k]);
            if (j < next || !m_items[j]) {
                ++k;
                continue;
            }
            IDifferItem* A = m_items[i];
            IDifferItem* B = m_items[j];
            if (!A->getRegion()->getBox().IsIntersectant(B->getRegion()->getBox(), kNestMargin)) {
                ++k;
                continue;
            }
            ++m_pairTests;
            const int r = HarlDiffer::PolygonRelation(*A->getRegion()->getOutline(),
                                                      *B->getRegion()->getOutline(), kEpsilon);
            if (r == HarlDiffer::kRelOverlap || r == HarlDiffer::kRelEqual) {
                moveInto(i, j);
                // A has grown: look again from the next position.
                laterCandidates(i);
                next = j + 1;
                k = 0;
            } else if (r == HarlDiffer::kRelFirstInsideTouching || r == HarlDiffer::kRelFirstInside) {
                B->addChild(A);
                m_items[i] = nullptr;
                break;
            } else if (r == HarlDiffer::kRelSecondInsideTouching || r == HarlDiffer::kRelSecondInside) {
                A->addChild(B);
                m_items[j] = nullptr;
                next = i + 1;
                k = 0;
            } else {
                ++k;
            }
        }
    }
    return true;
}

void GDifferGrouping::publish()
{
    IDifferItems* items = m_comparer->getItems();
    items->clear();
    for (IDifferItem*& item : m_items) {
        if (item && !item->getParent())
            items->addItem(item);
        item = nullptr;
    }
    m_items.clear();
}

void GDifferGrouping::run()
{
    m_comparer->m_gap = m_comparer->getLineTolerance();
    m_creator = GUtilFunc::GetCurrentUser();
    m_createTime = GUtilFunc::GetTickCount();

    std::vector<Record> records1;
    std::vector<Record> records2;
    if (!collect(true, records1) || !collect(false, records2))
        return;

    Box2d extent;
    for (const Record& r : records1)
        extent.MergeBox(r.shape.box);
    for (const Record& r : records2)
        extent.MergeBox(r.shape.box);
    GBoxGridIndex shapes(extent, static_cast<int>(records1.size() + records2.size()));
    // The steps: each entity placed, then each item merged and nested (as many items as entities at most).
    m_stepsTotal = 3 * (records1.size() + records2.size());
    if (!place(records1, true, shapes) || !place(records2, false, shapes))
        return;
    m_stepsTotal = m_stepsBefore + 2 * m_items.size();
    if (!merge())
        return;
    m_stepsBefore += m_items.size();
    if (!nest())
        return;
    publish();
}
