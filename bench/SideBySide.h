#pragma once
// Our side of a benchmark and its baseline, each timed over the same iterations, so each ratio
// holds on a noisy machine. Reported as user counters: the ratio (ours over the baseline) and
// both sides' milliseconds per iteration.

#include <benchmark/benchmark.h>
#include <chrono>

namespace bench {

class SideBySide final {
public:
    template <typename Work>
    void ours(Work work) { time(ours_, work); }
    template <typename Work>
    void baseline(Work work) { time(baseline_, work); }

    void report(benchmark::State &state, const char *ratioName) const
    {
        const double iterations = double(state.iterations());
        const auto perIteration = [iterations](Clock::duration total) {
            return std::chrono::duration<double, std::milli>(total).count() / iterations;
        };
        state.counters[ratioName] = double(ours_.count()) / double(baseline_.count());
        state.counters["ours_ms"] = perIteration(ours_);
        state.counters["baseline_ms"] = perIteration(baseline_);
    }

private:
    using Clock = std::chrono::steady_clock;

    template <typename Work>
    static void time(Clock::duration &total, Work work)
    {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(work());
        total += Clock::now() - start;
    }

    Clock::duration ours_{};
    Clock::duration baseline_{};
};

} // namespace bench
