/*
 * Gives the shared progress dialog its own class, with its behaviour unchanged.
 */
#include "workspaces/caddb/TCADCompareProgressDialog.h"

TCADCompareProgressDialog::TCADCompareProgressDialog(QWidget* parent) : HDCompareProgressDialog(parent) {}

TCADCompareProgressDialog::~TCADCompareProgressDialog() = default;
