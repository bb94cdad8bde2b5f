#include "core/analysis/ground_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace nchi;

namespace {

StratumStats statsOf(std::initializer_list<double> values) {
    // the sample mean and deviation, as the statistics run gives them
    StratumStats st;
    double sum = 0;
    for (double v : values) sum += v;
    st.Count = static_cast<int>(values.size());
    const double mean = sum / st.Count;
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    st.Mean = static_cast<float>(mean);
    st.StDev = st.Count > 1 ? static_cast<float>(std::sqrt(squares / (st.Count - 1))) : 0.0f;
    return st;
}

// One stratum named `name` with the tests' N values and the scale switches.
struct OneStratum {
    NchiProject project;
    StatisticsResult stats;
    OneStratum(const std::string& name, std::initializer_list<double> values, int density = 0, int consistency = 0) {
        project.Strata[0].Name = name;
        project.Strata[0].RelDensityScale = density;
        project.Strata[0].ConsistencyScale = consistency;
        stats.Stats[0] = statsOf(values);
    }
    StratumConstants constants(int designN = kDesignNHalf) const {
        const GroundConstants g = ComputeGroundConstants(project, stats, designN);
        EXPECT_EQ(g.Strata.size(), 1u);
        return g.Strata.empty() ? StratumConstants{} : g.Strata[0];
    }
};

}  // namespace

// The scale switches first; then the name (read in core/soil_kind, tested
// there); the mark tells which.
TEST(StratumKind, ByTheScaleSwitchesElseByTheName) {
    StratumSetting s;
    s.Name = "Ac";
    EXPECT_EQ(SoilKindOf(s).Kind, SoilKind::Cohesive);
    EXPECT_TRUE(SoilKindOf(s).ByName);
    EXPECT_EQ(SoilKindLabel(SoilKindOf(s)), "粘性土（名称）");
    s.RelDensityScale = 1;  // the relative density scale alone: sandy, whatever the name
    EXPECT_EQ(SoilKindOf(s).Kind, SoilKind::Sandy);
    EXPECT_FALSE(SoilKindOf(s).ByName);
    EXPECT_EQ(SoilKindLabel(SoilKindOf(s)), "砂質土");
    s.ConsistencyScale = 1;  // both: by the name again
    EXPECT_EQ(SoilKindOf(s).Kind, SoilKind::Cohesive);
    EXPECT_TRUE(SoilKindOf(s).ByName);
    s.Name = "As";
    s.RelDensityScale = 0;  // the consistency scale alone: cohesive
    EXPECT_EQ(SoilKindOf(s).Kind, SoilKind::Cohesive);
    EXPECT_FALSE(SoilKindOf(s).ByName);
    s.ConsistencyScale = 0;
    s.Name = "風化岩";
    EXPECT_EQ(SoilKindLabel(SoilKindOf(s)), "岩（名称）");
    s.Name = "盛土";
    EXPECT_EQ(SoilKindLabel(SoilKindOf(s)), "不明（名称）");
}

// Sandy, N 10, 20, 30: mean 20, s 10, Nd = 20 - 5 = 15.
//   φ road = 15 + √225 = 30.0; φ Osaki = 15 + √300 = 32.32; E0 = 42000;
//   Vs = 80 × 15^(1/3) = 80 × 2.46621 = 197.3; no qu, no c.
// Cohesive, N 2, 4: mean 3, s √2, Nd = 3 - 0.70711 = 2.29289.
//   qu = 28.661, c = 14.331; E0 = 6420.1; Vs = 100 × 2.29289^(1/3) = 131.86.
TEST(GroundConstants, SandyAndCohesiveThroughEveryFormula) {
    const StratumConstants sand = OneStratum("As", {10, 20, 30}, 1, 0).constants();
    EXPECT_EQ(sand.Kind.Kind, SoilKind::Sandy);
    EXPECT_NEAR(sand.DesignN, 15, 1e-5);
    EXPECT_NEAR(*sand.PhiRoad, 30, 1e-5);
    EXPECT_NEAR(*sand.PhiOsaki, 32.3205, 1e-4);
    EXPECT_FALSE(sand.Qu);
    EXPECT_FALSE(sand.C);
    EXPECT_NEAR(*sand.E0, 42000, 1e-2);
    EXPECT_NEAR(*sand.Vs, 197.297, 1e-3);
    EXPECT_EQ(StratumRowTexts(sand, 2),
              (std::vector<std::string>{"As", "砂質土", "3", "20.00", "10.00", "15.00", "30.0", "32.3", "", "", "42000",
                                        "197", "", "", "", ""}));

    const StratumConstants clay = OneStratum("Ac", {2, 4}, 0, 1).constants();
    EXPECT_EQ(clay.Kind.Kind, SoilKind::Cohesive);
    EXPECT_NEAR(clay.DesignN, 2.29289, 1e-5);
    EXPECT_FALSE(clay.PhiRoad);
    EXPECT_FALSE(clay.PhiOsaki);
    EXPECT_NEAR(*clay.Qu, 28.6612, 1e-3);
    EXPECT_NEAR(*clay.C, 14.3306, 1e-3);
    EXPECT_NEAR(*clay.E0, 6420.10, 1e-1);
    EXPECT_NEAR(*clay.Vs, 131.8645, 1e-3);
    EXPECT_EQ(StratumRowTexts(clay, 1),
              (std::vector<std::string>{"Ac", "粘性土", "2", "3.0", "1.4", "2.3", "", "", "28.7", "14.3", "6420", "132",
                                        "", "", "", "（n<3）"}));

    // the mean as design N: Nd = 3
    EXPECT_NEAR(OneStratum("Ac", {2, 4}, 0, 1).constants(kDesignNMean).DesignN, 3, 1e-6);
}

