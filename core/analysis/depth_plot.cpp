/*
 * Turns statistics into what a depth figure draws: points per named stratum, points of tests no
 * stratum takes, fitted lines and both axes. MakeDepthPlot collects the points and the N value the
 * axis must reach, then calls FinishDepthPlot, which derives ranges, lines and axes from them; the
 * points must therefore be complete before that call. Y is a depth counted from 0 or, with the
 * elevation switch on, a height, and the vertical axis then runs from high to low.
 */
#include "core/analysis/depth_plot.h"

#include <algorithm>
#include <cmath>


namespace nchi {

namespace {

// The smallest step of the list (then ten times each) that divides the span
// into at most `most` parts.
float stepFor(float span, float most, std::initializer_list<float> steps) {
    // The steps must be in ascending order, as the first that fits wins. A span of 130 with at
    // most 12 parts and steps 10, 20, 50 gives 13 parts, then 6.5, so 20. If nothing fits, the
    // span itself is the step.
    for (float scale = 1; scale < 1e9f; scale *= 10)
        for (float s : steps)
            if (span / (s * scale) <= most) return s * scale;
    return span;
}

// The N axis: every 10 up to 100, then steps of 20, 50, 100, ...
DepthAxis nAxisUpTo(float top) {
    DepthAxis a;
    a.From = 0;
    // A top of 47 gives an axis to 50. The lower limit keeps an axis of 10 when there are no
    // values.
    a.To = std::clamp(RoundUpTo(top, 10), 10.0f, kLargestNCapShown);
    a.Tick = a.To <= 100 ? 10 : stepFor(a.To, 10, {20, 50, 100});
    a.Label = a.Tick;
    return a;
}

// The vertical axis over a span of metres: a label every 5 m and a tick
// every metre on the usual depths, coarser on deep ones.
void verticalSteps(DepthAxis& a) {
    // The absolute value is needed because an elevation axis has From above To. A span of 40 gets
    // labels every 5 and ticks every 1; a span of 130 gets 20 and 4.
    const float span = std::fabs(a.To - a.From);
    a.Label = span <= 60 ? 5 : stepFor(span, 12, {10, 20, 50});
    a.Tick = a.Label / 5;
}

// Least squares of N on Y, N = FitA + FitB * Y. Points (Y, N) of (1, 10), (2, 20), (3, 30) give
// syy 2 and syn 20, so FitB 10 and FitA 0. With fewer than three points HasFit is not touched.
void fitLine(DepthStratum& s) {
    const size_t n = s.Points.size();
    if (n < 3) return;
    double sy = 0, sn = 0;
    for (const DepthPoint& p : s.Points) {
        sy += p.Y;
        sn += p.N;
    }
    const double my = sy / static_cast<double>(n), mn = sn / static_cast<double>(n);
    double syy = 0, syn = 0;
    for (const DepthPoint& p : s.Points) {
        syy += (p.Y - my) * (p.Y - my);
        syn += (p.Y - my) * (p.N - mn);
    }
    // Points all at one Y have no slope, and dividing would fail.
    if (!(syy > 0)) return;
    s.FitB = syn / syy;
    s.FitA = mn - s.FitB * my;
    s.HasFit = std::isfinite(s.FitA) && std::isfinite(s.FitB);
}

void finishPlotImpl(DepthPlot& plot, float nTop) {
    for (DepthStratum& s : plot.Strata) {
        if (!s.Points.empty()) {
            const auto [lo, hi] = std::minmax_element(s.Points.begin(), s.Points.end(),
                                                      [](const DepthPoint& a, const DepthPoint& b) { return a.Y < b.Y; });
            s.YMin = lo->Y;
            s.YMax = hi->Y;
        }
        fitLine(s);
    }
    plot.NAxis = nAxisUpTo(nTop);

    // The limits start crossed, so they stay crossed when no point widens them, and `any` is
    // false.
    float yLo = 1e30f, yHi = -1e30f;
    auto widen = [&](const DepthPoint& p) {
        yLo = std::min(yLo, p.Y);
        yHi = std::max(yHi, p.Y);
    };
    for (const DepthStratum& s : plot.Strata)
        if (!s.Points.empty()) {
            widen({0, s.YMin});
            widen({0, s.YMax});
        }
    for (const DepthPoint& p : plot.Unnamed) widen(p);
    const bool any = yLo <= yHi;
    DepthAxis& y = plot.YAxis;
    // Depths down to 12.3 give an axis from 0 to 15, and never one shorter than 5.
    if (!plot.Elevation) {
        y.From = 0;
        y.To = any ? std::max(RoundUpTo(yHi, 5), 5.0f) : 5;
    } else {
        // Heights from -7.2 to 12.3 give an axis from 15 down to -10.
        y.From = any ? RoundUpTo(yHi, 5) : 0;
        y.To = any ? std::floor(yLo / 5) * 5 + 0.0f : -5;  // + 0: no negative zero
        // When all heights lie on one multiple of 5 both ends coincide, so the lower one moves
        // down to keep a span.
        if (y.To >= y.From) y.To = y.From - 5;
    }
    verticalSteps(y);
}

}  // namespace

void FinishDepthPlot(DepthPlot& plot, float nTop) { finishPlotImpl(plot, nTop); }

float RoundUpTo(float value, float step) { return std::ceil(value / step) * step; }

DepthPlot MakeDepthPlot(const NchiProject& project, const StatisticsResult& stats,
                        const DepthFigureSwitches& switches) {
    DepthPlot plot;
    plot.Elevation = SwitchOn(switches.Elevation);

    // where a test is drawn: its mid-depth, or its boring's ground height
    // minus it (no place when the boring has no ground height)
    auto place = [&](int slot, float top, float bottom, float& y) {
        const float depth = MidDepthOf(top, bottom);
        if (!plot.Elevation) {
            y = depth;
            return true;
        }
        const std::optional<float>& height = stats.GroundHeight[static_cast<size_t>(slot)];
        if (!height) return false;
        y = *height - depth;
        return true;
    };

    // Kept per boring slot, so a boring with many unplaced tests is named once, in slot order.
    std::vector<bool> leftOut(kSlotCount, false);
    float nTop = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const StratumSetting& set = project.Strata[static_cast<size_t>(i)];
        if (set.Name.empty()) continue;
        DepthStratum s;
        s.Stratum = i;
        // Markers count named strata only: if strata 0 and 3 are named they get markers 0 and 1,
        // even when one has no points.
        s.Marker = plot.NamedStrata++;
        s.Name = set.Name;
        const StratumStats& st = stats.Stats[static_cast<size_t>(i)];
        // Taken from the statistics rather than from Points, so Count can exceed the number of
        // points drawn.
        s.Count = st.Count;
        s.Mean = st.Mean;
        s.StDev = st.StDev;
        const std::vector<StratumValue>& values = stats.Values[static_cast<size_t>(i)];
        s.Points.reserve(values.size());
        float largest = 0;
        for (const StratumValue& v : values) {
            float y = 0;
            if (!place(v.Slot, v.Top, v.Bottom, y)) {
                leftOut[static_cast<size_t>(v.Slot)] = true;
                continue;
            }
            // A non-finite value would spoil the fitted line and the axes.
            if (!std::isfinite(v.N) || !std::isfinite(y)) continue;
            s.Points.push_back({v.N, y});
            largest = std::max(largest, v.N);
        }
        // A cap within the shown limit sets the axis even if the points stay below it; a higher
        // cap gives way to the largest N drawn.
        nTop = std::max(nTop, set.NMaxConv <= kLargestNCapShown ? set.NMaxConv : largest);
        plot.Strata.push_back(std::move(s));
    }

