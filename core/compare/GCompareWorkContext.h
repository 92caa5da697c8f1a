#pragma once

#include <QAtomicInt>
#include <QList>
#include <QMutex>

#include <vector>

class GBoxTree2d;
class GDWGComparer;
class ICadEdo;

// What a worker found for one entity. The workers only record; the comparer writes the states
// afterwards on its own thread, so the result never depends on which worker ran first.
struct GCompareVerdict
{
    // The first equal candidate of the other drawing, or null.
    ICadEdo* partner = nullptr;
    // 1, 2, 3 or 4; 0 when the entity was not undecided and so not compared.
    int state = 0;
};

// One list of the work queue: the entities of one kind and drawing, the next index to hand
// out, the tree of the same kind of the other drawing and where the verdicts go.
struct GCompareWorkItem
{
    const std::vector<ICadEdo*>* list = nullptr;
    // -1 in a batch means: no more work.
    int start = 0;
    const GBoxTree2d* tree = nullptr;
    bool ofDrawing1 = false;
    std::vector<GCompareVerdict>* verdicts = nullptr;
};

// The work queue that the workers of one comparison share.
class GCompareWorkContext
{
public:
    GCompareWorkContext(GDWGComparer* comparer, int total) : m_comparer(comparer), m_total(total) {}

    void addItem(const GCompareWorkItem& item) { m_items.append(item); }
    // The next batch of up to kBatchSize entities; its start is -1 when the queue is empty.
    GCompareWorkItem takeBatch();
    // Counts one handled entity; returns the count after the increment.
    int countOne() { return m_counter.fetchAndAddOrdered(1) + 1; }
    // Whether a count is worth a progress report: the first count of each whole per cent,
    // and never the last one (the comparer reports that itself once the workers are done). A
    // million entities thus make about a hundred reports, not a million queued events.
    bool claimReport(int done);

    GDWGComparer* comparer() const { return m_comparer; }
    int total() const { return m_total; }

private:
    GDWGComparer* m_comparer;
    QMutex m_mutex;
    QList<GCompareWorkItem> m_items;
    QAtomicInt m_counter{0};
    // The last whole per cent reported.
    QAtomicInt m_reportedPercent{0};
    int m_total;
};