TEST(GroundConstants, CapsClampsAndLimits) {
    // Nd 70 (a mean of 70 from one test): √1050 = 32.4, so φ road is capped at 45;
    // Vs takes Nd as 50: 80 × 50^(1/3) = 294.72; φ Osaki = 15 + √1400 = 52.42
    const StratumConstants high = OneStratum("Dg", {70}).constants();
    EXPECT_EQ(*high.PhiRoad, 45);
    EXPECT_NEAR(*high.PhiOsaki, 52.4166, 1e-4);
    EXPECT_NEAR(*high.Vs, 294.7225, 1e-3);
    EXPECT_EQ(StratumRowTexts(high, 2)[4], "");  // one test: no deviation shown

    // N 4, 6: Nd = 5 - 0.70711 = 4.29: no φ road (Nd ≤ 5); φ Osaki = 15 + √85.858 = 24.27
    const StratumConstants loose = OneStratum("As", {4, 6}).constants();
    EXPECT_FALSE(loose.PhiRoad);
    EXPECT_NEAR(*loose.PhiOsaki, 24.2660, 1e-4);
    // exactly 5: still none
    EXPECT_FALSE(OneStratum("As", {5}).constants().PhiRoad);

    // cohesive N 0, 0, 0, 0, 20: mean 4, s √80 = 8.944, Nd = -0.47 → 0; Vs
    // takes Nd as 1: 100; a cohesive Nd of 30 is taken as 25: 100 × 25^(1/3) = 292.40
    const StratumConstants soft = OneStratum("Ac", {0, 0, 0, 0, 20}).constants();
    EXPECT_EQ(soft.DesignN, 0);
    EXPECT_EQ(*soft.Qu, 0);
    EXPECT_EQ(*soft.E0, 0);
    EXPECT_NEAR(*soft.Vs, 100, 1e-9);
    EXPECT_NEAR(*OneStratum("Ac", {30}).constants().Vs, 292.4018, 1e-3);

    // a named stratum without tests has no row
    NchiProject p;
    p.Strata[3].Name = "X";
    EXPECT_TRUE(ComputeGroundConstants(p, StatisticsResult{}, kDesignNHalf).Strata.empty());
}

// 岩 and 不明 get no φ, qu, c or E0 (shown empty); Vs by the sandy formula.
// 風化岩, N 30, 50: mean 40, s 14.142, Nd = 32.929, Vs = 80 × 32.929^(1/3) = 256.4.
// 盛土, N 4: Nd 4, Vs = 80 × 4^(1/3) = 127.0.
TEST(GroundConstants, RockAndUnknownStrataGetNoStrengthOrModulus) {
    const StratumConstants rock = OneStratum("風化岩", {30, 50}).constants();
    EXPECT_EQ(rock.Kind.Kind, SoilKind::Rock);
    EXPECT_FALSE(rock.PhiRoad || rock.PhiOsaki || rock.PhiH14 || rock.Qu || rock.C || rock.E0);
    EXPECT_EQ(StratumRowTexts(rock, 1),
              (std::vector<std::string>{"風化岩", "岩（名称）", "2", "40.0", "14.1", "32.9", "", "", "", "", "", "256", "", "", "",
                                        "（n<3）"}));
    const StratumConstants fill = OneStratum("盛土", {4}).constants();
    EXPECT_EQ(fill.Kind.Kind, SoilKind::Unknown);
    EXPECT_FALSE(fill.PhiRoad || fill.PhiOsaki || fill.Qu || fill.C || fill.E0);
    EXPECT_EQ(StratumRowTexts(fill, 1)[1], "不明（名称）");
    EXPECT_EQ(StratumRowTexts(fill, 1)[11], "127");
    // the scale switch still decides: a 盛土 with the relative density scale is sandy
    EXPECT_TRUE(OneStratum("盛土", {4}, 1, 0).constants().PhiOsaki);
}

