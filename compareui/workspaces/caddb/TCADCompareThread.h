#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

#include "OdDbDatabase.h"

#include <QList>
#include <QThread>

#include <atomic>

class GDWGCompareOptions;
class GDifferItems;
class ICadEdo;

// Runs one comparison of two CAD databases: the comparer colours the entities of both by their state.
// The databases are held for the thread's life. done hands over difference items the receiver owns.
class HARLLIB_EXPORT TCADCompareThread : public QThread
{
    Q_OBJECT
public:
    // options are read during the run and must outlive it; selection is kept but not used.
    TCADCompareThread(const caddb::OdDbDatabasePtr& database1, const caddb::OdDbDatabasePtr& database2,
                      GDWGCompareOptions* options, bool needUpdateLog, const HarlDiffer::Box2d& selection);
    ~TCADCompareThread() override;

    bool succeeded() const { return m_succeeded; }

signals:
    void progress(int count, int total);
    void done(GDifferItems* items, QList<ICadEdo*> model1Edos, QList<ICadEdo*> model2Edos,
              bool needUpdateLog);

protected:
    void run() override;

private:
    // Passes a report on when it moves the percentage, and always the last one: the comparer reports
    // every entity, from several workers.
    void forwardProgress(int count, int total);

    caddb::OdDbDatabasePtr m_database1;
    caddb::OdDbDatabasePtr m_database2;
    GDWGCompareOptions* m_options;
    bool m_needUpdateLog;
    HarlDiffer::Box2d m_selection;
    bool m_succeeded = false;
    std::atomic<int> m_lastPercent{-1};
};
