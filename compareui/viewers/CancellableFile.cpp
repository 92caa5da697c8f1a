#include "viewers/CancellableFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

// How often a read that waits for data looks at the flag.
constexpr int kWaitSliceMs = 50;

} // namespace

CancellableFile::CancellableFile(const QString& name, const std::atomic<bool>& cancelled)
    : QFile(name), m_cancelled(cancelled)
{
}

bool CancellableFile::waitForData()
{
    pollfd wait = {handle(), POLLIN, 0};
    while (!m_cancelled.load(std::memory_order_relaxed)) {
        const int ready = ::poll(&wait, 1, kWaitSliceMs);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true; // data, the end, or an error the read reports
    }
    return false;
}

qint64 CancellableFile::readData(char* data, qint64 maxSize)
{
    if (m_cancelled.load(std::memory_order_relaxed) || !waitForData()) {
        setErrorString(QCoreApplication::translate("CancellableFile", "The read was stopped."));
        return -1;
    }
    // What the file has now: a pipe or a share gives its data as it comes (QFile would wait for all).
    ssize_t n = 0;
    do {
        n = ::read(handle(), data, size_t(maxSize));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        setErrorString(QString::fromLocal8Bit(::strerror(errno)));
        return -1;
    }
    return qint64(n);
}
