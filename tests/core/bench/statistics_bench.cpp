#include <benchmark/benchmark.h>

#include "core/statistics.h"
#include "tests/core/large_project.h"
#include "tests/core/test_util.h"

namespace {

void BM_StatisticsRun(benchmark::State& state) {
    nchi::test::TempDir dir;
    const nchi::NchiProject p = nchi::test::writeLargeProject(dir.path(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nchi::StatisticsResult r = nchi::RunStatistics(p, 200);
        benchmark::DoNotOptimize(r.CountAxisMax);
    }
}
BENCHMARK(BM_StatisticsRun)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
