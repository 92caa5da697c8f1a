#pragma once

#include "compare/TCADCompareWorkContext.h"

#include <QRunnable>

#include <vector>

// One worker of a database comparison: takes batches until the queue is empty and decides every
// undecided entity against the candidates of the other database. Nothing it meets escapes run.
class TCADBoxTreeCompareThread : public QRunnable
{
public:
    explicit TCADBoxTreeCompareThread(TCADCompareWorkContext* context) : m_context(context) {}
    void run() override;

private:
    void handle(const struct TCADCompareWorkItem& batch, int index);
    TCADCompareWorkContext* m_context;
    std::vector<TCADCompareWorkContext::Unequal> m_unequal;
};
