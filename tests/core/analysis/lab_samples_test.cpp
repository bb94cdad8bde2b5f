// Laboratory samples in a project: the layer at a sample's mid-depth (the
// rule of a test's layer, at a boundary), the strata's counts, means and
// ranges, the table of the samples, and the source of each test's Fc, D50,
// D10 and Ip (its own sample, the stratum's typed value, the stratum's mean).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/analysis/lab_samples.h"
#include "core/analysis/liquefaction.h"
#include "tests/core/liquefaction_fixture.h"

using namespace nchi;

namespace {

LabValue labValue(const std::string& text) {
    if (text.empty()) return {};
    return {text, std::stod(text)};
}

LabSample labSample(const std::string& number, const std::string& top, const std::string& bottom) {
    LabSample s;
    s.Number = number;
    s.Top = labValue(top);
    s.Bottom = labValue(bottom);
    return s;
}

// Layers 盛土 to 2.0 m, 砂 to 6.0 m; stratum 0 takes 砂, stratum 1 盛土 and 砂.
LayerTable twoLayers() {
    LayerTable t;
    t.LayerBottom[0] = 2.0f;
    t.LayerName[0] = "盛土";
    t.LayerBottom[1] = 6.0f;
    t.LayerName[1] = "砂";
    return t;
}
const std::vector<std::uint32_t> kTwoLayerStrata = {0b10, 0b11};

}  // namespace

TEST(LabSamplePlace, MidDepthFindsTheLayerAsATestDoes) {
    struct Case {
        const char* name;
        const char* top;
        const char* bottom;
        int row;
        int stratum;
    };
    const std::vector<Case> cases = {
        {"mid-depth on a bottom belongs above", "1.70", "2.30", 0, 1},  // (1.7 + 2.3)/2 = 2.0
        {"just below the bottom", "1.80", "2.30", 1, 0},                // 2.05
        {"one depth stands for both", "", "5.95", 1, 0},
        {"reversed depths", "2.45", "2.15", 1, 0},  // 2.3
        {"below the last layer", "6.15", "6.45", -1, -1},
    };
    const LayerTable layers = twoLayers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LabSample s = labSample("S", c.top, c.bottom);
        const PlacedSample p = PlaceSample(s, 3, layers, kTwoLayerStrata);
        EXPECT_EQ(p.Slot, 3);
        EXPECT_EQ(p.LayerRow, c.row);
        EXPECT_EQ(p.Stratum, c.stratum);
        EXPECT_EQ(p.Layer, c.row < 0 ? "" : layers.LayerName[static_cast<size_t>(c.row)]);
    }
    // a boring without layers places nothing
    const LabSample s = labSample("S", "1.0", "1.3");
    EXPECT_EQ(PlaceSample(s, 0, LayerTable{}, {}).LayerRow, -1);
}

TEST(LabSamplePlace, StratumValuesCountEveryStratumOfTheLayer) {
    LabSample a = labSample("A", "2.15", "2.45");  // 砂: strata 0 and 1
    a.Silt = labValue("10.0");
    a.Clay = labValue("5.5");          // Fc 15.5
    a.WetDensity = labValue("1.900");  // γt 18.639
    a.Ip = labValue("12.0");
    a.Qu = labValue("80");
    LabSample b = labSample("B", "3.15", "3.45");  // 砂
    b.Gravel = labValue("10.0");
    b.Sand = labValue("60.0");  // Fc 30
    b.NonPlastic = true;
    b.D50 = labValue("0.35");
    LabSample c = labSample("C", "1.00", "1.30");  // 盛土: stratum 1 only
    c.Ip = labValue("30.0");
    StatisticsResult stats;
    stats.Layers[0] = twoLayers();
    stats.LayerStrata[0] = kTwoLayerStrata;
    stats.Samples[0] = {a, b, c};
    const auto v = StratumLabValuesOf(PlaceSamples(stats));

    EXPECT_EQ(v[0].Samples, 2);
    EXPECT_EQ(v[0].Fc.Count, 2);
    EXPECT_DOUBLE_EQ(v[0].Fc.Mean, 22.75);  // (15.5 + 30)/2
    EXPECT_DOUBLE_EQ(v[0].Fc.Min, 15.5);
    EXPECT_DOUBLE_EQ(v[0].Fc.Max, 30.0);
    EXPECT_EQ(v[0].Ip.Count, 1);  // NP is not an Ip
    EXPECT_EQ(v[0].NonPlastic, 1);
    EXPECT_DOUBLE_EQ(v[0].GammaT.Mean, 18.639);  // 1.9 × 9.81
    EXPECT_EQ(v[0].D50.Count, 1);
    EXPECT_DOUBLE_EQ(v[0].Qu.Mean, 80.0);
    EXPECT_EQ(v[1].Samples, 3);
    EXPECT_DOUBLE_EQ(v[1].Ip.Mean, 21.0);  // (12 + 30)/2
    EXPECT_EQ(v[2].Samples, 0);

    const LabMeansAsInputs in = LabMeansAsInputsOf(v[0]);
    EXPECT_DOUBLE_EQ(*in.Fc, 22.8);  // 22.75 to 0.1, half away from zero
    EXPECT_DOUBLE_EQ(*in.GammaT, 18.6);
    EXPECT_DOUBLE_EQ(*in.D50, 0.35);
    EXPECT_DOUBLE_EQ(*in.Ip, 12.0);  // B is NP: the plastic A alone
    EXPECT_FALSE(in.NonPlastic);
    EXPECT_FALSE(in.D10);
    EXPECT_FALSE(LabMeansAsInputsOf(v[2]).any());
    // samples that are all NP give NP
    StratumLabValues np;
    np.Samples = 2;
    np.NonPlastic = 2;
    EXPECT_TRUE(LabMeansAsInputsOf(np).NonPlastic);
    EXPECT_FALSE(LabMeansAsInputsOf(np).Ip);
}

