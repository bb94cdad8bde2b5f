// The whole batch command on 20 borings of 200 tests in 20 strata: the
// figure, every page of the data sheet and the list text file, and the
// data sheet alone on the recording surface.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <sstream>

#include "batch/batch.h"
#include "core/model/app_settings.h"
#include "core/formats/settings_file.h"
#include "render/data_sheet.h"
#include "render/list_text.h"
#include "render/recording_surface.h"
#include "tests/core/large_project.h"

namespace {

using namespace nchi;

struct Large {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    NchiProject project = test::writeLargeProject(folder, 200);
    std::string tvg = folder + "/large.TVG";
    Large() { (void)WriteSettingsFile(tvg, project); }
};

void BatchFigureSheetList(benchmark::State& state) {
    Large large;
    const std::vector<std::string> args = {large.tvg,
                                           "--figure", large.folder + "/f.pdf",
                                           "--sheet", large.folder + "/s.pdf",
                                           "--list", large.folder + "/l.csv"};
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(runBatch(args, out, err, large.folder + "/"));
    }
}
BENCHMARK(BatchFigureSheetList)->Unit(benchmark::kMillisecond);

void SheetAllPagesRecording(benchmark::State& state) {
    Large large;
    AppSettings settings;
    const StatisticsResult stats = RunStatistics(large.project, settings.MaxData);
    const DataSheet sheet = BuildSheet(large.project, stats, ListOptionsFrom(settings, large.project), 200, 287);
    RecordingSurface surface(200, 287);
    for (auto _ : state) {
        for (int p = 1; p <= sheet.Layout.PageCount; ++p) {
            surface.primitives.clear();
            DrawSheetPageWithSummary(surface, sheet, p);
        }
    }
    state.counters["pages"] = sheet.Layout.PageCount;
    state.counters["rows"] = static_cast<double>(sheet.Rows.size());
}
BENCHMARK(SheetAllPagesRecording)->Unit(benchmark::kMillisecond);

void ListText(benchmark::State& state) {
    Large large;
    AppSettings settings;
    const StatisticsResult stats = RunStatistics(large.project, settings.MaxData);
    ListOptions o = ListOptionsFrom(settings, large.project);
    o.SortType = 1;
    o.Style = 1;
    for (auto _ : state) benchmark::DoNotOptimize(BuildListText(o, large.project, stats));
}
BENCHMARK(ListText)->Unit(benchmark::kMillisecond);

// 20 borings of a number of tests in a folder with their project and
// settings, as the batch command reads them.
struct OnDisk {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    std::string tvg = folder + "/large.TVG", ini = folder + "/NCHISET.INI";
    explicit OnDisk(int tests) {
        NchiProject project = test::writeLargeProject(folder, tests);
        (void)WriteSettingsFile(tvg, project);
        AppSettings settings;
        settings.MaxData = tests;
        (void)WriteAppSettings(ini, settings, NchiProject{});
    }
    // Runs `nchi-batch PROJECT.TVG --settings NCHISET.INI OPTION FILE` once
    // for each iteration, FILE in the folder.
    void run(benchmark::State& state, const std::string& option, const std::string& file) const {
        const std::vector<std::string> args = {tvg, "--settings", ini, option, folder + "/" + file};
        for (auto _ : state) {
            std::ostringstream out, err;
            benchmark::DoNotOptimize(runBatch(args, out, err, folder + "/"));
        }
    }
};

struct LargeOnDisk : OnDisk {
    LargeOnDisk() : OnDisk(32000) {}
};

// The list text of 20 borings of 32,000 tests through the batch command,
// as `nchi-batch PROJECT.TVG --settings NCHISET.INI --list F` writes it.
void ListTextOf32000TestsThroughBatch(benchmark::State& state) {
    LargeOnDisk().run(state, "--list", "l.csv");
    state.SetLabel("target: under 0.5 s in a Release build (before the speed-up: 0.9 s on a quiet machine, 1.4-5 s under load)");
}
BENCHMARK(ListTextOf32000TestsThroughBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

// The workbook of the same project, as `--xlsx F` writes it; the peak
// memory of the process after it is printed beside the time.
void WorkbookOf32000TestsThroughBatch(benchmark::State& state) {
    LargeOnDisk().run(state, "--xlsx", "w.xlsx");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // About 14 million cells (一覧 640,000 rows of 9, データ 640,000 rows
    // of up to 19), 540 MB of sheet XML that libxlsxwriter prints cell by
    // cell and packs at zlib's default level, which takes most of the time
    // and is the library's to choose. 一覧 and データ are written side by
    // side on the two cores, through a megabyte buffer each.
    state.SetLabel("no target: the time the library's packing takes; memory bounded by the statistics run");
}
BENCHMARK(WorkbookOf32000TestsThroughBatch)->Unit(benchmark::kMillisecond)->Iterations(1);

// The workbook of 20 borings of 200 tests, the size of a large project.
void WorkbookOf200TestsThroughBatch(benchmark::State& state) {
    OnDisk(200).run(state, "--xlsx", "w.xlsx");
    state.SetLabel("target: well under 1 s (under 0.3 s) in a Release build");
}
BENCHMARK(WorkbookOf200TestsThroughBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
