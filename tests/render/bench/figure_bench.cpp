// One page pass of the histogram figure with 20 strata, on the recording
// surface and on a preview picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "core/analysis/statistics.h"
#include "render/figure.h"
#include "render/qt_surface.h"
#include "render/recording_surface.h"

namespace {

using namespace nchi;

// Times whole-page drawing of the histogram figure on two surfaces, using made-up data so that no
// boring files or statistics run are needed. Page fills the settings and the matching statistics
// by hand, and each benchmark builds its Page and frame before the timed loop, so only the drawing
// pass is measured.
struct Page {
    NchiProject project;
    AppSettings settings;
    StatisticsResult stats;

    Page() {
        project.OwnerCaption = "Ｎ値統計処理システム";
        project.HeaderText = "ヘッダー";
        project.FooterText = "フッター";
        project.TypicalN = 1;
        for (int k = 0; k < kSlotCount; ++k) {
            StratumSetting& s = project.Strata[static_cast<size_t>(k)];
            s.Name = "地層" + std::to_string(k + 1);
            s.RelDensityScale = k % 2;
            s.ConsistencyScale = k % 3 == 0 ? 1 : 0;
            if (k % 4 == 1) {
                s.PitchMode = 1;
                s.FreePitch = "0,4,10,30,50";
                s.BarWidthMode = k % 2;
            }
            StratumStats& st = stats.Stats[static_cast<size_t>(k)];
            // Runs after the pitch settings above are in place, because the bounds come from them
            // and LastClass then sizes both vectors.
            ComputeClassBounds(s, st);
            const size_t classes = static_cast<size_t>(st.LastClass + 1);
            st.ClassCount.assign(classes, 0);
            st.ClassFreq.assign(classes, 0);
            // Counts run from 0 to 8 in a fixed pattern: for k = 0 they are 0, 7, 5, 3, 1, 8, 6,
            // 4, 2, then repeat.
            for (size_t c = 0; c < classes; ++c) st.ClassCount[c] = static_cast<int>((c * 7 + k) % 9);
            // The total must be complete before the next loop divides by it.
            for (int n : st.ClassCount) st.Count += n;
            for (size_t c = 0; c < classes; ++c) {
                st.ClassFreq[c] = static_cast<float>(st.ClassCount[c]) / static_cast<float>(st.Count);
                // The strict comparison keeps the lowest class when several share the highest
                // frequency.
                if (st.ClassFreq[c] > st.ModeFreq) {
                    st.ModeFreq = st.ClassFreq[c];
                    st.ModeClass = static_cast<int>(c);
                }
            }
            st.Mean = 12.3f + static_cast<float>(k);
            st.StDev = 4.56f;
        }
        stats.CountAxisMax = 20;
    }
};

// A2 portrait: every one of the 20 strata gets a slot.
constexpr float kWidth = 420, kHeight = 594;

void FigurePassRecording(benchmark::State& state) {
    Page page;
    FigureFrame frame = PlainPageFrame(page.project, page.settings, kWidth, kHeight);
    RecordingSurface surface(kWidth, kHeight);
    for (auto _ : state) {
        // Without this the recording would grow with each iteration; it also leaves just the last
        // pass for the counter below.
        surface.primitives.clear();
        benchmark::DoNotOptimize(
            DrawFigurePage(surface, FigureContext{
                    .Project = page.project, .Settings = page.settings, .Stats = page.stats, .Frame = frame,
                    .RecomputeGrid = true}));
    }
    state.counters["primitives"] = static_cast<double>(surface.primitives.size());
}
BENCHMARK(FigurePassRecording)->Unit(benchmark::kMillisecond);

void FigurePassPreviewPicture(benchmark::State& state) {
    Page page;
    // a picture of the paper's width at 96 dpi
    QImage image(static_cast<int>(kWidth / 25.4 * 96), static_cast<int>(kHeight / 25.4 * 96), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels. At these sizes it is 1587 x 2245 pixels.
    image.fill(Qt::white);
    FigureFrame frame = PreviewFrame(page.project, page.settings, kWidth, kHeight, 1);
    for (auto _ : state) {
        // Built anew in each iteration, so its setup and teardown count in the time.
        QtPainterSurface surface(image);
        benchmark::DoNotOptimize(DrawFigurePage(surface, FigureContext{
                .Project = page.project, .Settings = page.settings, .Stats = page.stats, .Frame = frame,
                .RecomputeGrid = true, .ClearFirst = true}));
    }
}
BENCHMARK(FigurePassPreviewPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QGuiApplication, which picks its platform plugin on construction. A value
    // already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Qt and the benchmark library have each removed their own arguments by now, so anything left
    // is a mistake and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
