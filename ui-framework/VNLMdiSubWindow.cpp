/*
 * Looks the document up afresh from the sub-window's current widget, so a replaced widget needs no
 * update here.
 */
#include "VNLMdiSubWindow.h"

#include "IVNLMDIChild.h"

VNLMdiSubWindow::VNLMdiSubWindow(QWidget* parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags) {}

VNLMdiSubWindow::~VNLMdiSubWindow() = default;

IVNLMDIChild* VNLMdiSubWindow::mdiChild() const
{
    return dynamic_cast<IVNLMDIChild*>(widget());
}
