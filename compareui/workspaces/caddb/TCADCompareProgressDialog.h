#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

// The modal percentage dialog of a running CAD-database comparison; it reads and closes exactly as the
// drawing comparison's dialog does (the last report ends exec(); no cancelling).
class HARLLIB_EXPORT TCADCompareProgressDialog : public HDCompareProgressDialog
{
public:
    explicit TCADCompareProgressDialog(QWidget* parent = nullptr);
    ~TCADCompareProgressDialog() override;
};
