/*
 * Passes both constructors on to QRadioButton and adds no behaviour.
 */
#include "KVXRadioButton.h"

KVXRadioButton::KVXRadioButton(QWidget* parent) : QRadioButton(parent) {}

KVXRadioButton::KVXRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}
