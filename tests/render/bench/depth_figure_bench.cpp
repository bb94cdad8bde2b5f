// The depth figure of 20 borings × 32,000 tests drawn on a preview picture:
// the page a preview draws when the user opens it or clicks a switch.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/analysis/statistics.h"
#include "render/depth_figure.h"
#include "render/qt_surface.h"
#include "tests/core/large_project.h"

namespace {

using namespace nchi;

void DepthFigureOfLargeProject(benchmark::State& state) {
    QTemporaryDir dir;
    NchiProject project = test::writeLargeProject(dir.path().toStdString(), 32000);
    AppSettings settings;
    settings.DepthFigure.Unnamed = 1;
    const StatisticsResult stats = RunStatistics(project, 32000);
    // A4 at the resolution of a preview on a full-HD screen
    QImage image(700, 990, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(700 / 0.210));
    image.setDotsPerMeterY(static_cast<int>(700 / 0.210));
    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                           QPageLayout::Millimeter);
    size_t tests = 0;
    for (const auto& v : stats.Values) tests += v.size();
    for (auto _ : state) {
        QtPainterSurface surface(image);
        DepthFigureOutput out(page);
        benchmark::DoNotOptimize(out.drawPage(surface, 1,
                                              PageContext{.Project = project,
                                                          .Settings = settings,
                                                          .Stats = stats,
                                                          .Target = PageTarget::Screen,
                                                          .ClearFirst = true}));
    }
    state.counters["tests"] = static_cast<double>(tests);
    state.SetLabel("target: under 0.5 s in a Release build (the window stays responsive)");
}
BENCHMARK(DepthFigureOfLargeProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
