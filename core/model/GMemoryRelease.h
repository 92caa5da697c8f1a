#pragma once

#include "HarlLibExport.h"

// Hands the memory the heap holds free back to the system. A large drawing, its scenes and a comparison's
// working structures are made on many threads, each allocating from a heap arena of its own; what they free
// stays with those arenas, counted in the program's memory, until the arena is trimmed. Whoever frees a large
// structure asks for a release. A release walks every arena, and the window's thread waits for its arena
// meanwhile: it runs on the global pool once no ask came for kQuietMs (the work that freed the memory is
// done by then), one at a time, and asks that come in while it runs bring one more after it.
class HARLLIB_EXPORT GMemoryRelease
{
public:
    static constexpr int kQuietMs = 500;

    // Any thread. Nothing without an application object or a pool (the program is ending).
    static void request();
    // True from a request until its release has run.
    static bool isPending();
    // Releases at once, on the calling thread.
    static void now();
    // Releases run so far (for checks).
    static int count();
};
