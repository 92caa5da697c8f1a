/*
 * Passes the parent on to GEdoPropertyPanel and adds no behaviour here.
 */
#include "workspaces/HDPropertyWidget.h"

HDPropertyWidget::HDPropertyWidget(QWidget* parent) : GEdoPropertyPanel(parent) {}

HDPropertyWidget::~HDPropertyWidget() = default;
