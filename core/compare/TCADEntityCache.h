#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

#include "OdDbDatabaseReactor.h"
#include "OdDbEntity.h"

#include <QMutex>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// What the database comparer knows of one entity: its box and its compare state (0 not decided, 1 same,
// 2 only in drawing 2, 3 only in drawing 1, 4 changed). The state is written and read atomically.
struct TCADEntityRecord
{
    HarlDiffer::Box2d box;
    std::atomic<int> state{0};
};

// The process-wide record of entity boxes and states beside the databases, keyed by the entity. A
// database that goes away drops its records, so that a later database in the same memory starts clean.
// Comparers hold the record tables of their two databases while they work.
class HARLLIB_EXPORT TCADEntityCache : public caddb::OdDbDatabaseReactor
{
public:
    struct Table
    {
        std::deque<TCADEntityRecord> records;
        std::unordered_map<const caddb::OdDbObject*, TCADEntityRecord*> byEntity;
    };

    static TCADEntityCache& instance();

    // The entity's cached box, computed and cached on first use; the null box when its extents fail (nothing
    // is cached then).
    HarlDiffer::Box2d box(const caddb::OdDbEntity* entity);
    // The cached state, 0 when the entity has no record.
    int state(const caddb::OdDbEntity* entity);
    // Creates the record (computing the box) when absent, then stores the state; returns the record.
    TCADEntityRecord* setState(const caddb::OdDbEntity* entity, int state);
    // setState(entity, 0) for every entity of one database at once: the records, in the same order.
    std::vector<TCADEntityRecord*> resetAll(const caddb::OdDbDatabase* database,
                                            const std::vector<const caddb::OdDbEntity*>& entities);
    // Drops every database but these two (their records stay).
    void trimTo(const caddb::OdDbDatabase* keep1, const caddb::OdDbDatabase* keep2);
    // The records of a database, made when absent.
    std::shared_ptr<Table> table(const caddb::OdDbDatabase* database);
    bool holds(const caddb::OdDbDatabase* database);

    void goodbye(const caddb::OdDbDatabase* database) override;

    // The extents of an entity as a box; the null box when they fail.
    static HarlDiffer::Box2d extentsOf(const caddb::OdDbEntity* entity);

private:
    TCADEntityCache() = default;
    std::shared_ptr<Table> tableLocked(const caddb::OdDbDatabase* database);
    TCADEntityRecord* findLocked(const caddb::OdDbEntity* entity);

    QMutex m_lock;
    std::map<const caddb::OdDbDatabase*, std::shared_ptr<Table>> m_tables;
};
