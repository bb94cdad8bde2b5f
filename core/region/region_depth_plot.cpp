/*
 * Turns a region's kept tests into the points of a depth figure. Named strata first get a place in
 * the plot, with count, mean and deviation taken from the region's statistics; then a test finds
 * its stratum through StratumOfLayer and goes to that place or to the unnamed points. The
 * statistics must come from the same region and strata, because layer and stratum indexes are
 * carried across all three. FinishDepthPlot runs last, once the points and the top N are known.
 */
#include "core/region/region_depth_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/analysis/spt_rules.h"

namespace nchi {

DepthPlot MakeRegionDepthPlot(const Region& region, const RegionStatistics& stats, const NchiProject& strata,
                              const DepthFigureSwitches& switches) {
    DepthPlot plot;
    plot.Elevation = SwitchOn(switches.Elevation);
    plot.UnnamedName = kUnclassified;
    const bool unnamed = SwitchOn(switches.Unnamed);
    // the place of each named stratum among the plot's strata
    std::array<int, kSlotCount> placeOf;
    // A place differs from its slot once an unnamed slot is passed over: with names in slots 0 and
    // 2 only, slot 2 gets place 1.
    placeOf.fill(-1);
    float nTop = 0;
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& set = strata.Strata[i];
        if (set.Name.empty()) continue;
        DepthStratum s;
        s.Stratum = static_cast<int>(i);
        s.Marker = plot.NamedStrata++;
        s.Name = set.Name;
        const RegionStratumStats& st = stats.Strata[i];
        s.Count = static_cast<int>(st.Tests);
        s.Mean = static_cast<float>(st.mean());
        s.StDev = static_cast<float>(st.stDev().value_or(0.0));
        s.Points.reserve(static_cast<size_t>(st.Tests));
        placeOf[i] = static_cast<int>(plot.Strata.size());
        plot.Strata.push_back(std::move(s));
    }
    std::vector<float> largest(plot.Strata.size(), 0.0f);
    std::vector<bool> leftOut(region.Borings.size(), false);
    for (const RegionTest& t : region.Tests) {
        const int stratum = stats.StratumOfLayer[t.Layer];
        const int place = stratum >= 0 ? placeOf[static_cast<size_t>(stratum)] : -1;
        // Tested before the elevation, so a boring is not listed as left out on account of tests
        // that would not be drawn anyway.
        if (place < 0 && !unnamed) continue;
        float y = t.Mid;
        if (plot.Elevation) {
            const std::optional<double> e = region.elevationOf(t);
            if (!e) {
                leftOut[t.Boring] = true;
                continue;
            }
            y = static_cast<float>(*e);
        }
        if (place < 0) {
            // No stratum setting applies here, so N is plotted uncapped and tests without
            // penetration are dropped.
            if (t.N != kNoPenetrationN && std::isfinite(t.N) && std::isfinite(y)) plot.Unnamed.push_back({t.N, y});
            continue;
        }
        const StratumSetting& set = strata.Strata[static_cast<size_t>(stratum)];
        const std::optional<float> n = CountedN(t.N, SwitchOn(set.IgnoreZeroPen), set.NMaxConv);
        if (!n || !std::isfinite(*n) || !std::isfinite(y)) continue;
        DepthStratum& s = plot.Strata[static_cast<size_t>(place)];
        s.Points.push_back({*n, y});
        largest[static_cast<size_t>(place)] = std::max(largest[static_cast<size_t>(place)], *n);
    }
    for (size_t k = 0; k < plot.Strata.size(); ++k) {
        const StratumSetting& set = strata.Strata[static_cast<size_t>(plot.Strata[k].Stratum)];
        // A cap within the shown limit sets the top even if no test reaches it; above that limit
        // the largest counted N does.
        nTop = std::max(nTop, set.NMaxConv <= kLargestNCapShown ? set.NMaxConv : largest[k]);
    }
    for (size_t b = 0; b < leftOut.size(); ++b)
        if (leftOut[b]) plot.LeftOut.push_back(region.Borings[b].Name.empty() ? region.Borings[b].Path : region.Borings[b].Name);
    FinishDepthPlot(plot, nTop);
    return plot;
}

}  // namespace nchi
