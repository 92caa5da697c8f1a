#pragma once

#include "HarlLibExport.h"

// Hands the memory the heap holds free back to the system. A large drawing, its scenes and a comparison's
// working structures are made on many threads, each allocating from a heap arena of its own; what they free
// stays with those arenas, counted in the program's memory, until the arena is trimmed. Whoever frees a large
// structure asks for a release: one runs on the global pool soon after, and asks that come in while it runs
// bring one more after it, never more.
class HARLLIB_EXPORT GMemoryRelease
{
public:
    // Any thread; nothing without a pool (the program is ending).
    static void request();
    // Releases at once, on the calling thread.
    static void now();
    // Releases run so far (for checks).
    static int count();
};
