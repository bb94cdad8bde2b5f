#include "core/analysis/section.h"

#include <algorithm>

namespace nchi {

std::vector<SectionUnit> UnitsOf(const SectionBoring& boring) {
    std::vector<SectionUnit> units;
    double top = 0;  // depth of the current layer's top
    for (const SectionLayer& layer : boring.Layers) {
        if (!(layer.Bottom > top)) continue;  // no thickness, or out of order
        const bool continues = !units.empty() && layer.Stratum >= 0 && units.back().Stratum == layer.Stratum;
        if (continues) {
            units.back().Bottom = boring.Collar - layer.Bottom;
        } else {
            units.push_back(SectionUnit{layer.Stratum, layer.Name, layer.Symbol, boring.Collar - top,
                                        boring.Collar - layer.Bottom, true});
        }
        top = layer.Bottom;
    }
    if (!units.empty()) units.back().BaseReached = false;
    return units;
}

namespace {

// A straight line between the two borings of a gap, as a function of x.
struct GapLine {
    double xA = 0, yA = 0, xB = 1, yB = 0;
    double at(double x) const { return xB == xA ? yA : yA + (yB - yA) * (x - xA) / (xB - xA); }
};

// The units of a column that may be joined: those of a named stratum, in order.
std::vector<int> joinable(const std::vector<SectionUnit>& units) {
    std::vector<int> out;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].Stratum >= 0) out.push_back(static_cast<int>(i));
    return out;
}

