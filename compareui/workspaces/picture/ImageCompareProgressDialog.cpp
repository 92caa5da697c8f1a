/*
 * Hands the parent to HDCompareProgressDialog and adds no behaviour of its own.
 */
#include "workspaces/picture/ImageCompareProgressDialog.h"

ImageCompareProgressDialog::ImageCompareProgressDialog(QWidget* parent) : HDCompareProgressDialog(parent) {}

ImageCompareProgressDialog::~ImageCompareProgressDialog() = default;
