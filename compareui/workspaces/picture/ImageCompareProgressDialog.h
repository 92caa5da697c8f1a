#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

// The progress dialog of the raster path ("comparing", percent): the overlay shows it, with Cancel, while a
// comparison that takes longer than a moment runs; it behaves as the drawing comparison's dialog.
class HARLLIB_EXPORT ImageCompareProgressDialog : public HDCompareProgressDialog
{
public:
    explicit ImageCompareProgressDialog(QWidget* parent = nullptr);
    ~ImageCompareProgressDialog() override;
};
