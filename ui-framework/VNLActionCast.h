#pragma once

#include "IVNLAction.h"
#include "VNLAction.h"

#include <QObject>

// The QObject side of an action. Actions cross deliverables as interface pointers; QObject's type is the one
// copy in Qt Core, so this cast is valid whichever deliverable made the action.
inline QObject* actionObject(IVNLAction* action)
{
    return dynamic_cast<QObject*>(action);
}

// A VNLAction of any deliverable's copy of the framework: recognised by class name, not by its type.
inline VNLAction* asVNLAction(QObject* object)
{
    return object && object->inherits("VNLAction") ? static_cast<VNLAction*>(object) : nullptr;
}

inline VNLAction* asVNLAction(IVNLAction* action)
{
    return asVNLAction(actionObject(action));
}
