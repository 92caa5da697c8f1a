/*
 * Builds the button box; its button table starts out empty.
 */
#include "KVXDialogButtonBox.h"

KVXDialogButtonBox::KVXDialogButtonBox(QWidget* parent) : QDialogButtonBox(parent) {}
