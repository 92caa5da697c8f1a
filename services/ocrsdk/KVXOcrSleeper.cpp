/*
 * Waits through one replaceable function for the whole process, or in short real sleeps when none
 * is set.
 */
#include "KVXOcrSleeper.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

namespace {

QMutex& sleeperMutex()
{
    static QMutex mutex;
    return mutex;
}

KVXOcrSleeper::Function& sleeperSlot()
{
    static KVXOcrSleeper::Function sleeper;
    return sleeper;
}

} // namespace

void KVXOcrSleeper::set(Function sleeper)
{
    QMutexLocker lock(&sleeperMutex());
    sleeperSlot() = std::move(sleeper);
}

void KVXOcrSleeper::sleep(int seconds, const std::atomic<bool>& cancel)
{
    Function sleeper;
    {
        QMutexLocker lock(&sleeperMutex());
        // The copy lets the wait run without the lock, which would otherwise hold up set and other
        // jobs.
        sleeper = sleeperSlot();
    }
    if (sleeper) {
        sleeper(seconds, cancel);
        return;
    }
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    // Slices of at most 50 ms let a cancel take effect quickly.
    while (!cancel && !deadline.hasExpired())
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, deadline.remainingTime())));
}
