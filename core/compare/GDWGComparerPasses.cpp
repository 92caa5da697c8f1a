// The passes that GDWGComparer offers beside compare: the exact-match pass, the sweep pass and
// the merge into drawing 2.
#include "compare/GDWGComparer.h"

#include "compare/GEdoTransform.h"
#include "geometry/GDifferRegion.h"
#include "geometry/GeomBase.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "model/ICadTextEdo.h"
#include "results/IDifferItem.h"
#include "results/IDifferItems.h"

#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

using HarlDiffer::Box2d;
using HarlDiffer::IsEqual;
using HarlDiffer::Point2d;

namespace {
Q_LOGGING_CATEGORY(lcPasses, "contrava.compare.passes")

// Kinds with an equality test; points and polygons have none and keep their states.
bool isPassKind(int type)
{
    return type >= EdoLine && type <= EdoHatch;
}

// The sweep pass handles the kinds in this order: the half-arc rule of the circles must see the
// arcs before the arc step decides them.
constexpr int kSweepOrder[] = {EdoLine, EdoCircle, EdoArc, EdoText, EdoHatch};

std::vector<ICadEdo*> entitiesOf(ICadModel* model, bool passKindsOnly)
{
    std::vector<ICadEdo*> out;
    out.reserve(static_cast<size_t>(std::max(0, model->getEdoCount())));
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext()) {
        ICadEdo* e = it->current();
        if (e && (!passKindsOnly || isPassKind(e->getType())))
            out.push_back(e);
    }
    return out;
}

// The tests seen from drawing 2: the first entity is one of drawing 2 and the second, of
// drawing 1, is mapped into drawing 2; the tolerances are the same distances measured there.
GEdoMatcher fromDrawing2(const GEdoMatcher& m)
{
    GEdoMatcher r = m;
    r.scale = 1.0 / m.scale;
    r.offset = Point2d(-m.offset.x / m.scale, -m.offset.y / m.scale);
    const double f = std::abs(m.scale);
    r.lineTolerance *= f;
    r.circleTolerance *= f;
    r.hatchTolerance *= f;
    r.textTolerance *= f;
    return r;
}

// The equality test and then the attribute test, with the looked-up entity e first.
bool exactTest(const GEdoMatcher& m, ICadEdo* e, ICadEdo* c)
{
    return c->getType() == e->getType() && m.isEqual(e, c) && m.attributesMatch(e, c);
}

ICadEdo* firstUndecided(const std::vector<ICadEdo*>& candidates)
{
    for (ICadEdo* c : candidates)
        if (c->getState() == EdoNotCompared)
            return c;
    return nullptr;
}

// The looked-up candidates of an entity: the first two, whether there were more, and whether they
// are all that the branching lookup could find.
struct Candidates
{
    ICadEdo* first[2] = {nullptr, nullptr};
    bool more = false;
    bool complete = false;
};

} // namespace

void GDWGComparer::buildMatchTrees()
{
    if (m_refused)
        return;
    std::array<std::vector<ICadEdo*>, 2> edos{entitiesOf(m_model1, false), entitiesOf(m_model2, false)};
    // The two indexes side by side, each taking its boxes on half the workers (a hatch or an arc
    // works its box out). The trees take the same entities in the same order when a lookup first
    // needs them; most passes never do.
    const int threads = std::max(1, workerCount() / 2);
    const auto fill = [this, &edos, threads](size_t side) {
        const std::vector<ICadEdo*>& list = edos[side];
        m_equalIndexes[side].fill(
            list.size(),
            [&list](size_t i, Box2d& box, int& type) {
                box = list[i]->getBox();
                type = list[i]->getType();
            },
            threads);
    };
    QThreadPool second;
    second.setMaxThreadCount(1);
    second.start([&fill]() { fill(1); });
    fill(0);
    second.waitForDone(-1);
    {
        const std::lock_guard<std::mutex> lock(m_matchTreeMutex);
        for (std::atomic<bool>& filled : m_matchTreeFilled)
            filled = false;
        for (std::atomic<int>& scans : m_pathScans)
            scans = 0;
        m_matchTree1.clear();
        m_matchTree2.clear();
    }
    m_matchEdos = std::move(edos);
    m_matchTreesBuilt = true;
}

