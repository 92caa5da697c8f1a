/*
 * Runs the comparer's alignment once in the worker thread and hands the result to the receivers by
 * signal.
 */
#include "workspaces/caddb/TCADCalcParamsThread.h"

#include "compare/GDWGComparer.h"

TCADCalcParamsThread::TCADCalcParamsThread(ICadModel* model1, ICadModel* model2)
    : m_model1(model1), m_model2(model2)
{
}

TCADCalcParamsThread::~TCADCalcParamsThread() = default;

void TCADCalcParamsThread::run()
{
    if (!m_model1 || !m_model2)
        return;
    const HarlDiffer::Box2d none;
    GDWGComparer aligner(m_model1, m_model2, nullptr, nullptr, &none);
    aligner.calcParams();
    // Only offset and scale are filled in; the line tolerance keeps the options' default.
    GDWGCompareOptions options;
    options.setOffset(aligner.getOffset());
    options.setScale(aligner.getScale());
    emit done(options);
}
