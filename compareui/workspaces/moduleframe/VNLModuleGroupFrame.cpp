#include "VNLModuleGroupFrame.h"

VNLModuleGroupFrame::VNLModuleGroupFrame() : VNLFrame() {}

VNLModuleGroupFrame::~VNLModuleGroupFrame() = default;

IVNLModuleGroupFrame* VNLModuleGroupFrame::moduleGroupFrameCast(QObject* object)
{
    // By name: the meta-object of another library's copy is not ours, but it answers the same names.
    return object ? static_cast<IVNLModuleGroupFrame*>(object->qt_metacast("IVNLModuleGroupFrame")) : nullptr;
}
