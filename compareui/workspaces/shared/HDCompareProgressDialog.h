#pragma once

#include "HarlLibExport.h"
#include "KVXProgressDialog.h"

// The modal dialog of a running drawing comparison: the comparer's reports as a percentage, closed by
// the last report. A comparison cannot be cancelled.
class HARLLIB_EXPORT HDCompareProgressDialog : public KVXProgressDialog
{
public:
    explicit HDCompareProgressDialog(QWidget* parent = nullptr);
    ~HDCompareProgressDialog() override;

    // Reports arrive on the GUI thread; the last one (count == total, or no total) ends exec().
    void onProgress(int count, int total);
};
