/*
 * Passes the parent to QTableView and leaves its behaviour unchanged.
 */
#include "KVXTableView.h"

KVXTableView::KVXTableView(QWidget* parent) : QTableView(parent) {}
