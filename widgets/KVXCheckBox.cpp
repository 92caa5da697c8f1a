/*
 * Forwards the parent to QCheckBox and adds no behaviour of its own.
 */
#include "KVXCheckBox.h"

KVXCheckBox::KVXCheckBox(QWidget* parent) : QCheckBox(parent) {}
