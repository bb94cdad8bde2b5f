#include "core/analysis/liquefaction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/formats/lab_tests.h"
#include "tests/core/liquefaction_fixture.h"

using namespace nchi;

namespace {

// A test of a sandy layer at depth x with N, Fc and D50.
LiquefactionTest sand(double x, double n, std::optional<double> fc = 15.0, std::optional<double> d50 = {}) {
    LiquefactionTest t;
    t.Depth = x;
    t.N = n;
    t.Kind = "砂質土";
    t.SoilType = SoilKind::Sandy;
    t.Sandy = true;
    t.In.Fc.Value = fc;
    t.In.D50.Value = d50;
    return t;
}

// The same test changed by `f`.
template <class F>
LiquefactionTest with(LiquefactionTest t, F f) {
    f(t);
    return t;
}

// One test alone in a boring of the default unit weights (or of the layers given).
LiquefactionTest assessed(LiquefactionTest t, std::optional<double> hw, std::optional<double> khg = 0.2, int type = 1,
                          std::vector<StressLayer> layers = {}, int edition = kEdition2017,
                          std::optional<double> surveyWater = {}) {
    LiquefactionBoring b;
    b.WaterDepth = hw;
    b.SurveyWater = surveyWater;
    b.Khg = khg;
    b.Layers = std::move(layers);
    b.Tests = {std::move(t)};
    AssessBoring(b, {edition, type});
    return b.Tests[0];
}

}  // namespace

// x = 5.3, hw = 1.0, γt 18, γsat 19, N = 10, Fc = 15, khgL = 0.20, type I:
//   σv  = 18 × 1.0 + 19 × 4.3 = 99.7
//   σ'v = 99.7 − 9.8 × 4.3 = 57.56
//   N1  = 170 × 10 / (57.56 + 70) = 13.327
//   cFc = (15 + 20)/30 = 1.1667; Na = 1.1667 × (13.327 + 2.47) − 2.47 = 15.960
//   RL  = 0.0882 √(15.960/1.7) + 1.6e-6 × 1.960^4.5 = 0.27025 + 0.00003 = 0.2703
//   rd  = 1 − 0.015 × 5.3 = 0.9205; L = 0.9205 × 0.20 × 99.7/57.56 = 0.3189
//   FL  = 0.2703 / 0.3189 = 0.848: liquefies
TEST(Liquefaction, TheWorkedExample) {
    const LiquefactionTest t = assessed(sand(5.3, 10), 1.0, 0.20, 1, {{20, 18, 19}});
    ASSERT_TRUE(t.Assessed) << t.Reason;
    EXPECT_NEAR(t.SigmaV, 99.7, 1e-9);
    EXPECT_NEAR(t.SigmaV1, 57.56, 1e-9);
    EXPECT_NEAR(t.SigmaV1b, 57.56, 1e-9);  // no level of the tests: the design level
    EXPECT_NEAR(t.N1, 13.327, 5e-4);
    EXPECT_NEAR(t.Na, 15.960, 5e-4);
    EXPECT_NEAR(t.RL, 0.2703, 5e-5);
    EXPECT_EQ(t.Cw, 1);
    EXPECT_NEAR(t.R, 0.2703, 5e-5);
    EXPECT_NEAR(t.Rd, 0.9205, 1e-12);
    EXPECT_NEAR(t.L, 0.3189, 5e-5);
    EXPECT_NEAR(t.FL, 0.848, 5e-4);
    EXPECT_EQ(t.Verdict(), "液状化する");
    // φ (2002): N1' = 170 × 10 / (57.56 + 70) = 13.327: 4.8 ln 13.327 + 21 = 33.431
    EXPECT_NEAR(*t.Phi, 33.431, 5e-4);
}

