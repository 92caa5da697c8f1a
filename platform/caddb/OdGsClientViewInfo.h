#pragma once

#include "OdDbObjectId.h"

namespace caddb {

// What a program tells a view about itself: the viewport object it shows.
struct OdGsClientViewInfo
{
    OdDbObjectId viewportObjectId;
};

} // namespace caddb
