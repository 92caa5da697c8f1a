/*
 * Compares two drawing databases and colours the entities that differ. compare builds a
 * CompareModel of each, runWorkers has pool threads settle the state of the listed entities, and
 * recolour turns states 2 to 4 into colours. The steps must keep that order, since the states are
 * final only after the closing pass of runWorkers. entityEqual is the test the workers call: 0
 * means equal, 1 different and -1 not comparable, and the workers treat both nonzero results as
 * not equal.
 */
#include "compare/TCADComparer.h"

#include "compare/CompareModel.h"
#include "compare/TCADBoxTreeCompareThread.h"
#include "compare/TCADCompareWorkContext.h"
#include "compare/TCADEntityCache.h"
#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbHatch.h"
#include "OdDbMText.h"
#include "OdDbObjectIterator.h"
#include "OdDbText.h"
#include "OdGeLineSeg3d.h"

#include <QLoggingCategory>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>

Q_LOGGING_CATEGORY(lcTCADCompare, "contrava.compare.caddb")

namespace {

caddb::OdCmColor rgb(uint8_t r, uint8_t g, uint8_t b)
{
    caddb::OdCmColor c;
    c.setRGB(r, g, b);
    return c;
}

// Lines, the most of every drawing, are compared as the geometry of their one piece without making
// curve objects on the heap.
bool singleLine(const caddb::OdDbCurve* e, caddb::OdGePoint3d& a, caddb::OdGePoint3d& b)
{
    // Any other curve leaves a and b untouched and sends curvesEqual on to the general curve
    // objects. A piece holding 0, 0, 10, 5 gives the points (0, 0) and (10, 5), with z fixed at 0.
    if (e->parts().size() != 1 || e->parts()[0].kind != caddb::EntityPart::Line)
        return false;
    const double* p = e->parts()[0].a;
    a = caddb::OdGePoint3d(p[0], p[1], 0.0);
    b = caddb::OdGePoint3d(p[2], p[3], 0.0);
    return true;
}

int curvesEqual(const caddb::OdDbCurve* e, const caddb::OdDbCurve* c)
{
    caddb::OdGePoint3d a1, b1, a2, b2;
    if (singleLine(c, a1, b1) && singleLine(e, a2, b2))
        return caddb::OdGeLineSeg3d(a1, b1).isEqualTo(caddb::OdGeLineSeg3d(a2, b2), caddb::OdGeContext::gTol)
                   ? 0
                   : 1;
    // The cast of e relies on entityEqual having matched the classes first. Radii further apart
    // than kEpsilon settle the matter before a curve object is created.
    if (const caddb::OdDbCircle* cc = caddb::OdDbCircle::cast(c))
        if (std::fabs(cc->radius() - static_cast<const caddb::OdDbCircle*>(e)->radius()) >
            HarlDiffer::kEpsilon)
            return 1;
    // Both start at null so that the failure paths can delete both whichever call failed: when
    // converting c fails, ge is still null, and deleting null does nothing.
    caddb::OdGeCurve3d* gc = nullptr;
    caddb::OdGeCurve3d* ge = nullptr;
    try {
        if (c->getOdGeCurve(gc, caddb::OdGeContext::gTol) != caddb::eOk ||
            e->getOdGeCurve(ge, caddb::OdGeContext::gTol) != caddb::eOk) {
            delete gc;
            delete ge;
            return -1;
        }
    } catch (const caddb::OdError&) {
        delete gc;
        delete ge;
        return -1;
    }
    const std::unique_ptr<caddb::OdGeCurve3d> ownC(gc), ownE(ge);
    return gc->isEqualTo(*ge, caddb::OdGeContext::gTol) ? 0 : 1;
}

int textsEqual(const caddb::OdString& sc, const caddb::OdString& se, const caddb::OdGePoint3d& pc,
               const caddb::OdGePoint3d& pe, double rc, double re)
{
    if (sc != se)
        return -1;
    return pc.isEqualTo(pe, caddb::OdGeContext::gTol) && HarlDiffer::IsEqual(rc, re, HarlDiffer::kEpsilon)
               ? 0
               : 1;
}

} // namespace

TCADComparer::TCADComparer(const caddb::OdDbDatabasePtr& database1, const caddb::OdDbDatabasePtr& database2,
                           QObject* parent)
    : QObject(parent), m_database1(database1), m_database2(database2)
{
    TCADEntityCache::instance().trimTo(database1.get(), database2.get());
}

TCADComparer::~TCADComparer() = default;

HarlDiffer::Box2d TCADComparer::entityBox(const caddb::OdDbEntity* entity)
{
    return TCADEntityCache::instance().box(entity);
}

int TCADComparer::entityState(const caddb::OdDbEntity* entity)
{
    return TCADEntityCache::instance().state(entity);
}

void TCADComparer::setEntityState(const caddb::OdDbEntity* entity, int state)
{
    TCADEntityCache::instance().setState(entity, state);
}