// Fc 20 at x 5.3, hw 1.0, γ 18/19, khgL 0.20, type I (σv 99.7, σ'v 57.56,
// L = 0.9205 × 0.20 × 99.7/57.56 = 0.31888), in both editions:
//   N 10: N1 = 1700/127.56 = 13.3271
//     2017: cFc = 40/30 = 1.3333; Na = 1.3333 × 15.7971 − 2.47 = 18.5928;
//           RL = 0.0882 √(18.5928/1.7) + 1.6e-6 × 4.5928^4.5 = 0.29169 + 0.00152 = 0.29321; FL = 0.9195
//     2012: c1 = 60/50 = 1.2, c2 = 10/18 = 0.5556; Na = 1.2 × 13.3271 + 0.5556 = 16.5480;
//           RL = 0.0882 √(16.5480/1.7) + 1.6e-6 × 2.548^4.5 = 0.27518 + 0.00011 = 0.27529; FL = 0.8633
//   N 5: N1 = 6.6635
//     2017: Na = 1.3333 × 9.1335 − 2.47 = 9.7080; RL = 0.0882 √((0.85 × 9.7080 + 2.1)/1.7) = 0.21765; FL = 0.6825
//     2012: Na = 1.2 × 6.6635 + 0.5556 = 8.5518; RL = 0.0882 √(8.5518/1.7) = 0.19782; FL = 0.6204
TEST(Liquefaction, TheTwoEditionsWorkedByHand) {
    struct Case {
        const char* name;
        int edition;
        double n, na, rl, fl;
    };
    const Case cases[] = {
        {"2017 N 10", kEdition2017, 10, 18.5928, 0.29321, 0.9195},
        {"2012 N 10", kEdition2012, 10, 16.5480, 0.27529, 0.8633},
        {"2017 N 5", kEdition2017, 5, 9.7080, 0.21765, 0.6825},
        {"2012 N 5", kEdition2012, 5, 8.5518, 0.19782, 0.6204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LiquefactionTest t = assessed(sand(5.3, c.n, 20), 1.0, 0.20, 1, {{20, 18, 19}}, c.edition);
        ASSERT_TRUE(t.Assessed) << t.Reason;
        EXPECT_NEAR(t.Na, c.na, 5e-4);
        EXPECT_NEAR(t.RL, c.rl, 5e-5);
        EXPECT_NEAR(t.L, 0.31888, 5e-5);
        EXPECT_NEAR(t.FL, c.fl, 5e-4);
    }
    EXPECT_NEAR(FinesFactorC1(20), 1.2, 1e-12);
    EXPECT_NEAR(FinesFactorC2(20), 0.5556, 5e-5);
    EXPECT_NEAR(FinesFactor(20), 1.3333, 5e-5);
}

// N1 takes the effective stress when the test was made: 調査時水位 3.0 with the
// design level 1.0, x 5.3, N 10, Fc 15:
//   σvb = 18 × 3 + 19 × 2.3 = 97.7, σ'vb = 97.7 − 9.8 × 2.3 = 75.16, N1 = 1700/145.16 = 11.7112;
//   Na = 1.1667 × 14.1812 − 2.47 = 14.0747, RL = 0.0882 √(14.0747/1.7) + ≈0 = 0.25378;
//   L at the design level as before 0.31888: FL = 0.7959
TEST(Liquefaction, NormalisedNAtTheLevelOfTheTests) {
    const LiquefactionTest t = assessed(sand(5.3, 10), 1.0, 0.20, 1, {{20, 18, 19}}, kEdition2017, 3.0);
    ASSERT_TRUE(t.Assessed) << t.Reason;
    EXPECT_NEAR(t.SigmaV, 99.7, 1e-9);
    EXPECT_NEAR(t.SigmaV1, 57.56, 1e-9);
    EXPECT_NEAR(t.SigmaV1b, 75.16, 1e-9);
    EXPECT_NEAR(t.N1, 11.7112, 5e-4);
    EXPECT_NEAR(t.FL, 0.7959, 5e-4);
}

// Each row one case at its edge, worked by hand.
TEST(Liquefaction, EdgesOfEveryRule) {
    struct Case {
        const char* name;
        LiquefactionTest test;
        std::optional<double> hw;
        int type = 1;
        std::optional<double> khg = 0.2;
        const char* reason = "";  // empty: assessed
        double na = NAN, cw = NAN;  // NAN: not looked at
    };
    // x 3, hw 1: σv = 18 + 38 = 56, σ'v = 56 − 19.6 = 36.4, N1 = 170 N / 106.4
    const double n1of10 = 1700 / 106.4;  // 15.977
    const Case cases[] = {
        // Na by the fines: Fc < 10 cFc 1; Fc 10 cFc 1 (both formulas meet); Fc 35 cFc 55/30
        {"Fc 9.9", sand(3, 10, 9.9), 1.0, 1, 0.2, "", n1of10},
        {"Fc 10", sand(3, 10, 10), 1.0, 1, 0.2, "", n1of10},
        {"Fc 35", sand(3, 10, 35), 1.0, 1, 0.2, "", 55.0 / 30 * (n1of10 + 2.47) - 2.47},
        {"Fc 35.1", sand(3, 10, 35.1), 1.0, 1, 0.2, "Fc>35"},
        // gravel from D50 2 mm: (1 − 0.36 log10 1) N1 = N1; at 10 mm 0.74837 N1; above 10 not assessed
        {"D50 1.99 (sand)", sand(3, 10, 15, 1.99), 1.0, 1, 0.2, "", 35.0 / 30 * (n1of10 + 2.47) - 2.47},
        {"D50 2 (gravel)", sand(3, 10, 15, 2.0), 1.0, 1, 0.2, "", n1of10},
        {"D50 10", sand(3, 10, 15, 10.0), 1.0, 1, 0.2, "", (1 - 0.36 * std::log10(5.0)) * n1of10},
        {"D50 10.01", sand(3, 10, 15, 10.01), 1.0, 1, 0.2, "D50>10"},
        // D10 up to 1 mm; D50 is looked at first
        {"D10 1", with(sand(3, 10), [](auto& t) { t.In.D10.Value = 1.0; }), 1.0, 1, 0.2, ""},
        {"D10 1.01", with(sand(3, 10), [](auto& t) { t.In.D10.Value = 1.01; }), 1.0, 1, 0.2, "D10>1"},
        {"D50 before D10", with(sand(3, 10, 15, 12.0), [](auto& t) { t.In.D10.Value = 2.0; }), 1.0, 1, 0.2, "D50>10"},
        // Fc above 35 is assessed when Ip ≦ 15 or the fines are non-plastic
        {"Fc 45 without Ip", sand(3, 10, 45), 1.0, 1, 0.2, "Fc>35"},
        {"Fc 45 Ip 15", with(sand(3, 10, 45), [](auto& t) { t.In.Ip.Value = 15.0; }), 1.0, 1, 0.2, "",
         (45.0 - 16) / 12 * (n1of10 + 2.47) - 2.47},
        {"Fc 45 Ip 15.1", with(sand(3, 10, 45), [](auto& t) { t.In.Ip.Value = 15.1; }), 1.0, 1, 0.2, "Fc>35"},
        {"Fc 45 NP", with(sand(3, 10, 45), [](auto& t) { t.In.IpNonPlastic = true; }), 1.0, 1, 0.2, ""},
        // depth: x exactly 20 is assessed (rd 0.7), beyond not; x exactly hw is above water
        {"x 20", sand(20, 10), 1.0, 1, 0.2, ""},
        {"x 20.001", sand(20.001, 10), 1.0, 1, 0.2, "20m以深"},
        {"x = hw", sand(3, 10), 3.0, 1, 0.2, "地下水位以浅"},
        {"hw 10", sand(12, 10), 10.0, 1, 0.2, ""},
        {"hw 10.01", sand(12, 10), 10.01, 1, 0.2, "地下水位10m以深"},
        {"hw blank", sand(3, 10), std::nullopt, 1, 0.2, "地下水位なし"},
        // the order of the reasons: rock, diluvial, the water, the depth, Fc, D50, D10, khgL
        {"rock first", with(sand(3, 10), [](auto& t) { t.SoilType = SoilKind::Rock; t.Sandy = false; t.Diluvial = true; }),
         std::nullopt, 1, 0.2, "岩"},
        {"diluvial before the water", with(sand(3, 10), [](auto& t) { t.Diluvial = true; }), std::nullopt, 1, 0.2, "洪積層"},
        {"clay without hw", with(sand(3, 10, std::nullopt), [](auto& t) { t.Kind = "粘性土"; t.Sandy = false; }),
         std::nullopt, 1, 0.2, "地下水位なし"},
        {"clay without Fc", with(sand(3, 10, std::nullopt), [](auto& t) { t.Kind = "粘性土"; t.Sandy = false; }), 1.0, 1,
         0.2, "粘性土"},
        {"unknown without Fc", with(sand(3, 10, std::nullopt), [](auto& t) { t.Kind = "不明"; t.Sandy = false; }), 1.0, 1,
         0.2, "不明"},
        // a layer named clay with Fc given is judged by its Fc
        {"clay with Fc 20", with(sand(3, 10, 20), [](auto& t) { t.Kind = "粘性土"; t.Sandy = false; }), 1.0, 1, 0.2, ""},
        {"above water before Fc", sand(0.5, 10, std::nullopt), 1.0, 1, 0.2, "地下水位以浅"},
        {"deep before Fc", sand(25, 10, std::nullopt), 1.0, 1, 0.2, "20m以深"},
        {"impossible input before Fc", with(sand(3, 10, std::nullopt), [](auto& t) { t.BadInput = "Fc 150"; }), 1.0, 1,
         0.2, "入力値不正"},
        {"Fc before D50", sand(3, 10, 40, 20.0), 1.0, 1, 0.2, "Fc>35"},
        {"Fc blank", sand(3, 10, std::nullopt, 20.0), 1.0, 1, 0.2, "Fc未入力"},
        {"khg blank last", sand(3, 10), 1.0, 1, std::nullopt, "khgL未入力"},
        {"D50 before khg", sand(3, 10, 15, 12.0), 1.0, 1, std::nullopt, "D50>10"},
        // type II: cw = 1 up to RL 0.1, 3.3 RL + 0.67 up to 0.4, 2 beyond; type I always 1.
        // N 0: N1 0, Na 1.1667 × 2.47 − 2.47 = 0.4117, RL = 0.0882 √((0.35 + 2.1)/1.7) = 0.1058
        {"type II RL 0.106", sand(3, 0), 1.0, 2, 0.2, "", NAN, 3.3 * 0.0882 * std::sqrt((0.85 * (35.0 / 30 * 2.47 - 2.47) + 2.1) / 1.7) + 0.67},
        // N 30: N1 47.9, Na 58.5: RL far above 0.4
        {"type II RL > 0.4", sand(3, 30), 1.0, 2, 0.2, "", NAN, 2},
        {"type I RL > 0.4", sand(3, 30), 1.0, 1, 0.2, "", NAN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LiquefactionTest t = assessed(c.test, c.hw, c.khg, c.type);
        EXPECT_EQ(t.Reason, c.reason);
        EXPECT_EQ(t.Assessed, std::string(c.reason).empty());
        if (!std::isnan(c.na)) {
            EXPECT_NEAR(t.Na, c.na, 1e-9);
        }
        if (!std::isnan(c.cw)) {
            EXPECT_NEAR(t.Cw, c.cw, 1e-9);
        }
        if (!t.Assessed) {
            EXPECT_EQ(t.Verdict(), c.reason);
        }
    }
    // at 20 m rd = 1 − 0.3 = 0.7
    EXPECT_NEAR(assessed(sand(20, 10), 1.0).Rd, 0.7, 1e-12);
}

TEST(Liquefaction, FormulasAtTheirBounds) {
    // RL: both branches meet at Na 14: 0.0882 √(14/1.7) = 0.253109;
    // Na 10: 0.0882 √(10.6/1.7) = 0.220241; Na 20: 0.0882 √(20/1.7) + 1.6e-6 × 6^4.5 = 0.302523 + 0.005079
    EXPECT_NEAR(CyclicResistance(kEdition2017, 14), 0.253109, 1e-6);
    EXPECT_NEAR(CyclicResistance(kEdition2017, 14 - 1e-9), 0.253109, 1e-6);
    EXPECT_NEAR(CyclicResistance(kEdition2017, 10), 0.220241, 1e-6);
    EXPECT_NEAR(CyclicResistance(kEdition2017, 20), 0.307602, 1e-6);
    // 2012 below 14: 0.0882 √(Na/1.7): Na 10 0.213916; above 14 as 2017; both meet at 14
    EXPECT_NEAR(CyclicResistance(kEdition2012, 10), 0.213916, 1e-6);
    EXPECT_NEAR(CyclicResistance(kEdition2012, 14 - 1e-9), 0.253109, 1e-6);
    EXPECT_NEAR(CyclicResistance(kEdition2012, 20), 0.307602, 1e-6);
    // 2012 c1: 1 below 10, (Fc + 40)/50 from 10 (1.0 there), Fc/20 − 1 from 60 (2.0 both);
    // c2: 0 below 10, (Fc − 10)/18 from 10 (0 there)
    EXPECT_EQ(FinesFactorC1(9.99), 1);
    EXPECT_NEAR(FinesFactorC1(10), 1, 1e-12);
    EXPECT_NEAR(FinesFactorC1(35), 1.5, 1e-12);
    EXPECT_NEAR(FinesFactorC1(60), 2, 1e-12);
    EXPECT_NEAR(FinesFactorC1(59.999), 2, 1e-4);
    EXPECT_NEAR(FinesFactorC1(80), 3, 1e-12);
    EXPECT_EQ(FinesFactorC2(9.99), 0);
    EXPECT_NEAR(FinesFactorC2(10), 0, 1e-12);
    EXPECT_NEAR(FinesFactorC2(28), 1, 1e-12);
    // gravel is the same in both editions: D50 4 mm: (1 − 0.36 log10 2)·N1 = 0.891629·N1
    EXPECT_NEAR(CorrectedN(kEdition2012, 10, 30, 4.0), 8.91629, 1e-5);
    EXPECT_NEAR(CorrectedN(kEdition2017, 10, 30, 4.0), 8.91629, 1e-5);
    // cFc: 1 below 10, (Fc + 20)/30 from 10, (Fc − 16)/12 from 40 (both 2 at 40)
    EXPECT_EQ(FinesFactor(9.99), 1);
    EXPECT_NEAR(FinesFactor(10), 1, 1e-12);
    EXPECT_NEAR(FinesFactor(25), 1.5, 1e-12);
    EXPECT_NEAR(FinesFactor(40), 2, 1e-12);
    EXPECT_NEAR(FinesFactor(52), 3, 1e-12);
    // cw of type II at its bounds: 1 at RL 0.1, 3.3 × 0.4 + 0.67 = 1.99 at 0.4, 2 beyond
    EXPECT_EQ(EarthquakeFactor(2, 0.1), 1);
    EXPECT_NEAR(EarthquakeFactor(2, 0.4), 1.99, 1e-12);
    EXPECT_EQ(EarthquakeFactor(2, 0.40001), 2);
    EXPECT_EQ(EarthquakeFactor(1, 0.5), 1);
    // φ (2002) takes σ'v as at least 50: N 6 at σ'v 18: N1' = 1020/120 = 8.5, φ = 4.8 ln 8.5 + 21 = 31.272
    EXPECT_NEAR(FrictionAngleH14(6, 18), 31.2723, 1e-4);
    EXPECT_NEAR(FrictionAngleH14(6, 80), 4.8 * std::log(1020.0 / 150) + 21, 1e-12);
    // the classes of PL
    EXPECT_STREQ(RiskClassOf(0), "かなり低い");
    EXPECT_STREQ(RiskClassOf(0.01), "低い");
    EXPECT_STREQ(RiskClassOf(5), "低い");
    EXPECT_STREQ(RiskClassOf(5.01), "高い");
    EXPECT_STREQ(RiskClassOf(15), "高い");
    EXPECT_STREQ(RiskClassOf(15.01), "極めて高い");
}

// Layers 0–2 m (γt 17, γsat 18), 2–8 m (16, 20), then the defaults (18, 19).
TEST(Liquefaction, StressesOverLayersAndTheWater) {
    const std::vector<StressLayer> layers = {{2, 17, 18}, {8, 16, 20}};
    // hw 3 crosses the second layer: at 5 m σv = 17 × 2 + 16 × 1 + 20 × 2 = 90, σ'v = 90 − 9.8 × 2 = 70.4
    EXPECT_NEAR(TotalStress(layers, 3.0, 5), 90, 1e-12);
    EXPECT_NEAR(EffectiveStress(90, 3.0, 5), 70.4, 1e-12);
    // hw 1 inside the first: at 1.5 m σv = 17 + 18 × 0.5 = 26
    EXPECT_NEAR(TotalStress(layers, 1.0, 1.5), 26, 1e-12);
    // below the deepest layer the defaults: at 10 m with hw 3: 34 + 16 + 100 + 19 × 2 = 188
    EXPECT_NEAR(TotalStress(layers, 3.0, 10), 188, 1e-12);
    // hw blank: everything above water, σ'v = σv: 34 + 96 + 36 = 166
    EXPECT_NEAR(TotalStress(layers, std::nullopt, 10), 166, 1e-12);
    EXPECT_NEAR(EffectiveStress(166, std::nullopt, 10), 166, 1e-12);
    // a level above the ground counts as the surface
    EXPECT_EQ(*WaterDepthUsed(-2.0), 0);
    EXPECT_NEAR(TotalStress(layers, WaterDepthUsed(-2.0), 1), 18, 1e-12);
    // no layers at all: the defaults
    EXPECT_NEAR(TotalStress({}, 1.0, 5.3), 99.7, 1e-12);
    // the mid-depth of a test as its decimal: 5.15 + 0.30 in single precision
    EXPECT_EQ(DepthOf((static_cast<double>(5.15f) + static_cast<double>(5.15f + 0.3f)) / 2), 5.3);
}


// Boring B-1, hw 1.5, khgL 0.3, type I; stratum As (γ 18/19, Fc 15) to 10 m,
// tests at x 0.8 (N 4), 1.8 (N 3), 2.8 (N 8), 3.8 (N 30), a 50/0 at 4.3 and
// 4.8 (N 6):
//   x 0.8: above the water.
//   x 1.8: σv = 18 × 1.5 + 19 × 0.3 = 32.7, σ'v = 32.7 − 2.94 = 29.76, N1 = 510/99.76 = 5.112,
//          Na = 1.1667 × 7.582 − 2.47 = 6.376, RL = 0.0882 √(7.5196/1.7) = 0.185499,
//          L = 0.973 × 0.3 × 32.7/29.76 = 0.32074, FL = 0.57835;
//          Δx from (0.8 + 1.8)/2 = 1.3, clipped to hw 1.5, to (1.8 + 2.8)/2 = 2.3: 0.8
//   x 2.8: σv = 51.7, σ'v = 38.96, N1 = 12.482, Na = 14.974, RL = 0.26176, L = 0.38138,
//          FL = 0.68636; Δx 2.3 to 3.3: 1.0
//   x 3.8: N1 = 43.16, RL 18.2: FL 43.9, no share
//   x 4.8: σv = 89.7, σ'v = 57.36, N1 = 8.009, Na = 9.755, RL = 0.21807, L = 0.43536,
//          FL = 0.50089; the 50/0 row does not count: Δx from (3.8 + 4.8)/2 = 4.3 to the
//          layer's bottom 10 (the last test of the layer): 5.7
//   PL = 0.42165 × 9.1 × 0.8 + 0.31364 × 8.6 × 1.0 + 0.49911 × 7.6 × 5.7
//      = 3.0696 + 2.6973 + 21.6215 = 27.388: 極めて高い
TEST(Liquefaction, PotentialOfABoringByHand) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].Fc = 15;
    p.Khg = 0.3;
    p.Borings[0].WaterDepth = 1.5;
    test::addLiquefactionBoring(p, st, 0, "B-1", {{{10, "As"}}, {{0.65f, 4}, {1.65f, 3}, {2.65f, 8}, {3.65f, 30}, {4.3f, -1}, {4.65f, 6}}});
    const LiquefactionResult r = ComputeLiquefaction(p, st);
    ASSERT_EQ(r.Borings.size(), 1u);
    const LiquefactionBoring& b = r.Borings[0];
    ASSERT_EQ(b.Tests.size(), 5u);  // the 50/0 row left out
    EXPECT_EQ(b.Tests[0].Reason, "地下水位以浅");
    const double fl[] = {NAN, 0.57835, 0.68636, 43.850, 0.50089};
    const double dx[] = {0, 0.8, 1.0, 1.0, 5.7};
    for (size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(b.Tests[i].Depth);
        ASSERT_TRUE(b.Tests[i].Assessed);
        EXPECT_NEAR(b.Tests[i].FL, fl[i], 1e-4 * fl[i]);
        EXPECT_NEAR(b.Tests[i].Dx, dx[i], 1e-9);
    }
    EXPECT_EQ(b.Tests[3].Verdict(), "液状化しない");
    EXPECT_EQ(b.Tests[4].Row, 6);
    ASSERT_TRUE(b.PL);
    EXPECT_NEAR(*b.PL, 27.3885, 5e-4);
    EXPECT_EQ(b.Risk, "極めて高い");
    EXPECT_FALSE(b.Unjudgeable);
    // the summary: least FL 0.50089, liquefiable 0.8 + 1.0 + 5.7 m
    EXPECT_NEAR(*b.LeastFL, 0.50089, 5e-5);
    EXPECT_NEAR(b.LiquefiableThickness, 7.5, 1e-9);
    // DE: x 4.8 ≦ 10 m, 1/3 < FL 0.50 ≦ 2/3, R 0.218 ≦ 0.3: 1/3; x 2.8, FL 0.686, R 0.262: 2/3
    EXPECT_NEAR(b.Tests[4].DE, 1.0 / 3, 1e-12);
    EXPECT_NEAR(b.Tests[2].DE, 2.0 / 3, 1e-12);
    EXPECT_EQ(b.Tests[3].DE, 1);

    // the same tests without hw: nothing assessed and PL not known
    p.Borings[0].WaterDepth.reset();
    const LiquefactionBoring dry = ComputeLiquefaction(p, st).Borings[0];
    EXPECT_FALSE(dry.PL);
    EXPECT_EQ(dry.Risk, "判定不能（地下水位なし）");
    EXPECT_TRUE(dry.Unjudgeable);
    // without khgL the same, and so with a khgL of 0 or below from an old project
    p.Borings[0].WaterDepth = 1.5;
    for (const std::optional<double> khg : {std::optional<double>{}, std::optional<double>{0.0}, std::optional<double>{-1.0}}) {
        SCOPED_TRACE(khg ? *khg : 99);
        p.Khg = khg;
        const LiquefactionBoring none = ComputeLiquefaction(p, st).Borings[0];
        EXPECT_FALSE(none.PL);
        EXPECT_EQ(none.Risk, "判定不能（khgL未入力）");
        EXPECT_EQ(none.Tests[1].Reason, "khgL未入力");
    }
    // hw deeper than 10 m: nothing can liquefy, PL 0
    p.Khg = 0.3;
    p.Borings[0].WaterDepth = 12;
    const LiquefactionBoring deep = ComputeLiquefaction(p, st).Borings[0];
    EXPECT_EQ(*deep.PL, 0);
    EXPECT_EQ(deep.Risk, "かなり低い");
    // a boring without a test with penetration has no PL
    LiquefactionBoring none;
    none.WaterDepth = 1.0;
    none.Khg = 0.2;
    AssessBoring(none, {});
    EXPECT_FALSE(none.PL);
    EXPECT_EQ(none.Risk, "試験なし");
}