namespace {

// A boring of layers (bottom, name) and tests (layer row, N; kNoPenetrationN
// for a test without penetration) in slot f.
void addBoring(NchiProject& p, StatisticsResult& st, size_t f, const std::string& name,
               std::vector<std::pair<float, std::string>> layers, std::vector<std::pair<int, float>> tests) {
    p.Borings[f].NFile = name + ".NCH";
    st.BoringName[f] = name;
    for (size_t i = 0; i < layers.size(); ++i) {
        st.Layers[f].LayerBottom[i] = layers[i].first;
        st.Layers[f].LayerName[i] = layers[i].second;
    }
    st.Tests[f].assign(1, BoringTest{});
    for (const auto& [row, n] : tests) {
        BoringTest t;
        t.NConv = n;
        t.InLayer = true;
        t.LayerRow = row;
        if (static_cast<size_t>(row) < layers.size()) t.Stratum = layers[static_cast<size_t>(row)].second;
        st.Tests[f].push_back(t);
    }
}

}  // namespace

// B1: Ac 0-3 m (N 2, 4: 3, cohesive by name), As 3-8 m (N 20, 30: 25),
//     Dg 8-12 m (a test without penetration and one of N 60: both 50, sandy)
//     is the base at 8 m.
//     TG = 4 (3 / (100 × 3^(1/3)) + 5 / (80 × 25^(1/3)))
//        = 4 (3 / 144.225 + 5 / 233.921) = 4 × 0.0421755 = 0.1687: type I.
// B2: Ac 0-10 m (N 2), Dc 10-15 m (N 30; cohesive as the named stratum Dc
//     with the consistency scale says, though sandy by name) is the base:
//     TG = 4 × 10 / (100 × 2^(1/3)) = 40 / 125.992 = 0.3175: type II.
// B3: As 0-5 m (N 10), Ac 5-10 m without tests takes 20 from the layer
//     below, As 10-30 m (N 20): no base.
//     TG = 4 (5 / (80 × 10^(1/3)) + 5 / (100 × 20^(1/3)) + 20 / (80 × 20^(1/3)))
//        = 4 (0.029010 + 0.018420 + 0.092101) = 0.55812: at least II.
// B4: Ac 0-2 m (N 1), Ac 2-4 m without tests takes 1 from above: no base;
//     TG = 4 × 4 / 100 = 0.16: at least I.
// B5: no tests. B6: a test but no layers.
TEST(GroundType, BaseSandyCohesiveNoneAndLayersWithoutTests) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "Dc";
    p.Strata[0].ConsistencyScale = 1;
    addBoring(p, st, 0, "B1", {{3, "Ac"}, {8, "As"}, {12, "Dg"}}, {{0, 2}, {0, 4}, {1, 20}, {1, 30}, {2, kNoPenetrationN}, {2, 60}});
    addBoring(p, st, 1, "B2", {{10, "Ac"}, {15, "Dc"}}, {{0, 2}, {1, 30}});
    addBoring(p, st, 2, "B3", {{5, "As"}, {10, "Ac"}, {30, "As"}}, {{0, 10}, {2, 20}});
    addBoring(p, st, 3, "B4", {{2, "Ac"}, {4, "Ac"}}, {{0, 1}});
    addBoring(p, st, 4, "B5", {{5, "As"}}, {});
    addBoring(p, st, 5, "B6", {}, {{0, 10}});
    st.Tests[5][1].InLayer = false;

    const GroundConstants g = ComputeGroundConstants(p, st, kDesignNHalf);
    ASSERT_EQ(g.Borings.size(), 6u);
    const BoringGroundType &b1 = g.Borings[0], &b2 = g.Borings[1], &b3 = g.Borings[2], &b4 = g.Borings[3];
    EXPECT_EQ(*b1.BaseDepth, 8);
    EXPECT_NEAR(b1.TG, 0.168702, 1e-5);
    EXPECT_EQ(b1.Type, "I");
    EXPECT_EQ(BoringRowTexts(b1), (std::vector<std::string>{"B1", "8.00", "0.169", "I", ""}));
    EXPECT_EQ(*b2.BaseDepth, 10);
    EXPECT_NEAR(b2.TG, 0.317480, 1e-5);
    EXPECT_EQ(b2.Type, "II");
    EXPECT_FALSE(b3.BaseDepth);
    EXPECT_NEAR(b3.TG, 0.558124, 1e-5);
    EXPECT_EQ(BoringRowTexts(b3), (std::vector<std::string>{"B3", "", "0.558", "II以上", "基盤未確認"}));
    EXPECT_NEAR(b4.TG, 0.16, 1e-9);
    EXPECT_EQ(b4.Type, "I以上");
    EXPECT_EQ(BoringRowTexts(g.Borings[4]), (std::vector<std::string>{"B5", "", "", "", "試験なし"}));
    EXPECT_EQ(BoringRowTexts(g.Borings[5]), (std::vector<std::string>{"B6", "", "", "", "地層データなし"}));

    // every period from TG 0.6 on is III, also as a lower bound
    EXPECT_STREQ(GroundTypeOf(0.19999), "I");
    EXPECT_STREQ(GroundTypeOf(0.2), "II");
    EXPECT_STREQ(GroundTypeOf(0.6), "III");
}

