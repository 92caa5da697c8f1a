#pragma once

#include <QtPlugin>

// The object an application associates with a document sub-window. When the active sub-window changes,
// the main window leaves the old object and enters the new one, or re-enters it when both windows share
// it.
class __attribute__((visibility("default"))) IVNLSubWindowObject
{
public:
    virtual ~IVNLSubWindowObject() {}
    virtual void exit() = 0;
    virtual void entry() = 0;
    virtual void reentry() = 0;
};
Q_DECLARE_INTERFACE(IVNLSubWindowObject, "IVNLSubWindowObject")