// The layer's stratum gives the unit weights, Fc and D50 and the kind, also
// through a member name; a layer of no named stratum the defaults and no Fc.
TEST(Liquefaction, InputsFromTheStrata) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "Ac";
    p.Strata[0].GammaT = 16;
    p.Strata[0].GammaSat = 17;
    p.Strata[1].Name = "As";
    p.Strata[1].Members = {"細砂"};
    p.Strata[1].GammaSat = 20;
    p.Strata[1].Fc = 20;
    p.Strata[1].D50 = 0.2;
    p.Strata[1].NMaxConv = 25;
    p.Khg = 0.2;
    p.Borings[0].WaterDepth = 1.0;
    // Ac 0–2 m, 細砂 2–4 m, As2 4–6 m (no stratum), tests at 1.3, 3.3 (N 40, capped at 25), 5.3, 7.3
    test::addLiquefactionBoring(p, st, 0, "B", {{{2, "Ac"}, {4, "細砂"}, {6, "As2"}}, {{1.15f, 3}, {3.15f, 40}, {5.15f, 12}, {7.15f, 12}}});
    st.Tests[0][2].N = 25;  // the statistics' cap of As
    const LiquefactionResult r = ComputeLiquefaction(p, st);
    const std::vector<LiquefactionTest>& t = r.Borings[0].Tests;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].Kind, "粘性土");
    EXPECT_EQ(t[0].Reason, "粘性土");
    EXPECT_FALSE(t[0].Phi);
    // 細砂 is As: σv at 3.3 = 16 × 1 + 17 × 1 + 20 × 1.3 = 59, σ'v = 59 − 9.8 × 2.3 = 36.46
    EXPECT_EQ(t[1].Stratum, 1);
    EXPECT_EQ(t[1].N, 25);
    EXPECT_NEAR(t[1].SigmaV, 59, 1e-9);
    EXPECT_NEAR(t[1].SigmaV1, 36.46, 1e-9);
    EXPECT_EQ(*t[1].In.Fc.Value, 20);
    EXPECT_EQ(t[1].In.Fc.Source, InputSource::Typed);
    EXPECT_EQ(*t[1].In.D50.Value, 0.2);
    EXPECT_TRUE(t[1].Capped);
    EXPECT_FALSE(t[2].Capped);
    EXPECT_TRUE(t[1].Assessed);
    // As2 (sandy by name, no stratum): defaults below 4 m, no Fc:
    // σv at 5.3 = 59 + 20 × 0.7 + 19 × 1.3 = 97.7
    EXPECT_EQ(t[2].Stratum, -1);
    EXPECT_NEAR(t[2].SigmaV, 97.7, 1e-9);
    EXPECT_EQ(t[2].Reason, "Fc未入力");
    ASSERT_TRUE(t[2].Phi);
    // below every layer: no kind
    EXPECT_EQ(t[3].Kind, "不明");
    EXPECT_EQ(t[3].Reason, "不明");
    EXPECT_NEAR(t[3].SigmaV, 97.7 + 19 * 2, 1e-9);

    // φ (2002) of As: its one sandy test with N > 5:
    // N1' = 170 × 25 / (max(36.46, 50) + 70) = 35.417; φ = 4.8 ln 35.417 + 21 = 38.122
    const auto phi = MeanFrictionAnglesH14(r);
    ASSERT_TRUE(phi[1]);
    EXPECT_NEAR(*phi[1], 38.122, 5e-4);
    EXPECT_FALSE(phi[0]);
}

