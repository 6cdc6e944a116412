// What the archive benchmarks share: the folder the big archive database is kept in between runs,
// and the figures, each the median of a number of rounds after a warming round, registered as
// benchmarks and printed by the caller with their goals.
#pragma once

#include "bare_insert.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace bordro::bench {

// $BORDRO_BENCH_CACHE, else $XDG_CACHE_HOME/bordro-bench, else ~/.cache/bordro-bench.
inline QString archiveCacheFolder() {
    if (qEnvironmentVariableIsSet("BORDRO_BENCH_CACHE")) return qEnvironmentVariable("BORDRO_BENCH_CACHE");
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    return (xdg.isEmpty() ? QDir::homePath() + "/.cache" : xdg) + "/bordro-bench";
}

struct Figure {
    const char* name;
    double goalSeconds;
    Timing timing;
    int rows = 0;
};

// The figures registered so far, in registration order.
inline std::vector<Figure>& figures() {
    static std::vector<Figure> registered;
    return registered;
}

// Registers a step measured as the median of `rounds` after a warming round; `step` returns the
// number of rows (or persons) it read or shows.
inline void measureFigure(const char* name, double goalSeconds, int rounds, std::function<int()> step) {
    figures().push_back({name, goalSeconds, {}, 0});
    const std::size_t index = figures().size() - 1;
    benchmark::RegisterBenchmark(name,
                                 [index, rounds, step](benchmark::State& state) {
                                     Figure& f = figures()[index];
                                     for (auto _ : state) {
                                         benchmark::DoNotOptimize(step());
                                         std::vector<Timing> measured;
                                         for (int round = 0; round < rounds; ++round) {
                                             Stopwatch timer;
                                             f.rows = step();
                                             measured.push_back({timer.seconds(), timer.cpuSeconds()});
                                         }
                                         f.timing = median(measured);
                                         state.SetIterationTime(f.timing.seconds);
                                     }
                                     state.counters["rows"] = f.rows;
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bordro::bench
