/*
 * Works out soil liquefaction boring by boring. ComputeLiquefaction copies each boring's layers,
 * unit weights, water levels and penetration tests out of the project and the statistics, gives
 * each test its inputs, and hands the finished boring to AssessBoring, which fills in stresses, FL
 * and PL in place. The layers, ground type, khgL and refusals have to be set before that call, as
 * AssessBoring only reads them. A test left out of the assessment carries a reason text, and
 * AssessBoring compares those same texts to decide whether the boring can have a PL at all. The
 * formula functions keep no state and take the code edition as an argument where it matters. The
 * last part turns a result into texts and CSV through one shared set of column definitions.
 */
#include "core/analysis/liquefaction.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/base/csv_table.h"
#include "core/analysis/ground_constants.h"
#include "core/analysis/grouping.h"
#include "core/analysis/lab_samples.h"
#include "core/base/number_format.h"
#include "core/model/field_table.h"

namespace nchi {

namespace {

// The limits below are compared strictly, so a value exactly on one is still assessed: hw 10.0 m,
// x 20.0 m, Fc 35 %, Ip 15, D50 10 mm and D10 1 mm all pass. Gravel is the exception in direction:
// D50 of exactly 2.0 mm already counts.
constexpr double kDeepestWater = 10.0;    // m: hw deeper is not assessed
constexpr double kDeepestAssessed = 20.0;  // m: x deeper is not assessed
constexpr double kMostFines = 35.0;       // %
constexpr double kMostPlastic = 15.0;     // Ip: a layer of more fines is assessed up to it
constexpr double kLargestGrain = 10.0;    // mm, D50
constexpr double kLargestD10 = 1.0;       // mm
constexpr double kGravelGrain = 2.0;      // mm: D50 from here on is gravel

// The named strata that take a layer, as bits of stratum numbers (two
// strata of one name both take its tests).
std::uint32_t strataTaking(const NchiProject& project, const std::string& layerName) {
    // One bit per stratum slot; a shift by 32 or more on a 32-bit value would be undefined.
    static_assert(kSlotCount <= 32);
    // 0 means no named stratum. Strata 2 and 5 sharing a name give 4 + 32 = 36; callers take
    // std::countr_zero of it, here 2, so the lowest-numbered stratum supplies the settings.
    std::uint32_t bits = 0;
    for (size_t i = 0; i < kSlotCount; ++i)
        if (StratumTakes(project.Strata[i], layerName)) bits |= std::uint32_t{1} << i;
    return bits;
}

std::string decimalText(double v, int decimals) { return formatNumber(v, DecimalFormatOf(decimals)); }
// A missing value becomes an empty text, so a cell stays blank and is not mistaken for 0.
std::string decimalText(const std::optional<double>& v, int decimals) { return v ? decimalText(*v, decimals) : std::string(); }

// Why a test is not assessed; empty when it is.
std::string reasonOf(const LiquefactionTest& t, const LiquefactionBoring& b, std::optional<double> hw) {
    // The first reason that applies wins, and the order carries meaning: AssessBoring counts kNoFc
    // and kBadInput against the whole boring, so rock, diluvial, too deep and dry tests must be
    // sorted out before missing or refused values are looked at.
    if (t.SoilType == SoilKind::Rock) return kRockLayer;
    if (t.Diluvial) return kDiluvialLayer;
    // The checks below dereference hw, so this one has to stand before them.
    if (!hw) return kNoWaterLevel;
    if (*hw > kDeepestWater) return kWaterTooDeep;
    if (t.Depth > kDeepestAssessed) return kTooDeep;
    if (t.Depth <= *hw) return kAboveWater;
    // A refusal on the test or on its boring stops it here, before any of the values are used.
    if (!t.BadInput.empty() || !b.BadInput.empty()) return kBadInput;
    const TestInputs& in = t.In;
    // Only a sandy test lacks data when Fc is missing; another soil is left out under its kind,
    // which does not count against the boring's PL. Kind must hold a text here, because an empty
    // reason means assessed and AssessBoring would then dereference the missing Fc.
    if (!in.Fc.Value) return t.Sandy ? kNoFc : t.Kind;
    // An unknown Ip is not low plasticity. Fc 40 with Ip 12 or NP goes on, Fc 40 with Ip 16 or
    // without Ip is refused, and at Fc 35 or less Ip is not asked for.
    const bool lowPlasticity = in.IpNonPlastic || (in.Ip.Value && *in.Ip.Value <= kMostPlastic);
    if (*in.Fc.Value > kMostFines && !lowPlasticity) return kFcTooHigh;
    // A missing D50 or D10 excludes nothing; only a known value above the limit does.
    if (in.D50.Value && *in.D50.Value > kLargestGrain) return kD50TooLarge;
    if (in.D10.Value && *in.D10.Value > kLargestD10) return kD10TooLarge;
    // Last, so that a test with a reason of its own shows that reason and not the boring's missing
    // khgL.
    if (!b.Khg) return kNoKhg;
    return {};
}

// The first refusal of a stratum's values by their fields' limits, or empty.
std::string refusedOf(std::initializer_list<std::pair<FieldId, std::optional<double>>> values) {
    // Absent values are skipped and the refusals are tried in the order the caller lists them, so
    // one message comes back even when several values are out of range.
    for (const auto& [id, v] : values)
        if (v)
            if (std::string r = RefusalOf(FieldInfoOf(id), *v); !r.empty()) return r;
    return {};
}

SourcedValue sourcedTyped(const std::optional<double>& v) {
    return {v, v ? InputSource::Typed : InputSource::None};
}

// A value of the laboratory's rule as the check reads it.
SourcedValue sourcedLab(const LabInput& in) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new LabSource. None leaves the switch and gives an empty SourcedValue.
    switch (in.Source) {
    case LabSource::Sample: return {in.Value, InputSource::Sample};
    case LabSource::Typed: return {in.Value, InputSource::Typed};
    case LabSource::StratumMean: return {in.Value, InputSource::Mean};
    case LabSource::None: break;
    }
    return {};
}

// The rule of the laboratory samples: each test's Fc, D50, D10 and Ip from
// its own boring's sample at its depth, else the stratum's typed value,
// else the mean of the stratum's samples (LabInputsOfTest); a typed NP
// stands before a mean. Null when no boring has a sample.
TestInputRule samplesRule(const NchiProject& project, const StatisticsResult& stats,
                          std::array<StratumLabValues, kSlotCount>& values) {
    // An empty function tells ComputeLiquefaction to keep the typed values it has already put in
    // each test.
    if (std::all_of(stats.Samples.begin(), stats.Samples.end(), [](const auto& s) { return s.empty(); })) return {};
    values = StratumLabValuesOf(PlaceSamples(stats));
    // The closure holds references to the project, the statistics and the caller's `values`, so it
    // must not outlive them; the stratum means are worked out once above and then only looked up
    // per test.
    return [&project, &stats, &values](int slot, const LiquefactionTest& t, TestInputs& in) {
        TypedSoilValues typed;
        const TypedSoilValues* typedOf = nullptr;
        const StratumLabValues* stratum = nullptr;
        bool typedNP = false;
        // A test in no named stratum passes null for both pointers, which leaves its own boring's
        // samples as the only source.
        if (t.Stratum >= 0) {
            const StratumSetting& s = project.Strata[static_cast<size_t>(t.Stratum)];
            typed = {s.Fc, s.D50, s.D10, s.Ip};
            typedOf = &typed;
            stratum = &values[static_cast<size_t>(t.Stratum)];
            typedNP = s.IpNonPlastic == 1;
        }
        const TestLabInputs lab = LabInputsOfTest(t.Depth, stats.Samples[static_cast<size_t>(slot)], typedOf, stratum);
        in.Fc = sourcedLab(lab.Fc);
        in.D50 = sourcedLab(lab.D50);
        in.D10 = sourcedLab(lab.D10);
        // When NP is typed and no sample at this depth gives the plasticity, Ip is left alone: the
        // caller has already stored the typed value and the NP flag, and the stratum's mean must
        // not replace them.
        if (lab.Ip.Source == LabSource::Sample || !typedNP) {
            in.Ip = sourcedLab(lab.Ip);
            // A sample decides NP by itself, even against a typed NP. In the other arm typedNP is
            // false, since the condition above let it through.
            in.IpNonPlastic = lab.Ip.Source == LabSource::Sample ? lab.Ip.NonPlastic : typedNP;
            // LabInputsOfTest gives NP as the value 0. Dropping the number leaves the flag alone
            // to carry it, so no 0 shows up as a measured Ip.
            if (in.IpNonPlastic) in.Ip.Value.reset();
        }
        // 土質試験 says where Fc came from: its sample's number, or
        // "平均(n)" for the mean of the stratum's n samples (empty for a
        // typed or missing Fc); the other values' sources are each input's own
        in.Sample = lab.Fc.Source == LabSource::Sample || lab.Fc.Source == LabSource::StratumMean ? lab.Fc.Label
                                                                                                : std::string();
    };
}

}  // namespace

