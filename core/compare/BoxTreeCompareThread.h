#pragma once

#include <QRunnable>

class GCompareWorkContext;

// One worker of a comparison: takes batches from the shared queue until it is empty and, for
// every undecided entity, records its partner or its state. The pool deletes it after run.
class BoxTreeCompareThread : public QRunnable
{
public:
    explicit BoxTreeCompareThread(GCompareWorkContext* context) : m_context(context) {}
    void run() override;

private:
    GCompareWorkContext* m_context;
};
