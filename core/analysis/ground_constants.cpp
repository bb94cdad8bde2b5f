/*
 * Derives design values from the N statistics in two branches: constants per named stratum, and a
 * seismic ground type per boring. Both start from the soil kind of each named stratum, which picks
 * the formulas. The boring branch rebuilds the layers from the statistics' tables, averages N in
 * each and sums the shear-wave travel time down to the base. The results then pass through one set
 * of column definitions that yields the row texts and the CSV, so these agree on headings and
 * rounding.
 */
#include "core/analysis/ground_constants.h"

#include <algorithm>
#include <cmath>

#include "core/base/csv_table.h"
#include "core/analysis/lab_samples.h"
#include "core/analysis/liquefaction.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

// The N of a test for the ground type: converted to 30 cm, at most 50; a
// test without penetration counts 50.
double groundTypeN(const BoringTest& t) {
    if (t.NConv == kNoPenetrationN || !std::isfinite(t.NConv)) return 50;
    return std::min(50.0, static_cast<double>(t.NConv));
}

// Narrowed to single precision before formatting, so the digits shown are those of the float.
std::string fixed(double v, int decimals) { return formatDecimals(static_cast<float>(v), decimals); }
std::string fixed(const std::optional<double>& v, int decimals) { return v ? fixed(*v, decimals) : std::string(); }

// The kind of each named stratum, for the layers they take.
using StrataKinds = std::array<SoilKindOfStratum, kSlotCount>;

// Works in passes that depend on each other: build the layers, average N in each, fill the layers
// without tests, then add up travel times from the top until a base layer is met. With no layer or
// no test it returns early, HasResult false and the reason in Note.
BoringGroundType groundTypeOf(const NchiProject& project, const StatisticsResult& stats, const StrataKinds& kinds,
                              size_t f) {
    BoringGroundType b;
    b.Slot = static_cast<int>(f);
    b.Boring = stats.BoringName[f];
    const LayerTable& table = stats.Layers[f];
    struct Layer {
        double top = 0, bottom = 0, nSum = 0;
        int tests = 0;
        double n = 0;
        SoilKind kind = SoilKind::Unknown;
        // The row in the layer table. Tests refer to that row, and skipped rows make it differ
        // from the position in `layers`.
        size_t row = 0;
    };
    std::vector<Layer> layers;
    double previous = 0;
    for (size_t row = 0; row < table.rows(); ++row) {
        const float bottom = table.LayerBottom[row];
        // A bottom of 0 marks a row that is not in use.
        if (bottom == 0.0f) continue;
        Layer L;
        L.top = previous;
        // A bottom above the previous one gives a layer of no thickness instead of a negative one:
        // after 5.0 m, a bottom of 4.2 m becomes 5.0 to 5.0 and adds nothing to TG.
        L.bottom = std::max(previous, static_cast<double>(bottom));
        L.row = row;
        // the kind the scale switches of the first named stratum taking it
        // give; else its own (name, else symbol); else that stratum's
        const int taker = StratumOfLayer(project, table.LayerName[row]);
        const SoilKindOfStratum* stratum = taker >= 0 ? &kinds[static_cast<size_t>(taker)] : nullptr;
        L.kind = LayerSoilKind(stratum, table.LayerName[row], table.symbolOf(row));
        layers.push_back(L);
        previous = L.bottom;
    }
    if (layers.empty()) {
        b.Note = "地層データなし";
        return b;
    }
    const std::vector<BoringTest>& tests = stats.Tests[f];
    // Tests count from index 1; entry 0 is not taken as one.
    for (size_t j = 1; j < tests.size(); ++j) {
        const BoringTest& t = tests[j];
        if (!t.InLayer) continue;
        for (Layer& L : layers)
            if (L.row == static_cast<size_t>(t.LayerRow)) {
                L.nSum += groundTypeN(t);
                ++L.tests;
                break;
            }
    }
    bool any = false;
    for (Layer& L : layers)
        if (L.tests > 0) {
            L.n = L.nSum / L.tests;
            any = true;
        }
    if (!any) {
        b.Note = "試験なし";
        return b;
    }
    // a layer without a test: the nearest layer below with tests, else above
    for (size_t i = 0; i < layers.size(); ++i) {
        // `tests` stays 0 for a layer filled in here, so a borrowed N is not passed on to another
        // layer; the sources are measured layers alone.
        if (layers[i].tests > 0) continue;
        bool found = false;
        for (size_t k = i + 1; k < layers.size() && !found; ++k)
            if (layers[k].tests > 0) {
                layers[i].n = layers[k].n;
                found = true;
            }
        // Runs upward from i - 1; the test before the decrement ends it at 0 without wrapping.
        // With tests in layer 1 of 0..3 only, layer 0 finds it below, layers 2 and 3 find it here.
        for (size_t k = i; k-- > 0 && !found;)
            if (layers[k].tests > 0) {
                layers[i].n = layers[k].n;
                found = true;
            }
    }
    b.HasResult = true;
    double tg = 0;
    // rock and unknown layers as sandy ones: N >= 50 and 80 N^(1/3)
    for (const Layer& L : layers) {
        // N is capped at 50 per test, so a layer that is not cohesive qualifies only if all its
        // tests reach 50 or count as 50; a single lower one brings the mean under the limit.
        const bool base = L.kind == SoilKind::Cohesive ? L.n >= 25 : L.n >= 50;
        if (base) {
            // The base starts at the top of this layer, whose own thickness is not part of TG. If
            // it is the first layer, the depth is 0 and TG is 0, which gives type I.
            b.BaseDepth = L.top;
            break;
        }
        tg += (L.bottom - L.top) / ShearWaveVelocity(L.kind, L.n);
    }
    // Four times the travel time. For 10 m of sand with N = 8 above the base, Vs = 80 * 2 = 160
    // m/s, the time is 0.0625 s and TG 0.25 s, type II.
    b.TG = 4 * tg;
    b.Type = GroundTypeOf(b.TG);
    // Asks whether a base was found, not whether its depth is 0. Without one the layers below the
    // boring are missing from the sum, so TG is a lower bound and the type can only rise; III has
    // nothing above it.
    if (!b.BaseDepth) {
        b.Note = "基盤未確認";
        if (b.Type != "III") b.Type += "以上";
    }
    return b;
}