// --- the formulas ------------------------------------------------------------------

std::optional<double> WaterDepthUsed(std::optional<double> hw) {
    // NaN and infinity count as no level. A negative depth, water standing above the ground,
    // becomes 0, so that the stress formulas start at the surface.
    if (!hw || !std::isfinite(*hw)) return std::nullopt;
    return std::max(0.0, *hw);
}

// Sums unit weight times thickness from the surface down to x, γt above the water and γsat below.
// With bottoms at 3 and 8 m, hw 2, x 5, γt 18 and γsat 20 throughout: 18·2 + 20·1 = 56 from the
// first layer, 20·2 = 40 from the second, 96 kN/m2 in all. Layers must come in order from the top.
double TotalStress(const std::vector<StressLayer>& layers, std::optional<double> hw, double x) {
    double sigma = 0;
    // γ·thickness of the part of [top, bottom] above x, split at hw
    const auto add = [&](double top, double bottom, double gammaT, double gammaSat) {
        bottom = std::min(bottom, x);
        // Skips what lies below x and layers of no thickness; it also keeps std::clamp valid,
        // whose lower bound may not exceed its upper one.
        if (!(bottom > top)) return;
        // Without a water level the whole part is taken as above water. The clamp puts the split
        // at the part's top when hw is higher and at its bottom when hw is deeper.
        const double water = hw ? std::clamp(*hw, top, bottom) : bottom;
        sigma += gammaT * (water - top) + gammaSat * (bottom - water);
    };
    double top = 0;
    for (const StressLayer& L : layers) {
        // A bottom higher than the one before adds nothing, where a plain difference would take
        // weight away.
        const double bottom = std::max(top, L.Bottom);
        add(top, bottom, L.GammaT, L.GammaSat);
        top = bottom;
    }
    // Below the last layer, or with no layers at all, the default weights fill the rest down to x.
    add(top, x, kDefaultGammaT, kDefaultGammaSat);
    return sigma;
}