// Block 1 a row per test with penetration, an empty line, block 2 a row per
// boring; the numbers of the boring worked by hand above.
TEST(Liquefaction, CsvOfASmallProject) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].Fc = 15;
    p.Strata[1].Name = "Ac";
    p.Khg = 0.3;
    p.Borings[0].WaterDepth = 1.5;
    test::addLiquefactionBoring(p, st, 0, "B-1", {{{2.2f, "Ac"}, {10, "As"}}, {{1.65f, 3}, {2.65f, 8}, {3.0f, -1}}});
    test::addLiquefactionBoring(p, st, 1, "B,2", {{{5, "Ac"}}, {{0.5f, 2}}});
    // B-1 x 2.8: as above, FL 0.68636, R 0.262: DE 2/3; x 1.8 in Ac: clay (σv = 32.7, σ'v = 29.76,
    //   N1 = 510/99.76 = 5.112); Δx of 2.8: the whole of As 2.2–10 below hw 1.5: 7.8;
    //   PL = 0.31364 × 8.6 × 7.8 = 21.04: 極めて高い
    // B,2: no hw: not judged
    //   x 0.65: σv = σ'v = 18 × 0.65 = 11.7, N1 = 340/81.7 = 4.16
    // φ at 2.8: N1' = 170 × 8 / 120 = 11.333; 4.8 ln 11.333 + 21 = 32.65
    // Ground types, TG = 4 ΣH/Vs without a base reached: B-1 Ac 2.2 m of N 3 (Vs 100·3^(1/3) = 144.2)
    //   and As 7.8 m of N (8 + 50 for the 50/0)/2 = 29 (Vs 80·29^(1/3) = 245.8):
    //   TG = 4 × (0.01526 + 0.03173) = 0.188: I以上; B,2 Ac 5 m of N 2 (Vs 126.0): TG = 0.159: I以上
    EXPECT_EQ(LiquefactionCsv(ComputeLiquefaction(p, st)),
              "孔名,深度(m),地層名,土質,N,σv(kN/m2),σ'v(kN/m2),σ'vb(kN/m2),N1,φ道示H14(度),Fc(%),Ip,D50(mm),D10(mm),"
              "土質試験,Na,RL,cw,R,rd,L,FL,DE,判定,層厚(m),PL寄与\r\n"
              "B-1,1.80,Ac,粘性土,3.00,32.7,29.8,29.8,5.11,,,,,,,,,,,,,,,粘性土,,\r\n"
              "B-1,2.80,As,砂質土,8.00,51.7,39.0,39.0,12.48,32.65,15.00,,,,,14.97,0.262,1.00,0.262,0.958,0.381,0.686,"
              "0.667,液状化する,7.80,21.04\r\n"
              "\"B,2\",0.65,Ac,粘性土,2.00,11.7,11.7,11.7,4.16,,,,,,,,,,,,,,,地下水位なし,,\r\n"
              "\r\n"
              "孔名,地下水位(GL-m),調査時水位(GL-m),地盤種別,khgL,PL,液状化の危険度\r\n"
              "B-1,1.50,1.50,I以上,0.300,21.04,極めて高い\r\n"
              "\"B,2\",,,I以上,0.300,,判定不能（地下水位なし）\r\n");
}

