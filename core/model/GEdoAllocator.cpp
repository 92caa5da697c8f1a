#include "model/GEdoAllocator.h"

#include "HugePages.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = GEdoAllocator::kMaxPooledSize / kGranule;
constexpr std::size_t kHugePage = std::size_t(1) << 21;
constexpr std::size_t kBlockBytes = 2 * kHugePage;
// Slots a thread takes from or hands to the shared lists at once.
constexpr std::uint32_t kBatch = 256;

// A free slot holds the next slot of its list and, at the head of a batch on a shared list, the next batch.
struct FreeSlot
{
    FreeSlot* next;
    FreeSlot* nextBatch;
};
static_assert(sizeof(FreeSlot) <= kGranule, "a free slot fits the smallest class");

std::size_t classOf(std::size_t size)
{
    return (size + kGranule - 1) / kGranule - 1;
}

std::size_t slotSize(std::size_t cls)
{
    return (cls + 1) * kGranule;
}

struct SharedClass
{
    FreeSlot* batches = nullptr; // batches of free slots, each a list
};

// Made once and never destroyed: entities may be freed by static destructors after everything else.
struct Shared
{
    std::mutex lock;
    SharedClass classes[kClasses];
    // Every class carves from the newest block, so that a few entities take one block, not one per class.
    char* carve = nullptr;
    std::size_t carveLeft = 0;
    std::vector<void*> blocks;
    std::size_t reserved = 0;

    void newBlock()
    {
        void* block = ::operator new(kBlockBytes, std::align_val_t(kHugePage));
        // A large drawing fills hundreds of megabytes of fresh blocks: one fault per huge page.
        wqcad::adviseHugePages(block, kBlockBytes);
        blocks.push_back(block);
        reserved += kBlockBytes;
        carve = static_cast<char*>(block);
        carveLeft = kBlockBytes;
    }

    // Takes a batch of free slots of a class; the caller holds the lock.
    FreeSlot* takeBatch(std::size_t cls)
    {
        SharedClass& c = classes[cls];
        if (FreeSlot* batch = c.batches) {
            c.batches = batch->nextBatch;
            return batch;
        }
        const std::size_t size = slotSize(cls);
        if (carveLeft < size * kBatch)
            newBlock();
        FreeSlot* head = nullptr;
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            auto* slot = reinterpret_cast<FreeSlot*>(carve + (kBatch - 1 - i) * size);
            slot->next = head;
            head = slot;
        }
        carve += size * kBatch;
        carveLeft -= size * kBatch;
        return head;
    }

    void giveBatch(std::size_t cls, FreeSlot* batch)
    {
        batch->nextBatch = classes[cls].batches;
        classes[cls].batches = batch;
    }
};

Shared& shared()
{
    static Shared* const s = new Shared; // never destroyed, see above
    return *s;
}

struct LocalList
{
    FreeSlot* head;
    std::uint32_t count;
};

// Plain data, so that it stays usable while the thread's destructors run; `Flusher` hands its slots back
// when the thread ends, and later calls of that thread go to the shared lists directly.
struct LocalCache
{
    LocalList lists[kClasses];
    bool registered;
    bool ended;
};
thread_local LocalCache t_cache;

struct Flusher
{
    ~Flusher()
    {
        Shared& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        for (std::size_t cls = 0; cls < kClasses; ++cls) {
            LocalList& list = t_cache.lists[cls];
            if (list.head)
                s.giveBatch(cls, list.head);
            list = LocalList{nullptr, 0};
        }
        t_cache.ended = true;
    }
};
thread_local Flusher t_flusher;

void registerThread()
{
    t_cache.registered = true;
    static_cast<void>(&t_flusher); // constructs it, so that it runs when the thread ends
}

} // namespace

void* GEdoAllocator::allocate(std::size_t size)
{
    if (size == 0 || size > kMaxPooledSize)
        return ::operator new(size);
    const std::size_t cls = classOf(size);
    LocalList& list = t_cache.lists[cls];
    if (FreeSlot* slot = list.head) {
        list.head = slot->next;
        --list.count;
        return slot;
    }
    Shared& s = shared();
    if (t_cache.ended) {
        std::lock_guard<std::mutex> guard(s.lock);
        FreeSlot* batch = s.takeBatch(cls);
        if (batch->next)
            s.giveBatch(cls, batch->next);
        return batch;
    }
    if (!t_cache.registered)
        registerThread();
    FreeSlot* batch;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        batch = s.takeBatch(cls);
    }
    list.head = batch->next;
    list.count = kBatch - 1;
    return batch;
}

void GEdoAllocator::release(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (size == 0 || size > kMaxPooledSize) {
        ::operator delete(memory);
        return;
    }
    const std::size_t cls = classOf(size);
    auto* slot = static_cast<FreeSlot*>(memory);
    if (t_cache.ended) {
        Shared& s = shared();
        std::lock_guard<std::mutex> guard(s.lock);
        slot->next = nullptr;
        s.giveBatch(cls, slot);
        return;
    }
    if (!t_cache.registered)
        registerThread();
    LocalList& list = t_cache.lists[cls];
    slot->next = list.head;
    list.head = slot;
    if (++list.count < 2 * kBatch)
        return;
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    s.giveBatch(cls, list.head);
    list = LocalList{nullptr, 0};
}

std::size_t GEdoAllocator::reservedBytes()
{
    Shared& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.reserved;
}
