#include "core/analysis/liquefaction.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/base/csv_table.h"
#include "core/analysis/ground_constants.h"
#include "core/analysis/grouping.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

constexpr double kDeepestWater = 10.0;    // m: hw deeper is not assessed
constexpr double kDeepestAssessed = 20.0;  // m: x deeper is not assessed
constexpr double kMostFines = 35.0;       // %
constexpr double kLargestGrain = 10.0;    // mm
constexpr double kGravelGrain = 2.0;      // mm: D50 from here on is gravel

// The named strata that take a layer, as bits of stratum numbers (two
// strata of one name both take its tests).
std::uint32_t strataTaking(const NchiProject& project, const std::string& layerName) {
    static_assert(kSlotCount <= 32);
    std::uint32_t bits = 0;
    for (size_t i = 0; i < kSlotCount; ++i)
        if (StratumTakes(project.Strata[i], layerName)) bits |= std::uint32_t{1} << i;
    return bits;
}

std::string decimalText(double v, int decimals) { return formatNumber(v, DecimalFormatOf(decimals)); }
std::string decimalText(const std::optional<double>& v, int decimals) { return v ? decimalText(*v, decimals) : std::string(); }

// Why a test is not assessed; empty when it is.
std::string reasonOf(const LiquefactionTest& t, std::optional<double> hw, std::optional<double> khg) {
    if (!t.Sandy) return t.Kind;
    if (!hw) return kNoWaterLevel;
    if (*hw > kDeepestWater) return kWaterTooDeep;
    if (t.Depth > kDeepestAssessed) return kTooDeep;
    if (t.Depth <= *hw) return kAboveWater;
    if (!t.Fc) return kNoFc;
    if (*t.Fc > kMostFines) return kFcTooHigh;
    if (t.D50 && *t.D50 > kLargestGrain) return kD50TooLarge;
    if (!khg) return kNoKhg;
    return {};
}

}  // namespace

// --- the formulas ------------------------------------------------------------------

std::optional<double> WaterDepthUsed(std::optional<double> hw) {
    if (!hw || !std::isfinite(*hw)) return std::nullopt;
    return std::max(0.0, *hw);
}

double TotalStress(const std::vector<StressLayer>& layers, std::optional<double> hw, double x) {
    double sigma = 0;
    // γ·thickness of the part of [top, bottom] above x, split at hw
    const auto add = [&](double top, double bottom, double gammaT, double gammaSat) {
        bottom = std::min(bottom, x);
        if (!(bottom > top)) return;
        const double water = hw ? std::clamp(*hw, top, bottom) : bottom;
        sigma += gammaT * (water - top) + gammaSat * (bottom - water);
    };
    double top = 0;
    for (const StressLayer& L : layers) {
        const double bottom = std::max(top, L.Bottom);
        add(top, bottom, L.GammaT, L.GammaSat);
        top = bottom;
    }
    add(top, x, kDefaultGammaT, kDefaultGammaSat);
    return sigma;
}

double EffectiveStress(double sigmaV, std::optional<double> hw, double x) {
    return hw ? sigmaV - kWaterGamma * std::max(0.0, x - *hw) : sigmaV;
}

double NormalisedN(double n, double sigmaV1) { return 170 * n / (sigmaV1 + 70); }

double FrictionAngleH14(double n, double sigmaV1) {
    return 4.8 * std::log(NormalisedN(n, std::max(sigmaV1, 50.0))) + 21;
}

double FinesFactor(double fc) {
    if (fc < 10) return 1;
    if (fc < 40) return (fc + 20) / 30;
    return (fc - 16) / 12;
}

double CorrectedN(double n1, double fc, std::optional<double> d50) {
    if (d50 && *d50 >= kGravelGrain) return (1 - 0.36 * std::log10(*d50 / kGravelGrain)) * n1;
    return FinesFactor(fc) * (n1 + 2.47) - 2.47;
}

double CyclicResistance(double na) {
    if (na < 14) return 0.0882 * std::sqrt((0.85 * na + 2.1) / 1.7);
    return 0.0882 * std::sqrt(na / 1.7) + 1.6e-6 * std::pow(na - 14, 4.5);
}

double EarthquakeFactor(int earthquakeType, double rl) {
    if (earthquakeType != 2) return 1;
    if (rl <= 0.1) return 1;
    if (rl <= 0.4) return 3.3 * rl + 0.67;
    return 2;
}

double StressReduction(double x) { return 1 - 0.015 * x; }

