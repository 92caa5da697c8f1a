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

// Backs the whole pages inside [p, p + n) with memory now, as writing to them would, but without the fault
// per page: threads that populate parts of one fresh block side by side take its page faults off the
// thread that fills it next. Only a hint: a kernel without it leaves the pages to the first write.
inline void populatePages(void* p, size_t n)
{
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    const uintptr_t b = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + n) & ~(kPage - 1);
    if (e > b)
        madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)n;
#endif
}

} // namespace wqcad
