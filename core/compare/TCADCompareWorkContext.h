#pragma once

#include "compare/CompareModel.h"

#include <QAtomicInt>
#include <QList>
#include <QMutex>
#include <QSemaphore>

#include <vector>

class GBoxTree2d;
class TCADComparer;

// One list of the database comparer's work queue: the entities of one kind of one database, the next
// index to hand out, and the tree of the same kind of the other database.
struct TCADCompareWorkItem
{
    const std::vector<CompareModel::Entry>* list = nullptr;
    int start = 0; // -1 in a batch: no more work
    const GBoxTree2d* tree = nullptr;
    bool ofDatabase1 = false;
};

// The work queue the workers of one database comparison share.
class TCADCompareWorkContext
{
public:
    static constexpr int kBatchSize = 200;

    TCADCompareWorkContext(TCADComparer* comparer, int total) : m_comparer(comparer), m_total(total) {}
    void addItem(const TCADCompareWorkItem& item) { m_items.append(item); }
    // The next batch of up to kBatchSize entities; start -1 when the queue is empty.
    TCADCompareWorkItem takeBatch();
    int countOne() { return m_counter.fetchAndAddOrdered(1) + 1; }
    TCADComparer* comparer() const { return m_comparer; }
    int total() const { return m_total; }
    // Workers that finished release one each.
    QSemaphore& finished() { return m_finished; }
    // An entity found no equal among candidates of the other database: whether it is changed waits until
    // every entity that has an equal is known.
    struct Unequal
    {
        const CompareModel::Entry* entry;
        const GBoxTree2d* tree;
        bool ofDatabase1;
    };
    void addUnequal(const std::vector<Unequal>& found)
    {
        QMutexLocker lock(&m_mutex);
        m_unequal.insert(m_unequal.end(), found.begin(), found.end());
    }
    const std::vector<Unequal>& unequal() const { return m_unequal; }

private:
    TCADComparer* m_comparer;
    QMutex m_mutex;
    QList<TCADCompareWorkItem> m_items;
    QAtomicInt m_counter{0};
    int m_total;
    QSemaphore m_finished;
    std::vector<Unequal> m_unequal;
};
