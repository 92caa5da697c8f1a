/*
 * Hands the parent widget to GEdoPropertyPanel, whose behaviour it leaves unchanged.
 */
#include "workspaces/drawing/HDPropertyWidget.h"

HDPropertyWidget::HDPropertyWidget(QWidget* parent) : GEdoPropertyPanel(parent) {}

HDPropertyWidget::~HDPropertyWidget() = default;