// Slots without an N file or without tests are passed over, so a position in the result is not a
// slot number; BoringGroundType::Slot keeps that.
std::vector<BoringGroundType> groundTypesOf(const NchiProject& project, const StatisticsResult& stats,
                                            const StrataKinds& kinds) {
    std::vector<BoringGroundType> v;
    for (size_t f = 0; f < kSlotCount; ++f)
        if (!project.Borings[f].NFile.empty() && !stats.Tests[f].empty())
            v.push_back(groundTypeOf(project, stats, kinds, f));
    return v;
}

}  // namespace

double ShearWaveVelocity(SoilKind kind, double n) {
    // The lower limit of 1 keeps Vs above zero for N = 0, since the travel time divides by it.
    // Cohesive soil gives 100 m/s at N = 1 and 200 m/s at N = 8.
    if (kind == SoilKind::Cohesive) return 100 * std::cbrt(std::clamp(n, 1.0, 25.0));
    return 80 * std::cbrt(std::clamp(n, 1.0, 50.0));
}

// A limit belongs to the type above it: 0.2 s is II and 0.6 s is III.
const char* GroundTypeOf(double tg) {
    if (tg < 0.2) return "I";
    if (tg < 0.6) return "II";
    return "III";
}

GroundConstants ComputeGroundConstants(const NchiProject& project, const StatisticsResult& stats, int designN) {
    GroundConstants g;
    StrataKinds kinds{};
    // Unnamed strata keep the default kind. It is not read later, because an unnamed stratum takes
    // no layer and gets no row.
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!project.Strata[i].Name.empty()) kinds[i] = SoilKindOf(project, i, stats);
    const auto phiH14 = MeanFrictionAnglesH14(ComputeLiquefaction(project, stats));
    const auto lab = StratumLabValuesOf(PlaceSamples(stats));
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& set = project.Strata[i];
        const StratumStats& st = stats.Stats[i];
        // Skipped strata leave no gap in g.Strata, so the index in the settings is kept in
        // Stratum.
        if (set.Name.empty() || st.Count < 1) continue;
        StratumConstants s;
        s.Stratum = static_cast<int>(i);
        s.Name = set.Name;
        s.Kind = kinds[i];
        s.Count = st.Count;
        s.Mean = st.Mean;
        s.StDev = st.StDev;
        // Any choice other than kDesignNMean means mean - s/2. A wide spread can push that below
        // zero: mean 4 and s 10 give -1, held at 0, which the square roots below rely on.
        s.DesignN = std::max(0.0, designN == kDesignNMean ? s.Mean : s.Mean - s.StDev / 2);
        const double nd = s.DesignN;
        // rock and soil of unknown kind: no strength or modulus from N
        if (s.Kind.Kind == SoilKind::Sandy) {
            // No value for Nd of 5 or less. Nd = 15 gives 15 + 15 = 30 degrees; the cap of 45 is
            // reached at Nd = 60.
            if (nd > 5) s.PhiRoad = std::min(45.0, 15 + std::sqrt(15 * nd));
            // Has neither the lower limit nor the cap of the road formula: Nd = 20 gives 35
            // degrees.
            s.PhiOsaki = 15 + std::sqrt(20 * nd);
            s.PhiH14 = phiH14[i];
        } else if (s.Kind.Kind == SoilKind::Cohesive) {
            s.Qu = 12.5 * nd;
            // Half of qu: Nd = 4 gives qu 50 and c 25 kN/m2.
            s.C = 6.25 * nd;
            // the comparison before an N-based qu is trusted
            s.LabQuCount = lab[i].Qu.Count;
            if (s.LabQuCount > 0) s.LabQu = lab[i].Qu.Mean;
        }
        if (s.Kind.Kind == SoilKind::Sandy || s.Kind.Kind == SoilKind::Cohesive) s.E0 = 2800 * nd;
        // Given for rock and unknown kinds too, by the formula for soil that is not cohesive.
        s.Vs = ShearWaveVelocity(s.Kind.Kind, nd);
        g.Strata.push_back(std::move(s));
    }
    // The ground types use the tests' own N, so the choice of design N does not affect them.
    g.Borings = groundTypesOf(project, stats, kinds);
    return g;
}

