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
            if (e->getState() == EdoNotCompared) {
                const std::vector<void*> candidates = comparer->candidatesOf(e, batch.ofDrawing1, batch.tree);
                GCompareVerdict verdict;
                for (void* item : candidates) {
                    auto* c = static_cast<ICadEdo*>(item);
                    // The entity of drawing 1 always goes first, so both directions agree.
                    ICadEdo* edo1 = batch.ofDrawing1 ? e : c;
                    ICadEdo* edo2 = batch.ofDrawing1 ? c : e;
                    if (matcher.attributesMatch(edo1, edo2) && matcher.isEqual(edo1, edo2)) {
                        verdict.partner = c;
                        verdict.state = EdoSame;
                        break;
                    }
                }
                if (!verdict.partner) {
                    if (!candidates.empty())
                        verdict.state = EdoChanged;
                    else
                        verdict.state = batch.ofDrawing1 ? EdoDeleted : EdoAdded;
                }
                (*batch.verdicts)[static_cast<size_t>(i)] = verdict;
            }
            const int done = m_context->countOne();
            if (m_context->claimReport(done))
                emit comparer->progress(done, total);
        }
    }
}
