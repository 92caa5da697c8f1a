#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"

#include <QThread>

class ICadModel;

// Aligns drawing 2 onto drawing 1 away from the window: offset, scale and distance tolerance, reported by
// done. Reads the two models while it runs (they must outlive it); deletes itself when finished.
class HARLLIB_EXPORT CalcParamsThread : public QThread
{
    Q_OBJECT
public:
    // The alignment itself; replaceable so that checks can make it slow or fixed.
    using CalcFunction = GDWGCompareOptions (*)(ICadModel* model1, ICadModel* model2);

    CalcParamsThread(ICadModel* model1, ICadModel* model2);
    ~CalcParamsThread() override;

    ICadModel* model1() const { return m_model1; }
    ICadModel* model2() const { return m_model2; }

    // The comparer's automatic alignment.
    static GDWGCompareOptions calcParams(ICadModel* model1, ICadModel* model2);
    // Null restores the comparer's alignment; returns the function in force before.
    static CalcFunction setCalcFunction(CalcFunction function);

signals:
    void done(GDWGCompareOptions opts);

protected:
    void run() override;

private:
    ICadModel* m_model1;
    ICadModel* m_model2;
};
