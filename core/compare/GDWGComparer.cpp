#include "compare/GDWGComparer.h"

#include "compare/BoxTreeCompareThread.h"
#include "compare/GCompareWorkContext.h"
#include "compare/GDWGAlignment.h"
#include "compare/GDifferGrouping.h"
#include "compare/IDWGCompareOptions.h"
#include "geometry/Epsilon.h"
#include "geometry/GBoxTree2d.h"
#include "model/GUtilFunc.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLineEdo.h"
#include "model/ICadModel.h"
#include "results/IDifferItem.h"
#include "results/IDifferItems.h"

#include <QLoggingCategory>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::kEpsilon;
using HarlDiffer::Point2d;

namespace {
Q_LOGGING_CATEGORY(lcCompare, "contrava.compare")

const std::vector<ICadEdo*> kNoEdos;

bool isComparedKind(int type)
{
    return type >= EdoLine && type <= EdoHatch;
}

// Runs look(begin, end) over [0, count) in chunks on a pool of `workers` threads; a single chunk, or a single
// worker, runs here.
template <typename Look> void inChunks(size_t count, size_t chunk, int workers, const Look& look)
{
    if (count <= chunk || workers == 1) {
        look(size_t(0), count);
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    for (size_t begin = 0; begin < count; begin += chunk)
        pool.start([&look, begin, count, chunk]() { look(begin, std::min(count, begin + chunk)); });
    pool.waitForDone(-1);
}
} // namespace

GDWGComparer::GDWGComparer(ICadModel* model1, ICadModel* model2, IDifferItems* items,
                           IDWGCompareOptions* options, const Box2d* selection, QObject* parent)
    : QObject(parent), m_model1(model1), m_model2(model2), m_items(items), m_options(options),
      m_matchTree1(kEpsilon),
      m_matchTree2(kEpsilon), m_equalIndexes{GBoxEqualIndex(kEpsilon), GBoxEqualIndex(kEpsilon)}
{
    m_matcher.options = options;
    m_matcher.angleTolerance = 5.0;
    if (!model1 || !model2) {
        m_refused = true;
        m_error = QStringLiteral("Both drawings are needed for a comparison.");
        qCCritical(lcCompare) << m_error;
        return;
    }
    if (!validateOptions())
        return;

    const Box2d extents = model1->getExtents();
    double t = 1.0;
    if (options) {
        t = options->getDistTolerance();
        m_matcher.scale = options->getScale();
        m_matcher.offset = options->getOffset();
    } else {
        const double w = extents.width() / 500.0;
        const double h = extents.height() / 500.0;
        const double m = std::min(w, h);
        if (m < t)
            t = m;
    }
    m_transformKnown = options != nullptr;
    m_matcher.lineTolerance = t;
    m_matcher.circleTolerance = t;
    m_matcher.hatchTolerance = t;
    m_matcher.textTolerance = t;

    m_selection = selection ? *selection : Box2d();
    m_whole = !(m_selection.minx < m_selection.maxx && m_selection.miny < m_selection.maxy);
    // The two drawings are taken side by side: each fills lists of its own. Without options
    // drawing 2 is taken as it lies for the alignment, and again once the transform is known.
    QThreadPool second;
    second.setMaxThreadCount(1);
    second.start([this, model2]() { takeDrawing(model2, false); });
    takeDrawing(model1, true);
    second.waitForDone(-1);
    for (auto& perKind : m_trees)
        for (auto& tree : perKind)
            tree = new GBoxTree2d();
}

int GDWGComparer::startState(const ICadEdo& e)
{
    return e.isChecked() ? EdoChanged : EdoNotCompared;
}

GDWGComparer::~GDWGComparer()
{
    // Large trees are freed side by side.
    size_t nodes = 0;
    for (const auto& perKind : m_trees)
        for (const GBoxTree2d* tree : perKind)
            nodes += tree ? static_cast<size_t>(tree->nodeCount()) : 0;
    QThreadPool pool;
    pool.setMaxThreadCount(workerCount());
    for (auto& perKind : m_trees) {
        for (GBoxTree2d* tree : perKind) {
            if (nodes > 100000)
                pool.start([tree]() { delete tree; });
            else
                delete tree;
        }
    }
    pool.start([this]() { m_matchTree2.clear(); });
    m_matchTree1.clear();
    pool.waitForDone(-1);
}

bool GDWGComparer::validateOptions()
{
    if (!m_options)
        return true;
    const double scale = m_options->getScale();
    const double tolerance = m_options->getDistTolerance();
    const Point2d offset = m_options->getOffset();
    if (scale == 0.0 || !std::isfinite(scale))
        m_error = QStringLiteral("The scale %1 of the compare options is not usable.").arg(scale);
    else if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        m_error = QStringLiteral("The offset of the compare options is not finite.");
    else if (!(tolerance >= 0.0) || !std::isfinite(tolerance))
        m_error =
            QStringLiteral("The distance tolerance %1 of the compare options is not usable.").arg(tolerance);
    else
        return true;
    m_refused = true;
    qCCritical(lcCompare) << "Comparison refused:" << m_error;
    return false;
}

double GDWGComparer::shortLineLimit(bool ofDrawing1) const
{
    const double limit = m_matcher.lineTolerance / 2.0;
    return ofDrawing1 ? limit : limit * std::abs(m_matcher.scale);
}

Box2d GDWGComparer::selectionOf(bool ofDrawing1) const
{
    if (ofDrawing1)
        return m_selection;
    // The part of drawing 2 that corresponds to the selection of drawing 1.
    return m_matcher.boxToDrawing2(m_selection);
}

void GDWGComparer::takeDrawing(ICadModel* model, bool ofDrawing1)
{
    const size_t side = ofDrawing1 ? 0 : 1;
    QList<ICadEdo*>& taken = ofDrawing1 ? m_taken1 : m_taken2;
    // Every tolerance is a distance of drawing 1; drawing 2 measures it through the scale.
    const double halfTolerance = shortLineLimit(ofDrawing1);
    // Until the transform is known, drawing 2 is taken whole for the alignment.
    const bool whole = m_whole || (!ofDrawing1 && !m_transformKnown);
    const Box2d rect = selectionOf(ofDrawing1);
    std::vector<ICadEdo*> edos;
    edos.reserve(static_cast<size_t>(std::max(0, model->getEdoCount())));
    ICadEdoIterator* it = model->createIterator();
    while (it->moveNext())
        if (ICadEdo* e = it->current())
            edos.push_back(e);
    delete it;

    // Each entity is looked at on its own, so the drawing is split among the workers; the
    // lists are then made in drawing order. Per entity: not taken, taken only, or its kind.
    constexpr signed char kNotTaken = -2;
    constexpr signed char kTakenOnly = -1;
    std::vector<signed char> verdict(edos.size());
    const auto look = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            ICadEdo* e = edos[i];
            e->setState(startState(*e));
            signed char v = kTakenOnly;
            if (!whole && !e->getBox().IsIntersectant(rect, kEpsilon)) {
                v = kNotTaken;
            } else if (isComparedKind(e->getType())) {
                v = static_cast<signed char>(e->getType());
                if (v == EdoLine) {
                    auto* line = dynamic_cast<ICadLineEdo*>(e);
                    // Lines this short are taken but too small to compare.
                    if (!line || line->getLength() < halfTolerance)
                        v = kTakenOnly;
                }
            }
            verdict[i] = v;
        }
    };
    inChunks(edos.size(), 16384, workerCount(), look);

    // Each list grows once: a large drawing's lists would otherwise be copied over and over as they grow.
    std::array<size_t, kKindCount> counts{};
    for (signed char v : verdict)
        if (v >= 0)
            ++counts[static_cast<size_t>(v)];
    for (size_t kind = 0; kind < counts.size(); ++kind)
        m_lists[kind][side].reserve(m_lists[kind][side].size() + counts[kind]);
    taken.reserve(taken.size() + static_cast<int>(edos.size()));
    for (size_t i = 0; i < edos.size(); ++i) {
        if (verdict[i] == kNotTaken)
            continue;
        taken.append(edos[i]);
        if (verdict[i] >= 0)
            m_lists[static_cast<size_t>(verdict[i])][side].push_back(edos[i]);
    }
}

