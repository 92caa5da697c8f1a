#include "WRVQueryVarDataTypeImpl.h"
#include "WRVQueryVarValueImpl.h"

namespace contrava::expr {

// Out of line so that the interfaces' type information lives in one library.
WRVQueryVarDataTypeImpl::~WRVQueryVarDataTypeImpl() = default;
WRVQueryVarValueImpl::~WRVQueryVarValueImpl() = default;

} // namespace contrava::expr