const char* RiskClassOf(double pl) {
    if (!(pl > 0)) return "かなり低い";
    if (pl <= 5) return "低い";
    if (pl <= 15) return "高い";
    return "極めて高い";
}

double DepthOf(double metres) { return std::round(metres * 1000) / 1000; }

std::string LiquefactionTest::Verdict() const {
    if (!Assessed) return Reason;
    return FL <= 1 ? kLiquefies : kDoesNotLiquefy;
}

// --- a boring --------------------------------------------------------------------------

void AssessBoring(LiquefactionBoring& b, int earthquakeType, std::optional<double> khg) {
    std::stable_sort(b.Tests.begin(), b.Tests.end(),
                     [](const LiquefactionTest& a, const LiquefactionTest& c) { return a.Depth < c.Depth; });
    const std::optional<double> hw = WaterDepthUsed(b.WaterDepth);
    b.WaterDepth = hw;
    double pl = 0;
    for (size_t i = 0; i < b.Tests.size(); ++i) {
        LiquefactionTest& t = b.Tests[i];
        const double x = t.Depth;
        t.SigmaV = TotalStress(b.Layers, hw, x);
        t.SigmaV1 = EffectiveStress(t.SigmaV, hw, x);
        t.N1 = NormalisedN(t.N, t.SigmaV1);
        t.Phi.reset();
        if (t.Sandy && t.N > 5) t.Phi = FrictionAngleH14(t.N, t.SigmaV1);
        t.Reason = reasonOf(t, hw, khg);
        t.Assessed = t.Reason.empty();
        if (!t.Assessed) continue;
        t.Na = CorrectedN(t.N1, *t.Fc, t.D50);
        t.RL = CyclicResistance(t.Na);
        t.Cw = EarthquakeFactor(earthquakeType, t.RL);
        t.R = t.Cw * t.RL;
        t.Rd = StressReduction(x);
        t.L = t.Rd * *khg * t.SigmaV / t.SigmaV1;
        t.FL = t.R / t.L;
        // from half-way to the test above to half-way to the test below,
        // 0.5 m beyond the first and the last, within [hw, 20]
        const double top = i == 0 ? x - 0.5 : (b.Tests[i - 1].Depth + x) / 2;
        const double bottom = i + 1 == b.Tests.size() ? x + 0.5 : (x + b.Tests[i + 1].Depth) / 2;
        t.Dx = std::max(0.0, std::min(bottom, kDeepestAssessed) - std::max(top, *hw));
        t.Share = t.FL < 1 ? (1 - t.FL) * (10 - 0.5 * x) * t.Dx : 0;
        pl += t.Share;
    }
    // PL is not known while a test waits only for hw or khgL
    b.PL.reset();
    const auto waiting = [&](const char* reason) {
        return std::any_of(b.Tests.begin(), b.Tests.end(), [&](const LiquefactionTest& t) { return t.Reason == reason; });
    };
    if (b.Tests.empty()) {
        b.Risk = kNoTests;
    } else if (waiting(kNoWaterLevel)) {
        b.Risk = kNoWaterLevel;
    } else if (waiting(kNoKhg)) {
        b.Risk = kNoKhg;
    } else {
        b.PL = pl;
        b.Risk = RiskClassOf(pl);
    }
}

// --- the project ---------------------------------------------------------------------

