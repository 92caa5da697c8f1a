#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <memory>

// Calls `function` on every element of `sequence` on the global thread pool and waits for all of them.
// While it waits, the calling thread gives its place in the pool away: a caller that is itself a pool
// thread (a project loaded in the background) would otherwise wait for places that only callers like it
// hold, and with the pool full of them nothing would ever run.
template <typename Sequence, typename Function> void poolMap(Sequence& sequence, Function function);

// Deletes the object on the global thread pool: for large structures (scenes of hundreds of thousands of
// nodes) whose freeing would hold up the window. Their destructor must not need the calling thread.
template <typename T> void poolDelete(std::unique_ptr<T> object)
{
    if (object)
        QThreadPool::globalInstance()->start([held = object.release()]() { delete held; });
}

template <typename Sequence, typename Function> void poolMap(Sequence& sequence, Function function)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->releaseThread();
    QtConcurrent::blockingMap(sequence, function);
    pool->reserveThread();
}
