#pragma once

#include "HarlLibExport.h"

#include <cstddef>

// Memory for entities. A drawing holds millions of small entities that are made and freed one by one;
// taking each from the general heap costs more than reading it from a file. Sizes up to kMaxPooledSize
// come from size classes of 16 bytes, carved from large blocks; each thread keeps a small free list
// per class and trades batches with the shared lists. Blocks are kept for reuse, never handed back, and
// stay reachable from the allocator (a leak checker sees them as held, not lost). Larger sizes go to
// the general heap.
class HARLLIB_EXPORT GEdoAllocator
{
public:
    static constexpr std::size_t kMaxPooledSize = 512;

    static void* allocate(std::size_t size);
    // `size` is the size given to allocate.
    static void release(void* memory, std::size_t size) noexcept;

    // Bytes taken from the general heap for blocks so far.
    static std::size_t reservedBytes();
};
