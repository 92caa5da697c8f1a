#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class GDWGCompareOptions;
class GDifferItems;
class ICadEdo;
class ICadModel;

// One drawing comparison away from the window. Reads the two models and the live compare options while
// it runs (the modal progress dialog keeps them still) and writes the entities' compare states. progress
// carries only changed percentages and the last report; done hands over the difference items (the
// receiver owns them). A comparer that refuses its options reports no progress: errorString says why.
class HARLLIB_EXPORT CompareThread : public QThread
{
    Q_OBJECT
public:
    CompareThread(const HarlDiffer::Box2d& selection, ICadModel* model1, ICadModel* model2,
                  GDWGCompareOptions* options, bool needUpdateLog);
    ~CompareThread() override;

    // Set before done is emitted; empty when the comparison ran.
    QString errorString() const { return m_error; }
    const HarlDiffer::Box2d& selection() const { return m_selection; }

    // The receiver of done takes the items over; until then (and when nobody received them) the thread
    // frees them.
    void releaseItems(GDifferItems* items);

    // The percentage of the last report forwarded by progress (-1 before the first); any thread.
    int lastPercent() const { return m_lastPercent.load(); }

    // Forwards one report of the comparer when its percentage changed or it is the last one. Any thread.
    void reportProgress(int count, int total);

signals:
    void progress(int count, int total);
    void done(GDifferItems* items, QList<ICadEdo*> model1Edos, QList<ICadEdo*> model2Edos,
              bool needUpdateLog);

protected:
    void run() override;

private:
    ICadModel* m_model1;
    ICadModel* m_model2;
    GDWGCompareOptions* m_options;
    bool m_needUpdateLog;
    HarlDiffer::Box2d m_selection;
    QString m_error;
    std::unique_ptr<GDifferItems> m_items;
    std::atomic<int> m_lastPercent{-1};
};
