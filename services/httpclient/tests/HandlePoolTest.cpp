// The handle pool on its own: growth steps, last released first out, and failing at once without handles.
#include "KVXHttpHandleContainer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <vector>

// Growth happens inside acquire() when the free list is empty, here at the 1st, 3rd, 7th and 19th
// call.
TEST(HandlePool, GrowsInStepsAndHandsOutTheLastReleasedFirst)
{
    KVXHttpHandleContainer pool(25, 3000, 1000, 600000);
    std::vector<CURL*> taken;
    const unsigned steps[] = {2, 6, 18, 25};
    int step = 0;
    for (int i = 0; i < 25; ++i) {
        taken.push_back(pool.acquire());
        ASSERT_NE(taken.back(), nullptr);
        // The first call is checked too: one handle is taken, yet two exist already.
        if (static_cast<unsigned>(i + 1) == steps[step] || i == 0) {
            EXPECT_EQ(pool.createdCount(), steps[step]) << "after " << i + 1;
            if (static_cast<unsigned>(i + 1) == steps[step])
                ++step;
        }
    }
    EXPECT_EQ(pool.createdCount(), 25u);
    CURL* last = taken.back();
    taken.pop_back();
    pool.release(last);
    EXPECT_EQ(pool.acquire(), last);
    taken.push_back(last);
    // The pool's destructor waits for every handle it made, so all 25 must go back first.
    for (CURL* h : taken)
        pool.release(h);
}

// With a maximum of 0 growth adds nothing, and acquire() skips its wait because no handle exists.
TEST(HandlePool, NoHandleAtAllFailsAtOnce)
{
    KVXHttpHandleContainer pool(0, 3000, 1000, 600000);
    EXPECT_EQ(pool.acquire(), nullptr);
}
