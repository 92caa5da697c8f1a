/*
 * Passes the parent on to HDCompareProgressDialog and adds no behaviour here.
 */
#include "workspaces/TCADCompareProgressDialog.h"

TCADCompareProgressDialog::TCADCompareProgressDialog(QWidget* parent) : HDCompareProgressDialog(parent) {}

TCADCompareProgressDialog::~TCADCompareProgressDialog() = default;