TEST(LabSampleTable, HeadingsAndTextsAsTheFileGivesThem) {
    NchiProject project;
    project.Borings[0].NFile = "/x/BORING/DATA/BED0003.XML";
    project.Strata[0].Name = "砂";
    StatisticsResult stats;
    stats.BoringName[0] = "BV-3";
    stats.Layers[0] = twoLayers();
    stats.LayerStrata[0] = {0, 1};
    LabSample s = labSample("BV-3-1", "3.50", "4.03");
    s.WetDensity = labValue("1.891");
    s.Gravel = labValue("3.0");
    s.Sand = labValue("39.0");
    s.Silt = labValue("39.0");
    s.Clay = labValue("19.00");
    s.D10 = labValue("0.0030");
    s.NonPlastic = true;
    LabSample bare = labSample("BV-3-2", "6.50", "");
    stats.Samples[0] = {s, bare};
    const std::string csv = LabTableCsv(LabTableRows(project, stats));
    EXPECT_EQ(csv,
              "ボーリングファイル,孔名,試料番号,上端深度(m),下端深度(m),層名,湿潤密度(g/cm3),礫分(%),砂分(%),"
              "シルト分(%),粘土分(%),Fc(%),D50(mm),D10(mm),塑性指数,一軸圧縮強さ(kN/m2)\r\n"
              "BED0003.XML,BV-3,BV-3-1,3.50,4.03,砂,1.891,3.0,39.0,39.0,19.00,58.0,,0.0030,NP,\r\n"
              "BED0003.XML,BV-3,BV-3-2,6.50,,,,,,,,,,,,\r\n");
    // the page shows the stratum instead of the boring
    const auto page = LabTableOf().pageTexts(LabTableRows(project, stats)[0]);
    ASSERT_GE(page.size(), 5u);
    EXPECT_EQ(page[0], "BV-3-1");
    EXPECT_EQ(page[4], "砂");  // 層別設定
}

