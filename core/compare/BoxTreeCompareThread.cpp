/*
 * Workers loop here, pulling batches from the shared context until one has a negative start, which
 * means the queue is empty or the comparison is cancelled. The loop only reads entity states; each
 * verdict goes to the slot with the entity's own index, so workers need no lock for writing.
 */
#include "compare/BoxTreeCompareThread.h"

#include "compare/GCompareWorkContext.h"
#include "compare/GDWGComparer.h"
#include "geometry/GBoxTree2d.h"
#include "model/ICadEdo.h"

#include <algorithm>

void BoxTreeCompareThread::run()
{
    GDWGComparer* comparer = m_context->comparer();
    const GEdoMatcher& matcher = comparer->matcher();
    const int total = m_context->total();
    for (;;) {
        const GCompareWorkItem batch = m_context->takeBatch();
        if (batch.start < 0)
            return;
        const std::vector<ICadEdo*>& list = *batch.list;
        const int end = std::min(batch.start + GDWGComparer::kBatchSize, static_cast<int>(list.size()));
        for (int i = batch.start; i < end; ++i) {
            ICadEdo* e = list[static_cast<size_t>(i)];
            // Entities decided earlier keep their default verdict but still count towards
            // progress.
            if (e->getState() == EdoNotCompared) {
                GCompareVerdict verdict;
                bool hasCandidates = false;
                verdict.partner =
                    comparer->equalCandidate(e, batch.ofDrawing1, batch.tree, matcher, &hasCandidates);
                // Without an equal partner, a reported candidate means changed; with none, the
                // entity exists in one drawing only.
                if (verdict.partner)
                    verdict.state = EdoSame;
                else if (hasCandidates)
                    verdict.state = EdoChanged;
                else
                    verdict.state = batch.ofDrawing1 ? EdoDeleted : EdoAdded;
                (*batch.verdicts)[static_cast<size_t>(i)] = verdict;
            }
            const int done = m_context->countOne();
            if (m_context->claimReport(done))
                emit comparer->progress(done, total);
        }
    }
}
