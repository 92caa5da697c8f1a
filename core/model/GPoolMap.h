#pragma once

#include "HarlLibExport.h"
#include "model/GMemoryRelease.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// The global thread pool while the program runs; nullptr once the application object is gone or exit
// has begun. Qt keeps the pool behind a function-local static that exit destroys like any other, so a
// static destructor that asks QThreadPool::globalInstance() for it afterwards reads freed memory. Work
// that may run from such a destructor (freeing a model or a scene) asks here and runs on its own thread
// when there is no pool.
HARLLIB_EXPORT QThreadPool* livePool();

// Calls `function` on every element of `sequence` on the global thread pool and waits for all of them.
// While it waits, the calling thread gives its place in the pool away: a caller that is itself a pool
// thread (a project loaded in the background) would otherwise wait for places that only callers like it
// hold, and with the pool full of them nothing would ever run. Without a pool the calling thread does it.
template <typename Sequence, typename Function> void poolMap(Sequence& sequence, Function function);

// Runs part(begin, end) over [0, count) in parts of `size` on the pool's threads (poolMap), each part on its
// own and in any order; on the calling thread alone when there is one part or one worker.
template <typename Part> void poolMapInParts(size_t count, size_t size, int workers, const Part& part)
{
    const size_t parts = (count + size - 1) / size;
    if (parts <= 1 || workers <= 1) {
        part(size_t(0), count);
        return;
    }
    std::vector<size_t> starts(parts);
    for (size_t p = 0; p < parts; ++p)
        starts[p] = p * size;
    poolMap(starts, [&part, count, size](size_t begin) { part(begin, std::min(count, begin + size)); });
}

// Deletes the object on the global thread pool: for large structures (scenes of hundreds of thousands of
// nodes) whose freeing would hold up the window. Their destructor must not need the calling thread.
// What they held goes back to the system (GMemoryRelease). Without a pool it is deleted here.
template <typename T> void poolDelete(std::unique_ptr<T> object)
{
    if (!object)
        return;
    if (QThreadPool* pool = livePool()) {
        pool->start([held = object.release()]() {
            delete held;
            GMemoryRelease::request();
        });
    } else {
        object.reset();
    }
}

template <typename Sequence, typename Function> void poolMap(Sequence& sequence, Function function)
{
    QThreadPool* pool = livePool();
    if (!pool) {
        for (auto& element : sequence)
            function(element);
        return;
    }
    pool->releaseThread();
    QtConcurrent::blockingMap(sequence, function);
    pool->reserveThread();
}
