#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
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

// The fastest wall and CPU time (whole process, seconds) of several runs.
struct BestTimes
{
    double wall = -1;
    double cpu = -1;
};

// Runs a and b in turn, runs times each, so that both meet the same load on a shared machine; false as soon
// as one call fails.
inline bool bestOfAlternating(int runs, const std::function<bool()>& a, const std::function<bool()>& b,
                              BestTimes& timesA, BestTimes& timesB)
{
    const auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    const auto once = [&](const std::function<bool()>& run, BestTimes& best) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuNow();
        if (!run())
            return false;
        const double cpu = cpuNow() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best.wall = best.wall < 0 ? wall : std::min(best.wall, wall);
        best.cpu = best.cpu < 0 ? cpu : std::min(best.cpu, cpu);
        return true;
    };
    for (int i = 0; i < runs; ++i) {
        if (!once(a, timesA) || !once(b, timesB))
            return false;
    }
    return true;
}
