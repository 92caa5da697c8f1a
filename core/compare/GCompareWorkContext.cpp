/*
 * Hands out batches under a mutex and decides by an atomic compare-and-swap which worker reports
 * progress.
 */
#include "compare/GCompareWorkContext.h"

#include "compare/GDWGComparer.h"

#include <QMutexLocker>

GCompareWorkItem GCompareWorkContext::takeBatch()
{
    QMutexLocker lock(&m_mutex);
    if (m_items.isEmpty() || (m_comparer && m_comparer->isCancelled())) {
        GCompareWorkItem none;
        none.start = -1;
        return none;
    }
    GCompareWorkItem batch = m_items.first();
    const int size = batch.list ? static_cast<int>(batch.list->size()) : 0;
    // A list of exactly kBatchSize entities stays queued and later yields one empty batch, which
    // the worker's loop passes over.
    if (batch.start + GDWGComparer::kBatchSize > size)
        m_items.removeFirst();
    else
        m_items.first().start += GDWGComparer::kBatchSize;
    return batch;
}

bool GCompareWorkContext::claimReport(int done)
{
    if (done <= 0 || done >= m_total)
        return false;
    const int percent = static_cast<int>(100LL * done / m_total);
    int reported = m_reportedPercent.loadAcquire();
    // A failed swap means another worker changed the value; retry only while this percentage is
    // still higher.
    while (percent > reported) {
        if (m_reportedPercent.testAndSetOrdered(reported, percent))
            return true;
        reported = m_reportedPercent.loadAcquire();
    }
    return false;
}
