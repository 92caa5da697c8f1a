#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

// Console output as usual, and the time of each benchmark kept by name for the ratios a bench prints at the
// end. A run that skipped with an error is left out: its time (0, or that of a part of the work) is no
// measure.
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
            if (r.error_occurred)
                continue;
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
    static void keepLeast(double& kept, double t)
    {
        if (measured(t))
            kept = measured(kept) ? std::min(kept, t) : t;
    }

    // A time or ratio that was measured: finite and above zero. A benchmark that failed or did not run
    // leaves 0 or -1 behind, and a ratio of such times comes out 0, infinite or NaN.
    static bool measured(double value) { return std::isfinite(value) && value > 0.0; }
    // ours / peer when both were measured; NaN otherwise, which no target accepts.
    static double ratio(double ours, double peer)
    {
        return measured(ours) && measured(peer) ? ours / peer : std::numeric_limits<double>::quiet_NaN();
    }
    enum Verdict
    {
        Met,
        Missed,
        NotMeasured
    };
    // A measured value of at most the limit meets it; anything that is not a measure meets nothing.
    static Verdict judge(double value, double limit)
    {
        if (!measured(value))
            return NotMeasured;
        return value <= limit ? Met : Missed;
    }
    static const char* text(Verdict v) { return v == Met ? "met" : v == Missed ? "MISSED" : "not measured"; }
    // "met", "MISSED" or "not measured": the word every bench ends a target line with.
    static const char* verdict(double value, double limit) { return text(judge(value, limit)); }

    // One line "what  ratio (target <= N): met", or "not measured" when either time is missing.
    static void printRatio(const std::string& what, double ours, double peer, double target, int width = 44)
    {
        const double r = ratio(ours, peer);
        if (!measured(r)) {
            std::printf("%-*s not measured\n", width, what.c_str());
            return;
        }
        std::printf("%-*s %6.2fx (target <= %.1fx): %s\n", width, what.c_str(), r, target,
                    verdict(r, target));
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
