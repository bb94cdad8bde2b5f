/*
 * Times whole statistics runs, file reading included, over a generated project written to a
 * temporary folder before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include "core/analysis/statistics.h"
#include "tests/core/large_project.h"
#include "tests/core/test_util.h"

namespace {

void BM_StatisticsRun(benchmark::State& state) {
    nchi::test::TempDir dir;
    const nchi::NchiProject p = nchi::test::writeLargeProject(dir.path(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nchi::StatisticsResult r = nchi::RunStatistics(p, 200);
        // Uses the result so that the optimizer cannot drop the run.
        benchmark::DoNotOptimize(r.CountAxisMax);
    }
    // 20 borings of 200 tests: the figure the run is held to
    if (state.range(0) == 200)
        state.SetLabel("target: under 1 ms in a Release build (before the speed-up: 1.9 ms on a quiet machine, 2.5-7 ms under load)");
}
// Tests per boring: 200 makes 20 * 200 = 4000 tests.
BENCHMARK(BM_StatisticsRun)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