// Takes off the water pressure of the column between hw and x, 3 m of it for hw 2 and x 5. Above
// the water the height is held at 0, since a negative one would add stress.
double EffectiveStress(double sigmaV, std::optional<double> hw, double x) {
    return hw ? sigmaV - kWaterGamma * std::max(0.0, x - *hw) : sigmaV;
}

// N is unchanged at an effective stress of 100 kN/m2 (170/170), raised above that depth and
// lowered below it: N 12 at 50 kN/m2 gives 2040/120 = 17.
double NormalisedN(double n, double sigmaV1) { return 170 * n / (sigmaV1 + 70); }

// Stresses under 50 kN/m2 are taken as 50, which stops shallow tests from getting too large an
// angle. N 10 at 30 kN/m2 gives N1 = 1700/120 = 14.2 and 4.8·ln 14.2 + 21 = 33.7 degrees. N must
// be above 0 for the logarithm; AssessBoring calls this only for N over 5.
double FrictionAngleH14(double n, double sigmaV1) {
    return 4.8 * std::log(NormalisedN(n, std::max(sigmaV1, 50.0))) + 21;
}

// The pieces meet at their ends: 30/30 = 1 at Fc 10, and 60/30 = 24/12 = 2 at Fc 40. A changed
// bound or coefficient would make the resistance jump there.
double FinesFactor(double fc) {
    if (fc < 10) return 1;
    if (fc < 40) return (fc + 20) / 30;
    return (fc - 16) / 12;
}

// The 2012 edition's multiplier, also continuous: 1 at Fc 10 and 2 at Fc 60 from either side. It
// works together with the added term of FinesFactorC2.
double FinesFactorC1(double fc) {
    if (fc < 10) return 1;
    if (fc < 60) return (fc + 40) / 50;
    return fc / 20 - 1;
}

// Starts from 0 at Fc 10, so there is no step where the correction sets in; Fc 28 adds 1.
double FinesFactorC2(double fc) { return fc < 10 ? 0.0 : (fc - 10) / 18; }

// Gravel is tested first and ignores both the edition and Fc: D50 2 mm leaves N1 as it is, 10 mm
// multiplies it by 1 - 0.36·log10(5) = 0.75. For N1 10 and Fc 25 without gravel, the 2012 edition
// gives 1.3·10 + 0.83 = 13.83 and the 2017 one 1.5·12.47 - 2.47 = 16.24.
double CorrectedN(int edition, double n1, double fc, std::optional<double> d50) {
    if (d50 && *d50 >= kGravelGrain) return (1 - 0.36 * std::log10(*d50 / kGravelGrain)) * n1;
    if (edition == kEdition2012) return FinesFactorC1(fc) * n1 + FinesFactorC2(fc);
    return FinesFactor(fc) * (n1 + 2.47) - 2.47;
}

double CyclicResistance(int edition, double na) {
    if (na >= 14) return 0.0882 * std::sqrt(na / 1.7) + 1.6e-6 * std::pow(na - 14, 4.5);
    if (edition == kEdition2012) return 0.0882 * std::sqrt(std::max(0.0, na) / 1.7);
    return 0.0882 * std::sqrt(std::max(0.0, 0.85 * na + 2.1) / 1.7);
}

// Only type 2 motion raises the resistance: RL 0.1 gives 1, RL 0.25 gives 3.3·0.25 + 0.67 = 1.495,
// and above 0.4, where the line has reached 1.99, the factor stays at 2.
double EarthquakeFactor(int earthquakeType, double rl) {
    if (earthquakeType != 2) return 1;
    if (rl <= 0.1) return 1;
    if (rl <= 0.4) return 3.3 * rl + 0.67;
    return 2;
}

// Falls from 1 at the surface to 0.7 at 20 m. No bound is applied here; AssessBoring calls it only
// for tests down to that depth.
double StressReduction(double x) { return 1 - 0.015 * x; }

const char* RiskClassOf(double pl) { return PLRiskClass(pl); }

// Rounds to the millimetre. A single-precision 2.3 widens to 2.29999995, and without the rounding
// a comparison with a typed 2.3 m water level or a layer boundary would hang on that residue.
double DepthOf(double metres) { return std::round(metres * 1000) / 1000; }

const char* InputSourceText(InputSource source) {
    switch (source) {
    case InputSource::None: return "";
    case InputSource::Typed: return "入力";
    case InputSource::Default: return "既定値";
    case InputSource::Sample: return "試料";
    case InputSource::Mean: return "平均";
    }
    return "";
}

std::string LiquefactionTest::Verdict() const {
    if (!Assessed) return Reason;
    // FL of exactly 1 counts as liquefying, as it does for LiquefiableThickness, although it adds
    // nothing to PL.
    return FL <= 1 ? kLiquefies : kDoesNotLiquefy;
}

bool DiluvialByName(std::string_view name) {
    // The name must read as a soil symbol first, so a word that merely begins with D is not taken
    // as diluvial.
    if (!ReadSoilName(name).Symbol) return false;
    // the age letter, half- or full-width
    return name.starts_with("D") || name.starts_with("d") || name.starts_with("\xEF\xBC\xA4") ||
           name.starts_with("\xEF\xBD\x84");
}

bool StratumIsDiluvial(const StratumSetting& s) {
    // 0 and 1 are a set answer and stand before the name; any other value leaves the decision to
    // the name.
    if (s.Diluvial == 0 || s.Diluvial == 1) return s.Diluvial == 1;
    return DiluvialByName(s.Name);
}

// --- a boring --------------------------------------------------------------------------

