#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"

#include <QThread>

class ICadModel;

// Automatic alignment of drawing 2 onto drawing 1 on a worker: done carries options with the offset and
// scale found. Works on own drawing models; without both models it aligns nothing and reports nothing.
class HARLLIB_EXPORT TCADCalcParamsThread : public QThread
{
    Q_OBJECT
public:
    TCADCalcParamsThread(ICadModel* model1, ICadModel* model2);
    ~TCADCalcParamsThread() override;

signals:
    void done(GDWGCompareOptions opts);

protected:
    void run() override;

private:
    ICadModel* m_model1;
    ICadModel* m_model2;
};
