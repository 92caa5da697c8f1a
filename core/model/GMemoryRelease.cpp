#include "model/GMemoryRelease.h"

#include "model/GPoolMap.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<unsigned> g_requests{0};
std::atomic<bool> g_scheduled{false};
std::atomic<int> g_count{0};

void releaseWhileAsked()
{
    for (;;) {
        const unsigned seen = g_requests.load();
        GMemoryRelease::now();
        g_scheduled.store(false);
        // Asked again meanwhile, and nobody else took it up: once more.
        if (g_requests.load() == seen || g_scheduled.exchange(true))
            return;
    }
}

} // namespace

void GMemoryRelease::request()
{
    g_requests.fetch_add(1);
    if (g_scheduled.exchange(true))
        return;
    QThreadPool* pool = livePool();
    if (!pool) {
        g_scheduled.store(false);
        return;
    }
    pool->start(&releaseWhileAsked);
}

void GMemoryRelease::now()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    g_count.fetch_add(1);
}

int GMemoryRelease::count()
{
    return g_count.load();
}