void GDWGComparer::fillTrees() const
{
    if (m_treesFilled || m_refused)
        return;
    m_treesFilled = true;
    // Each tree takes its list's entities in list order, so the trees are those of one pass over
    // the drawing. Filled on first need: the alignment alone never searches them.
    const int workers = workerCount();
    QThreadPool pool;
    pool.setMaxThreadCount(workers);

    // The boxes first, in parts of every list side by side.
    std::array<std::array<std::vector<Box2d>, 2>, kKindCount> boxes;
    size_t largest = 0;
    constexpr size_t kChunk = 16384;
    for (size_t kind = 0; kind < static_cast<size_t>(kKindCount); ++kind) {
        for (size_t side = 0; side < 2; ++side) {
            const std::vector<ICadEdo*>* list = &m_lists[kind][side];
            std::vector<Box2d>* out = &boxes[kind][side];
            out->resize(list->size());
            largest = std::max(largest, list->size());
            for (size_t begin = 0; begin < list->size(); begin += kChunk) {
                pool.start([list, out, begin]() {
                    for (size_t i = begin; i < std::min(list->size(), begin + kChunk); ++i)
                        (*out)[i] = (*list)[i]->getBox();
                });
            }
        }
    }
    pool.waitForDone(-1);

    // Then the ten trees side by side, each building with a share of the workers in proportion
    // to its list. Entities whose box is null are listed but never become candidates.
    pool.setMaxThreadCount(std::max(1, std::min(2 * kKindCount, workers)));
    for (size_t kind = 0; kind < static_cast<size_t>(kKindCount); ++kind) {
        for (size_t side = 0; side < 2; ++side) {
            GBoxTree2d* tree = m_trees[kind][side];
            const std::vector<ICadEdo*>* list = &m_lists[kind][side];
            const std::vector<Box2d>* treeBoxes = &boxes[kind][side];
            // A thread is worth its start only with tens of thousands of boxes to handle.
            const size_t share = largest ? std::lround(1.0 * workers * list->size() / largest) : 1;
            const int threads =
                static_cast<int>(std::min<size_t>(list->size() / 32768 + 1, std::max<size_t>(1, share)));
            pool.start([tree, list, treeBoxes, threads]() {
                const std::vector<void*> items(list->begin(), list->end());
                tree->addMany(*treeBoxes, items, threads);
            });
        }
    }
    pool.waitForDone(-1);
}

