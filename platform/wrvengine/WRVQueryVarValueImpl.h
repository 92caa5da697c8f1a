#pragma once

#include "WRVEngineExport.h"

namespace contrava::expr {

class WRVVarNode;

// Supplies the value of each variable before an expression is evaluated (through WRVVarNode::setAsFloat).
// May throw; the parser lets the exception through to its caller.
class WRVENGINE_EXPORT WRVQueryVarValueImpl
{
public:
    virtual ~WRVQueryVarValueImpl();
    virtual void onQueryVarValue(WRVVarNode* node, void* tag) = 0;
};

using WRVQueryVarValueEvent = WRVQueryVarValueImpl*;

} // namespace contrava::expr
