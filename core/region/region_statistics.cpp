/*
 * Groups layer names into strata and accumulates the region's tests per stratum.
 * ComputeRegionStatistics first maps layers to strata, then passes through the tests once,
 * applying the stratum's counting rule before add() takes a value. Extremes, sums and counts are
 * kept in double or 64-bit form; mean and deviation are derived from them on demand. The N values
 * are also collected per named stratum, because the class counts cannot be worked out from sums.
 */
#include "core/region/region_statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/base/cp932.h"

namespace nchi {

void RegionStratumStats::add(double n, double depth, std::optional<double> elevation) {
    // The first test sets the extremes outright. Starting from the initial zeros, N of 12 and 30
    // would give a minimum of 0.
    if (Tests == 0) {
        Min = Max = n;
        DepthTop = DepthBottom = depth;
    } else {
        Min = std::min(Min, n);
        Max = std::max(Max, n);
        DepthTop = std::min(DepthTop, depth);
        DepthBottom = std::max(DepthBottom, depth);
    }
    ++Tests;
    Sum += n;
    SumSquares += n * n;
    if (elevation) {
        // Has its own counter because the first test with an elevation need not be the stratum's
        // first test. Top is the maximum here, the reverse of depth, since elevation grows
        // upwards.
        if (WithElevation == 0) {
            ElevationTop = ElevationBottom = *elevation;
        } else {
            ElevationTop = std::max(ElevationTop, *elevation);
            ElevationBottom = std::min(ElevationBottom, *elevation);
        }
        ++WithElevation;
    }
}

void RegionStratumStats::merge(const RegionStratumStats& o) {
    // An empty part is passed over, or its zeros would enter the extremes.
    if (o.Tests > 0) {
        if (Tests == 0) {
            Min = o.Min;
            Max = o.Max;
            DepthTop = o.DepthTop;
            DepthBottom = o.DepthBottom;
        } else {
            Min = std::min(Min, o.Min);
            Max = std::max(Max, o.Max);
            DepthTop = std::min(DepthTop, o.DepthTop);
            DepthBottom = std::max(DepthBottom, o.DepthBottom);
        }
    }
    if (o.WithElevation > 0) {
        if (WithElevation == 0) {
            ElevationTop = o.ElevationTop;
            ElevationBottom = o.ElevationBottom;
        } else {
            ElevationTop = std::max(ElevationTop, o.ElevationTop);
            ElevationBottom = std::min(ElevationBottom, o.ElevationBottom);
        }
    }
    // Counts are added after the extremes, whose branches need to know whether this part was empty
    // before the merge. Borings simply add up, so a boring's tests must all lie in one part or it
    // is counted twice.
    Tests += o.Tests;
    Borings += o.Borings;
    WithElevation += o.WithElevation;
    Sum += o.Sum;
    SumSquares += o.SumSquares;
}

std::optional<double> RegionStratumStats::stDev() const {
    if (Tests < 2) return std::nullopt;
    const double n = static_cast<double>(Tests);
    // Worked from the running sums, without a second pass over the tests. N of 10, 20 and 30 give
    // Sum 60 and SumSquares 1400, so the variance is (1400 − 1200) / 2 = 100 and s is 10;
    // typicalN() is then 20 − 5 = 15.
    const double var = (SumSquares - Sum * Sum / n) / (n - 1);
    // rounding can leave a tiny negative variance for equal values
    return var > 0 ? std::sqrt(var) : 0.0;
}

std::optional<double> RegionStratumStats::typicalN() const {
    const std::optional<double> s = stDev();
    if (!s) return std::nullopt;
    return mean() - *s / 2;
}

std::vector<int> StrataOfLayers(const NchiProject& strata, const std::vector<RegionLayer>& layers) {
    // every name a stratum takes, as the statistics compare names; the first stratum stands
    std::unordered_map<std::string, int> taker;
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& s = strata.Strata[i];
        if (s.Name.empty()) continue;
        // try_emplace keeps an earlier entry, so slot order decides: a name that is a member in
        // slot 1 and the own name of slot 3 goes to slot 1.
        taker.try_emplace(standardText(s.Name), static_cast<int>(i));
        for (const std::string& member : s.Members)
            if (!member.empty()) taker.try_emplace(standardText(member), static_cast<int>(i));
    }
    std::vector<int> out(layers.size(), -1);
    for (size_t k = 0; k < layers.size(); ++k)
        if (const auto at = taker.find(standardText(layers[k].Name)); at != taker.end()) out[k] = at->second;
    return out;
}

RegionStatistics ComputeRegionStatistics(const Region& region, const NchiProject& strata) {
    RegionStatistics r;
    r.StratumOfLayer = StrataOfLayers(strata, region.Layers);
    const StratumSetting unclassifiedSetting{};
    std::array<std::vector<float>, kSlotCount> values;
    // The last boring counted per stratum, with one extra slot for unclassified tests. The 64-bit
    // type holds any 32-bit boring index and still leaves -1 free for "none yet".
    std::array<std::int64_t, kSlotCount + 1> lastBoring;
    lastBoring.fill(-1);
    std::vector<std::int64_t> unclassifiedTests(region.Layers.size(), 0);
    for (const RegionTest& t : region.Tests) {
        const int stratum = r.StratumOfLayer[t.Layer];
        const StratumSetting& s = stratum >= 0 ? strata.Strata[static_cast<size_t>(stratum)] : unclassifiedSetting;
        const std::optional<float> counted = CountedN(t.N, SwitchOn(s.IgnoreZeroPen), s.NMaxConv);
        // A test left out by the setting enters no figure at all, nor the boring count or the
        // unclassified note.
        if (!counted) continue;
        // the note counts the tests the 未分類 row counts
        if (stratum < 0) ++unclassifiedTests[t.Layer];
        const float n = *counted;
        const size_t slot = stratum >= 0 ? static_cast<size_t>(stratum) : kSlotCount;
        RegionStratumStats& st = stratum >= 0 ? r.Strata[slot] : r.Unclassified;
        st.add(n, t.Mid, region.elevationOf(t));
        // Relies on the tests being stored boring by boring. If borings came as 0, 1, 0 within one
        // stratum, it would count three and not two.
        if (lastBoring[slot] != t.Boring) {
            lastBoring[slot] = t.Boring;
            ++st.Borings;
        }
        if (stratum >= 0) values[slot].push_back(n);
    }
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& s = strata.Strata[i];
        if (s.Name.empty()) continue;
        StratumStats& c = r.Classes[i];
        const RegionStratumStats& st = r.Strata[i];
        c.Count = static_cast<int>(values[i].size());
        // the same figures in single precision, for what draws them
        c.Mean = static_cast<float>(st.mean());
        c.StDev = static_cast<float>(st.stDev().value_or(0.0));
        c.Min = static_cast<float>(st.Min);
        c.Max = static_cast<float>(st.Max);
        // The bounds must be set before CountClasses sorts the values into them.
        ComputeClassBounds(s, c);
        CountClasses(values[i], c);
    }
    for (size_t k = 0; k < region.Layers.size(); ++k)
        if (unclassifiedTests[k] > 0) r.UnclassifiedLayers.emplace_back(static_cast<std::uint32_t>(k), unclassifiedTests[k]);
    return r;
}

}  // namespace nchi