int GDWGComparer::workerCount() const
{
    return m_workerCount > 0 ? m_workerCount : GUtilFunc::getCupCount() + 1;
}

const std::vector<ICadEdo*>& GDWGComparer::getEdoList(int type, bool ofDrawing1) const
{
    if (!isComparedKind(type))
        return kNoEdos;
    return m_lists[static_cast<size_t>(type)][ofDrawing1 ? 0 : 1];
}

GBoxTree2d* GDWGComparer::getBoxTree(int type, bool ofDrawing1) const
{
    if (!isComparedKind(type) || m_refused)
        return nullptr;
    fillTrees();
    return m_trees[static_cast<size_t>(type)][ofDrawing1 ? 0 : 1];
}

bool GDWGComparer::isAttributeEqual(ICadEdo* edo1, ICadEdo* edo2) const
{
    return m_matcher.attributesMatch(edo1, edo2);
}

bool GDWGComparer::isEdoEqual(ICadEdo* edo1, ICadEdo* edo2, double* deviation) const
{
    return m_matcher.isEqual(edo1, edo2, deviation);
}

GRegionShape GDWGComparer::regionShapeOf(ICadEdo* edo, bool ofDrawing1) const
{
    if (ofDrawing1)
        return GDifferGrouping::shapeOf(edo, m_gap);
    // Build the shape in drawing 2 with the gap as drawing 2 measures it, then map it, so
    // that every shape of the grouping has the same margin in drawing 1.
    const double scale = m_matcher.scale;
    GRegionShape shape =
        GDifferGrouping::shapeOf(edo, m_gap * std::abs(scale)).transformed(scale, m_matcher.offset);
    if (shape.kind == GRegionShape::Rectangle && (shape.x1 > shape.x2 || shape.y1 > shape.y2)) {
        // A negative scale turns the corners round; the rectangle test wants lower-left first.
        shape = GRegionShape(std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2),
                             std::max(shape.x1, shape.x2), std::max(shape.y1, shape.y2));
    }
    return shape;
}

bool GDWGComparer::compare(QList<ICadEdo*>& taken1, QList<ICadEdo*>& taken2)
{
    taken1 = m_taken1;
    taken2 = m_taken2;
    if (m_refused || !validateOptions())
        return false;

    if (m_options) {
        // The rotation of the options is not applied.
        m_matcher.scale = m_options->getScale();
        m_matcher.offset = m_options->getOffset();
    } else {
        m_matcher.scale = 1.0;
        // The alignment sorts and cuts lists of its own; every entity here stays compared.
        calcParams();
        retakeDrawing2();
        taken2 = m_taken2;
    }

    const int total = listedCount();
    emit progress(0, total);
    runWorkers(total);
    if (isCancelled())
        return false;
    if (total > 0)
        emit progress(total, total);

    if (m_items) {
        GDifferGrouping grouping(this);
        grouping.run();
    }
    return false;
}