void AssessBoring(LiquefactionBoring& b, const LiquefactionCode& code) {
    // The thickness of each test is taken from its neighbours in this vector, so depth order is
    // required below. Tests at one depth keep the order they came in.
    std::stable_sort(b.Tests.begin(), b.Tests.end(),
                     [](const LiquefactionTest& a, const LiquefactionTest& c) { return a.Depth < c.Depth; });
    const std::optional<double> hw = WaterDepthUsed(b.WaterDepth);
    // The cleaned levels are written back, so the tables print the depths that were calculated
    // with.
    b.WaterDepth = hw;
    // the level when the tests were made: the design level where not given
    const std::optional<double> hwb = b.SurveyWater ? WaterDepthUsed(b.SurveyWater) : hw;
    b.SurveyWater = hwb;
    // khgL is a factor of L, and FL divides by L, so zero, negative, NaN and infinite values are
    // dropped. The tests then get kNoKhg, unless an earlier reason applies.
    if (b.Khg && !(*b.Khg > 0 && std::isfinite(*b.Khg))) b.Khg.reset();
    double pl = 0;
    int noFc = 0;
    bool bad = false;
    // The totals start afresh here, so assessing the same boring again does not add to the
    // previous run.
    b.LeastFL.reset();
    b.LiquefiableThickness = 0;
    for (size_t i = 0; i < b.Tests.size(); ++i) {
        LiquefactionTest& t = b.Tests[i];
        const double x = t.Depth;
        // Stresses and N1 are worked out before the reason is known, because the tables show them
        // for unassessed tests too.
        t.SigmaV = TotalStress(b.Layers, hw, x);
        t.SigmaV1 = EffectiveStress(t.SigmaV, hw, x);
        // N was measured under the survey's water level, so N1 and φ use the stress at that level,
        // while L below uses the design level.
        t.SigmaV1b = EffectiveStress(TotalStress(b.Layers, hwb, x), hwb, x);
        t.N1 = NormalisedN(t.N, t.SigmaV1b);
        t.Phi.reset();
        // Given for sandy tests whether or not they are assessed, so a test above the water still
        // counts in MeanFrictionAnglesH14.
        if (t.Sandy && t.N > 5) t.Phi = FrictionAngleH14(t.N, t.SigmaV1b);
        t.Reason = reasonOf(t, b, hw);
        t.Assessed = t.Reason.empty();
        if (t.Reason == kNoFc) ++noFc;
        if (t.Reason == kBadInput) bad = true;
        // Past this point reasonOf has made sure that Fc, khgL and hw are present; the
        // dereferences below rely on it.
        if (!t.Assessed) continue;
        t.Na = CorrectedN(code.Edition, t.N1, *t.In.Fc.Value, t.In.D50.Value);
        t.RL = CyclicResistance(code.Edition, t.Na);
        t.Cw = EarthquakeFactor(code.EarthquakeType, t.RL);
        t.R = t.Cw * t.RL;
        t.Rd = StressReduction(x);
        // With rd 0.925 (5 m), khgL 0.5, σv 96 and σ'v 66, L = 0.925·0.5·96/66 = 0.673; an R of
        // 0.3 then gives FL = 0.446.
        t.L = t.Rd * *b.Khg * t.SigmaV / t.SigmaV1;
        t.FL = t.R / t.L;
        t.DE = ReductionFactorDE(t.FL, x, t.R);
        // from half-way to the test above to half-way to the test below, both
        // of the same layer, else to the layer's top and bottom; within [hw, 20]
        double top = x - 0.5, bottom = x + 0.5;  // a test of no layer (made by hand)
        if (t.LayerRow >= 0) {
            // Tests at 5.3 and 6.3 m in a layer from 4 to 9 m get 4 to 5.8 and 5.8 to 9, which
            // cover the layer with neither gap nor overlap. A neighbour counts even when it is not
            // assessed, so its share of the layer is not handed to this test.
            top = i > 0 && b.Tests[i - 1].LayerRow == t.LayerRow ? (b.Tests[i - 1].Depth + x) / 2 : t.LayerTop;
            bottom = i + 1 < b.Tests.size() && b.Tests[i + 1].LayerRow == t.LayerRow ? (x + b.Tests[i + 1].Depth) / 2
                                                                                     : t.LayerBottom;
        }
        // Only the part below the water and above 20 m can add to PL: 1.5 to 3 m with hw 2 leaves
        // 1 m. A negative length, from bounds that miss that range, becomes 0.
        t.Dx = std::max(0.0, std::min(bottom, kDeepestAssessed) - std::max(top, *hw));
        // The depth weight falls from 10 at the surface to 0 at 20 m. FL 0.446 at 5 m over 1 m
        // gives 0.554·7.5·1 = 4.16.
        t.Share = t.FL < 1 ? (1 - t.FL) * (10 - 0.5 * x) * t.Dx : 0;
        pl += t.Share;
        if (!b.LeastFL || t.FL < *b.LeastFL) b.LeastFL = t.FL;
        if (t.FL <= 1) b.LiquefiableThickness += t.Dx;
    }
    // PL stays empty unless the last branch below is reached, so a partial sum is not shown as a
    // result.
    b.PL.reset();
    const auto unjudgeable = [&](const std::string& why) {
        b.Risk = std::string(kUnjudgeable) + "（" + why + "）";
        b.Unjudgeable = true;
    };
    b.Unjudgeable = false;
    // Rock and diluvial tests get their reason before the water level is asked for, so a boring
    // made up of those alone is not held back by a missing level.
    const bool dry = std::any_of(b.Tests.begin(), b.Tests.end(),
                                 [](const LiquefactionTest& t) { return t.Reason == kNoWaterLevel; });
    // The first cause that applies names the result. One sandy test without Fc is enough to
    // withhold PL, since leaving its share out would make the boring look less at risk.
    if (b.Tests.empty()) {
        b.Risk = kNoTests;
    } else if (bad || !b.BadInput.empty()) {
        unjudgeable(kBadInput);
    } else if (!b.Khg) {
        unjudgeable(b.KhgMissing);
    } else if (dry) {
        unjudgeable(kNoWaterLevel);
    } else if (noFc > 0) {
        unjudgeable(std::string(kNoFc) + " " + std::to_string(noFc) + "試験");
    } else {
        // When every test was left out for a reason that does not block, for example all above the
        // water, this is 0 and is classed like any other PL.
        b.PL = pl;
        b.Risk = RiskClassOf(pl);
    }
}

