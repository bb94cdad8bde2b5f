// The numbers of the N-value depth figure: every test of every boring at its
// N and mid-depth (or elevation), grouped by named stratum exactly as the
// statistics run counts it, with each stratum's mean, mean - s/2 and
// least-squares line, and the ends and steps of both axes.
#pragma once

#include <string>
#include <vector>

#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"

namespace nchi {

// A test on the figure: its N and its vertical coordinate (depth in m,
// downward; or elevation in m, upward).
struct DepthPoint {
    float N = 0;
    float Y = 0;
};

struct DepthStratum {
    int Stratum = 0;  // the stratum setting (0..19)
    int Marker = 0;   // its place among the named strata: picks the marker shape
    std::string Name;
    std::vector<DepthPoint> Points;
    // from the statistics run (all its tests, also those left out of an
    // elevation figure)
    int Count = 0;
    float Mean = 0, StDev = 0;
    // the vertical extent of its points (Y), when it has any
    float YMin = 0, YMax = 0;
    // N = FitA + FitB * Y over its points: at least 3 points and a spread in Y
    bool HasFit = false;
    double FitA = 0, FitB = 0;
};

struct DepthAxis {
    float From = 0, To = 0;  // the ends of the axis as drawn (From at the origin)
    float Tick = 1;          // a tick every Tick
    float Label = 5;         // a label every Label
};

struct DepthPlot {
    bool Elevation = false;
    std::vector<DepthStratum> Strata;  // the named strata, in the order of the settings
    std::vector<DepthPoint> Unnamed;   // tests of no named stratum (when asked for)
    std::string UnnamedName = "名前のない地層";  // what the legend calls them
    DepthAxis NAxis;                   // 0 to the largest cap, left to right
    DepthAxis YAxis;                   // depth 0 .. deepest (downward), or elevation top .. bottom
    // Borings left out of an elevation figure: no ground height.
    std::vector<std::string> LeftOut;
    int NamedStrata = 0;
};

// Collects the figure's points and lines from the statistics of the
// project. `switches` chooses depth or elevation and whether the tests of no
// named stratum are taken.
DepthPlot MakeDepthPlot(const NchiProject& project, const StatisticsResult& stats,
                        const DepthFigureSwitches& switches);

// A cap above this counts as no cap: the axis then ends after the largest N.
inline constexpr float kLargestNCapShown = 1000;

// The extents and least-squares lines of the strata and both axes, once
// the points are in; the N axis reaches `nTop`.
void FinishDepthPlot(DepthPlot& plot, float nTop);

// Rounds up to a multiple of `step` (a value on a multiple stays).
float RoundUpTo(float value, float step);

}  // namespace nchi
