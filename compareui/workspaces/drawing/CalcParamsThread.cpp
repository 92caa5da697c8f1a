/*
 * Computes the alignment of two drawings on a thread of its own and sends it out through done. run
 * calls the replacement function if one is set, else calcParams, which can also be called directly
 * without a thread.
 */
#include "workspaces/drawing/CalcParamsThread.h"

#include "compare/GDWGComparer.h"

#include <atomic>

namespace {

// One setting for all threads of this class; null stands for calcParams.
std::atomic<CalcParamsThread::CalcFunction> s_calcFunction{nullptr};

} // namespace

CalcParamsThread::CalcParamsThread(ICadModel* model1, ICadModel* model2) : m_model1(model1), m_model2(model2)
{
}

CalcParamsThread::~CalcParamsThread()
{
    // A QThread must not be destroyed while it runs; this blocks until run has returned.
    wait();
}

GDWGCompareOptions CalcParamsThread::calcParams(ICadModel* model1, ICadModel* model2)
{
    // Without options the comparer takes its tolerances from the drawings' extents.
    const HarlDiffer::Box2d whole;
    GDWGComparer comparer(model1, model2, nullptr, nullptr, &whole);
    comparer.calcParams();
    GDWGCompareOptions options;
    options.setOffset(comparer.getOffset());
    options.setScale(comparer.getScale());
    options.setDistTolerance(comparer.getLineTolerance());
    return options;
}

CalcParamsThread::CalcFunction CalcParamsThread::setCalcFunction(CalcFunction function)
{
    // Swaps in one step, so the caller gets exactly the function it replaced and can put it back.
    return s_calcFunction.exchange(function);
}

void CalcParamsThread::run()
{
    // Loaded once, so the pointer tested is the pointer called even if it is exchanged in between.
    const CalcFunction function = s_calcFunction.load();
    emit done(function ? function(m_model1, m_model2) : calcParams(m_model1, m_model2));
}
