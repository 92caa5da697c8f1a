#pragma once

#include "WRVEngineExport.h"

#include <QtGlobal>

namespace contrava::expr {

class WRVVarNode;

// Answers the data type of each variable while an expression is parsed. May throw; the parser lets the
// exception through to its caller.
class WRVENGINE_EXPORT WRVQueryVarDataTypeImpl
{
public:
    virtual ~WRVQueryVarDataTypeImpl();
    // dataType arrives as 0 (unknown); leaving it so leaves the node unanswered.
    virtual void onQueryVarDataType(WRVVarNode* node, quint8& dataType, void* tag) = 0;
};

using WRVQueryVarDataTypeEvent = WRVQueryVarDataTypeImpl*;

} // namespace contrava::expr