// The file: a block of strata, an empty line, a block of borings; names
// with a comma are quoted.
TEST(GroundConstants, CsvOfASmallProject) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].RelDensityScale = 1;
    st.Stats[0] = statsOf({10, 20, 30});
    p.Strata[1].Name = "粘土,上部";
    st.Stats[1] = statsOf({2, 4});
    addBoring(p, st, 0, "B-1", {{3, "As"}, {8, "Dg"}}, {{0, 10}, {1, 50}});
    const std::string csv = GroundConstantsCsv(ComputeGroundConstants(p, st, kDesignNHalf), 2);
    // B-1: As 0-3 m (N 10, sandy) above Dg (N 50, the base at 3 m):
    // TG = 4 × 3 / (80 × 10^(1/3)) = 12 / 172.355 = 0.0696
    EXPECT_EQ(csv,
              "地層名,土質,標本数,平均Ｎ値,標準偏差,設計用Ｎ値,φ道示H8(度),φ大崎(度),qu(kN/m2),c(kN/m2),E0(kN/m2),Vs(m/s),"
              "φ道示H14(度),qu土質試験(kN/m2),qu試料数,備考\r\n"
              "As,砂質土,3,20.00,10.00,15.00,30.0,32.3,,,42000,197,,,,\r\n"
              "\"粘土,上部\",粘性土（名称）,2,3.00,1.41,2.29,,,28.7,14.3,6420,132,,,,（n<3）\r\n"
              "\r\n"
              "孔名,基盤面深度(m),TG(s),地盤種別,備考\r\n"
              "B-1,3.00,0.070,I,\r\n");
}

// A stratum of fewer than three tests keeps its values but is marked in the
// last column 備考; a stratum without a test has no row at all. Cohesive
// strata (by the consistency scale):
//   n 1: N 8, no s, Nd 8, qu 100.0            marked
//   n 2: N 8, 12: mean 10, s 2.828, Nd 8.59, qu 107.3   marked
//   n 3: N 8, 12, 16: mean 12, s 4, Nd 10, qu 125.0, c 62.5, E0 28000   not marked
TEST(GroundConstants, FewTestsAreMarkedInTheLastColumn) {
    NchiProject p;
    StatisticsResult st;
    const char* names[] = {"n0", "n1", "n2", "n3"};
    for (size_t i = 0; i < 4; ++i) {
        p.Strata[i].Name = names[i];
        p.Strata[i].ConsistencyScale = 1;
    }
    st.Stats[1] = statsOf({8});
    st.Stats[2] = statsOf({8, 12});
    st.Stats[3] = statsOf({8, 12, 16});
    const GroundConstants g = ComputeGroundConstants(p, st, kDesignNHalf);
    ASSERT_EQ(g.Strata.size(), 3u);  // n0 has no row
    struct Row {
        const char* name;
        const char* qu;
        const char* mark;
    };
    const Row rows[] = {{"n1", "100.0", "（n<3）"}, {"n2", "107.3", "（n<3）"}, {"n3", "125.0", ""}};
    const GroundConstantsTables tables = GroundConstantsTablesOf(2);
    ASSERT_EQ(tables.strata.headings().back(), "備考");
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        const std::vector<std::string> texts = tables.strata.texts(g.Strata[i]);
        EXPECT_EQ(texts[0], rows[i].name);
        EXPECT_EQ(texts[8], rows[i].qu);  // the value stays beside the mark
        EXPECT_EQ(texts.back(), rows[i].mark);
        EXPECT_EQ(tables.strata.pageTexts(g.Strata[i]).back(), rows[i].mark);
    }
}

