#pragma once

#include "VNLCommonExport.h"

#include <cstddef>

// Work buffers of the family's libraries.

// A block of size bytes (at least one byte, so that a zero size still gives a block to free); null on
// failure.
VNLCOMMON_EXPORT void* gMalloc(std::size_t size);
// Copies count bytes; the ranges may overlap.
VNLCOMMON_EXPORT void gMemMove(void* target, const void* source, std::size_t count);
// Releases a block of gMalloc; null is allowed.
VNLCOMMON_EXPORT void gFree(void* block);