GBoxMatchTree2d& GDWGComparer::filledMatchTree(bool ofDrawing1) const
{
    const size_t side = ofDrawing1 ? 0 : 1;
    GBoxMatchTree2d& tree = ofDrawing1 ? m_matchTree1 : m_matchTree2;
    if (m_matchTreeFilled[side].load(std::memory_order_acquire))
        return tree;
    const std::lock_guard<std::mutex> lock(m_matchTreeMutex);
    if (!m_matchTreeFilled[side].load(std::memory_order_relaxed)) {
        tree.clear();
        const std::vector<ICadEdo*>& edos = m_matchEdos[side];
        const GBoxEqualIndex& index = m_equalIndexes[side];
        std::vector<Box2d> boxes(index.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = index.box(i);
        tree.insertMany(boxes, std::vector<void*>(edos.begin(), edos.end()), std::max(1, workerCount() / 2));
        m_matchTreeFilled[side].store(true, std::memory_order_release);
    }
    return tree;
}

bool GDWGComparer::scanInsteadOfTree(size_t side) const
{
    // A scan is one pass over the drawing's boxes, the tree some tens of them: a few lookups the
    // index cannot answer are scanned, more than that fill the tree.
    constexpr int kScanBudget = 16;
    return !m_matchTreeFilled[side].load(std::memory_order_acquire) &&
           m_pathScans[side].fetch_add(1, std::memory_order_relaxed) < kScanBudget;
}

bool GDWGComparer::exactCandidates(ICadEdo* e, const Box2d& box, bool ofDrawing1, ExactScratch& scratch,
                                   std::vector<ICadEdo*>& out) const
{
    const Box2d mapped = ofDrawing1 ? m_matcher.boxToDrawing2(box) : m_matcher.boxToDrawing1(box);
    const size_t other = ofDrawing1 ? 1 : 0;
    const GEdoMatcher tests = ofDrawing1 ? m_matcher : fromDrawing2(m_matcher);
    const GBoxEqualIndex& index = m_equalIndexes[other];
    // The index answers for the tree's one-path lookup whenever it can, in the tree's order; a
    // scan of the boxes gives the same path for the few it cannot.
    const bool complete = index.findEqual(mapped, e->getType(), scratch.indices);
    if (complete || scanInsteadOfTree(other)) {
        if (!complete)
            index.findOnPath(mapped, e->getType(), scratch.indices);
        for (std::uint32_t i : scratch.indices) {
            ICadEdo* c = m_matchEdos[other][i];
            if (exactTest(tests, e, c))
                out.push_back(c);
        }
        return complete;
    }
    scratch.items.clear();
    filledMatchTree(!ofDrawing1).findEqual(mapped, scratch.items);
    for (void* item : scratch.items) {
        auto* c = static_cast<ICadEdo*>(item);
        if (exactTest(tests, e, c))
            out.push_back(c);
    }
    return false;
}

ICadEdo* GDWGComparer::exactPartner(ICadEdo* e, const Box2d& box, bool ofDrawing1,
                                    const std::vector<ICadEdo*>& treeCandidates, bool complete) const
{
    if (ICadEdo* c = firstUndecided(treeCandidates))
        return c;
    // When the index met every equal box of the kind on the tree's path, the branching lookup has
    // none to offer that the candidates lacked.
    if (complete)
        return nullptr;
    // The lookup follows one path and can miss an equal box that an ancestor's band sent down
    // another child; the branching lookup cannot, so it decides before the entity is given up
    // as only in its own drawing.
    const Box2d mapped = ofDrawing1 ? m_matcher.boxToDrawing2(box) : m_matcher.boxToDrawing1(box);
    const GEdoMatcher tests = ofDrawing1 ? m_matcher : fromDrawing2(m_matcher);
    const size_t other = ofDrawing1 ? 1 : 0;
    bool ambiguous = false;
    if (ICadEdo* only = onlyUndecidedNear(e, mapped, tests, other, ambiguous); only || !ambiguous)
        return only;
    std::vector<void*> found;
    filledMatchTree(!ofDrawing1).findAllEqual(mapped, found);
    for (void* item : found) {
        auto* c = static_cast<ICadEdo*>(item);
        if (c->getState() == EdoNotCompared && exactTest(tests, e, c))
            return c;
    }
    return nullptr;
}

ICadEdo* GDWGComparer::onlyUndecidedNear(ICadEdo* e, const Box2d& mapped, const GEdoMatcher& tests,
                                         size_t side, bool& ambiguous) const
{
    // The branching lookup finds every equal box; which one it gives first matters only when two
    // would do. Unless the tree is there anyway, the index tells whether one or none would.
    ambiguous = true;
    std::vector<std::uint32_t> near;
    if (m_matchTreeFilled[side].load(std::memory_order_acquire) ||
        !m_equalIndexes[side].findAllNear(mapped, e->getType(), near))
        return nullptr;
    ICadEdo* only = nullptr;
    for (std::uint32_t i : near) {
        ICadEdo* c = m_matchEdos[side][i];
        if (c->getState() != EdoNotCompared || !exactTest(tests, e, c))
            continue;
        if (only)
            return nullptr;
        only = c;
    }
    ambiguous = false;
    return only;
}

void GDWGComparer::exactMatchPass()
{
    if (m_refused)
        return;
    if (!m_matchTreesBuilt)
        buildMatchTrees();
    // The drawings as buildMatchTrees took them, in iteration order, with their boxes.
    const std::vector<ICadEdo*>& edos1 = m_matchEdos[0];
    const GBoxEqualIndex& index1 = m_equalIndexes[0];

    // The lookups of drawing 1 read only the filled lookups and the entities' geometry, so they
    // run on the workers; the states are then decided in iteration order, as one pass would.
    std::vector<Candidates> looked(edos1.size());
    constexpr size_t kChunk = 4096;
    const size_t chunks = (edos1.size() + kChunk - 1) / kChunk;
    const GBoxEqualIndex& index2 = m_equalIndexes[1];
    constexpr size_t kAhead = 8;
    const auto lookUp = [this, &edos1, &index1, &index2, &looked](size_t chunk) {
        ExactScratch scratch;
        std::vector<ICadEdo*> candidates;
        const size_t end = std::min(edos1.size(), (chunk + 1) * kChunk);
        for (size_t i = chunk * kChunk; i < end; ++i) {
            // Memory for the lookups ahead: the slot two steps ahead, then its chain and the entity.
            if (i + 2 * kAhead < end)
                index2.prefetchSlot(m_matcher.boxToDrawing2(index1.box(i + 2 * kAhead)),
                                    index1.tag(i + 2 * kAhead));
            if (i + kAhead < end) {
                index2.prefetchChain(m_matcher.boxToDrawing2(index1.box(i + kAhead)), index1.tag(i + kAhead));
                __builtin_prefetch(edos1[i + kAhead]);
            }
            // The type as the index took it: the entity itself is read only for a pass kind.
            if (!isPassKind(index1.tag(i)))
                continue;
            candidates.clear();
            Candidates& c = looked[i];
            c.complete = exactCandidates(edos1[i], index1.box(i), true, scratch, candidates);
            for (size_t j = 0; j < std::min<size_t>(2, candidates.size()); ++j)
                c.first[j] = candidates[j];
            c.more = candidates.size() > 2;
        }
    };
    if (chunks <= 1 || workerCount() == 1) {
        for (size_t chunk = 0; chunk < chunks; ++chunk)
            lookUp(chunk);
    } else {
        QThreadPool pool;
        pool.setMaxThreadCount(workerCount());
        for (size_t chunk = 0; chunk < chunks; ++chunk)
            pool.start([&lookUp, chunk]() { lookUp(chunk); });
        pool.waitForDone(-1);
    }

    std::vector<ICadEdo*> candidates;
    ExactScratch scratch;
    constexpr size_t kStateAhead = 16;
    for (size_t i = 0; i < edos1.size(); ++i) {
        // The states decided here are read and written far apart in memory: ask for them ahead.
        if (i + kStateAhead < edos1.size()) {
            __builtin_prefetch(edos1[i + kStateAhead]);
            __builtin_prefetch(looked[i + kStateAhead].first[0]);
        }
        if (!isPassKind(index1.tag(i)))
            continue;
        ICadEdo* e = edos1[i];
        candidates.clear();
        if (looked[i].more) {
            exactCandidates(e, index1.box(i), true, scratch, candidates);
        } else {
            for (ICadEdo* c : looked[i].first)
                if (c)
                    candidates.push_back(c);
        }
        ICadEdo* partner = exactPartner(e, index1.box(i), true, candidates, looked[i].complete);
        e->setState(partner ? EdoSame : EdoDeleted);
        if (partner)
            partner->setState(EdoSame);
    }

    // What is left of drawing 2 would be looked up the other way, but a partner must be an
    // undecided entity of its own kind, and the loop above decided every entity of drawing 1 of
    // the pass's kinds: each undecided one of drawing 2 is only in drawing 2.
    const std::vector<ICadEdo*>& edos2 = m_matchEdos[1];
    for (size_t i = 0; i < edos2.size(); ++i) {
        if (i + kStateAhead < edos2.size())
            __builtin_prefetch(edos2[i + kStateAhead]);
        if (isPassKind(index2.tag(i)) && edos2[i]->getState() == EdoNotCompared)
            edos2[i]->setState(EdoAdded);
    }
}

void GDWGComparer::buildSweepLists()
{
    if (m_refused)
        return;
    for (size_t side = 0; side < 2; ++side) {
        if (!m_sweepLists[side])
            m_sweepLists[side] = std::make_unique<GEdoSweepList>(this, side == 0);
    }
    QThreadPool second;
    second.setMaxThreadCount(1);
    second.start([this]() { m_sweepLists[1]->build(m_model2); });
    m_sweepLists[0]->build(m_model1);
    second.waitForDone(-1);
}

ICadEdo* GDWGComparer::sweepSearch(ICadEdo* e, int kind, bool ofDrawing1)
{
    GEdoSweepList& target = *m_sweepLists[ofDrawing1 ? 1 : 0];
    const double s = m_matcher.scale;
    const Point2d o = m_matcher.offset;
    const double k = GEdoMatcher::searchKey(e);
    const double key = ofDrawing1 ? k * s + o.x : (k - o.x) / s;
    if (!std::isfinite(key))
        return nullptr;
    // Every tolerance is a drawing-1 distance; a search in drawing 2 measures it there.
    const double into = ofDrawing1 ? std::abs(s) : 1.0;
    GEdoMatcher tests = m_matcher;
    double t = kind == EdoLine    ? tests.lineTolerance
               : kind == EdoHatch ? tests.hatchTolerance
               : kind == EdoText  ? tests.textTolerance
                                  : tests.circleTolerance;
    double shift = 0.0;
    if (auto* text = kind == EdoText ? dynamic_cast<ICadTextEdo*>(e) : nullptr) {
        // A text's window grows with its size; the test compares with the same width, on a copy
        // of the tests, so nothing shared changes.
        const double own = ofDrawing1 ? 1.0 : 1.0 / std::abs(s);
        const double width = std::abs(text->getTextWidth()) * own;
        const double height = std::abs(text->getHeight()) * own;
        t = std::max({t, std::isfinite(width) ? width / 3.0 : 0.0, std::isfinite(height) ? height : 0.0});
        tests.textTolerance = t;
        shift = std::isfinite(width) ? width / 2.0 * into : 0.0;
    }
    const double window = t * into;
    const double advanceBelow = key - shift - window;
    int& start = target.startFor(GEdoSweepList::slotOfKind(kind), advanceBelow);
    return tests.findNearestSweep(e, target.list(kind), target.keys(kind), key, window, start, ofDrawing1,
                                  advanceBelow);
}

bool GDWGComparer::matchHalfArcs(ICadEdo* circle, bool ofDrawing1)
{
    auto* c = dynamic_cast<ICadCircleEdo*>(circle);
    if (!c)
        return false;
    GEdoSweepList& target = *m_sweepLists[ofDrawing1 ? 1 : 0];
    const double as = std::abs(m_matcher.scale);
    const Point2d centre =
        ofDrawing1 ? m_matcher.toDrawing2(c->getCenter()) : m_matcher.toDrawing1(c->getCenter());
    const double radius = ofDrawing1 ? c->getRadius() * as : c->getRadius() / as;
    const double d = ofDrawing1 ? m_matcher.circleTolerance * as : m_matcher.circleTolerance;
    const double ta = m_matcher.angleTolerance;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius))
        return false;

    const std::vector<ICadEdo*>& arcs = target.list(EdoArc);
    const std::vector<double>& keys = target.keys(EdoArc);
    int& start = target.startFor(GEdoSweepList::HalfArcSlot, centre.x - d);
    while (static_cast<size_t>(start) < keys.size() && keys[static_cast<size_t>(start)] < centre.x - d)
        ++start;
    ICadEdo* halves[2] = {nullptr, nullptr};
    double deviations[2] = {0.0, 0.0};
    for (size_t i = static_cast<size_t>(start); i < arcs.size() && !(keys[i] > centre.x + d); ++i) {
        auto* a = dynamic_cast<ICadArcEdo*>(arcs[i]);
        if (!a || a->getState() != EdoNotCompared)
            continue;
        const double dx = std::abs(a->getCenter().x - centre.x);
        const double dy = std::abs(a->getCenter().y - centre.y);
        const double dr = std::abs(a->getRadius() - radius);
        if (!(dx <= d && dy <= d && dr <= d) || !(std::abs(a->getSweepAngle() - 180.0) <= 2.0 * ta))
            continue;
        // A first half may start just below 360 as well as just above 0, in either direction.
        const double startAngle = a->getStartAngle();
        int half = -1;
        if (std::abs(startAngle) <= ta || IsEqual(startAngle, 360.0, ta))
            half = 0;
        else if (IsEqual(startAngle, 180.0, ta))
            half = 1;
        if (half < 0)
            continue;
        const double deviation = dx + dy + dr;
        if (!halves[half] || deviation < deviations[half]) {
            halves[half] = a;
            deviations[half] = deviation;
        }
    }
    if (!halves[0] || !halves[1])
        return false;
    circle->setState(EdoSame);
    halves[0]->setState(EdoSame);
    halves[1]->setState(EdoSame);
    return true;
}