// A stratum whose name tells nothing takes the kind of the layers it takes:
// the one they share, or that of most of its tests, marked （構成）.
TEST(StratumKind, FromItsLayersWhenTheNameTellsNothing) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "盛土";
    p.Strata[0].Members = {"盛土、砂礫", "盛土、粘土"};
    addBoring(p, st, 0, "B1", {{1, "盛土、砂礫"}, {2, "盛土、粘土"}, {5, "砂礫"}},
              {{0, 10}, {0, 12}, {1, 3}, {2, 30}});
    const SoilKindOfStratum mixed = SoilKindOf(p, 0, st);
    EXPECT_EQ(mixed.Kind, SoilKind::Sandy);  // two tests of gravel, one of clay
    EXPECT_EQ(SoilKindLabel(mixed), "砂質土（構成）");
    p.Strata[0].Members = {"盛土、粘土"};
    EXPECT_EQ(SoilKindLabel(SoilKindOf(p, 0, st)), "粘性土（名称）");
    // without tests its members count one each
    EXPECT_EQ(SoilKindLabel(SoilKindOf(p, 0, StatisticsResult{})), "粘性土（名称）");
    // a name that tells the kind decides, whatever the members
    p.Strata[0].Name = "礫質土";
    EXPECT_EQ(SoilKindLabel(SoilKindOf(p, 0, st)), "砂質土（名称）");
}

// In TG a rock or unknown layer takes the sandy Vs and base rule (N >= 50):
//   盛土 0-2 m N 30 (unknown; no base, though N >= 25), 粘土 2-5 m N 4,
//   風化岩 5-8 m N 40 (rock; no base), 風化岩、チャート 8-10 m N 50: the base at 8 m.
//   TG = 4 (2 / (80 × 30^(1/3)) + 3 / (100 × 4^(1/3)) + 3 / (80 × 40^(1/3)))
//      = 4 (0.0080458 + 0.0188988 + 0.0109650) = 0.15164: type I.
TEST(GroundType, RockAndUnknownLayersAsSandy) {
    NchiProject p;
    StatisticsResult st;
    addBoring(p, st, 0, "B1", {{2, "盛土"}, {5, "粘土"}, {8, "風化岩"}, {10, "風化岩、チャート"}},
              {{0, 30}, {1, 4}, {2, 40}, {3, 50}});
    const GroundConstants g = ComputeGroundConstants(p, st, kDesignNHalf);
    ASSERT_EQ(g.Borings.size(), 1u);
    EXPECT_EQ(*g.Borings[0].BaseDepth, 8);
    EXPECT_NEAR(g.Borings[0].TG, 0.1516385, 1e-6);
    // a layer keeps the kind its own name tells within a stratum of another
    p.Strata[0].Name = "粘性土";
    p.Strata[0].Members = {"風化岩"};
    EXPECT_EQ(*ComputeGroundConstants(p, st, kDesignNHalf).Borings[0].BaseDepth, 8);
    // but the scale switch of the stratum taking it decides: cohesive, the base at 5 m
    p.Strata[0].ConsistencyScale = 1;
    EXPECT_EQ(*ComputeGroundConstants(p, st, kDesignNHalf).Borings[0].BaseDepth, 5);
    // a layer whose name tells nothing takes its stratum's kind: 盛土 (N 30) as cohesive is the base
    p.Strata[0].ConsistencyScale = 0;
    p.Strata[0].Members = {"盛土"};
    EXPECT_EQ(*ComputeGroundConstants(p, st, kDesignNHalf).Borings[0].BaseDepth, 0);
}

