#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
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
    // What a measured value must reach: at most (or at least) the limit, in a unit ("x" for a ratio).
    struct Target
    {
        double limit;
        const char* unit;
        bool atLeast;
        int decimals; // of the value printed
    };
    static Target atMost(double limit, const char* unit = "x", int decimals = 2)
    {
        return Target{limit, unit, false, decimals};
    }
    static Target atLeast(double limit, const char* unit = "x", int decimals = 2)
    {
        return Target{limit, unit, true, decimals};
    }
    // A value beyond the limit misses it; anything that is not a measure meets nothing.
    static Verdict judge(double value, const Target& target)
    {
        if (!measured(value))
            return NotMeasured;
        return (target.atLeast ? value >= target.limit : value <= target.limit) ? Met : Missed;
    }
    static Verdict judge(double value, double limit) { return judge(value, atMost(limit)); }
    static const char* text(Verdict v) { return v == Met ? "met" : v == Missed ? "MISSED" : "not measured"; }
    // "met", "MISSED" or "not measured": the word every bench ends a target line with.
    static const char* verdict(double value, double limit) { return text(judge(value, limit)); }

    // printf into a string, for the details of a target line.
    __attribute__((format(printf, 1, 2))) static std::string format(const char* fmt, ...)
    {
        char buffer[512];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(buffer, sizeof buffer, fmt, args);
        va_end(args);
        return buffer;
    }
    // "1.23x", "0.42 s", "180 MB/s".
    static std::string quantity(double value, const char* unit, int decimals)
    {
        const bool ratioUnit = std::string(unit) == "x";
        return format("%.*f%s%s", decimals, value, ratioUnit ? "" : " ", unit);
    }

    // The one form of a target line: "what  details; 1.23x (target <= 1.2x): met", or
    // "what  not measured (why)" when the value is no measure. Returns the verdict.
    static Verdict printTarget(const std::string& what, double value, const Target& target,
                               const std::string& details = std::string(), int width = 44,
                               const std::string& whyNotMeasured = std::string())
    {
        const Verdict v = judge(value, target);
        if (v == NotMeasured) {
            std::printf("%-*s not measured%s\n", width, what.c_str(),
                        whyNotMeasured.empty() ? "" : (" (" + whyNotMeasured + ")").c_str());
            return v;
        }
        const std::string limit =
            format("%g%s%s", target.limit, std::string(target.unit) == "x" ? "" : " ", target.unit);
        std::printf("%-*s %s%s%s (target %s %s): %s\n", width, what.c_str(), details.c_str(),
                    details.empty() ? "" : "; ", quantity(value, target.unit, target.decimals).c_str(),
                    target.atLeast ? ">=" : "<=", limit.c_str(), text(v));
        return v;
    }

    // One line "what  ratio (target <= N): met", or "not measured" when either time is missing.
    static Verdict printRatio(const std::string& what, double ours, double peer, double target,
                              int width = 44)
    {
        return printTarget(what, ratio(ours, peer), atMost(target), std::string(), width);
    }

    // The count of a bench's verdicts, for its closing line.
    struct Tally
    {
        int met = 0, missed = 0, unmeasured = 0;
        Verdict add(Verdict v)
        {
            (v == Met ? met : v == Missed ? missed : unmeasured)++;
            return v;
        }
        bool allMet() const { return missed == 0 && unmeasured == 0; }
        void print() const
        {
            std::printf("targets met: %d, missed: %d, not measured: %d\n", met, missed, unmeasured);
        }
    };

    // The time of the first benchmark whose name starts with the prefix; 0 when none ran.
    double find(const std::string& prefix) const
    {
        for (const auto& s : seconds)
            if (s.first.rfind(prefix, 0) == 0)
                return s.second;
        return 0.0;
    }
};