int GDWGComparer::listedCount() const
{
    int total = 0;
    for (const auto& perKind : m_lists)
        for (const auto& list : perKind)
            total += static_cast<int>(list.size());
    return total;
}

void GDWGComparer::retakeDrawing2()
{
    // Drawing 2 was taken as it lies. Under another transform the selection covers another part
    // of it, and its short lines are those short in drawing 1's units.
    m_transformKnown = true;
    if (m_whole && std::abs(m_matcher.scale) == 1.0)
        return;
    for (auto& perKind : m_lists)
        perKind[1].clear();
    m_taken2.clear();
    takeDrawing(m_model2, false);
    if (m_treesFilled) {
        for (auto& perKind : m_trees)
            for (GBoxTree2d*& tree : perKind) {
                delete tree;
                tree = new GBoxTree2d();
            }
        m_treesFilled = false;
    }
}

void GDWGComparer::runWorkers(int total)
{
    fillTrees();
    GCompareWorkContext context(this, total);
    std::array<std::array<std::vector<GCompareVerdict>, 2>, kKindCount> verdicts;
    for (size_t kind = 0; kind < static_cast<size_t>(kKindCount); ++kind) {
        for (size_t side = 0; side < 2; ++side) {
            verdicts[kind][side].resize(m_lists[kind][side].size());
            GCompareWorkItem item;
            item.list = &m_lists[kind][side];
            item.start = 0;
            item.tree = m_trees[kind][1 - side];
            item.ofDrawing1 = side == 0;
            item.verdicts = &verdicts[kind][side];
            context.addItem(item);
        }
    }

    // A pool of this comparison's own: waiting on it waits for these workers and nothing else.
    QThreadPool pool;
    const int workers = workerCount();
    pool.setMaxThreadCount(workers);
    for (int i = 0; i < workers; ++i)
        pool.start(new BoxTreeCompareThread(&context));
    pool.waitForDone(-1);
    // A comparison stopped half way decides nothing: its entities stay not compared.
    if (isCancelled())
        return;

    // Decide the states after the workers, so that the result does not depend on the order in
    // which they ran. It is the result of handling the lists one after another, drawing 1 before
    // drawing 2 of each kind: an entity of drawing 1 that found a partner makes it 1 before the
    // partner's own turn, and a partner already 1 is skipped in its turn, so its own verdict and
    // its own partner (maybe a checked entity, or one that did not see it) count only when no
    // entity of drawing 1 took it. An entity may be the partner of several.
    for (size_t kind = 0; kind < static_cast<size_t>(kKindCount); ++kind) {
        const std::vector<GCompareVerdict>& verdicts1 = verdicts[kind][0];
        for (size_t i = 0; i < verdicts1.size(); ++i)
            if (verdicts1[i].state != EdoNotCompared)
                m_lists[kind][0][i]->setState(verdicts1[i].state);
        for (const GCompareVerdict& v : verdicts1)
            if (v.partner)
                v.partner->setState(EdoSame);
        const std::vector<GCompareVerdict>& verdicts2 = verdicts[kind][1];
        for (size_t i = 0; i < verdicts2.size(); ++i) {
            ICadEdo* e = m_lists[kind][1][i];
            // A verdict means the entity was undecided when the workers ran; still undecided now
            // means no entity of drawing 1 took it as its partner.
            if (verdicts2[i].state == EdoNotCompared || e->getState() != EdoNotCompared)
                continue;
            e->setState(verdicts2[i].state);
            if (verdicts2[i].partner)
                verdicts2[i].partner->setState(EdoSame);
        }
    }
    settleUnpaired(verdicts);
    keepCheckedChanged();
}

void GDWGComparer::keepCheckedChanged()
{
    // A check mark keeps its entity in the difference list on every comparison: one that an entity of the
    // other drawing took as its equal (at a larger tolerance, say) is not dropped with its mark. Set once
    // every other state is final, so that no other entity's state depends on the marks.
    for (const QList<ICadEdo*>* taken : {&m_taken1, &m_taken2}) {
        for (ICadEdo* e : *taken) {
            if (e->isChecked())
                e->setState(EdoChanged);
        }
    }
}

