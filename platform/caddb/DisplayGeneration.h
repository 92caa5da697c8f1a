#pragma once

#include "CadDbExport.h"

#include <cstdint>

namespace caddb {

// Counts the changes that alter what views show (colours set, entities erased): a view rebuilds its
// grouped picture when the count moved since it last drew.
class CADDB_EXPORT DisplayGeneration
{
public:
    static uint64_t current();
    static void bump();
};

} // namespace caddb
