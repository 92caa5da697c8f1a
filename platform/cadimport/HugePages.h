#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace wqcad {

// Asks the kernel to back the whole 2 MiB pages inside [p, p + n) with huge pages when they are first
// touched. A large drawing or project fills hundreds of megabytes of fresh memory: one fault per 2 MiB
// instead of one per 4 KiB. Only advice: nothing changes where it is not followed.
inline void adviseHugePages(void* p, size_t n)
{
    constexpr uintptr_t kHuge = uintptr_t(1) << 21;
    const uintptr_t b = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + n) & ~(kHuge - 1);
    if (e > b)
        madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
}

} // namespace wqcad
