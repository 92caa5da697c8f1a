#pragma once

#include <QtPlugin>

class QToolBar;

// A frame tool bar that is a widget of its own (the compare workspaces' frame tool bar): the frame
// layouts put that widget on top of the frame as the layout's menu bar.
class __attribute__((visibility("default"))) IVNLToolBarWidget
{
public:
    virtual ~IVNLToolBarWidget() {}
    virtual QToolBar* toolBarWidget() = 0;
};
Q_DECLARE_INTERFACE(IVNLToolBarWidget, "IVNLToolBarWidget")