LiquefactionResult ComputeLiquefaction(const NchiProject& project, const StatisticsResult& stats) {
    LiquefactionResult result;
    result.EarthquakeType = project.EarthquakeType == 2 ? 2 : 1;
    if (project.Khg && std::isfinite(*project.Khg)) result.Khg = project.Khg;
    std::array<SoilKindOfStratum, kSlotCount> kinds{};
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!project.Strata[i].Name.empty()) kinds[i] = SoilKindOf(project, i, stats);
    for (size_t f = 0; f < kSlotCount; ++f) {
        if (project.Borings[f].NFile.empty() || stats.Tests[f].empty()) continue;
        LiquefactionBoring b;
        b.Slot = static_cast<int>(f);
        b.Boring = stats.BoringName[f];
        b.WaterDepth = project.Borings[f].WaterDepth;
        // the layers in use, each with the unit weights of its named stratum
        const LayerTable& table = stats.Layers[f];
        std::vector<std::uint32_t> strataOfRow(table.rows(), 0);
        for (size_t row = 0; row < table.rows(); ++row) {
            if (table.LayerBottom[row] == 0.0f) continue;
            strataOfRow[row] = strataTaking(project, table.LayerName[row]);
            StressLayer L;
            L.Bottom = DepthOf(table.LayerBottom[row]);
            L.Name = table.LayerName[row];
            if (strataOfRow[row] != 0) {
                L.Stratum = std::countr_zero(strataOfRow[row]);
                const StratumSetting& s = project.Strata[static_cast<size_t>(L.Stratum)];
                L.GammaT = s.GammaT.value_or(kDefaultGammaT);
                L.GammaSat = s.GammaSat.value_or(kDefaultGammaSat);
                L.Fc = s.Fc;
                L.D50 = s.D50;
            }
            b.Layers.push_back(L);
        }
        const std::vector<BoringTest>& tests = stats.Tests[f];
        for (size_t j = 1; j < tests.size(); ++j) {
            const BoringTest& bt = tests[j];
            if (!(bt.PenSum > 0)) continue;  // 50/0: no depth of penetration to assess
            LiquefactionTest t;
            t.Row = static_cast<int>(j);
            t.Depth = DepthOf((static_cast<double>(bt.Top) + static_cast<double>(bt.Bottom)) / 2);
            // N in double from the sums; the stratum's cap where the statistics applied it
            t.N = bt.N < bt.NConv ? static_cast<double>(bt.N) : 30.0 * bt.BlowSum / bt.PenSum;
            if (bt.InLayer && static_cast<size_t>(bt.LayerRow) < table.rows()) {
                t.Layer = table.LayerName[static_cast<size_t>(bt.LayerRow)];
                t.Strata = strataOfRow[static_cast<size_t>(bt.LayerRow)];
                const SoilKindOfStratum* stratumKind = nullptr;
                if (t.Strata != 0) {
                    t.Stratum = std::countr_zero(t.Strata);
                    const StratumSetting& named = project.Strata[static_cast<size_t>(t.Stratum)];
                    t.Fc = named.Fc;
                    t.D50 = named.D50;
                    stratumKind = &kinds[static_cast<size_t>(t.Stratum)];
                }
                const SoilKind kind =
                    LayerSoilKind(stratumKind, t.Layer, table.symbolOf(static_cast<size_t>(bt.LayerRow)));
                t.Kind = SoilKindText(kind);
                t.Sandy = kind == SoilKind::Sandy;
            } else {
                t.Kind = kUnknownKind;
            }
            b.Tests.push_back(std::move(t));
        }
        AssessBoring(b, result.EarthquakeType, result.Khg);
        result.Borings.push_back(std::move(b));
    }
    return result;
}

std::array<std::optional<double>, kSlotCount> MeanFrictionAnglesH14(const LiquefactionResult& result) {
    std::array<double, kSlotCount> sum{};
    std::array<int, kSlotCount> count{};
    for (const LiquefactionBoring& b : result.Borings)
        for (const LiquefactionTest& t : b.Tests) {
            if (!t.Phi) continue;
            for (std::uint32_t bits = t.Strata; bits != 0; bits &= bits - 1) {
                const auto i = static_cast<size_t>(std::countr_zero(bits));
                sum[i] += *t.Phi;
                ++count[i];
            }
        }
    std::array<std::optional<double>, kSlotCount> mean{};
    for (size_t i = 0; i < kSlotCount; ++i)
        if (count[i] > 0) mean[i] = sum[i] / count[i];
    return mean;
}

// --- texts -----------------------------------------------------------------------------

std::vector<LiquefactionTestRow> LiquefactionTestRows(const LiquefactionResult& result) {
    std::vector<LiquefactionTestRow> rows;
    for (const LiquefactionBoring& b : result.Borings)
        for (const LiquefactionTest& t : b.Tests) rows.push_back({&b, &t});
    return rows;
}

