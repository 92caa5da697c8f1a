#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

// The progress dialog of the raster path ("comparing", percent, no cancel). Raster comparisons run
// synchronously, so the workspace does not show it; it behaves as the drawing comparison's dialog.
class HARLLIB_EXPORT ImageCompareProgressDialog : public HDCompareProgressDialog
{
public:
    explicit ImageCompareProgressDialog(QWidget* parent = nullptr);
    ~ImageCompareProgressDialog() override;
};
