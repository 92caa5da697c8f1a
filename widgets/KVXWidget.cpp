/*
 * Passes the parent on to QWidget and adds nothing else.
 */
#include "KVXWidget.h"

KVXWidget::KVXWidget(QWidget* parent) : QWidget(parent) {}
