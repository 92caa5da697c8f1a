#pragma once

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace wqcad {

// Runs run on the calling thread and on up to threads - 1 more, and joins them. run takes its work from a
// shared counter, so when the system gives fewer threads the ones there are do the rest.
template <typename Run> void runOnThreads(size_t threads, Run& run)
{
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(std::ref(run));
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& t : helpers)
        t.join();
}

} // namespace wqcad
