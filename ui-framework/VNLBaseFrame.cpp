/*
 * Hands parent and window flags to QWidget and adds nothing.
 */
#include "VNLBaseFrame.h"

VNLBaseFrame::VNLBaseFrame(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
