#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace wqcad {

// The cores this process may run on (a container or a task set may give it fewer than the machine has).
inline unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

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