    if (SwitchOn(switches.Unnamed)) {
        for (int f = 0; f < kSlotCount; ++f) {
            const std::vector<BoringTest>& tests = stats.Tests[static_cast<size_t>(f)];
            const std::vector<std::uint32_t>& taken = stats.LayerStrata[static_cast<size_t>(f)];
            // a test of a layer some named stratum takes (by its name or a member)
            auto isNamed = [&](const BoringTest& t) {
                // A test outside every layer, or in a row the list does not reach, counts as
                // unnamed.
                if (!t.InLayer) return false;
                const auto row = static_cast<size_t>(std::max(t.LayerRow, 0));
                return row < taken.size() && taken[row] != 0;
            };
            // Counting starts at 1, so entry 0 is not drawn.
            for (size_t j = 1; j < tests.size(); ++j) {
                const BoringTest& t = tests[j];
                if (isNamed(t)) continue;
                if (t.NConv == kNoPenetrationN || !std::isfinite(t.NConv)) continue;
                float y = 0;
                if (!place(f, t.Top, t.Bottom, y)) {
                    leftOut[static_cast<size_t>(f)] = true;
                    continue;
                }
                // These points widen the vertical axis but do not raise nTop.
                if (std::isfinite(y)) plot.Unnamed.push_back({t.NConv, y});
            }
        }
    }
    for (int f = 0; f < kSlotCount; ++f)
        if (leftOut[static_cast<size_t>(f)]) plot.LeftOut.push_back(stats.BoringName[static_cast<size_t>(f)]);

    FinishDepthPlot(plot, nTop);
    return plot;
}

}  // namespace nchi
