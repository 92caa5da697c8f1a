/*
 * Passes its parent to GEdoPropertyPanel and adds no behaviour to it.
 */
#include "workspaces/caddb/TCADPropertyWidget.h"

TCADPropertyWidget::TCADPropertyWidget(QWidget* parent) : GEdoPropertyPanel(parent) {}

TCADPropertyWidget::~TCADPropertyWidget() = default;