// The pairs of units joined: the longest run of strata in the same order in
// both columns (on a tie, the left column's unit higher up gives way).
std::vector<std::pair<int, int>> matchUnits(const std::vector<SectionUnit>& a, const std::vector<SectionUnit>& b) {
    const std::vector<int> ja = joinable(a), jb = joinable(b);
    const size_t n = ja.size(), m = jb.size();
    std::vector<std::vector<int>> run(n + 1, std::vector<int>(m + 1, 0));  // longest run of the suffixes
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            run[i][j] = a[ja[i]].Stratum == b[jb[j]].Stratum ? run[i + 1][j + 1] + 1
                                                              : std::max(run[i + 1][j], run[i][j + 1]);
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (a[ja[i]].Stratum == b[jb[j]].Stratum) {
            pairs.emplace_back(ja[i], jb[j]);
            ++i, ++j;
        } else if (run[i + 1][j] >= run[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

SectionGap layOutGap(const SectionBoring& A, const SectionBoring& B, const std::vector<SectionUnit>& a,
                     const std::vector<SectionUnit>& b) {
    SectionGap gap;
    const double xA = A.Distance, xB = B.Distance, xMid = (xA + xB) / 2;
    const std::vector<std::pair<int, int>> pairs = matchUnits(a, b);

    // the bottom boundary of each pair joined
    std::vector<GapLine> bottoms;
    for (const auto& [i, j] : pairs) {
        const SectionUnit &ua = a[i], &ub = b[j];
        double yA = ua.Bottom, yB = ub.Bottom;
        // a boring that ends in the unit did not see its bottom: the line
        // reaches it where the other boring saw it, no higher than its end
        if (!ua.BaseReached && ub.BaseReached) yA = std::min(ua.Bottom, ub.Bottom);
        if (ua.BaseReached && !ub.BaseReached) yB = std::min(ub.Bottom, ua.Bottom);
        bottoms.push_back(GapLine{xA, yA, xB, yB});
        gap.Lines.push_back(SectionLine{{xA, yA}, {xB, yB}, ua.Stratum, !ua.BaseReached || !ub.BaseReached});
    }

    // the joined units, each from the boundary above it down to its own
    GapLine above{xA, A.Collar, xB, B.Collar};
    for (size_t k = 0; k < pairs.size(); ++k) {
        const GapLine& below = bottoms[k];
        const SectionUnit& ua = a[pairs[k].first];
        gap.Areas.push_back(SectionArea{
            {{xA, above.yA}, {xB, above.yB}, {xB, below.yB}, {xA, below.yA}}, ua.Stratum, ua.Symbol, ua.Name});
        above = below;
    }

    // the units not joined, in the stretches between the pairs
    std::vector<UnitFate> fates;
    std::vector<SectionArea> runningOn;
    std::vector<SectionLine> runningOnLines;
    const auto side = [&](int sideIndex, const std::vector<SectionUnit>& units, const SectionBoring& other,
                          double x) {
        size_t k = 0;  // the pairs above the unit
        for (size_t u = 0; u < units.size(); ++u) {
            const int ui = static_cast<int>(u);
            const bool joined = k < pairs.size() && (sideIndex == 0 ? pairs[k].first : pairs[k].second) == ui;
            if (joined) {
                fates.push_back(UnitFate{sideIndex, ui, UnitJoin::Joined});
                ++k;
                continue;
            }
            const SectionUnit& unit = units[u];
            if (unit.Stratum < 0) {
                fates.push_back(UnitFate{sideIndex, ui, UnitJoin::Column});
                continue;
            }
            if (k == pairs.size() && unit.Top <= other.bottom()) {
                // below everything joined and below the other boring's end
                fates.push_back(UnitFate{sideIndex, ui, UnitJoin::NotReached});
                runningOn.push_back(SectionArea{
                    {{xA, unit.Top}, {xB, unit.Top}, {xB, unit.Bottom}, {xA, unit.Bottom}}, unit.Stratum,
                    unit.Symbol, unit.Name});
                const double xFar = sideIndex == 0 ? xB : xA;
                runningOnLines.push_back(SectionLine{{x, unit.Top}, {xFar, unit.Top}, unit.Stratum, true});
                runningOnLines.push_back(SectionLine{{x, unit.Bottom}, {xFar, unit.Bottom}, unit.Stratum, true});
                continue;
            }
            fates.push_back(UnitFate{sideIndex, ui, UnitJoin::PinchedOut});
            const GapLine& roof = k == 0 ? GapLine{xA, A.Collar, xB, B.Collar} : bottoms[k - 1];
            const SectionPoint tip{xMid, roof.at(xMid)};
            gap.Areas.push_back(SectionArea{{{x, unit.Top}, tip, {x, unit.Bottom}}, unit.Stratum, unit.Symbol,
                                            unit.Name});
            gap.Lines.push_back(SectionLine{{x, unit.Bottom}, tip, unit.Stratum, !unit.BaseReached});
        }
    };
    side(0, a, B, xA);
    side(1, b, A, xB);
    gap.Areas.insert(gap.Areas.end(), runningOn.begin(), runningOn.end());
    gap.Lines.insert(gap.Lines.end(), runningOnLines.begin(), runningOnLines.end());
    gap.Fates = std::move(fates);
    if (A.WaterDepth && B.WaterDepth)
        gap.Water = {{xA, A.Collar - *A.WaterDepth}, {xB, B.Collar - *B.WaterDepth}};
    return gap;
}

}  // namespace

CrossSection ComputeSection(std::vector<SectionBoring> borings) {
    CrossSection s;
    s.Borings = std::move(borings);
    for (const SectionBoring& b : s.Borings) s.Units.push_back(UnitsOf(b));
    for (size_t i = 0; i + 1 < s.Borings.size(); ++i)
        s.Gaps.push_back(layOutGap(s.Borings[i], s.Borings[i + 1], s.Units[i], s.Units[i + 1]));
    if (!s.Borings.empty()) {
        s.Top = s.Borings.front().Collar;
        s.Bottom = s.Borings.front().bottom();
        for (const SectionBoring& b : s.Borings) {
            s.Top = std::max(s.Top, b.Collar);
            s.Bottom = std::min(s.Bottom, b.bottom());
            if (b.WaterDepth) s.Bottom = std::min(s.Bottom, b.Collar - *b.WaterDepth);
        }
        s.Length = s.Borings.back().Distance;
    }
    return s;
}

}  // namespace nchi
