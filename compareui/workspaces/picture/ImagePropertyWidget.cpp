/*
 * Empties the panel's table, headers included; QTableWidget's clear keeps the row and column
 * counts.
 */
#include "workspaces/picture/ImagePropertyWidget.h"

#include <QTableWidget>

ImagePropertyWidget::ImagePropertyWidget(QWidget* parent) : GEdoPropertyPanel(parent) {}

ImagePropertyWidget::~ImagePropertyWidget() = default;

void ImagePropertyWidget::clear()
{
    table()->clear();
}