namespace {

using TestColumn = TableColumn<LiquefactionTestRow>;

// A number of every test, with its decimals.
TestColumn testColumn(std::string heading, double LiquefactionTest::*member, int decimals, PageColumn page) {
    return {std::move(heading), [=](const LiquefactionTestRow& r) { return decimalText(r.test->*member, decimals); },
            [=](const LiquefactionTestRow& r) { return std::optional<double>(r.test->*member); }, decimals,
            std::move(page)};
}
TestColumn testColumn(std::string heading, std::optional<double> LiquefactionTest::*member, int decimals,
                      PageColumn page) {
    return {std::move(heading), [=](const LiquefactionTestRow& r) { return decimalText(r.test->*member, decimals); },
            [=](const LiquefactionTestRow& r) { return r.test->*member; }, decimals, std::move(page)};
}
// A number of the assessed tests only.
TestColumn assessedColumn(std::string heading, double LiquefactionTest::*member, int decimals, PageColumn page) {
    return {std::move(heading),
            [=](const LiquefactionTestRow& r) {
                return r.test->Assessed ? decimalText(r.test->*member, decimals) : std::string();
            },
            [=](const LiquefactionTestRow& r) {
                return r.test->Assessed ? std::optional<double>(r.test->*member) : std::nullopt;
            },
            decimals, std::move(page)};
}

LiquefactionTables makeTables() {
    LiquefactionTables t;
    t.tests.columns = {
        {"孔名", [](const LiquefactionTestRow& r) { return r.boring->Boring; }},
        testColumn("深度(m)", &LiquefactionTest::Depth, 2, {"深度", "x (m)", 11, true}),
        {"地層名", [](const LiquefactionTestRow& r) { return r.test->Layer; }, nullptr, 0, {"地層名", "", 20}},
        {"土質", [](const LiquefactionTestRow& r) { return r.test->Kind; }, nullptr, 0, {"土質", "", 11}},
        // N as the statistics count it, a single-precision value
        {"N", [](const LiquefactionTestRow& r) { return formatNumber(static_cast<float>(r.test->N), "0.00"); },
         [](const LiquefactionTestRow& r) { return std::optional<double>(decimalOf(static_cast<float>(r.test->N))); },
         2, {"N", "", 9, true}},
        testColumn("σv(kN/m2)", &LiquefactionTest::SigmaV, 1, {"σv", "(kN/m²)", 11, true}),
        testColumn("σ'v(kN/m2)", &LiquefactionTest::SigmaV1, 1, {"σ'v", "(kN/m²)", 11, true}),
        testColumn("N1", &LiquefactionTest::N1, 2, {"N1", "", 9, true}),
        testColumn("φ道示H14(度)", &LiquefactionTest::Phi, 2, {"φ", "(度)", 9, true}),
        testColumn("Fc(%)", &LiquefactionTest::Fc, 2, {}),
        testColumn("D50(mm)", &LiquefactionTest::D50, 2, {}),
        assessedColumn("Na", &LiquefactionTest::Na, 2, {"Na", "", 9, true}),
        assessedColumn("RL", &LiquefactionTest::RL, 3, {"RL", "", 10, true}),
        assessedColumn("cw", &LiquefactionTest::Cw, 2, {"cw", "", 8, true}),
        assessedColumn("R", &LiquefactionTest::R, 3, {"R", "", 10, true}),
        assessedColumn("rd", &LiquefactionTest::Rd, 3, {"rd", "", 9, true}),
        assessedColumn("L", &LiquefactionTest::L, 3, {"L", "", 9, true}),
        assessedColumn("FL", &LiquefactionTest::FL, 3, {"FL", "", 10, true}),
        // the page's own: each test's share of PL
        assessedColumn("", &LiquefactionTest::Dx, 2, {"Δx", "(m)", 9, true}),
        assessedColumn("", &LiquefactionTest::Share, 2, {"ΔPL", "", 9, true}),
        {"判定", [](const LiquefactionTestRow& r) { return r.test->Verdict(); }, nullptr, 0, {"判定", "", 21}},
    };
    t.borings.columns = {
        {"孔名", [](const LiquefactionBoring& b) { return b.Boring; }},
        {"地下水位(GL-m)", [](const LiquefactionBoring& b) { return decimalText(b.WaterDepth, 2); },
         [](const LiquefactionBoring& b) { return b.WaterDepth; }, 2},
        {"PL", [](const LiquefactionBoring& b) { return decimalText(b.PL, 2); },
         [](const LiquefactionBoring& b) { return b.PL; }, 2},
        {"液状化の危険度", [](const LiquefactionBoring& b) { return b.Risk; }},
    };
    return t;
}

}  // namespace

const LiquefactionTables& LiquefactionTablesOf() {
    static const LiquefactionTables tables = makeTables();
    return tables;
}

std::vector<std::string> LiquefactionTestTexts(const LiquefactionBoring& b, const LiquefactionTest& t) {
    return LiquefactionTablesOf().tests.texts({&b, &t});
}

std::vector<std::string> LiquefactionBoringTexts(const LiquefactionBoring& b) {
    return LiquefactionTablesOf().borings.texts(b);
}

std::string LiquefactionCsv(const LiquefactionResult& result, const LiquefactionTables& tables) {
    return tables.tests.csv(LiquefactionTestRows(result)) + "\r\n" + tables.borings.csv(result.Borings);
}

std::string LiquefactionCsv(const LiquefactionResult& result) { return LiquefactionCsv(result, LiquefactionTablesOf()); }

}  // namespace nchi