void GDWGComparer::sweepPass()
{
    if (m_refused)
        return;
    if (!m_sweepLists[0] || !m_sweepLists[1])
        buildSweepLists();
    GEdoSweepList& list1 = *m_sweepLists[0];
    GEdoSweepList& list2 = *m_sweepLists[1];
    list1.resetStartIndices();
    list2.resetStartIndices();

    for (const int kind : kSweepOrder) {
        for (ICadEdo* e : list1.list(kind)) {
            // Arcs already taken by a circle's half-arc rule stay taken.
            if (kind == EdoArc && e->getState() != EdoNotCompared)
                continue;
            if (ICadEdo* partner = sweepSearch(e, kind, true)) {
                e->setState(EdoSame);
                partner->setState(EdoSame);
            } else if (kind != EdoCircle || !matchHalfArcs(e, true)) {
                e->setState(EdoDeleted);
            }
        }
        for (ICadEdo* e : list2.list(kind)) {
            if (e->getState() != EdoNotCompared)
                continue;
            if (ICadEdo* partner = sweepSearch(e, kind, false)) {
                e->setState(EdoSame);
                partner->setState(EdoSame);
            } else if (kind != EdoCircle || !matchHalfArcs(e, false)) {
                e->setState(EdoAdded);
            }
        }
    }
}