// --- the project ---------------------------------------------------------------------

namespace {

// The boring's khgL: the one typed, else from its ground type and the region class.
void boringKhg(LiquefactionBoring& b, const NchiProject& project, const LiquefactionCode& code) {
    // Reads b.GroundType, so that must be set first. Each early return leaves b.Khg empty and says
    // why in KhgSource.
    const std::string type = code.EarthquakeType == 2 ? "タイプⅡ" : "タイプⅠ";
    if (project.Khg) {
        // A refused typed khgL does not fall back to the table: the boring goes without one, and
        // the text quotes the value that could not be used.
        const std::string refused = RefusalOf(FieldInfoOf(FieldId::Khg), *project.Khg);
        if (!refused.empty()) {
            b.KhgSource = "khgL未入力（記録の値 " + DoubleText(*project.Khg) + " は使えません）";
            return;
        }
        b.Khg = *project.Khg;
        b.KhgSource = "khgL（入力値） = " + decimalText(*project.Khg, 3);
        return;
    }
    if (project.RegionClass.empty()) {
        b.KhgSource = "khgL未入力（地域区分も khgL もありません）";
        return;
    }
    // The factor is looked up by edition, so a class known to one edition may have no entry in the
    // other.
    const std::optional<double> cz = RegionFactor(code.Edition, project.RegionClass, code.EarthquakeType);
    if (!cz) {
        b.KhgSource = "khgL未入力（地域区分 " + project.RegionClass + " は" +
                      (code.Edition == kEdition2012 ? "平成24年" : "平成29年") + "の区分にありません）";
        return;
    }
    const std::optional<double> khg0 = StandardKhgL0(b.GroundType, code.EarthquakeType);
    const std::string factor = RegionFactorSymbol(code.Edition, code.EarthquakeType);
    if (!khg0) {
        b.KhgSource = "地盤種別不明のため khgL を求めていません（地域区分 " + project.RegionClass + "）";
        // Replaces the cause AssessBoring puts in the risk text, so the reader is pointed to the
        // ground type and not to khgL.
        b.KhgMissing = "地盤種別不明";
        return;
    }
    // A regional factor of 0.85 with a khgL0 of 0.70 would give 0.595.
    b.Khg = *cz * *khg0;
    b.KhgFromTable = true;
    std::string ground = b.GroundType;
    // Where the table is read under another type than the boring's own, the source text names
    // both.
    if (GroundTypeForTable(ground) != ground) ground += "（" + GroundTypeForTable(ground) + "種として）";
    b.KhgSource = "レベル2地震動 " + type + "　地盤種別 " + ground + "　地域区分 " + project.RegionClass + "（" +
                  factor + " = " + decimalText(*cz, 2) + "）　khgL0 = " + decimalText(*khg0, 2) + "　khgL = " +
                  factor + "·khgL0 = " + decimalText(*b.Khg, 3);
}

}  // namespace