// Gives the same ground types as ComputeGroundConstants without running the liquefaction and
// laboratory steps that only the strata need.
std::vector<BoringGroundType> ComputeGroundTypes(const NchiProject& project, const StatisticsResult& stats) {
    StrataKinds kinds{};
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!project.Strata[i].Name.empty()) kinds[i] = SoilKindOf(project, i, stats);
    return groundTypesOf(project, stats, kinds);
}

namespace {

// A value worked out in double from single-precision statistics, as the
// decimal of the single-precision value it stands for (the sheet's number).
std::optional<double> singleValue(double v) { return decimalOf(static_cast<float>(v)); }
std::optional<double> singleValue(const std::optional<double>& v) {
    if (v) return singleValue(*v);
    return std::nullopt;
}

using StratumColumn = TableColumn<StratumConstants>;
using BoringColumn = TableColumn<BoringGroundType>;

// A column of an optional value with `decimals`, the same on the page and
// in the files.
StratumColumn optionalColumn(std::string heading, std::optional<double> StratumConstants::*member, int decimals,
                             PageColumn page) {
    // The member pointer and the decimals are captured by value, so the column stays usable after
    // this call returns.
    return {std::move(heading), [=](const StratumConstants& s) { return fixed(s.*member, decimals); },
            [=](const StratumConstants& s) { return singleValue(s.*member); }, decimals, std::move(page)};
}

}  // namespace