// φ H14 of a stratum: the mean of the φ of its sandy tests with N > 5, each
// from the effective stress at its depth. As 0–10 m (γ 18/19), hw 2.0:
//   x 1.3, N 4: N ≦ 5, no φ
//   x 3.3, N 12: σv = 36 + 19 × 1.3 = 60.7, σ'v = 60.7 − 12.74 = 47.96, taken as 50:
//     N1' = 2040/120 = 17.0, φ = 4.8 ln 17 + 21 = 34.599
//   x 8.3, N 20: σv = 36 + 19 × 6.3 = 155.7, σ'v = 155.7 − 61.74 = 93.96:
//     N1' = 3400/163.96 = 20.737, φ = 4.8 ln 20.737 + 21 = 35.553
//   mean 35.08; the cohesive Ac has none
TEST(GroundConstants, FrictionAngleOf2002FromTheTestsOfTheStratum) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[1].Name = "Ac";
    p.Borings[0].NFile = "B.NCH";
    p.Borings[0].WaterDepth = 2.0;
    st.BoringName[0] = "B";
    st.Layers[0].LayerBottom[0] = 10;
    st.Layers[0].LayerName[0] = "As";
    st.Layers[0].LayerBottom[1] = 15;
    st.Layers[0].LayerName[1] = "Ac";
    st.Tests[0].assign(1, BoringTest{});
    for (const auto& [top, n, row] : {std::tuple{1.15f, 4.0f, 0}, {3.15f, 12.0f, 0}, {8.15f, 20.0f, 0}, {12.15f, 6.0f, 1}}) {
        BoringTest t;
        t.Top = top;
        t.PenSum = 30;
        t.BlowSum = n;
        t.Bottom = top + 0.3f;
        t.N = t.NConv = n;
        t.InLayer = true;
        t.LayerRow = row;
        st.Tests[0].push_back(t);
    }
    st.Stats[0] = statsOf({4, 12, 20});
    st.Stats[1] = statsOf({6});
    const GroundConstants g = ComputeGroundConstants(p, st, kDesignNHalf);
    ASSERT_EQ(g.Strata.size(), 2u);
    ASSERT_TRUE(g.Strata[0].PhiH14);
    EXPECT_NEAR(*g.Strata[0].PhiH14, (34.599 + 35.553) / 2, 5e-4);
    EXPECT_EQ(StratumRowTexts(g.Strata[0], 2)[12], "35.1");  // φ道示H14(度)
    EXPECT_FALSE(g.Strata[1].PhiH14);
    EXPECT_EQ(StratumRowTexts(g.Strata[1], 2)[12], "");
}

// The laboratory qu of a cohesive stratum beside qu = 12.5·Nd: the mean of
// its samples' qu and their number; a sandy stratum shows none.
TEST(GroundConstants, LaboratoryQuBesideTheOneFromN) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "Ac";
    st.Stats[0] = statsOf({2, 4});
    p.Strata[1].Name = "As";
    st.Stats[1] = statsOf({20});
    addBoring(p, st, 0, "B1", {{3, "Ac"}, {8, "As"}}, {{0, 2}, {0, 4}, {1, 20}});
    st.LayerStrata[0] = {0b01, 0b10};
    const auto sample = [](const char* top, const char* bottom, const char* qu) {
        LabSample s;
        s.Top = {top, std::stod(top)};
        s.Bottom = {bottom, std::stod(bottom)};
        if (*qu) s.Qu = {qu, std::stod(qu)};
        return s;
    };
    // Ac: 46.1 and 57.4 (mean 51.75), one without qu; As: 80, not shown
    st.Samples[0] = {sample("1.00", "1.50", "46.1"), sample("2.00", "2.50", "57.4"), sample("2.60", "2.90", ""),
                     sample("4.00", "4.50", "80")};
    const GroundConstants g = ComputeGroundConstants(p, st, kDesignNHalf);
    ASSERT_EQ(g.Strata.size(), 2u);
    ASSERT_TRUE(g.Strata[0].LabQu);
    EXPECT_DOUBLE_EQ(*g.Strata[0].LabQu, 51.75);
    EXPECT_EQ(g.Strata[0].LabQuCount, 2);
    const std::vector<std::string> clay = StratumRowTexts(g.Strata[0], 2);
    EXPECT_EQ(clay[13], "51.8");  // one decimal, half away from zero
    EXPECT_EQ(clay[14], "2");
    EXPECT_FALSE(g.Strata[1].LabQu);
    EXPECT_EQ(StratumRowTexts(g.Strata[1], 2)[13], "");
    EXPECT_EQ(StratumRowTexts(g.Strata[1], 2)[14], "");
}
