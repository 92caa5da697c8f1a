#pragma once

#include "HarlLibExport.h"
#include "KVXProgressDialog.h"

// The dialog of a running drawing comparison: its progress as a percentage, closed at its end. A
// comparison that can stop offers Cancel: the button (cancelOperartion) and Escape (rejected) ask for it.
class HARLLIB_EXPORT HDCompareProgressDialog : public KVXProgressDialog
{
public:
    explicit HDCompareProgressDialog(QWidget* parent = nullptr);
    ~HDCompareProgressDialog() override;

    // Shows the Cancel button, hidden until then.
    void offerCancel();

    // Reports arrive on the GUI thread; the last one (count == total, or no total) ends exec().
    void onProgress(int count, int total);
};
