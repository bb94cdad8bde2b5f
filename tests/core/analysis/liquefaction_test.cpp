#include "core/analysis/liquefaction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/liquefaction_fixture.h"

using namespace nchi;

namespace {

// A test of a sandy layer at depth x with N, Fc and D50.
LiquefactionTest sand(double x, double n, std::optional<double> fc = 15.0, std::optional<double> d50 = {}) {
    LiquefactionTest t;
    t.Depth = x;
    t.N = n;
    t.Kind = "砂質土";
    t.Sandy = true;
    t.Fc = fc;
    t.D50 = d50;
    return t;
}

// One test alone in a boring of the default unit weights (or of the layers given).
LiquefactionTest assessed(LiquefactionTest t, std::optional<double> hw, std::optional<double> khg = 0.2, int type = 1,
                          std::vector<StressLayer> layers = {}) {
    LiquefactionBoring b;
    b.WaterDepth = hw;
    b.Layers = std::move(layers);
    b.Tests = {std::move(t)};
    AssessBoring(b, type, khg);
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
        // depth: x exactly 20 is assessed (rd 0.7), beyond not; x exactly hw is above water
        {"x 20", sand(20, 10), 1.0, 1, 0.2, ""},
        {"x 20.001", sand(20.001, 10), 1.0, 1, 0.2, "20m以深"},
        {"x = hw", sand(3, 10), 3.0, 1, 0.2, "地下水位以浅"},
        {"hw 10", sand(12, 10), 10.0, 1, 0.2, ""},
        {"hw 10.01", sand(12, 10), 10.01, 1, 0.2, "地下水位10m以深"},
        {"hw blank", sand(3, 10), std::nullopt, 1, 0.2, "地下水位なし"},
        // the order of the reasons: the kind first, then the water, the depth, Fc, D50, khgL
        {"clay without hw", [] {
             LiquefactionTest t = sand(3, 10);
             t.Kind = "粘性土";
             t.Sandy = false;
             return t;
         }(), std::nullopt, 1, 0.2, "粘性土"},
        {"above water before Fc", sand(0.5, 10, std::nullopt), 1.0, 1, 0.2, "地下水位以浅"},
        {"deep before Fc", sand(25, 10, std::nullopt), 1.0, 1, 0.2, "20m以深"},
        {"Fc before D50", sand(3, 10, 40, 20.0), 1.0, 1, 0.2, "Fc>35"},
        {"Fc blank", sand(3, 10, std::nullopt, 20.0), 1.0, 1, 0.2, "Fc未入力"},
        {"khg blank last", sand(3, 10), 1.0, 1, std::nullopt, "khg未入力"},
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
    EXPECT_NEAR(CyclicResistance(14), 0.253109, 1e-6);
    EXPECT_NEAR(CyclicResistance(14 - 1e-9), 0.253109, 1e-6);
    EXPECT_NEAR(CyclicResistance(10), 0.220241, 1e-6);
    EXPECT_NEAR(CyclicResistance(20), 0.307602, 1e-6);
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
//          FL = 0.50089; the 50/0 row does not count: Δx from (3.8 + 4.8)/2 = 4.3 to 5.3: 1.0
//   PL = 0.42165 × 9.1 × 0.8 + 0.31364 × 8.6 × 1.0 + 0.49911 × 7.6 × 1.0
//      = 3.0696 + 2.6973 + 3.7933 = 9.560: 高い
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
    const double dx[] = {0, 0.8, 1.0, 1.0, 1.0};
    for (size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(b.Tests[i].Depth);
        ASSERT_TRUE(b.Tests[i].Assessed);
        EXPECT_NEAR(b.Tests[i].FL, fl[i], 1e-4 * fl[i]);
        EXPECT_NEAR(b.Tests[i].Dx, dx[i], 1e-9);
    }
    EXPECT_EQ(b.Tests[3].Verdict(), "液状化しない");
    EXPECT_EQ(b.Tests[4].Row, 6);
    ASSERT_TRUE(b.PL);
    EXPECT_NEAR(*b.PL, 9.5602, 5e-4);
    EXPECT_EQ(b.Risk, "高い");

    // the same tests without hw: nothing assessed and PL not known
    p.Borings[0].WaterDepth.reset();
    const LiquefactionBoring dry = ComputeLiquefaction(p, st).Borings[0];
    EXPECT_FALSE(dry.PL);
    EXPECT_EQ(dry.Risk, "地下水位なし");
    // without khgL the same
    p.Borings[0].WaterDepth = 1.5;
    p.Khg.reset();
    EXPECT_EQ(ComputeLiquefaction(p, st).Borings[0].Risk, "khg未入力");
    // hw deeper than 10 m: nothing can liquefy, PL 0
    p.Khg = 0.3;
    p.Borings[0].WaterDepth = 12;
    const LiquefactionBoring deep = ComputeLiquefaction(p, st).Borings[0];
    EXPECT_EQ(*deep.PL, 0);
    EXPECT_EQ(deep.Risk, "かなり低い");
    // a boring without a test with penetration has no PL
    LiquefactionBoring none;
    none.WaterDepth = 1.0;
    AssessBoring(none, 1, 0.2);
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
    EXPECT_EQ(*t[1].Fc, 20);
    EXPECT_EQ(*t[1].D50, 0.2);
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
    // B-1 x 2.8: as above, FL 0.68636; x 1.8 in Ac: clay (σv = 32.7, σ'v = 29.76, N1 = 510/99.76 = 5.112)
    //   Δx of 2.8: 2.3 to 3.3 = 1.0; PL = 0.31364 × 8.6 × 1.0 = 2.697: 低い
    // B,2: clay only, no hw: PL 0 (nothing waits for hw)
    //   x 0.65: σv = σ'v = 18 × 0.65 = 11.7, N1 = 340/81.7 = 4.16
    // φ at 2.8: N1' = 170 × 8 / 120 = 11.333; 4.8 ln 11.333 + 21 = 32.65
    EXPECT_EQ(LiquefactionCsv(ComputeLiquefaction(p, st)),
              "孔名,深度(m),地層名,土質,N,σv(kN/m2),σ'v(kN/m2),N1,φ道示H14(度),Fc(%),D50(mm),Na,RL,cw,R,rd,L,FL,判定\r\n"
              "B-1,1.80,Ac,粘性土,3.00,32.7,29.8,5.11,,,,,,,,,,,粘性土\r\n"
              "B-1,2.80,As,砂質土,8.00,51.7,39.0,12.48,32.65,15.00,,14.97,0.262,1.00,0.262,0.958,0.381,0.686,液状化する\r\n"
              "\"B,2\",0.65,Ac,粘性土,2.00,11.7,11.7,4.16,,,,,,,,,,,粘性土\r\n"
              "\r\n"
              "孔名,地下水位(GL-m),PL,液状化の危険度\r\n"
              "B-1,1.50,2.70,低い\r\n"
              "\"B,2\",,0.00,かなり低い\r\n");
}
