#pragma once

#include <QObject>

// Marks a frame as a module frame (a compare or viewer frame under a workspace frame). It carries nothing:
// ask a frame for it with qt_metacast("IVNLModuleGroupFrame"), which works across libraries that each
// carry their own copy of the frame classes.
class __attribute__((visibility("default"))) IVNLModuleGroupFrame
{
public:
    virtual ~IVNLModuleGroupFrame() {}
};

Q_DECLARE_INTERFACE(IVNLModuleGroupFrame, "IVNLModuleGroupFrame")
