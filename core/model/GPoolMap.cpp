#include "model/GPoolMap.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> g_exiting{false};

void markExiting()
{
    g_exiting.store(true, std::memory_order_release);
}

} // namespace

QThreadPool* livePool()
{
    // After the application object, the pool is gone (its destructor deletes it); reading that is always
    // safe, as the flag is plain data.
    if (QCoreApplication::closingDown() && !QCoreApplication::instance())
        return nullptr;
    // An exit handler registered just after the pool's static is made runs before that static is
    // destroyed: a program without an application object stops using the pool in time.
    static const bool watched = [] {
        QThreadPool::globalInstance();
        std::atexit(markExiting);
        return true;
    }();
    static_cast<void>(watched);
    if (g_exiting.load(std::memory_order_acquire))
        return nullptr;
    return QThreadPool::globalInstance();
}