// Two sand layers of one stratum with a clay layer between (As 0–6 m, Ac 6–9 m,
// As 9–12 m; hw 1.0, khgL 0.3, Fc 15): a test's thickness stays within its own
// layer, so the clay counts for nothing and the sand below 9 m counts whole.
//   x 1.8 (N 5):  σv 33.2, σ'v 25.36, N1 8.9136, Na 10.8109, RL 0.22729, L 0.38214, FL 0.59478;
//                 Δx from hw 1.0 to (1.8 + 4.8)/2 = 3.3: 2.3; ΔPL = 0.40522 × 9.1 × 2.3 = 8.4813
//   x 4.8 (N 8):  σv 90.2, σ'v 52.96, N1 11.0605, Na 13.3156, RL 0.24779, L 0.47416, FL 0.52259;
//                 Δx 3.3 to the layer's bottom 6.0: 2.7; ΔPL = 0.47741 × 7.6 × 2.7 = 9.7964
//   x 7.3 in Ac:  clay without Fc, nothing
//   x 10.3 (N 10): σv 194.7, σ'v 103.56, N1 9.7949, Na 11.8390, RL 0.23592, L 0.47688, FL 0.49472;
//                 Δx the layer's top 9.0 to its bottom 12.0: 3.0; ΔPL = 0.50528 × 4.85 × 3.0 = 7.3518
//   PL = 25.6295
// (Half-way between the tests instead, 4.8 would count 6.0–6.05 m of clay and 10.3 only 8.8–10.8 m.)
TEST(Liquefaction, ThicknessStaysWithinTheLayer) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].Fc = 15;
    p.Strata[1].Name = "Ac";
    p.Khg = 0.3;
    p.Borings[0].WaterDepth = 1.0;
    test::addLiquefactionBoring(p, st, 0, "B-1", {{{6, "As"}, {9, "Ac"}, {12, "As"}},
                                                  {{1.65f, 5}, {4.65f, 8}, {7.15f, 4}, {10.15f, 10}}});
    const LiquefactionBoring b = ComputeLiquefaction(p, st).Borings[0];
    ASSERT_EQ(b.Tests.size(), 4u);
    const double fl[] = {0.59478, 0.52259, NAN, 0.49472};
    const double dx[] = {2.3, 2.7, 0, 3.0};
    for (size_t i : {0u, 1u, 3u}) {
        SCOPED_TRACE(b.Tests[i].Depth);
        ASSERT_TRUE(b.Tests[i].Assessed) << b.Tests[i].Reason;
        EXPECT_NEAR(b.Tests[i].FL, fl[i], 5e-5);
        EXPECT_NEAR(b.Tests[i].Dx, dx[i], 1e-9);
    }
    EXPECT_EQ(b.Tests[2].Reason, "粘性土");
    ASSERT_TRUE(b.PL);
    EXPECT_NEAR(*b.PL, 25.6295, 5e-4);
}

