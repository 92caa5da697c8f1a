/*
 * Sorts a drawing's entities into one list per kind, each with a parallel array of x keys, and
 * hands out the index at which a sweep search starts scanning such a list. Building gathers the
 * entities from the model, then sorts each kind by one reference point per entity. The start
 * indices are state shared between searches: a caller gets one by reference and may advance it,
 * and the next request for that slot pulls it back if it went too far. Building comes first, as it
 * replaces the lists and zeroes the starts.
 */
#include "compare/GEdoSweepList.h"

#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModel.h"
#include "model/ICadTextEdo.h"

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const std::vector<ICadEdo*> kNoSweepEdos;
const std::vector<double> kNoKeys;

struct Keyed
{
    double x;
    double y;
    size_t index;
    ICadEdo* edo;
};

// A total order on doubles: a non-number sorts after every number and equals another one, so a
// broken coordinate cannot break the sort.
int compareKey(double a, double b)
{
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    if (na || nb)
        return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool keyedLess(const Keyed& a, const Keyed& b)
{
    if (const int c = compareKey(a.x, b.x))
        return c < 0;
    if (const int c = compareKey(a.y, b.y))
        return c < 0;
    // std::sort is not stable, so the collection index settles equal keys and makes the result
    // repeatable.
    return a.index < b.index;
}

bool isListedKind(int type)
{
    // The type doubles as an index into m_lists and m_keys, so this range test keeps other types
    // from indexing them.
    return type >= EdoLine && type <= EdoHatch;
}

} // namespace

GEdoSweepList::GEdoSweepList(GDWGComparer* comparer, bool isDrawing1)
    : m_comparer(comparer), m_isDrawing1(isDrawing1)
{
}

void GEdoSweepList::build(ICadModel* model)
{
    for (auto& l : m_lists)
        l.clear();
    for (auto& k : m_keys)
        k.clear();
    // The old starts index lists that are now gone. They are reset even for a null model, which
    // leaves every list empty.
    resetStartIndices();
    if (!model)
        return;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext()) {
        ICadEdo* e = it->current();
        if (e && isListedKind(e->getType()))
            m_lists[static_cast<size_t>(e->getType())].push_back(e);
    }
    // The kinds sort side by side.
    QThreadPool pool;
    pool.setMaxThreadCount(static_cast<int>(kKinds));
    // Each task touches only the two vectors of its own kind, so no lock is needed.
    for (size_t kind = 0; kind < kKinds; ++kind)
        pool.start([this, kind]() { sortByKey(m_lists[kind], m_keys[kind]); });
    // Waits without a time limit, because the tasks write to members that callers read once build
    // returns.
    pool.waitForDone(-1);
}

const std::vector<ICadEdo*>& GEdoSweepList::list(int kind) const
{
    return isListedKind(kind) ? m_lists[static_cast<size_t>(kind)] : kNoSweepEdos;
}

const std::vector<double>& GEdoSweepList::keys(int kind) const
{
    return isListedKind(kind) ? m_keys[static_cast<size_t>(kind)] : kNoKeys;
}

int& GEdoSweepList::startFor(Slot slot, double advanceBelow)
{
    int& start = m_starts[static_cast<size_t>(slot)];
    const std::vector<double>& k = keys(kindOfSlot(slot));
    // Keeps the start within 0..size so that the read of the entry before it stays in range. A
    // start equal to size is valid and leaves nothing to scan.
    start = std::max(0, std::min(start, static_cast<int>(k.size())));
    // The entry before the start already reaches into this search's window: go back to the
    // first entry that does (the keys ascend, non-numbers last).
    if (start > 0 && !(k[static_cast<size_t>(start) - 1] < advanceBelow)) {
        // With keys 1, 3, 5, 7 and start 3, advanceBelow 2 finds 5 before the start, and the
        // bisection returns index 1 (key 3). With advanceBelow 6 the start stays at 3.
        const auto first = std::partition_point(k.begin(), k.begin() + start,
                                                [advanceBelow](double v) { return v < advanceBelow; });
        start = static_cast<int>(first - k.begin());
    }
    return start;
}

int GEdoSweepList::kindOfSlot(Slot slot)
{
    switch (slot) {
    case LineSlot:
        return EdoLine;
    case ArcSlot:
    // Half arcs share the arc list but keep their own start, so the two sweeps do not move each
    // other's position.
    case HalfArcSlot:
        return EdoArc;
    case CircleSlot:
        return EdoCircle;
    case TextSlot:
        return EdoText;
    default:
        return EdoHatch;
    }
}

GEdoSweepList::Slot GEdoSweepList::slotOfKind(int kind)
{
    switch (kind) {
    case EdoLine:
        return LineSlot;
    case EdoArc:
        return ArcSlot;
    case EdoCircle:
        return CircleSlot;
    case EdoText:
        return TextSlot;
    default:
        return HatchSlot;
    }
}

void GEdoSweepList::sortKey(ICadEdo* e, double& x, double& y)
{
    HarlDiffer::Point2d p;
    const int type = e->getType();
    auto* line = type == EdoLine ? dynamic_cast<ICadLineEdo*>(e) : nullptr;
    auto* arc = type == EdoArc ? dynamic_cast<ICadArcEdo*>(e) : nullptr;
    auto* circle = type == EdoCircle ? dynamic_cast<ICadCircleEdo*>(e) : nullptr;
    auto* text = type == EdoText ? dynamic_cast<ICadTextEdo*>(e) : nullptr;
    if (line) {
        p = line->getStartPoint();
    } else if (arc) {
        p = arc->getCenter();
    } else if (circle) {
        p = circle->getCenter();
    } else if (text) {
        p = text->getAlignPoint();
    } else {
        // Hatches land here, and so does an entity whose cast to its kind's interface failed.
        const HarlDiffer::Box2d box = e->getBox();
        p = HarlDiffer::Point2d(box.minx, box.miny);
    }
    x = p.x;
    y = p.y;
}

void GEdoSweepList::sortByKey(std::vector<ICadEdo*>& edos, std::vector<double>& keys)
{
    // The keys are read once per entity here, not in every comparison of the sort.
    std::vector<Keyed> keyed(edos.size());
    for (size_t i = 0; i < edos.size(); ++i) {
        keyed[i].index = i;
        keyed[i].edo = edos[i];
        sortKey(edos[i], keyed[i].x, keyed[i].y);
    }
    std::sort(keyed.begin(), keyed.end(), keyedLess);
    keys.resize(edos.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
        edos[i] = keyed[i].edo;
        // Only x is kept for the searches; y serves to order entries of equal x.
        keys[i] = keyed[i].x;
    }
}