void TCADComparer::restoreColours(const caddb::OdDbDatabasePtr& database)
{
    if (!database)
        return;
    // Walks the model space itself and not a CompareModel, so it needs no earlier compare and also
    // reaches entities that are in no list.
    caddb::OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (caddb::OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        if (caddb::OdDbEntityPtr e = it->entity())
            e->restoreColor();
}

int TCADComparer::entityEqual(const caddb::OdDbEntity* e, const caddb::OdDbEntity* c)
{
    // Has to come first: the static_casts of e below are valid only because e is of the same class
    // as c, whose type the checked casts find out.
    if (c->isA() != e->isA())
        return -1;
    if (const caddb::OdDbCurve* cc = caddb::OdDbCurve::cast(c))
        return curvesEqual(static_cast<const caddb::OdDbCurve*>(e), cc);
    if (const caddb::OdDbHatch* hc = caddb::OdDbHatch::cast(c)) {
        const auto* he = static_cast<const caddb::OdDbHatch*>(e);
        // Three counts decide, whatever the shape of the loops; the place of a hatch matters only
        // through the box search that made it a candidate.
        return hc->numHatchLines() == he->numHatchLines() && hc->numLoops() == he->numLoops() &&
                       hc->numSeedPoints() == he->numSeedPoints()
                   ? 0
                   : 1;
    }
    if (const caddb::OdDbMText* mc = caddb::OdDbMText::cast(c)) {
        const auto* me = static_cast<const caddb::OdDbMText*>(e);
        return textsEqual(mc->contents(), me->contents(), mc->location(), me->location(), mc->rotation(),
                          me->rotation());
    }
    if (const caddb::OdDbText* tc = caddb::OdDbText::cast(c)) {
        const auto* te = static_cast<const caddb::OdDbText*>(e);
        return textsEqual(tc->textString(), te->textString(), tc->position(), te->position(), tc->rotation(),
                          te->rotation());
    }
    return -1;
}

bool TCADComparer::compare()
{
    m_error.clear();
    try {
        if (!m_database1 || !m_database2)
            throw caddb::OdError(caddb::eInvalidInput, "a database is missing");
        // The two databases are prepared side by side; an error of either comes out here.
        std::future<std::unique_ptr<CompareModel>> second =
            std::async(std::launch::async, [this] { return std::make_unique<CompareModel>(m_database2); });
        std::unique_ptr<CompareModel> first;
        try {
            first = std::make_unique<CompareModel>(m_database1);
        } catch (...) {
            second.wait();
            throw;
        }
        // Both builds may throw, so the members are replaced only once both models exist; a failed
        // build leaves the models of an earlier compare in place.
        m_model2 = second.get();
        m_model1 = std::move(first);
        const int total = m_model1->size() + m_model2->size();
        emit progress(0, total);
        runWorkers(total);
        recolour(*m_model1);
        recolour(*m_model2);
        return true;
    } catch (const std::exception& e) {
        m_error = QString::fromStdString(e.what());
    } catch (...) {
        m_error = QStringLiteral("unknown error");
    }
    qCWarning(lcTCADCompare) << "The drawings could not be compared:" << m_error;
    return false;
}

void TCADComparer::runWorkers(int total)
{
    // The workers hold the address of this local object, so the method must not return before the
    // acquire below has collected one permit from each of them.
    TCADCompareWorkContext context(this, total);
    for (int k = 0; k < CompareModel::KindCount; ++k) {
        const auto kind = static_cast<CompareModel::Kind>(k);
        // Each kind is queued in both directions, since searching from one side alone would miss
        // the entities that only the other database has.
        context.addItem({&m_model1->list(kind), 0, m_model2->tree(kind), true});
        context.addItem({&m_model2->list(kind), 0, m_model1->tree(kind), false});
    }
    const int workers = m_workerCount > 0 ? m_workerCount : QThread::idealThreadCount() + 1;
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < workers; ++i)
        pool->start(new TCADBoxTreeCompareThread(&context));
    // Waits for its own workers only: other work on the global pool is not ours to wait for.
    context.finished().acquire(workers);
    // A candidate that is the same as an entity of its own database is that entity's counterpart and no
    // other's: an entity whose candidates are all such is added or deleted, not changed.
    for (const TCADCompareWorkContext::Unequal& u : context.unequal()) {
        // An entity of database 1 whose two candidates are both at 1 goes from 4 to 3; with one of
        // them at 4 it stays 4. The order of the entries does not matter, because this pass writes
        // only 2 and 3 and tests only for 1.
        const std::vector<void*> candidates = u.tree->search(u.entry->record->box);
        const bool alone = std::all_of(candidates.begin(), candidates.end(), [](void* item) {
            return static_cast<const CompareModel::Entry*>(item)->record->state.load(
                       std::memory_order_acquire) == 1;
        });
        if (alone)
            u.entry->record->state.store(u.ofDatabase1 ? 3 : 2, std::memory_order_release);
    }
}

void TCADComparer::recolour(const CompareModel& model)
{
    // Entities without extents are in no list: they keep the grey of the start.
    static const caddb::OdCmColor colours[5] = {rgb(66, 66, 66), rgb(66, 66, 66), rgb(0, 255, 0),
                                                rgb(255, 255, 0), rgb(255, 0, 0)};
    for (int k = 0; k < CompareModel::KindCount; ++k)
        for (const CompareModel::Entry& e : model.list(static_cast<CompareModel::Kind>(k))) {
            // The state is the index into the table: 2 (only in database 2) becomes green, 3 (only
            // in database 1) yellow and 4 (changed) red. Entities at 0 or 1 are not recoloured
            // here.
            const int state = e.record->state.load(std::memory_order_acquire);
            if (state >= 2 && state <= 4)
                e.entity->setColor(colours[state]);
        }
}