// DE by FL, x and R at the edges of its table.
TEST(Liquefaction, ReductionFactorTable) {
    struct Case {
        const char* name;
        double fl, x, r, de;
    };
    const Case cases[] = {
        {"FL 0.3 shallow R 0.3", 0.3, 5, 0.3, 0},
        {"FL 0.3 shallow R 0.31", 0.3, 5, 0.31, 1.0 / 6},
        {"FL 1/3 at x 10 (shallow)", 1.0 / 3, 10, 0.2, 0},
        {"FL 0.3 deep", 0.3, 10.01, 0.2, 1.0 / 3},
        {"FL 0.5 shallow R 0.2", 0.5, 5, 0.2, 1.0 / 3},
        {"FL 0.5 shallow R 0.4", 0.5, 5, 0.4, 2.0 / 3},
        {"FL 2/3 deep", 2.0 / 3, 15, 0.2, 2.0 / 3},
        {"FL 0.9 shallow R 0.2", 0.9, 5, 0.2, 2.0 / 3},
        {"FL 1 shallow R 0.4", 1.0, 5, 0.4, 1},
        {"FL 0.9 deep", 0.9, 15, 0.2, 1},
        {"FL above 1", 1.01, 5, 0.2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ReductionFactorDE(c.fl, c.x, c.r), c.de, 1e-12);
    }
}

