/*
 * Gathers many release requests into one heap trim: a request bumps a counter and takes the
 * scheduled flag, the application's thread starts its timer again while the counter moves, and the
 * trim then runs on the pool. The flag stays set along that whole path, so one scheduled release
 * is under way at a time.
 */
#include "model/GMemoryRelease.h"

#include "model/GPoolMap.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<unsigned> g_requests{0};
std::atomic<bool> g_scheduled{false};
std::atomic<int> g_count{0};

void schedule();

// On the pool; asks that came while it ran bring one more.
void releaseNow()
{
    const unsigned seen = g_requests.load();
    GMemoryRelease::now();
    // Cleared before the counter is compared: a request arriving in between either schedules
    // itself or is caught by the comparison, so none is lost.
    g_scheduled.store(false);
    if (g_requests.load() != seen)
        schedule();
}

// On the application's thread: once no ask came for a while, the release runs on the pool.
void releaseWhenQuiet(unsigned seen)
{
    QTimer::singleShot(GMemoryRelease::kQuietMs, QCoreApplication::instance(), [seen]() {
        const unsigned now = g_requests.load();
        QThreadPool* pool = livePool();
        // If the count went from 3 to 5 meanwhile, another wait starts from 5.
        if (now != seen && pool) {
            releaseWhenQuiet(now);
            return;
        }
        if (pool)
            pool->start(&releaseNow);
        else
            g_scheduled.store(false);
    });
}

void schedule()
{
    if (g_scheduled.exchange(true))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !livePool()) {
        g_scheduled.store(false);
        return;
    }
    const unsigned seen = g_requests.load();
    QMetaObject::invokeMethod(
        app, [seen]() { releaseWhenQuiet(seen); }, Qt::QueuedConnection);
}

} // namespace

void GMemoryRelease::request()
{
    g_requests.fetch_add(1);
    schedule();
}

bool GMemoryRelease::isPending()
{
    return g_scheduled.load();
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