// A `rule` given by the caller replaces the laboratory samples' rule entirely; both run after the
// typed values are in place and may overwrite them.
LiquefactionResult ComputeLiquefaction(const NchiProject& project, const StatisticsResult& stats,
                                       const TestInputRule& rule) {
    LiquefactionResult result;
    // Any value but 2 is taken as type 1, and below any edition but 2012 as 2017, so the formulas
    // have just two cases each to deal with.
    result.EarthquakeType = project.EarthquakeType == 2 ? 2 : 1;
    result.Code.EarthquakeType = result.EarthquakeType;
    result.Code.Edition = project.CodeEdition == kEdition2012 ? kEdition2012 : kEdition2017;
    result.RegionClass = project.RegionClass;
    if (project.Khg && std::isfinite(*project.Khg) && RefusalOf(FieldInfoOf(FieldId::Khg), *project.Khg).empty())
        result.Khg = project.Khg;
    std::array<SoilKindOfStratum, kSlotCount> kinds{};
    // Kept apart because their reach differs: a refused unit weight spoils the stresses of every
    // boring with that stratum, a refused Fc, D50, D10 or Ip only the tests in it.
    std::array<std::string, kSlotCount> badValues{}, badWeights{};
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& s = project.Strata[i];
        // Unnamed slots keep their empty defaults.
        if (s.Name.empty()) continue;
        kinds[i] = SoilKindOf(project, i, stats);
        badWeights[i] = refusedOf({{FieldId::GammaT, s.GammaT}, {FieldId::GammaSat, s.GammaSat}});
        badValues[i] = refusedOf({{FieldId::Fc, s.Fc}, {FieldId::D50, s.D50}, {FieldId::D10, s.D10}, {FieldId::Ip, s.Ip}});
    }
    const std::vector<BoringGroundType> groundTypes = ComputeGroundTypes(project, stats);
    // each test's inputs: the rule given, else the laboratory samples' where there are any
    std::array<StratumLabValues, kSlotCount> labValues{};
    // samplesRule fills labValues and returns a closure that refers to it, so the array has to
    // live as long as testRule. With neither a rule nor samples testRule is empty and is not
    // called.
    const TestInputRule testRule = rule ? rule : samplesRule(project, stats, labValues);
    for (size_t f = 0; f < kSlotCount; ++f) {
        // A slot without a file or without tests gives no entry, so result.Borings may be shorter
        // than the slots; Slot ties an entry back to its own.
        if (project.Borings[f].NFile.empty() || stats.Tests[f].empty()) continue;
        LiquefactionBoring b;
        b.Slot = static_cast<int>(f);
        b.Boring = stats.BoringName[f];
        b.WaterDepth = project.Borings[f].WaterDepth;
        b.SurveyWater = project.Borings[f].SurveyWaterDepth;
        // a level outside its limits (from an older project) is no level to judge by
        b.BadInput = refusedOf({{FieldId::WaterDepth, b.WaterDepth}, {FieldId::SurveyWaterDepth, b.SurveyWater}});
        for (const BoringGroundType& g : groundTypes)
            if (g.Slot == b.Slot && g.HasResult) b.GroundType = g.Type;
        // Must come after the ground type is found above, which the table lookup needs.
        boringKhg(b, project, result.Code);
        // the layers in use, each with the unit weights of its named stratum
        const LayerTable& table = stats.Layers[f];
        // Indexed by table row, unused rows included, since a test refers to its layer by that
        // row. b.Layers skips unused rows and cannot be indexed the same way.
        std::vector<std::uint32_t> strataOfRow(table.rows(), 0);
        std::vector<double> tops(table.rows(), 0), bottoms(table.rows(), 0);
        double top = 0;
        for (size_t row = 0; row < table.rows(); ++row) {
            // A bottom of 0 marks a row that is not in use.
            if (table.LayerBottom[row] == 0.0f) continue;
            strataOfRow[row] = strataTaking(project, table.LayerName[row]);
            StressLayer L;
            L.Bottom = DepthOf(table.LayerBottom[row]);
            L.Name = table.LayerName[row];
            tops[row] = top;
            // Follows the same rule as TotalStress, so the layer limits used for thickness agree
            // with those used for stress.
            bottoms[row] = std::max(top, L.Bottom);
            top = bottoms[row];
            // std::countr_zero of 0 is 32, so the stratum number may be taken only when a bit is
            // set.
            if (strataOfRow[row] != 0) {
                L.Stratum = std::countr_zero(strataOfRow[row]);
                const auto k = static_cast<size_t>(L.Stratum);
                const StratumSetting& s = project.Strata[k];
                L.GammaT = s.GammaT.value_or(kDefaultGammaT);
                L.GammaSat = s.GammaSat.value_or(kDefaultGammaSat);
                L.GammaTTyped = s.GammaT.has_value();
                L.GammaSatTyped = s.GammaSat.has_value();
                L.Fc = s.Fc;
                L.D50 = s.D50;
                L.D10 = s.D10;
                L.Ip = s.Ip;
                L.IpNonPlastic = s.IpNonPlastic == 1;
                // Only the first refusal is kept, and one of the water levels stands before one of
                // the weights.
                if (b.BadInput.empty() && !badWeights[k].empty()) b.BadInput = s.Name + ": " + badWeights[k];
            }
            b.Layers.push_back(L);
        }
        const std::vector<BoringTest>& tests = stats.Tests[f];
        for (size_t j = 1; j < tests.size(); ++j) {
            const BoringTest& bt = tests[j];
            if (!(bt.PenSum > 0)) continue;  // 50/0: no depth of penetration to assess
            LiquefactionTest t;
            // Tests are skipped here and sorted later, so Row keeps the index in the statistics'
            // own list.
            t.Row = static_cast<int>(j);
            t.Depth = DepthOf((static_cast<double>(bt.Top) + static_cast<double>(bt.Bottom)) / 2);
            // N in double from the sums; the stratum's cap where the statistics applied it
            t.Capped = bt.N < bt.NConv;
            // Blows per 30 cm: 50 blows over 20 cm give 75. The literal 30.0 makes the division
            // one of doubles, and the check on PenSum above keeps it from dividing by zero.
            t.N = t.Capped ? static_cast<double>(bt.N) : 30.0 * bt.BlowSum / bt.PenSum;
            // A negative LayerRow turns into a huge number in the cast and fails the comparison,
            // so this guards both ends of the table.
            if (bt.InLayer && static_cast<size_t>(bt.LayerRow) < table.rows()) {
                const auto row = static_cast<size_t>(bt.LayerRow);
                t.Layer = table.LayerName[row];
                t.LayerRow = bt.LayerRow;
                t.LayerTop = DepthOf(tops[row]);
                t.LayerBottom = DepthOf(bottoms[row]);
                t.Strata = strataOfRow[row];
                const std::string symbol = table.symbolOf(row);
                // What the layer's own name says; it serves only to note a disagreement with the
                // stratum and does not decide the kind.
                const SoilKind own = ReadLayerSoil(t.Layer, symbol).Kind;
                SoilKind kind = SoilKind::Unknown;
                if (t.Strata != 0) {
                    t.Stratum = std::countr_zero(t.Strata);
                    const auto k = static_cast<size_t>(t.Stratum);
                    const StratumSetting& named = project.Strata[k];
                    // Typed values go in first and are what remains when there is no rule.
                    t.In.Fc = sourcedTyped(named.Fc);
                    t.In.D50 = sourcedTyped(named.D50);
                    t.In.D10 = sourcedTyped(named.D10);
                    t.In.Ip = sourcedTyped(named.Ip);
                    t.In.IpNonPlastic = named.IpNonPlastic == 1;
                    t.BadInput = badValues[k];
                    t.Diluvial = StratumIsDiluvial(named);
                    // the stratum decides the kind where its switches or its name say one
                    const SoilKindOfStratum decided = SoilKindOf(named);
                    kind = decided.Kind != SoilKind::Unknown ? decided.Kind : LayerSoilKind(&kinds[k], t.Layer, symbol);
                    // A note is made only when the layer's name tells a kind of its own and the
                    // stratum's differs from it.
                    if (own != SoilKind::Unknown && own != kind)
                        t.KindNote = "層名 " + t.Layer + " は" + SoilKindText(own) + "（" + named.Name + " の" +
                                     SoilKindText(kind) + "として判定）";
                } else {
                    kind = LayerSoilKind(nullptr, t.Layer, symbol);
                }
                t.SoilType = kind;
                t.Kind = SoilKindText(kind);
                t.Sandy = kind == SoilKind::Sandy;
            } else {
                t.Kind = kUnknownKind;
            }
            // The rule runs once depth, layer and stratum are filled in, because it is handed the
            // test and picks its sources from them.
            if (testRule) {
                testRule(b.Slot, t, t.In);
                // a rule's values are refused like typed ones
                if (t.BadInput.empty())
                    t.BadInput = refusedOf({{FieldId::Fc, t.In.Fc.Value}, {FieldId::D50, t.In.D50.Value},
                                            {FieldId::D10, t.In.D10.Value}, {FieldId::Ip, t.In.Ip.Value}});
            }
            b.Tests.push_back(std::move(t));
        }
        // Needs the complete list of layers and tests; it reorders the tests by depth.
        AssessBoring(b, result.Code);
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
            // Clears the lowest set bit each round, so 36 visits strata 2 and 5 and a shared layer
            // counts fully in both means.
            for (std::uint32_t bits = t.Strata; bits != 0; bits &= bits - 1) {
                const auto i = static_cast<size_t>(std::countr_zero(bits));
                sum[i] += *t.Phi;
                ++count[i];
            }
        }
    std::array<std::optional<double>, kSlotCount> mean{};
    // A stratum without an angle stays empty, which also avoids dividing by zero.
    for (size_t i = 0; i < kSlotCount; ++i)
        if (count[i] > 0) mean[i] = sum[i] / count[i];
    return mean;
}

