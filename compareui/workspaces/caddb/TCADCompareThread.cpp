/*
 * Compares two drawings on a worker thread and reports the outcome by signals. run() resets the
 * colours of both databases, lets the comparer set new ones and ends by emitting done, while
 * forwardProgress() thins out the comparer's reports. Those reports come in on several threads at
 * once, so the last percentage is atomic.
 */
#include "workspaces/caddb/TCADCompareThread.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/TCADComparer.h"
#include "results/GDifferItems.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTCADCompareThread, "contrava.workspaces.caddb")

TCADCompareThread::TCADCompareThread(const caddb::OdDbDatabasePtr& database1,
                                     const caddb::OdDbDatabasePtr& database2, GDWGCompareOptions* options,
                                     bool needUpdateLog, const HarlDiffer::Box2d& selection)
    : m_database1(database1), m_database2(database2), m_options(options), m_needUpdateLog(needUpdateLog),
      m_selection(selection)
{
}

TCADCompareThread::~TCADCompareThread()
{
    m_database1.release();
    m_database2.release();
}

void TCADCompareThread::forwardProgress(int count, int total)
{
    if (total != 0 && count != total) {
        // With 250 entities, count 5 gives 2 and is passed on, count 6 gives 2 again and is
        // dropped, count 8 gives 3. The 64-bit product keeps large counts from overflowing.
        const int percent = static_cast<int>(static_cast<qint64>(count) * 100 / total);
        int last = m_lastPercent.load();
        for (;;) {
            // A failed exchange reloads last, so a worker overtaken by a higher percentage drops
            // out here.
            if (percent <= last)
                return;
            if (m_lastPercent.compare_exchange_weak(last, percent))
                break;
        }
    }
    emit progress(count, total);
}

void TCADCompareThread::run()
{
    const HarlDiffer::Point2d offset = m_options ? m_options->getOffset() : HarlDiffer::Point2d(0, 0);
    const double scale = m_options ? m_options->getScale() : 1.0;
    auto* items = new GDifferItems(offset.x, offset.y, scale);
    try {
        // Each comparison starts from the drawings as read, not from the last one's colours.
        TCADComparer::restoreColours(m_database1);
        TCADComparer::restoreColours(m_database2);
        TCADComparer comparer(m_database1, m_database2);
        connect(
            &comparer, &TCADComparer::progress, this,
            [this](int count, int total) { forwardProgress(count, total); }, Qt::DirectConnection);
        m_succeeded = comparer.compare();
    } catch (const std::exception& e) {
        qCWarning(lcTCADCompareThread).noquote() << "The drawings could not be compared:" << e.what();
    }
    emit done(items, QList<ICadEdo*>(), QList<ICadEdo*>(), m_needUpdateLog);
}
