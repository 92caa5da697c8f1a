#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Console output as usual, and the time of each benchmark kept by name for the ratios a bench prints at the
// end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;
    // The fastest repetition of each benchmark (aggregates left out), by wall and by CPU time: on a machine
    // shared with other work the fastest run is the one least disturbed.
    std::map<std::string, double> bestReal, bestCpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.run_type != Run::RT_Iteration)
                continue;
            keepLeast(bestReal[r.benchmark_name()], r.GetAdjustedRealTime());
            keepLeast(bestCpu[r.benchmark_name()], r.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The fastest run of the first benchmark whose name starts with the prefix; 0 when none ran.
    static double best(const std::map<std::string, double>& times, const std::string& prefix)
    {
        for (const auto& s : times)
            if (s.first.rfind(prefix, 0) == 0)
                return s.second;
        return 0.0;
    }
    static void keepLeast(double& kept, double t) { kept = kept > 0.0 ? std::min(kept, t) : t; }
    // One line "what  ratio (target <= N): met", or "not measured" when either time is missing.
    static void printRatio(const std::string& what, double ours, double peer, double target, int width = 44)
    {
        if (ours <= 0.0 || peer <= 0.0) {
            std::printf("%-*s not measured\n", width, what.c_str());
            return;
        }
        const double ratio = ours / peer;
        std::printf("%-*s %6.2fx (target <= %.1fx): %s\n", width, what.c_str(), ratio, target,
                    ratio <= target ? "met" : "MISSED");
    }
    // The time of the first benchmark whose name starts with the prefix; 0 when none ran.
    double find(const std::string& prefix) const
    {
        for (const auto& s : seconds)
            if (s.first.rfind(prefix, 0) == 0)
                return s.second;
        return 0.0;
    }
};
