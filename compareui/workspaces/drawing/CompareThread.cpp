#include "workspaces/drawing/CompareThread.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "results/GDifferItems.h"

#include <memory>

CompareThread::CompareThread(const HarlDiffer::Box2d& selection, ICadModel* model1, ICadModel* model2,
                             GDWGCompareOptions* options, bool needUpdateLog)
    : m_model1(model1), m_model2(model2), m_options(options), m_needUpdateLog(needUpdateLog),
      m_selection(selection)
{
}

CompareThread::~CompareThread()
{
    wait();
}

void CompareThread::releaseItems(GDifferItems* items)
{
    if (m_items.get() == items)
        (void)m_items.release();
}

void CompareThread::reportProgress(int count, int total)
{
    // Each report crosses to the window as an event of its own: only what the dialog would show again.
    const bool last = total <= 0 || count >= total;
    const int percent = last ? 100 : static_cast<int>(static_cast<qint64>(count) * 100 / total);
    int previous = m_lastPercent.load();
    do {
        if (!last && percent <= previous)
            return;
    } while (!m_lastPercent.compare_exchange_weak(previous, percent));
    emit progress(count, total);
}

void CompareThread::run()
{
    const GDWGCompareOptions& options = *m_options;
    m_items.reset(new GDifferItems(options.getOffset().x, options.getOffset().y, options.getScale()));
    QList<ICadEdo*> list1;
    QList<ICadEdo*> list2;
    {
        GDWGComparer comparer(m_model1, m_model2, m_items.get(), m_options, &m_selection);
        // Reports come from the comparer's workers: filtered right there, on their own threads.
        connect(
            &comparer, &GDWGComparer::progress, &comparer,
            [this](int count, int total) { reportProgress(count, total); }, Qt::DirectConnection);
        comparer.compare(list1, list2);
        if (comparer.isRefused())
            m_error = comparer.errorString();
    }
    emit done(m_items.get(), list1, list2, m_needUpdateLog);
}