// khgL from the table: cz (2012) or cIz/cIIz (2017) of the region class
// times khgL0 of the ground type and the earthquake type.
TEST(Liquefaction, KhgLFromGroundTypeAndRegion) {
    struct Case {
        const char* name;
        int edition;
        const char* region;
        int type;
        const char* ground;
        std::optional<double> khg;
    };
    const Case cases[] = {
        {"2017 A1 type I, ground I: 1.2 × 0.50", kEdition2017, "A1", 1, "I", 0.60},
        {"2017 B2 type II, ground II: 0.85 × 0.70", kEdition2017, "B2", 2, "II", 0.595},
        {"2017 C type I, ground II以上 as II: 0.8 × 0.45", kEdition2017, "C", 1, "II以上", 0.36},
        {"2017 A2 type II, ground III: 1.0 × 0.60", kEdition2017, "A2", 2, "III", 0.60},
        {"2017 B1 type I, ground III: 1.2 × 0.40", kEdition2017, "B1", 1, "III", 0.48},
        {"2012 B type I, ground III: 0.85 × 0.40", kEdition2012, "B", 1, "III", 0.34},
        {"2012 C type II, ground I以上 as I: 0.7 × 0.80", kEdition2012, "C", 2, "I以上", 0.56},
        {"2012 A type II, ground II: 1.0 × 0.70", kEdition2012, "A", 2, "II", 0.70},
        {"a class of the other edition", kEdition2012, "A1", 1, "I", std::nullopt},
        {"ground type not known", kEdition2017, "A1", 1, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> cz = RegionFactor(c.edition, c.region, c.type);
        const std::optional<double> k0 = StandardKhgL0(c.ground, c.type);
        const std::optional<double> khg = cz && k0 ? std::optional<double>(*cz * *k0) : std::nullopt;
        ASSERT_EQ(khg.has_value(), c.khg.has_value());
        if (khg) {
            EXPECT_NEAR(*khg, *c.khg, 1e-12);
        }
    }

    // a boring takes its own: B-1 of the CSV above is II以上 (TG 0.256), B,2 I以上 (TG 0.159)
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].Fc = 15;
    p.Strata[1].Name = "Ac";
    p.RegionClass = "B2";
    p.EarthquakeType = 2;
    p.Borings[0].WaterDepth = 1.5;
    p.Borings[1].WaterDepth = 1.5;
    test::addLiquefactionBoring(p, st, 0, "B-1", {{{2.2f, "Ac"}, {10, "As"}}, {{1.65f, 3}, {2.65f, 8}}});
    test::addLiquefactionBoring(p, st, 1, "B-2", {{{5, "Ac"}}, {{0.5f, 2}}});
    LiquefactionResult r = ComputeLiquefaction(p, st);
    ASSERT_EQ(r.Borings.size(), 2u);
    EXPECT_NEAR(*r.Borings[0].Khg, 0.85 * 0.70, 1e-12);
    EXPECT_NEAR(*r.Borings[1].Khg, 0.85 * 0.80, 1e-12);
    EXPECT_TRUE(r.Borings[0].KhgFromTable);
    EXPECT_NE(r.Borings[0].KhgSource.find("レベル2地震動"), std::string::npos) << r.Borings[0].KhgSource;
    // a typed khgL applies to every boring, and is not called level 2 motion
    p.Khg = 0.25;
    r = ComputeLiquefaction(p, st);
    for (const LiquefactionBoring& b : r.Borings) {
        SCOPED_TRACE(b.Boring);
        EXPECT_EQ(*b.Khg, 0.25);
        EXPECT_FALSE(b.KhgFromTable);
        EXPECT_EQ(b.KhgSource.find("レベル2"), std::string::npos) << b.KhgSource;
    }
    // a class of the other edition gives none
    p.Khg.reset();
    p.CodeEdition = kEdition2012;
    EXPECT_EQ(ComputeLiquefaction(p, st).Borings[0].Risk, "判定不能（khgL未入力）");
}