// --- texts -----------------------------------------------------------------------------

std::vector<LiquefactionTestRow> LiquefactionTestRows(const LiquefactionResult& result) {
    // The rows point into `result`, so it must outlive them and its vectors must not be changed
    // meanwhile.
    std::vector<LiquefactionTestRow> rows;
    for (const LiquefactionBoring& b : result.Borings)
        for (const LiquefactionTest& t : b.Tests) rows.push_back({&b, &t});
    return rows;
}

namespace {

using TestColumn = TableColumn<LiquefactionTestRow>;

// A number of every test, with its decimals.
TestColumn testColumn(std::string heading, double LiquefactionTest::*member, int decimals, PageColumn page) {
    // Each column carries a text and a number getter. The captures are by value, so the closures
    // remain usable after this function returns.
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
    // Both getters give nothing for an unassessed test, whose fields AssessBoring did not fill in
    // this run.
    return {std::move(heading),
            [=](const LiquefactionTestRow& r) {
                return r.test->Assessed ? decimalText(r.test->*member, decimals) : std::string();
            },
            [=](const LiquefactionTestRow& r) {
                return r.test->Assessed ? std::optional<double>(r.test->*member) : std::nullopt;
            },
            decimals, std::move(page)};
}

// DE as its table gives it: 0, 1/6, 1/3, 2/3, 1.
std::string fractionText(double de) {
    // Compared with a tolerance, since sixths and thirds have no exact binary form; a value that
    // matches none is written with three decimals.
    for (const auto& [v, t] : {std::pair{0.0, "0"}, {1.0 / 6, "1/6"}, {1.0 / 3, "1/3"}, {2.0 / 3, "2/3"}, {1.0, "1"}})
        if (std::fabs(de - v) < 1e-9) return t;
    return decimalText(de, 3);
}

// Ip as given: a number, or NP.
std::string ipText(const TestInputs& in) {
    // NP is checked first because its number is not what should be shown.
    if (in.IpNonPlastic) return "NP";
    return decimalText(in.Ip.Value, 1);
}

TestColumn inputColumn(std::string heading, SourcedValue TestInputs::*member, int decimals, PageColumn page) {
    return {std::move(heading), [=](const LiquefactionTestRow& r) { return decimalText((r.test->In.*member).Value, decimals); },
            [=](const LiquefactionTestRow& r) { return (r.test->In.*member).Value; }, decimals, std::move(page)};
}

LiquefactionTables makeTables() {
    LiquefactionTables t;
    // The order here is the order of the texts and of the CSV. N and DE each stand twice, once
    // with a heading and no page column, once with a page column and no heading, because the page
    // shows them in another form.
    t.tests.columns = {
        {"孔名", [](const LiquefactionTestRow& r) { return r.boring->Boring; }},
        testColumn("深度(m)", &LiquefactionTest::Depth, 2, {"深度", "x (m)", 10, true}),
        {"地層名", [](const LiquefactionTestRow& r) { return r.test->Layer; }, nullptr, 0, {"地層名", "", 12}},
        {"土質", [](const LiquefactionTestRow& r) { return r.test->Kind; }, nullptr, 0, {"土質", "", 11}},
        // N as the statistics count it, a single-precision value; on the page
        // with a star where it is the stratum's maximum N
        {"N", [](const LiquefactionTestRow& r) { return formatNumber(static_cast<float>(r.test->N), "0.00"); },
         [](const LiquefactionTestRow& r) { return std::optional<double>(decimalOf(static_cast<float>(r.test->N))); },
         2},
        {"",
         [](const LiquefactionTestRow& r) {
             return formatNumber(static_cast<float>(r.test->N), "0.00") + (r.test->Capped ? "*" : "");
         },
         nullptr, 0, {"N", "", 11, true}},
        testColumn("σv(kN/m2)", &LiquefactionTest::SigmaV, 1, {"σv", "kN/m²", 10, true}),
        testColumn("σ'v(kN/m2)", &LiquefactionTest::SigmaV1, 1, {"σ'v", "kN/m²", 10, true}),
        testColumn("σ'vb(kN/m2)", &LiquefactionTest::SigmaV1b, 1, {"σ'vb", "kN/m²", 10, true}),
        testColumn("N1", &LiquefactionTest::N1, 2, {"N1", "", 10, true}),
        testColumn("φ道示H14(度)", &LiquefactionTest::Phi, 2, {"φ", "(度)", 10, true}),
        inputColumn("Fc(%)", &TestInputs::Fc, 2, {"Fc", "(%)", 10, true}),
        {"Ip", [](const LiquefactionTestRow& r) { return ipText(r.test->In); },
         [](const LiquefactionTestRow& r) { return r.test->In.IpNonPlastic ? std::nullopt : r.test->In.Ip.Value; }, 1,
         {"Ip", "", 8, true}},
        inputColumn("D50(mm)", &TestInputs::D50, 2, {"D50", "(mm)", 8, true}),
        inputColumn("D10(mm)", &TestInputs::D10, 3, {"D10", "(mm)", 10, true}),
        {"土質試験", [](const LiquefactionTestRow& r) { return r.test->In.Sample; }, nullptr, 0, {"土質", "試験", 14}},
        assessedColumn("Na", &LiquefactionTest::Na, 2, {"Na", "", 10, true}),
        assessedColumn("RL", &LiquefactionTest::RL, 3, {"RL", "", 11, true}),
        assessedColumn("cw", &LiquefactionTest::Cw, 2, {"cw", "", 8, true}),
        assessedColumn("R", &LiquefactionTest::R, 3, {"R", "", 13, true}),
        assessedColumn("rd", &LiquefactionTest::Rd, 3, {"rd", "", 10, true}),
        assessedColumn("L", &LiquefactionTest::L, 3, {"L", "", 10, true}),
        assessedColumn("FL", &LiquefactionTest::FL, 3, {"FL", "", 13, true}),
        assessedColumn("DE", &LiquefactionTest::DE, 3, {}),
        // on the page DE as the fraction of the code's table
        {"", [](const LiquefactionTestRow& r) { return r.test->Assessed ? fractionText(r.test->DE) : std::string(); },
         nullptr, 0, {"DE", "", 7, true}},
        {"判定", [](const LiquefactionTestRow& r) { return r.test->Verdict(); }, nullptr, 0, {"判定", "", 20}},
        assessedColumn("層厚(m)", &LiquefactionTest::Dx, 2, {"Δx", "(m)", 10, true}),
        assessedColumn("PL寄与", &LiquefactionTest::Share, 2, {"ΔPL", "", 10, true}),
    };
    t.borings.columns = {
        {"孔名", [](const LiquefactionBoring& b) { return b.Boring; }},
        {"地下水位(GL-m)", [](const LiquefactionBoring& b) { return decimalText(b.WaterDepth, 2); },
         [](const LiquefactionBoring& b) { return b.WaterDepth; }, 2},
        {"調査時水位(GL-m)", [](const LiquefactionBoring& b) { return decimalText(b.SurveyWater, 2); },
         [](const LiquefactionBoring& b) { return b.SurveyWater; }, 2},
        {"地盤種別", [](const LiquefactionBoring& b) { return b.GroundType; }},
        {"khgL", [](const LiquefactionBoring& b) { return decimalText(b.Khg, 3); },
         [](const LiquefactionBoring& b) { return b.Khg; }, 3},
        {"PL", [](const LiquefactionBoring& b) { return decimalText(b.PL, 2); },
         [](const LiquefactionBoring& b) { return b.PL; }, 2},
        {"液状化の危険度", [](const LiquefactionBoring& b) { return b.Risk; }},
    };
    return t;
}

}  // namespace

const LiquefactionTables& LiquefactionTablesOf() {
    // Built on the first call and shared from then on; C++ makes the initialisation of a local
    // static run once even with several threads.
    static const LiquefactionTables tables = makeTables();
    return tables;
}

std::vector<std::string> LiquefactionTestTexts(const LiquefactionBoring& b, const LiquefactionTest& t) {
    // The row holds only the addresses of `b` and `t`, which last for the length of this call.
    return LiquefactionTablesOf().tests.texts({&b, &t});
}

std::vector<std::string> LiquefactionBoringTexts(const LiquefactionBoring& b) {
    return LiquefactionTablesOf().borings.texts(b);
}

std::string LiquefactionCsv(const LiquefactionResult& result, const LiquefactionTables& tables) {
    // Two tables with different columns go into one text, the tests first and then the borings,
    // with a line break of their own between them.
    return tables.tests.csv(LiquefactionTestRows(result)) + "\r\n" + tables.borings.csv(result.Borings);
}

std::string LiquefactionCsv(const LiquefactionResult& result) { return LiquefactionCsv(result, LiquefactionTablesOf()); }

}  // namespace nchi
