#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// The best wall time in seconds of `runs` calls, or -1 as soon as one call fails.
inline double bestOf(int runs, const std::function<bool()>& run)
{
    double fastest = -1;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!run())
            return -1;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = fastest < 0 ? s : std::min(fastest, s);
    }
    return fastest;
}
