#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Console output as usual, and the time of each benchmark kept by name for the ratios a bench prints at the
// end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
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