// Each column holds a heading, a function for the text, one for the number (nullptr where the
// column is text only), its decimals and its place on the page. Where the page part ends in
// another column's heading, that string repeats the heading exactly, as in the φ H14 and
// laboratory columns; a renamed heading has to be changed in both places.
GroundConstantsTables GroundConstantsTablesOf(int d) {
    GroundConstantsTables t;
    t.strata.columns = {
        {"地層名", [](const StratumConstants& s) { return s.Name; }, nullptr, 0, {"地層名", "", 26}},
        {"土質", [](const StratumConstants& s) { return SoilKindLabel(s.Kind); }, nullptr, 0, {"土質", "", 24}},
        {"標本数", [](const StratumConstants& s) { return std::to_string(s.Count); },
         [](const StratumConstants& s) { return std::optional<double>(s.Count); }, 0, {"標本数", "n", 10, true}},
        // the mean and s are the statistics' own single-precision values,
        // as in the summary; s of one test is shown as none, held as 0
        {"平均Ｎ値", [d](const StratumConstants& s) { return fixed(s.Mean, d); },
         [](const StratumConstants& s) { return singleValue(s.Mean); }, d, {"平均", "Ｎ値", 13, true}},
        {"標準偏差", [d](const StratumConstants& s) { return s.Count > 1 ? fixed(s.StDev, d) : std::string(); },
         [](const StratumConstants& s) { return singleValue(s.StDev); }, d, {"標準", "偏差", 13, true}},
        {"設計用Ｎ値", [d](const StratumConstants& s) { return fixed(s.DesignN, d); },
         [](const StratumConstants& s) { return singleValue(s.DesignN); }, d, {"設計用", "Ｎ値", 13, true}},
        optionalColumn("φ道示H8(度)", &StratumConstants::PhiRoad, 1, {"φ 道示H8", "(度)", 14, true}),
        optionalColumn("φ大崎(度)", &StratumConstants::PhiOsaki, 1, {"φ 大崎", "(度)", 13, true}),
        optionalColumn("qu(kN/m2)", &StratumConstants::Qu, 1, {"qu", "(kN/m²)", 14, true}),
        optionalColumn("c(kN/m2)", &StratumConstants::C, 1, {"c", "(kN/m²)", 14, true}),
        optionalColumn("E0(kN/m2)", &StratumConstants::E0, 0, {"E0", "(kN/m²)", 15, true}),
        optionalColumn("Vs(m/s)", &StratumConstants::Vs, 0, {"Vs", "(m/s)", 12, true}),
        // a mean of double-precision values: held as it is
        {"φ道示H14(度)", [](const StratumConstants& s) { return fixed(s.PhiH14, 1); },
         [](const StratumConstants& s) { return s.PhiH14; }, 1, {"φ 道示H14", "(度)", 16, true, "φ道示H8(度)"}},
        // the laboratory's qu of a cohesive stratum: its mean and the samples
        optionalColumn("qu土質試験(kN/m2)", &StratumConstants::LabQu, 1,
                       {"qu 試験", "(kN/m²)", 14, true, "qu(kN/m2)"}),
        {"qu試料数", [](const StratumConstants& s) { return s.LabQu ? std::to_string(s.LabQuCount) : std::string(); },
         [](const StratumConstants& s) { return s.LabQu ? std::optional<double>(s.LabQuCount) : std::nullopt; }, 0,
         {"試料数", "n", 10, true, "qu土質試験(kN/m2)"}},
        // the last column: Nd, φ, qu, c and E0 of few tests
        {"備考", [](const StratumConstants& s) { return s.fewTests() ? std::string(kFewTestsMark) : std::string(); },
         nullptr, 0, {"備考", "", 14}},
    };
    // A boring without a result shows just its name and note; the cells between stay empty, so
    // that its default TG of 0 does not pass for a measured period.
    t.borings.columns = {
        {"孔名", [](const BoringGroundType& b) { return b.Boring; }, nullptr, 0, {"孔名", "", 30}},
        {"基盤面深度(m)", [](const BoringGroundType& b) { return b.HasResult ? fixed(b.BaseDepth, 2) : std::string(); },
         [](const BoringGroundType& b) {
             return b.HasResult && b.BaseDepth ? std::optional<double>(depthDecimal(*b.BaseDepth)) : std::nullopt;
         },
         2, {"基盤面深度", "(m)", 22, true}},
        {"TG(s)", [](const BoringGroundType& b) { return b.HasResult ? fixed(b.TG, 3) : std::string(); },
         [](const BoringGroundType& b) { return b.HasResult ? std::optional<double>(b.TG) : std::nullopt; }, 3,
         {"TG", "(s)", 18, true}},
        {"地盤種別", [](const BoringGroundType& b) { return b.HasResult ? b.Type : std::string(); }, nullptr, 0,
         {"地盤種別", "", 20}},
        {"備考", [](const BoringGroundType& b) { return b.Note; }, nullptr, 0, {"備考", "", 30}},
    };
    return t;
}

std::vector<std::string> StratumRowTexts(const StratumConstants& s, int decimals) {
    return GroundConstantsTablesOf(decimals).strata.texts(s);
}

// The 2 has no effect here: the boring columns have fixed decimals of their own.
std::vector<std::string> BoringRowTexts(const BoringGroundType& b) { return GroundConstantsTablesOf(2).borings.texts(b); }

std::string GroundConstantsCsv(const GroundConstants& g, const GroundConstantsTables& tables) {
    return tables.strata.csv(g.Strata) + "\r\n" + tables.borings.csv(g.Borings);
}

std::string GroundConstantsCsv(const GroundConstants& g, int decimals) {
    return GroundConstantsCsv(g, GroundConstantsTablesOf(decimals));
}

}  // namespace nchi