// Each value of a test on its own: the first sample holding the test's
// mid-depth (ends included) that gives it, else the typed value, else the
// stratum's mean, else none.
TEST(LabTestInputs, EachValueFromItsOwnSampleElseTheStratum) {
    LabSample upper = labSample("S-1", "2.15", "2.45");
    upper.Silt = labValue("20.0");  // Fc 20, no D50
    upper.NonPlastic = true;
    LabSample lower = labSample("S-2", "2.30", "3.00");
    lower.Silt = labValue("8.0");
    lower.D50 = labValue("0.42");
    const std::vector<LabSample> samples = {upper, lower};
    StratumLabValues stratum;
    stratum.Fc = {3, 12.5, 8.0, 20.0};
    stratum.D10 = {2, 0.015, 0.01, 0.02};
    const TypedSoilValues typed{std::nullopt, 0.3, std::nullopt, std::nullopt};

    struct Case {
        const char* name;
        double x;
        const TypedSoilValues* typed;
        const StratumLabValues* stratum;
        LabInput fc, d50, d10, ip;
    };
    const LabInput none{};
    const std::vector<Case> cases = {
        {"inside the first sample", 2.30, &typed, &stratum, {20.0, LabSource::Sample, "S-1"},
         {0.42, LabSource::Sample, "S-2"},  // S-1 gives no D50, S-2 holds 2.30 too
         {0.015, LabSource::StratumMean, "平均(2)"}, {0.0, LabSource::Sample, "S-1"}},
        {"on the top end", 2.15, &typed, &stratum, {20.0, LabSource::Sample, "S-1"}, {0.3, LabSource::Typed, "入力値"},
         {0.015, LabSource::StratumMean, "平均(2)"}, {0.0, LabSource::Sample, "S-1"}},
        {"on the bottom end of the second", 3.00, &typed, &stratum, {8.0, LabSource::Sample, "S-2"},
         {0.42, LabSource::Sample, "S-2"}, {0.015, LabSource::StratumMean, "平均(2)"}, none},
        {"between samples: the stratum", 4.0, &typed, &stratum, {12.5, LabSource::StratumMean, "平均(3)"},
         {0.3, LabSource::Typed, "入力値"}, {0.015, LabSource::StratumMean, "平均(2)"}, none},
        {"no stratum", 4.0, nullptr, nullptr, none, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestLabInputs in = LabInputsOfTest(c.x, samples, c.typed, c.stratum);
        const auto same = [](const LabInput& got, const LabInput& want, const char* what) {
            SCOPED_TRACE(what);
            EXPECT_EQ(got.Source, want.Source);
            EXPECT_EQ(got.Label, want.Label);
            EXPECT_EQ(got.Value.has_value(), want.Value.has_value());
            if (got.Value && want.Value) {
                EXPECT_DOUBLE_EQ(*got.Value, *want.Value);
            }
        };
        same(in.Fc, c.fc, "Fc");
        same(in.D50, c.d50, "D50");
        same(in.D10, c.d10, "D10");
        same(in.Ip, c.ip, "Ip");
        EXPECT_EQ(in.Ip.NonPlastic, in.Ip.Source == LabSource::Sample);  // S-1 is NP
    }
}

// The liquefaction check takes each test's inputs by the rule: the table's
// Fc(%) and 土質試験 show the own sample, the stratum's mean "平均(n)" or the
// typed value (土質試験 empty).
TEST(LabTestInputs, TheLiquefactionTableShowsEachTestsSource) {
    NchiProject p;
    StatisticsResult st;
    p.Strata[0].Name = "As";
    p.Strata[0].D50 = 0.3;
    p.Borings[0].WaterDepth = 0.5;
    p.Khg = 0.2;
    // tests at 1.15, 2.15 and 3.15 m: mid-depths 1.3, 2.3 and 3.3
    test::addLiquefactionBoring(p, st, 0, "B-1", {{{10, "As"}}, {{1.15f, 5}, {2.15f, 8}, {3.15f, 10}}});
    st.LayerStrata[0] = {1};
    LabSample s1 = labSample("S-1", "1.15", "1.45");
    s1.Silt = labValue("20.0");
    LabSample s2 = labSample("S-2", "3.00", "3.45");
    s2.D10 = labValue("0.02");
    st.Samples[0] = {s1, s2};

    const auto headings = LiquefactionTablesOf().tests.headings();
    const auto column = [&](const char* h) {
        return static_cast<size_t>(std::find(headings.begin(), headings.end(), h) - headings.begin());
    };
    const size_t fc = column("Fc(%)"), lab = column("土質試験"), d50 = column("D50(mm)");
    ASSERT_LT(lab, headings.size());
    struct Row {
        const char* name;
        double depth;
        InputSource fcSource;
        const char* fcText;
        const char* labText;
    };
    {
        const LiquefactionResult r = ComputeLiquefaction(p, st);
        ASSERT_EQ(r.Borings.size(), 1u);
        const std::vector<Row> rows = {
            {"own sample", 1.3, InputSource::Sample, "20.00", "S-1"},
            {"no sample: the stratum's mean", 2.3, InputSource::Mean, "20.00", "平均(1)"},
            {"a sample without Fc: the mean", 3.3, InputSource::Mean, "20.00", "平均(1)"},
        };
        ASSERT_EQ(r.Borings[0].Tests.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].name);
            const LiquefactionTest& t = r.Borings[0].Tests[i];
            EXPECT_DOUBLE_EQ(t.Depth, rows[i].depth);
            EXPECT_EQ(t.In.Fc.Source, rows[i].fcSource);
            const std::vector<std::string> texts = LiquefactionTestTexts(r.Borings[0], t);
            EXPECT_EQ(texts[fc], rows[i].fcText);
            EXPECT_EQ(texts[lab], rows[i].labText);
            EXPECT_EQ(texts[d50], "0.30");  // typed: no sample gives D50
            EXPECT_EQ(t.In.D50.Source, InputSource::Typed);
        }
        EXPECT_EQ(r.Borings[0].Tests[2].In.D10.Source, InputSource::Sample);  // S-2's D10
        EXPECT_DOUBLE_EQ(*r.Borings[0].Tests[2].In.D10.Value, 0.02);
    }
    // a typed Fc comes before the stratum's mean, never before the own sample
    p.Strata[0].Fc = 12;
    const LiquefactionResult r = ComputeLiquefaction(p, st);
    const std::vector<LiquefactionTest>& t = r.Borings[0].Tests;
    EXPECT_EQ(t[0].In.Fc.Source, InputSource::Sample);
    EXPECT_EQ(t[1].In.Fc.Source, InputSource::Typed);
    EXPECT_DOUBLE_EQ(*t[1].In.Fc.Value, 12);
    EXPECT_EQ(LiquefactionTestTexts(r.Borings[0], t[1])[fc], "12.00");
}