std::vector<void*> GDWGComparer::candidatesOf(ICadEdo* e, bool ofDrawing1, const GBoxTree2d* tree,
                                              const GEdoMatcher& tests) const
{
    const int type = e->getType();
    const Box2d box = ofDrawing1 ? tests.boxToDrawing2(e->getBox()) : tests.boxToDrawing1(e->getBox());
    const double margin = ofDrawing1 ? tests.toleranceInDrawing2(type) : tests.toleranceOf(type);
    return tree->search(box, margin);
}

ICadEdo* GDWGComparer::equalCandidate(ICadEdo* e, bool ofDrawing1, const GBoxTree2d* tree,
                                      const GEdoMatcher& tests, bool* hasCandidates) const
{
    const std::vector<void*> candidates = candidatesOf(e, ofDrawing1, tree, tests);
    if (hasCandidates)
        *hasCandidates = !candidates.empty();
    for (void* item : candidates) {
        auto* c = static_cast<ICadEdo*>(item);
        // The entity of drawing 1 always goes first, so both directions agree.
        ICadEdo* edo1 = ofDrawing1 ? e : c;
        ICadEdo* edo2 = ofDrawing1 ? c : e;
        if (tests.attributesMatch(edo1, edo2) && tests.isEqual(edo1, edo2))
            return c;
    }
    return nullptr;
}

void GDWGComparer::settleUnpaired(
    const std::array<std::array<std::vector<GCompareVerdict>, 2>, kKindCount>& verdicts)
{
    // A candidate that is the same as an entity of its own drawing is that entity's counterpart and no
    // other's. An entity whose candidates are all such has nothing in the other drawing that it could be a
    // change of: it is added or deleted (an extension line that starts on an unchanged outline, a line
    // drawn over part of an unchanged one). Changed stays for two entities that overlap and are both
    // without an equal.
    struct Unpaired
    {
        ICadEdo* edo;
        const GBoxTree2d* tree;
        bool ofDrawing1;
        bool alone;
    };
    std::vector<Unpaired> unpaired;
    for (size_t kind = 0; kind < static_cast<size_t>(kKindCount); ++kind) {
        for (size_t side = 0; side < 2; ++side) {
            const std::vector<GCompareVerdict>& sideVerdicts = verdicts[kind][side];
            for (size_t i = 0; i < sideVerdicts.size(); ++i) {
                ICadEdo* e = m_lists[kind][side][i];
                if (sideVerdicts[i].state == EdoChanged && e->getState() == EdoChanged)
                    unpaired.push_back({e, m_trees[kind][1 - side], side == 0, false});
            }
        }
    }
    // The states read here are final: every entity that has an equal is the same by now.
    const auto look = [this, &unpaired](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            Unpaired& u = unpaired[i];
            const std::vector<void*> candidates = candidatesOf(u.edo, u.ofDrawing1, u.tree);
            u.alone = std::all_of(candidates.begin(), candidates.end(),
                                  [](void* c) { return static_cast<ICadEdo*>(c)->getState() == EdoSame; });
        }
    };
    inChunks(unpaired.size(), 4096, workerCount(), look);
    for (const Unpaired& u : unpaired)
        if (u.alone)
            u.edo->setState(u.ofDrawing1 ? EdoDeleted : EdoAdded);
}

void GDWGComparer::calcParams()
{
    if (m_refused)
        return;
    Point2d offset;
    double scale = 1.0;
    GDWGAlignment alignment(*this);
    if (alignment.run(offset, scale)) {
        m_matcher.offset = offset;
        m_matcher.scale = scale;
    }
}

void GDWGComparer::classifyItems()
{
    if (!m_items)
        return;
    m_items->forEach(nullptr, [](IDifferItem* item) {
        int type = EdoAdded;
        if (item->getEdo1Count() > 0)
            type = item->getEdo2Count() > 0 ? EdoChanged : EdoDeleted;
        item->setType(type);
        for (int i = 0; i < item->getEdo1Count(); ++i)
            if (ICadEdo* e = item->getEdo1(i))
                e->setState(type);
        for (int i = 0; i < item->getEdo2Count(); ++i)
            if (ICadEdo* e = item->getEdo2(i))
                e->setState(type);
        item->setColor(type == EdoChanged ? 0xFF0000 : type == EdoDeleted ? 0xFFFF00 : 0x00FF00);
        return true;
    });
}
