/*
 * Hands out QImages over raw buffers and keeps the buffers of released images for later ones.
 * take() looks for a waiting buffer, allocates one if none fits, and ties it to the image with a
 * Lease; when the image's last copy goes, giveBack() returns the buffer to the State. The State's
 * mutex guards the waiting buffers and their total.
 */
#include "VNLPdfImagePool.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <map>
#include <sys/mman.h>

namespace {

// Large buffers lie in memory the kernel may back with 2 MiB pages: one fault per 2 MiB instead of 512.
constexpr qint64 PoolHugePageBytes = qint64(2) << 20;
constexpr qint64 PoolHugePageMinBytes = qint64(16) << 20;

void* allocateBuffer(qint64 bytes, qint64* capacity)
{
    if (bytes < PoolHugePageMinBytes) {
        *capacity = bytes;
        return std::malloc(size_t(bytes));
    }
    *capacity = (bytes + PoolHugePageBytes - 1) / PoolHugePageBytes * PoolHugePageBytes;
    // aligned_alloc needs a size that is a multiple of the alignment, hence the rounding up: 17
    // MiB becomes 18 MiB. The rounded size is the capacity the buffer is later stored under.
    void* memory = std::aligned_alloc(size_t(PoolHugePageBytes), size_t(*capacity));
    if (memory)
        madvise(memory, size_t(*capacity), MADV_HUGEPAGE);
    return memory;
}

} // namespace

struct VNLPdfImagePool::State
{
    explicit State(qint64 limit) : idleLimit(limit) {}

    // The smallest waiting buffer of at least bytes, not more than twice as large (a larger one would
    // hold memory the image does not use); null when none fits.
    void* reuse(qint64 bytes, qint64* capacity)
    {
        QMutexLocker lock(&mutex);
        auto it = idle.lower_bound(bytes);
        // With buffers of 10 and 24 MiB waiting, a request for 12 MiB gets the 24, while one for
        // 11 gets none because 24 is above 22.
        if (it == idle.end() || it->first > 2 * bytes)
            return nullptr;
        void* memory = it->second;
        *capacity = it->first;
        idleBytes -= it->first;
        idle.erase(it);
        return memory;
    }

    void give(void* memory, qint64 capacity)
    {
        {
            QMutexLocker lock(&mutex);
            // With a limit of 64 MiB and 50 waiting, a buffer of 16 would make 66 and is freed
            // instead.
            if (!closed && idleBytes + capacity <= idleLimit) {
                idle.emplace(capacity, memory);
                idleBytes += capacity;
                return;
            }
        }
        std::free(memory);
    }

    void trim(bool close)
    {
        std::multimap<qint64, void*> freed;
        {
            QMutexLocker lock(&mutex);
            freed.swap(idle);
            idleBytes = 0;
            closed = closed || close;
        }
        for (const auto& buffer : freed)
            std::free(buffer.second);
    }

    mutable QMutex mutex;
    std::multimap<qint64, void*> idle; // capacity -> buffer
    qint64 idleBytes = 0;
    const qint64 idleLimit;
    bool closed = false;
};

namespace {

// What an image's cleanup needs to hand its buffer back.
struct Lease
{
    // Keeps the State alive when an image outlives the pool; closed is true by then, so give()
    // frees the buffer.
    std::shared_ptr<VNLPdfImagePool::State> pool;
    void* memory;
    qint64 capacity;
};

void giveBack(void* info)
{
    auto* lease = static_cast<Lease*>(info);
    lease->pool->give(lease->memory, lease->capacity);
    delete lease;
}

} // namespace

VNLPdfImagePool::VNLPdfImagePool(qint64 idleLimit) : d(std::make_shared<State>(idleLimit)) {}

VNLPdfImagePool::~VNLPdfImagePool()
{
    d->trim(true);
}

QImage VNLPdfImagePool::take(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const qint64 stride = qint64(width) * 4;
    const qint64 bytes = stride * height;
    if (stride > INT_MAX)
        return QImage();
    qint64 capacity = 0;
    void* memory = d->reuse(bytes, &capacity);
    if (!memory)
        memory = allocateBuffer(bytes, &capacity);
    if (!memory)
        return QImage();
    auto* lease = new Lease{d, memory, capacity};
    return QImage(static_cast<uchar*>(memory), width, height, int(stride), QImage::Format_ARGB32, giveBack,
                  lease);
}

void VNLPdfImagePool::trim()
{
    // Passing false leaves the pool open, so buffers returned later can still be kept.
    d->trim(false);
}

qint64 VNLPdfImagePool::idleBytes() const
{
    QMutexLocker lock(&d->mutex);
    return d->idleBytes;
}
