/*
 * Keeps a box and a compare state per entity, in one table per database, all behind one mutex. A
 * lookup goes from the entity to its database's table and on to its record; on a miss the box
 * comes from the entity's extents and a record is added. Making a table also registers the cache
 * as the database's reactor, so goodbye can drop the table. Records sit in a deque that grows only
 * at its end, so pointers to them stay valid while their table lives.
 */
#include "compare/TCADEntityCache.h"

#include "OdDbDatabase.h"

#include <QLoggingCategory>

#include <QThread>

#include <algorithm>
#include <thread>

TCADEntityCache& TCADEntityCache::instance()
{
    static TCADEntityCache* s_cache = new TCADEntityCache; // outlives every database
    return *s_cache;
}

// A failure status and a thrown OdError both end in the null box, so callers test IsNull instead
// of catching.
HarlDiffer::Box2d TCADEntityCache::extentsOf(const caddb::OdDbEntity* entity)
{
    caddb::OdGeExtents3d ext;
    try {
        // Points are the viewer's, not the comparison's.
        if (entity->getExtentsWithoutPoints(ext) != caddb::eOk)
            return {};
    } catch (const caddb::OdError&) {
        return {};
    }
    const caddb::OdGePoint3d& a = ext.minPoint();
    const caddb::OdGePoint3d& b = ext.maxPoint();
    HarlDiffer::Box2d box;
    // Corners are ordered per axis and z is dropped: (5, 1, 0) and (2, 3, 9) give x 2 to 5, y 1 to
    // 3.
    box.minx = std::min(a.x, b.x);
    box.miny = std::min(a.y, b.y);
    box.maxx = std::max(a.x, b.x);
    box.maxy = std::max(a.y, b.y);
    return box;
}

// The caller must hold m_lock, as for findLocked. QMutex is not recursive by default, so calling
// table() from a locked section would deadlock.
std::shared_ptr<TCADEntityCache::Table> TCADEntityCache::tableLocked(const caddb::OdDbDatabase* database)
{
    auto it = m_tables.find(database);
    if (it != m_tables.end())
        return it->second;
    auto table = std::make_shared<Table>();
    m_tables.emplace(database, table);
    const_cast<caddb::OdDbDatabase*>(database)->addReactor(this);
    return table;
}

std::shared_ptr<TCADEntityCache::Table> TCADEntityCache::table(const caddb::OdDbDatabase* database)
{
    QMutexLocker lock(&m_lock);
    return tableLocked(database);
}

bool TCADEntityCache::holds(const caddb::OdDbDatabase* database)
{
    QMutexLocker lock(&m_lock);
    return m_tables.count(database) != 0;
}

TCADEntityRecord* TCADEntityCache::findLocked(const caddb::OdDbEntity* entity)
{
    const auto t = m_tables.find(entity->database());
    if (t == m_tables.end())
        return nullptr;
    const auto r = t->second->byEntity.find(entity);
    return r == t->second->byEntity.end() ? nullptr : r->second;
}

HarlDiffer::Box2d TCADEntityCache::box(const caddb::OdDbEntity* entity)
{
    {
        QMutexLocker lock(&m_lock);
        if (TCADEntityRecord* r = findLocked(entity))
            return r->box;
    }
    // Computed with the lock released, so other threads can go on; one of them may add the record
    // meanwhile, hence the second findLocked.
    const HarlDiffer::Box2d b = extentsOf(entity);
    // Failed extents leave no record here, so the next call tries again. setState does record a
    // null box, which this method then returns from the cache.
    if (b.IsNull())
        return b;
    QMutexLocker lock(&m_lock);
    if (TCADEntityRecord* r = findLocked(entity))
        return r->box;
    Table& t = *tableLocked(entity->database());
    t.records.emplace_back();
    t.records.back().box = b;
    t.byEntity.emplace(entity, &t.records.back());
    return b;
}

int TCADEntityCache::state(const caddb::OdDbEntity* entity)
{
    QMutexLocker lock(&m_lock);
    const TCADEntityRecord* r = findLocked(entity);
    return r ? r->state.load(std::memory_order_acquire) : 0;
}

TCADEntityRecord* TCADEntityCache::setState(const caddb::OdDbEntity* entity, int state)
{
    QMutexLocker lock(&m_lock);
    TCADEntityRecord* r = findLocked(entity);
    if (!r) {
        const HarlDiffer::Box2d b = extentsOf(entity);
        Table& t = *tableLocked(entity->database());
        t.records.emplace_back();
        t.records.back().box = b;
        r = &t.records.back();
        t.byEntity.emplace(entity, r);
    }
    r->state.store(state, std::memory_order_release);
    return r;
}

void TCADEntityCache::trimTo(const caddb::OdDbDatabase* keep1, const caddb::OdDbDatabase* keep2)
{
    QMutexLocker lock(&m_lock);
    for (auto it = m_tables.begin(); it != m_tables.end();) {
        if (it->first == keep1 || it->first == keep2) {
            ++it;
            continue;
        }
        const_cast<caddb::OdDbDatabase*>(it->first)->removeReactor(this);
        it = m_tables.erase(it);
    }
}

void TCADEntityCache::goodbye(const caddb::OdDbDatabase* database)
{
    QMutexLocker lock(&m_lock);
    m_tables.erase(database);
}

std::vector<TCADEntityRecord*>
TCADEntityCache::resetAll(const caddb::OdDbDatabase* database,
                          const std::vector<const caddb::OdDbEntity*>& entities)
{
    std::vector<TCADEntityRecord*> out(entities.size(), nullptr);
    std::vector<size_t> missing;
    {
        QMutexLocker lock(&m_lock);
        const std::shared_ptr<Table> t = tableLocked(database);
        for (size_t i = 0; i < entities.size(); ++i) {
            const auto it = t->byEntity.find(entities[i]);
            if (it != t->byEntity.end())
                out[i] = it->second;
            else
                missing.push_back(i);
        }
    }
    // The extents of the entities met for the first time, side by side outside the lock.
    std::vector<HarlDiffer::Box2d> boxes(missing.size());
    // 10000 missing entities give 10000 / 4096 + 1 = 3 workers, or fewer when idealThreadCount is
    // lower; with none missing, one worker starts and has nothing to do.
    const size_t threads =
        std::min<size_t>(std::max(1, QThread::idealThreadCount()), missing.size() / 4096 + 1);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            // With 3 workers the second takes indices 1, 4, 7 and so on, so no two write the same
            // slot of boxes.
            for (size_t j = w; j < missing.size(); j += threads)
                boxes[j] = extentsOf(entities[missing[j]]);
        });
    for (std::thread& w : workers)
        w.join();

    QMutexLocker lock(&m_lock);
    // The lock was free meanwhile, so the table and the entities are looked up again. An entity
    // listed twice is covered too: its second index finds the record made for the first.
    const std::shared_ptr<Table> t = tableLocked(database);
    t->byEntity.reserve(t->byEntity.size() + missing.size());
    for (size_t j = 0; j < missing.size(); ++j) {
        const caddb::OdDbEntity* e = entities[missing[j]];
        auto it = t->byEntity.find(e);
        if (it == t->byEntity.end()) {
            t->records.emplace_back();
            t->records.back().box = boxes[j];
            it = t->byEntity.emplace(e, &t->records.back()).first;
        }
        out[missing[j]] = it->second;
    }
    // Each slot is filled by now, from the first lookup or from the loop above.
    for (TCADEntityRecord* r : out)
        r->state.store(0, std::memory_order_release);
    return out;
}