bool GDWGComparer::mergeIntoDrawing2(double scale, const Point2d& offset)
{
    if (m_refused) {
        qCWarning(lcPasses) << "Merge into drawing 2 refused:" << m_error;
        return false;
    }
    if (!GEdoTransform::isUsable(scale, offset)) {
        qCWarning(lcPasses) << "Merge into drawing 2 refused: the transform (scale" << scale << ", offset"
                            << offset.x << offset.y << ") is not usable.";
        return false;
    }
    m_matcher.scale = scale;
    m_matcher.offset = offset;

    // Collected first: drawing 2 may be drawing 1 itself.
    std::vector<ICadEdo*> copies;
    for (ICadEdo* e : entitiesOf(m_model1, false)) {
        const int state = e->getState();
        if (state != EdoSame && state != EdoNotCompared)
            continue;
        if (ICadEdo* copy = e->clone())
            copies.push_back(copy);
    }
    ICadEdoCreator* creator = m_model2->getCreator();
    for (ICadEdo* copy : copies) {
        GEdoTransform::apply(copy, scale, offset);
        // A copy takes drawing 2's next id, so that ids stay unique within the drawing.
        if (ICadEdo* fresh = creator ? creator->createEdo(copy->getType()) : nullptr) {
            copy->setId(fresh->getId());
            delete fresh;
        }
        copy->setModel(m_model2);
        m_model2->addEdo(copy);
    }

    m_gap = getLineTolerance();
    if (m_items) {
        m_items->forEach(nullptr, [this](IDifferItem* item) {
            GDifferRegion* region = item->getRegion();
            if (!region)
                return true;
            for (int i = 0; i < item->getEdo1Count(); ++i)
                if (ICadEdo* e = item->getEdo1(i))
                    region->addShape(regionShapeOf(e, true));
            for (int i = 0; i < item->getEdo2Count(); ++i)
                if (ICadEdo* e = item->getEdo2(i))
                    region->addShape(regionShapeOf(e, false));
            return true;
        });
    }
    return true;
}
