// The entity allocator on its own: every size class gives separate, aligned, writable slots; freed slots
// are used again; slots move between threads, also after the thread that freed them has ended.
#include "model/GEdoAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The size travels with the pointer because release needs it again, and because the fill pattern
// is derived from it.
struct Slot
{
    void* memory;
    std::size_t size;
};

// Every byte gets the low byte of the size: 17 writes 0x11, 512 writes 0x00, and both 1 and 513
// write 0x01. Slots with equal patterns can't reveal an overlap through their bytes, so the first
// test also compares address ranges.
void fill(const Slot& s)
{
    std::memset(s.memory, int(s.size & 0xFF), s.size);
}

bool intact(const Slot& s)
{
    const auto* bytes = static_cast<const unsigned char*>(s.memory);
    return std::all_of(bytes, bytes + s.size, [&](unsigned char b) { return b == (s.size & 0xFF); });
}

TEST(GEdoAllocator, SlotsAreSeparateAlignedAndUsedAgain)
{
    std::vector<Slot> taken;
    for (int round = 0; round < 600; ++round)
        for (std::size_t size : {1u, 16u, 17u, 100u, 248u, 512u, 513u, 4000u})
            taken.push_back({GEdoAllocator::allocate(size), size});
    for (const Slot& s : taken) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.memory) % 16, 0u);
        fill(s);
    }
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    for (const Slot& s : taken)
        ranges.emplace_back(reinterpret_cast<std::uintptr_t>(s.memory),
                            reinterpret_cast<std::uintptr_t>(s.memory) + s.size);
    // Once sorted by start, comparing neighbours is enough: if each range ends at or before the
    // next one's start, no two ranges overlap. Touching ends are allowed, hence LE.
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
        ASSERT_LE(ranges[i - 1].second, ranges[i].first) << "two taken overlap";
    for (const Slot& s : taken)
        EXPECT_TRUE(intact(s));

    // Read while all 4800 slots (600 rounds of 8 sizes) are taken. Asking for the same sizes again
    // after releasing them must not raise it.
    const std::size_t reserved = GEdoAllocator::reservedBytes();
    for (const Slot& s : taken)
        GEdoAllocator::release(s.memory, s.size);
    for (Slot& s : taken)
        s.memory = GEdoAllocator::allocate(s.size);
    EXPECT_EQ(GEdoAllocator::reservedBytes(), reserved) << "freed taken are used again";
    for (const Slot& s : taken)
        GEdoAllocator::release(s.memory, s.size);
    // Releasing null must be harmless, whatever size is passed.
    GEdoAllocator::release(nullptr, 32);
}

TEST(GEdoAllocator, SlotsMoveBetweenThreads)
{
    constexpr int kThreads = 4;
    constexpr int kSlots = 20000;
    std::vector<std::vector<Slot>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kSlots; ++i) {
                // The sizes cycle through 16, 56, 96 and so on up to 256, so each thread mixes
                // seven sizes.
                const Slot s{GEdoAllocator::allocate(std::size_t(16 + (i % 7) * 40)),
                             std::size_t(16 + (i % 7) * 40)};
                fill(s);
                // No lock is needed: the outer vector has its full length before the threads
                // start, and each thread appends only to its own list.
                made[size_t(t)].push_back(s);
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Each thread frees what another made, and makes and frees some more; then it ends.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes list t + 1, and the last thread wraps round to list 0, so each list
            // has one user and its slots are freed by a thread that didn't allocate them.
            std::vector<Slot>& mine = made[size_t((t + 1) % kThreads)];
            for (const Slot& s : mine) {
                EXPECT_TRUE(intact(s));
                GEdoAllocator::release(s.memory, s.size);
            }
            mine.clear();
            for (int i = 0; i < 1000; ++i) {
                const Slot s{GEdoAllocator::allocate(64), 64};
                fill(s);
                // These 1000 slots stay in the list after the thread ends, for the main thread to
                // check and free.
                mine.push_back(s);
            }
            for (const Slot& s : mine)
                EXPECT_TRUE(intact(s));
        });
    for (std::thread& t : threads)
        t.join();
    // What the ended threads made is freed here, and what they freed is handed out again.
    std::vector<Slot> again;
    for (std::vector<Slot>& list : made)
        for (const Slot& s : list) {
            EXPECT_TRUE(intact(s));
            GEdoAllocator::release(s.memory, s.size);
        }
    // Read only after every earlier slot is freed; the 80000 requests below must then fit into
    // what is already reserved.
    const std::size_t reserved = GEdoAllocator::reservedBytes();
    for (int i = 0; i < kThreads * kSlots; ++i)
        again.push_back(
            {GEdoAllocator::allocate(std::size_t(16 + (i % 7) * 40)), std::size_t(16 + (i % 7) * 40)});
    EXPECT_EQ(GEdoAllocator::reservedBytes(), reserved);
    for (const Slot& s : again)
        GEdoAllocator::release(s.memory, s.size);
}

} // namespace
