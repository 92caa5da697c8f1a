/*
 * Passes orientation and parent on to QSplitter and adds no behaviour.
 */
#include "VNLSplitter.h"

VNLSplitter::VNLSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

VNLSplitter::~VNLSplitter() = default;
