#pragma once

#include "IVNLModuleGroupFrame.h"
#include "VNLFrame.h"

class QObject;

// The base of every module frame that a UI plug-in places under a workspace frame. It is a plain VNLFrame
// that can be recognised at run time. Each library that makes module frames carries its own copy of this
// class (as of the framework), so a frame made by another library is a different C++ type: recognise one
// by its cast name (isModuleGroupFrame, moduleGroupFrameCast), never by qobject_cast or dynamic_cast.
class VNLModuleGroupFrame : public VNLFrame, public IVNLModuleGroupFrame
{
    Q_OBJECT
    Q_INTERFACES(IVNLModuleGroupFrame)

public:
    VNLModuleGroupFrame();
    ~VNLModuleGroupFrame() override;

    // The marker of a module frame of any library, or null.
    static IVNLModuleGroupFrame* moduleGroupFrameCast(QObject* object);
    static bool isModuleGroupFrame(QObject* object) { return moduleGroupFrameCast(object) != nullptr; }
};