// A boring is judged only when every input it needs is there and possible.
TEST(Liquefaction, MissingOrImpossibleInputsAreNeverSafe) {
    // As 0–10 m, hw 1.5, two sandy tests below the water
    const auto boring = [](NchiProject& p, StatisticsResult& st) {
        p.Strata[0].Name = "As";
        p.Borings[0].WaterDepth = 1.5;
        test::addLiquefactionBoring(p, st, 0, "B-1", {{{10, "As"}}, {{0.65f, 4}, {2.65f, 8}, {4.65f, 6}}});
    };
    struct Case {
        const char* name;
        void (*set)(NchiProject&);
        const char* risk;
    };
    const Case cases[] = {
        {"nothing entered", [](NchiProject&) {}, "判定不能（khgL未入力）"},
        {"khgL but no Fc", [](NchiProject& p) { p.Khg = 0.2; }, "判定不能（Fc未入力 2試験）"},
        {"γsat lighter than water", [](NchiProject& p) { p.Khg = 0.2; p.Strata[0].Fc = 10; p.Strata[0].GammaSat = 5; },
         "判定不能（入力値不正）"},
        {"Fc above 100", [](NchiProject& p) { p.Khg = 0.2; p.Strata[0].Fc = 150; }, "判定不能（入力値不正）"},
        {"khgL above 2", [](NchiProject& p) { p.Khg = 3; p.Strata[0].Fc = 10; }, "判定不能（khgL未入力）"},
        // a level of 300 m would read as 地下水位10m以深 and PL 0
        {"groundwater beyond its limits", [](NchiProject& p) { p.Khg = 0.2; p.Strata[0].Fc = 10; p.Borings[0].WaterDepth = 300; },
         "判定不能（入力値不正）"},
        {"diluvial: nothing to assess", [](NchiProject& p) { p.Khg = 0.2; p.Strata[0].Diluvial = 1; }, "かなり低い"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NchiProject p;
        StatisticsResult st;
        boring(p, st);
        c.set(p);
        const LiquefactionBoring b = ComputeLiquefaction(p, st).Borings[0];
        EXPECT_EQ(b.Risk, c.risk);
        EXPECT_EQ(b.PL.has_value(), !b.Unjudgeable);
    }
}

// The stratum decides the kind where it says one; a stratum symbol of age
// D is diluvial unless unticked; a rule may give a test its own inputs.
TEST(Liquefaction, KindDiluvialAndTheInputsOfATest) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "砂質土";
    p.Strata[0].Members = {"マサ状風化岩"};
    p.Strata[0].Fc = 10;
    p.Strata[1].Name = "Ds";
    p.Strata[1].Fc = 10;
    p.Strata[2].Name = "シルト";
    p.Strata[2].Fc = 20;
    p.Khg = 0.2;
    p.Borings[0].WaterDepth = 1.0;
    test::addLiquefactionBoring(p, st, 0, "B", {{{3, "マサ状風化岩"}, {6, "Ds"}, {9, "シルト"}},
                                                {{1.65f, 10}, {4.65f, 10}, {7.65f, 10}}});
    LiquefactionBoring b = ComputeLiquefaction(p, st).Borings[0];
    ASSERT_EQ(b.Tests.size(), 3u);
    // moved into 砂質土: judged as sand, the page told the name says rock
    EXPECT_EQ(b.Tests[0].Kind, "砂質土");
    EXPECT_TRUE(b.Tests[0].Assessed) << b.Tests[0].Reason;
    EXPECT_NE(b.Tests[0].KindNote.find("岩"), std::string::npos);
    EXPECT_EQ(b.Tests[1].Reason, "洪積層");
    // シルト with Fc 20: judged by its Fc
    EXPECT_TRUE(b.Tests[2].Assessed) << b.Tests[2].Reason;
    // Ds unticked: assessed
    p.Strata[1].Diluvial = 0;
    EXPECT_TRUE(ComputeLiquefaction(p, st).Borings[0].Tests[1].Assessed);
    EXPECT_TRUE(DiluvialByName("Dg"));
    EXPECT_TRUE(DiluvialByName("Ｄｃ１"));
    EXPECT_FALSE(DiluvialByName("As"));
    EXPECT_FALSE(DiluvialByName("D"));

    // a rule gives the test at 4.8 a sample's Fc 45 without Ip: Fc>35
    const TestInputRule rule = [](int, const LiquefactionTest& t, TestInputs& in) {
        if (t.Row != 2) return;
        in.Fc = {45.0, InputSource::Sample};
        in.Sample = "T-1";
    };
    b = ComputeLiquefaction(p, st, rule).Borings[0];
    EXPECT_EQ(b.Tests[1].Reason, "Fc>35");
    EXPECT_EQ(b.Tests[1].In.Fc.Source, InputSource::Sample);
    EXPECT_EQ(LiquefactionTestTexts(b, b.Tests[1])[14], "T-1");
}

// Without a rule of its own the check takes each test's inputs from the
// laboratory samples: its boring's sample at its depth, else the stratum's
// typed value, else the mean of the stratum's samples.
TEST(Liquefaction, InputsFromTheLaboratorySamples) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].Fc = 10;
    p.Strata[1].Name = "Ds";
    p.Strata[1].Diluvial = 0;
    p.Khg = 0.2;
    p.Borings[0].WaterDepth = 1.0;
    // As 0–6 m, Ds 6–10 m; tests at x 1.8 and 4.8 (As) and 7.8 (Ds)
    test::addLiquefactionBoring(p, st, 0, "B-1", {{{6, "As"}, {10, "Ds"}}, {{1.65f, 10}, {4.65f, 10}, {7.65f, 10}}});
    st.LayerStrata[0] = {0b01, 0b10};
    const auto sample = [](const char* number, double top, double bottom, double silt, double clay) {
        LabSample s;
        s.Number = number;
        s.Top = {std::to_string(top), top};
        s.Bottom = {std::to_string(bottom), bottom};
        s.Silt = {std::to_string(silt), silt};
        s.Clay = {std::to_string(clay), clay};
        return s;
    };
    // T-1 at 4.6–5.0 m in As: Fc 20 + 5 = 25; T-2 at 8.5–9.0 m in Ds: Fc 30 + 10 = 40
    st.Samples[0] = {sample("T-1", 4.6, 5.0, 20, 5), sample("T-2", 8.5, 9.0, 30, 10)};
    const LiquefactionBoring b = ComputeLiquefaction(p, st).Borings[0];
    ASSERT_EQ(b.Tests.size(), 3u);
    // x 1.8: no sample there, the typed Fc of As
    EXPECT_EQ(*b.Tests[0].In.Fc.Value, 10);
    EXPECT_EQ(b.Tests[0].In.Fc.Source, InputSource::Typed);
    // x 4.8: T-1's own
    EXPECT_EQ(*b.Tests[1].In.Fc.Value, 25);
    EXPECT_EQ(b.Tests[1].In.Fc.Source, InputSource::Sample);
    EXPECT_EQ(b.Tests[1].In.Sample, "T-1");
    EXPECT_EQ(LiquefactionTestTexts(b, b.Tests[1])[14], "T-1");
    // x 7.8: no sample at its depth, no typed Fc: the mean of Ds's samples (T-2: 40): Fc>35
    EXPECT_EQ(*b.Tests[2].In.Fc.Value, 40);
    EXPECT_EQ(b.Tests[2].In.Fc.Source, InputSource::Mean);
    EXPECT_EQ(b.Tests[2].Reason, "Fc>35");
}
