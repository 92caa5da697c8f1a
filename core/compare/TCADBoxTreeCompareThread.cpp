/*
 * Hands out slices of the shared work lists under a lock and settles each entity by searching the
 * other database's tree around its box. The first equal candidate gives both sides state 1;
 * otherwise the entity gets 2, 3 or a provisional 4. Those that had candidates are gathered per
 * worker and passed to the context, where TCADComparer::runWorkers looks at them again.
 */
#include "compare/TCADBoxTreeCompareThread.h"

#include "compare/TCADCompareWorkContext.h"
#include "compare/TCADComparer.h"
#include "compare/TCADEntityCache.h"
#include "geometry/GBoxTree2d.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcTCADCompare)

TCADCompareWorkItem TCADCompareWorkContext::takeBatch()
{
    QMutexLocker lock(&m_mutex);
    if (m_items.isEmpty()) {
        TCADCompareWorkItem none;
        none.start = -1;
        return none;
    }
    // A list of 450 goes out with starts 0, 200 and 400 and is then removed. A list of exactly 400
    // yields one more batch with start 400, for which run does nothing, since end is 400 too.
    TCADCompareWorkItem batch = m_items.first();
    if (batch.start + kBatchSize > static_cast<int>(batch.list->size()))
        m_items.removeFirst();
    else
        m_items.first().start += kBatchSize;
    return batch;
}

void TCADBoxTreeCompareThread::run()
{
    for (;;) {
        const TCADCompareWorkItem batch = m_context->takeBatch();
        if (batch.start < 0)
            break;
        const int end =
            std::min(batch.start + TCADCompareWorkContext::kBatchSize, static_cast<int>(batch.list->size()));
        for (int i = batch.start; i < end; ++i) {
            handle(batch, i);
            emit m_context->comparer()->progress(m_context->countOne(), m_context->total());
        }
    }
    // Must come before the release: runWorkers reads unequal() without the lock once it has a
    // permit from each worker.
    m_context->addUnequal(m_unequal);
    m_context->finished().release();
}

void TCADBoxTreeCompareThread::handle(const TCADCompareWorkItem& batch, int index)
{
    const CompareModel::Entry& e = (*batch.list)[static_cast<size_t>(index)];
    if (e.record->state.load(std::memory_order_acquire) != 0)
        return;
    try {
        const std::vector<void*> candidates = batch.tree->search(e.record->box);
        for (void* item : candidates) {
            const auto* c = static_cast<const CompareModel::Entry*>(item);
            if (TCADComparer::entityEqual(e.entity.get(), c->entity.get()) == 0) {
                e.record->state.store(1, std::memory_order_release);
                c->record->state.store(1, std::memory_order_release);
                return;
            }
        }
        e.record->state.store(!candidates.empty() ? 4 : (batch.ofDatabase1 ? 3 : 2),
                              std::memory_order_release);
        if (!candidates.empty())
            m_unequal.push_back({&e, batch.tree, batch.ofDatabase1});
    } catch (const std::exception& ex) {
        // Not comparable: the entity counts as changed, the comparison goes on.
        qCWarning(lcTCADCompare) << "Entity could not be compared:" << ex.what();
        // Not added to m_unequal, so the later pass in runWorkers leaves this 4 as it is.
        e.record->state.store(4, std::memory_order_release);
    } catch (...) {
        qCWarning(lcTCADCompare) << "Entity could not be compared";
        e.record->state.store(4, std::memory_order_release);
    }
}
