/*
 * Checks the N-value statistics per soil stratum, from boring files on disk to the count in each
 * class. A project pairs an N-value file with a layer file for a boring; RunStatistics evaluates
 * the tests, gives each the stratum of the layer at its mid-depth, and collects the counted values
 * under the project's strata of that name. The Statistics tests run that whole path, on the basic
 * fixture or on borings written to a temporary directory, and compare with figures worked out by
 * hand. The last test calls ComputeClassBounds directly on single stratum settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/formats/nvalue_file.h"
#include "core/analysis/statistics.h"
#include "core/formats/stratum_file.h"
#include "tests/core/test_util.h"

using namespace nchi;
using test::dataPath;

namespace {

// The fixture project of tests/data/basic: two borings with hand-checked
// numbers (see the expectations below).
NchiProject basicProject() {
    NchiProject p;
    p.Borings[0] = {dataPath("basic/A.NCH"), dataPath("basic/A.CLM")};
    p.Borings[1] = {dataPath("basic/B.NCH"), dataPath("basic/B.CLM")};
    p.Borings[2] = {dataPath("basic/A.NCH"), ""};  // no layers: its tests fall in no stratum
    p.Borings[3] = {"", dataPath("basic/B.CLM")};  // no N-values: takes no part
    // Entry 2 stays unnamed, and entries 0 and 3 share a name under different class widths. The
    // expectations index the results by these positions, so moving an entry breaks them.
    p.Strata[0].Name = "砂質土";
    p.Strata[1].Name = "粘性土";
    p.Strata[1].PitchMode = 1;
    p.Strata[1].FreePitch = "0,4,10,30,50";
    // With 0 a test without penetration is counted at the stratum's cap; with 1 it is left out of
    // the values.
    p.Strata[1].IgnoreZeroPen = 0;
    p.Strata[3].Name = "砂質土";
    p.Strata[3].ClassWidth = 4;
    p.Strata[4].Name = "礫";
    return p;
}

// The values come boring by boring and in row order within a boring, so comparing whole vectors
// checks the order too.
std::vector<float> valuesOf(const StatisticsResult& r, size_t i) {
    std::vector<float> out;
    for (const auto& v : r.Values[i]) out.push_back(v.N);
    return out;
}

// Writes a boring of equal tests (blows over 30 cm at 1 m, 2 m, ...) in one
// layer named `layer`, reaching deeper than all of them.
void writeBoring(const std::string& nch, const std::string& clm, const std::vector<int>& blows,
                 const std::string& layer) {
    // Rows are filled from 1, so the log is made one larger than the number of tests. At 30 cm of
    // penetration the N-value equals the blows: 12 * 30 / 30 = 12.
    BoringLog log(static_cast<int>(blows.size()) + 1);
    log.PointNo = "G";
    for (size_t r = 1; r <= blows.size(); ++r) {
        log.Depth[r] = static_cast<float>(r);
        log.Blows[r][0] = blows[r - 1];
        log.Pen[r][0] = 30;
    }
    log.RowCount = static_cast<int>(blows.size());
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
    // calling test goes on.
    ASSERT_TRUE(WriteNValueFile(nch, log));
    LayerTable t;
    t.LayerBottom[0] = static_cast<float>(blows.size() + 10);
    t.LayerName[0] = layer;
    ASSERT_TRUE(WriteStratumFile(clm, t));
}

}  // namespace

TEST(Statistics, EvaluatesAndAssignsEveryTest) {
    StatisticsResult r = RunStatistics(basicProject(), 200);
    EXPECT_TRUE(r.Problems.empty());
    EXPECT_EQ(r.BoringRows[0], 6);
    EXPECT_EQ(r.BoringRows[1], 4);
    EXPECT_EQ(r.BoringRows[2], 6);
    EXPECT_EQ(r.BoringRows[3], 0);
    EXPECT_EQ(r.BoringName[0], "No.1");
    EXPECT_EQ(r.BoringName[3], "");

    // Test rows start at index 1, so a[1] to a[6] are the six tests of No.1.
    const auto& a = r.Tests[0];
    EXPECT_FLOAT_EQ(a[1].N, 10);
    EXPECT_FLOAT_EQ(a[1].Bottom, 1.3f);
    EXPECT_EQ(a[2].Stratum, "砂質土");  // mid-depth 2.25 on the layer bottom: upper layer
    EXPECT_EQ(a[2].LayerRow, 0);
    EXPECT_EQ(a[3].Stratum, "粘性土");
    EXPECT_EQ(a[3].LayerRow, 1);
    EXPECT_EQ(a[3].PenSum, 0);
    EXPECT_EQ(a[3].NConv, kNoPenetrationN);
    EXPECT_EQ(a[3].N, 50);      // counted with the cap of its stratum
    // 60 * 30 / 15 = 120: NConv keeps the converted value, while N is cut to the 50 of its
    // stratum.
    EXPECT_EQ(a[4].NConv, 120);  // 60 blows over 15 cm, never capped here
    EXPECT_EQ(a[4].N, 50);
    EXPECT_EQ(a[5].Stratum, "砂質土");
    // The third layer bears the first layer's name again: LayerRow tells the two apart, Stratum
    // does not.
    EXPECT_EQ(a[5].LayerRow, 2);
    EXPECT_EQ(a[6].Stratum, "");  // deeper than the deepest layer
    // LayerRow is 0 for a[2] in the first layer as well, so only the empty Stratum shows that a
    // test lies in no layer.
    EXPECT_EQ(a[6].LayerRow, 0);
    for (size_t j = 1; j <= 6; ++j) EXPECT_EQ(r.Tests[2][j].Stratum, "") << j;
    // Boring 2 reads the same A.NCH as boring 0, so this is a[4] again, without a stratum to cap
    // it.
    EXPECT_EQ(r.Tests[2][4].N, 120);  // in no stratum: never capped
}

TEST(Statistics, PerStratumNumbersComputedByHand) {
    StatisticsResult r = RunStatistics(basicProject(), 200);
    EXPECT_EQ(r.NamedStrata, 4);
    EXPECT_EQ(r.BoringNameWidth, 4);
    EXPECT_EQ(r.StratumNameWidth, 8);

    // 砂質土: 10, 15, 6 from No.1 and 12, 8 from No.2
    const StratumStats& sand = r.Stats[0];
    // Their sum is 51, so the mean is 51 / 5 = 10.2, and the squared deviations 0.04 + 23.04 +
    // 17.64 + 3.24 + 4.84 add up to 48.8.
    EXPECT_EQ(valuesOf(r, 0), (std::vector<float>{10, 15, 6, 12, 8}));
    EXPECT_EQ(r.Values[0][3].Boring, "No.2");
    EXPECT_EQ(sand.Count, 5);
    EXPECT_FLOAT_EQ(sand.Mean, 10.2f);
    EXPECT_NEAR(sand.StDev, std::sqrt(12.2), 1e-5);  // sample: 48.8 / 4
    EXPECT_EQ(sand.Min, 6);
    EXPECT_EQ(sand.Max, 15);
    // Width 5 up to 50 gives the bounds 0, 5, ... 50 at indexes 0 to 10; kOpenBound follows, so
    // class 10 holds 50 and above.
    ASSERT_EQ(sand.LastClass, 10);
    EXPECT_EQ(sand.ClassBound[10], 50);
    EXPECT_EQ(sand.ClassBound[11], kOpenBound);
    // 6 and 8 fall in 5 to 10, 10 and 12 in 10 to 15, and 15 in the class it opens.
    EXPECT_EQ(sand.ClassCount, (std::vector<int>{0, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(sand.ClassFreq[1], 0.4f);
    EXPECT_FLOAT_EQ(sand.ClassFreq[3], 0.2f);
    EXPECT_EQ(sand.ModeClass, 1);  // the first of equal maxima
    EXPECT_FLOAT_EQ(sand.ModeFreq, 0.4f);
    EXPECT_EQ(sand.MaxClassCount, 2);

    // 粘性土 counts tests without penetration as its cap: 50, 50 (120 capped), 50, 5
    const StratumStats& clay = r.Stats[1];
    EXPECT_EQ(valuesOf(r, 1), (std::vector<float>{50, 50, 50, 5}));
    // 155 / 4 = 38.75. The squared deviations are 3 * 126.5625 + 1139.0625 = 1518.75; over 3 that
    // is 506.25, whose root is 22.5.
    EXPECT_FLOAT_EQ(clay.Mean, 38.75f);
    EXPECT_FLOAT_EQ(clay.StDev, 22.5f);
    ASSERT_EQ(clay.LastClass, 4);
    EXPECT_EQ(clay.ClassCount, (std::vector<int>{0, 1, 0, 0, 3}));  // 50 is in the open top class
    EXPECT_EQ(clay.ModeClass, 4);
    EXPECT_EQ(clay.MaxClassCount, 3);

    // the same name collects the same tests; width 4 up to 50 ends 48, 50
    const StratumStats& sand4 = r.Stats[3];
    EXPECT_EQ(valuesOf(r, 3), valuesOf(r, 0));
    // The multiples of 4 up to 48 take indexes 0 to 12 and the maximum itself takes 13, so class
    // 12 is only 2 wide.
    ASSERT_EQ(sand4.LastClass, 13);
    EXPECT_EQ(sand4.ClassBound[12], 48);
    EXPECT_EQ(sand4.ClassBound[13], 50);
    // 6 is in 4 to 8, 8 and 10 in 8 to 12, 12 and 15 in 12 to 16. Classes 2 and 3 tie, and the
    // first is the mode.
    EXPECT_EQ(sand4.ClassCount[1], 1);
    EXPECT_EQ(sand4.ClassCount[2], 2);
    EXPECT_EQ(sand4.ClassCount[3], 2);
    EXPECT_EQ(sand4.ModeClass, 2);

    const StratumStats& gravel = r.Stats[4];
    // A named stratum that no test falls in gets zeros throughout, not the result of a division by
    // its count.
    EXPECT_EQ(gravel.Count, 0);
    EXPECT_EQ(gravel.Mean, 0);
    EXPECT_EQ(gravel.StDev, 0);
    EXPECT_EQ(gravel.MaxClassCount, 0);
    EXPECT_EQ(gravel.ModeFreq, 0);

    EXPECT_EQ(r.Stats[2].Count, 0);  // unnamed
    EXPECT_EQ(r.CountAxisMax, 10);
}

TEST(Statistics, PopulationDeviationAndZeroPenetrationIgnored) {
    NchiProject p = basicProject();
    p.StDevMode = 0;
    p.Strata[1].IgnoreZeroPen = 1;
    StatisticsResult r = RunStatistics(p, 200);
    EXPECT_NEAR(r.Stats[0].StDev, std::sqrt(9.76), 1e-5);  // 48.8 / 5
    // The deviation is 22.5 here as in the sample case with all four values, so it is this list
    // that shows the zero-penetration tests are gone.
    EXPECT_EQ(valuesOf(r, 1), (std::vector<float>{50, 5}));
    EXPECT_FLOAT_EQ(r.Stats[1].StDev, 22.5f);  // sqrt(1012.5 / 2)
    EXPECT_EQ(r.Tests[0][3].N, kNoPenetrationN);  // not counted, so not capped
}

TEST(Statistics, ClassesOfValuesOnTheirBoundsWithBoundsRepeatedOrOutOfOrder) {
    test::TempDir dir;
    writeBoring(dir.file("a.nch"), dir.file("a.clm"), {0, 4, 4, 7, 10, 12, 30, 45}, "砂");
    NchiProject p;
    p.Borings[0] = {dir.file("a.nch"), dir.file("a.clm")};
    // In the first case class 1 runs from 4 to 4 and stays empty, so 4, 4 and 7 go to class 2. In
    // the second, class 0 would run from 10 down to 0 and takes nothing, while class 1 from 0 to
    // 30 takes six values.
    const struct {
        const char* pitch;
        std::vector<int> counts;
    } cases[] = {
        {"0,4,4,10", {1, 0, 3, 4}},  // a value on a bound is in the class above it
        {"10,0,30", {0, 6, 2}},      // out of order: each class from its own two bounds
        {"", {}},                    // no classes
    };
    // The strata share one name and so the same eight values; one run compares all the divisions.
    for (size_t i = 0; i < std::size(cases); ++i) {
        p.Strata[i].Name = "砂";
        p.Strata[i].PitchMode = 1;
        p.Strata[i].FreePitch = cases[i].pitch;
    }
    p.Strata[3].Name = "砂";  // equal width 5 up to 50: 0 4 4 | 7 | 10 12 | | | | 30 | | | 45 |
    const StatisticsResult r = RunStatistics(p, 50);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.Stats[i].ClassCount, cases[i].counts) << cases[i].pitch;
    EXPECT_EQ(r.Stats[3].ClassCount, (std::vector<int>{3, 1, 2, 0, 0, 0, 1, 0, 0, 1, 0}));
}

TEST(Statistics, SingleValueAndTheCountAxis) {
    test::TempDir dir;
    writeBoring(dir.file("a.nch"), dir.file("a.clm"), std::vector<int>(10, 12), "砂");
    writeBoring(dir.file("b.nch"), dir.file("b.clm"), {7}, "礫");
    NchiProject p;
    p.Borings[0] = {dir.file("a.nch"), dir.file("a.clm")};
    // Unused entries lie between the two borings and between the two strata; results stay at the
    // project's own indexes.
    p.Borings[5] = {dir.file("b.nch"), dir.file("b.clm")};
    p.Strata[0].Name = "砂";
    p.Strata[7].Name = "礫";
    p.StDevMode = 1;
    StatisticsResult r = RunStatistics(p, 50);
    EXPECT_EQ(r.Stats[0].MaxClassCount, 10);
    // A count of 10 moves the axis on to 20, where the fixture's largest count of 3 gives 10.
    EXPECT_EQ(r.CountAxisMax, 20);  // strictly above the largest count
    EXPECT_EQ(r.Stats[0].StDev, 0);  // ten equal values
    const StratumStats& one = r.Stats[7];
    EXPECT_EQ(one.Count, 1);
    EXPECT_EQ(one.Mean, 7);
    EXPECT_EQ(one.Min, 7);
    EXPECT_EQ(one.Max, 7);
    // For one value the sample divisor n - 1 is 0; the deviation is expected to be 0, not NaN.
    EXPECT_EQ(one.StDev, 0);
    EXPECT_EQ(r.BoringName[5], "G");
}

TEST(Statistics, EqualValuesNeverGiveANaNDeviation) {
    test::TempDir dir;
    // 7 blows over 29 cm three times: N = 7.2413793..., rounding may make
    // the variance slightly negative
    BoringLog log(10);
    // Each row gives 7 * 30 / 29, which a float cannot hold exactly.
    for (size_t r = 1; r <= 7; ++r) {
        log.Depth[r] = static_cast<float>(r);
        log.Blows[r][0] = 7;
        log.Pen[r][0] = 29;
    }
    log.RowCount = 7;
    ASSERT_TRUE(WriteNValueFile(dir.file("e.nch"), log));
    LayerTable t;
    t.LayerBottom[0] = 50;
    t.LayerName[0] = "x";
    ASSERT_TRUE(WriteStratumFile(dir.file("e.clm"), t));
    NchiProject p;
    p.Borings[0] = {dir.file("e.nch"), dir.file("e.clm")};
    p.Strata[0].Name = "x";
    // Both divisors are tried, n and n - 1; the tolerance leaves room for what rounding leaves
    // over.
    for (int mode : {0, 1}) {
        p.StDevMode = mode;
        StatisticsResult r = RunStatistics(p, 10);
        EXPECT_FALSE(std::isnan(r.Stats[0].StDev));
        EXPECT_NEAR(r.Stats[0].StDev, 0, 1e-3);
    }
}

TEST(Statistics, UnreadableFilesAreReportedAndSkipped) {
    test::TempDir dir;
    test::writeBytes(dir.file("bad.clm"), "deep,\"x\"\r\n");
    test::writeBytes(dir.file("other.nch"), "hello\r\n");
    NchiProject p = basicProject();
    p.Borings[1].ClmFile = dir.file("bad.clm");
    p.Borings[4] = {dir.file("missing.nch"), ""};
    p.Borings[5] = {dir.file("other.nch"), ""};
    StatisticsResult r = RunStatistics(p, 200);
    // Problems of N-value files come before those of layer files: boring 1's bad.clm stands after
    // the files of borings 4 and 5. Their empty layer file names are not reported.
    ASSERT_EQ(r.Problems.size(), 3u);
    EXPECT_EQ(r.Problems[0].path, dir.file("missing.nch"));
    EXPECT_EQ(r.Problems[1].path, dir.file("other.nch"));
    EXPECT_EQ(r.Problems[2].path, dir.file("bad.clm"));
    EXPECT_EQ(r.BoringRows[4], 0);
    EXPECT_EQ(r.BoringRows[5], 0);
    // boring No.2 lost its layers: its tests are in no stratum
    EXPECT_EQ(r.BoringRows[1], 4);
    EXPECT_EQ(r.Tests[1][1].Stratum, "");
    // Only the values of No.1 remain; 12 and 8 came from No.2.
    EXPECT_EQ(valuesOf(r, 0), (std::vector<float>{10, 15, 6}));
}

TEST(Statistics, ManyValuesInOneStratumAreAllKept) {
    test::TempDir dir;
    std::vector<int> blows(600);
    // Each value from 0 to 59 occurs ten times, so the ten values from 50 up make the 100 tests of
    // the top class.
    for (size_t i = 0; i < blows.size(); ++i) blows[i] = static_cast<int>(i % 60);
    writeBoring(dir.file("m.nch"), dir.file("m.clm"), blows, "s");
    NchiProject p;
    p.Borings[0] = {dir.file("m.nch"), dir.file("m.clm")};
    p.Strata[0].Name = "s";
    StatisticsResult r = RunStatistics(p, 1000);
    EXPECT_EQ(r.Stats[0].Count, 600);
    int total = 0;
    for (int c : r.Stats[0].ClassCount) total += c;
    EXPECT_EQ(total, 600);  // 50..59 capped to 50: the open top class
    EXPECT_EQ(r.Stats[0].ClassCount[10], 100);
}

TEST(ClassBounds, EqualAndFreeDivisions) {
    struct Case {
        int mode;
        float width, max;
        const char* free;
        int lastClass;
        bool problem;
    } cases[] = {
        {0, 5, 50, "", 10, false},
        {0, 4, 50, "", 13, false},
        {0, 10, 0, "", 0, false},      // one class from 0 upwards
        {0, 1, 49, "", 49, false},     // 51 bounds: the most there is room for
        {0, 1, 48.5f, "", 49, false},
        {0, 1, 50, "", -1, true},
        {0, 1, 49.5f, "", -1, true},
        {0, 0.001f, 1e30f, "", -1, true},
        {0, 0, 50, "", -1, true},
        {0, -5, 50, "", -1, true},
        {0, 5, -10, "", -1, true},
        {0, std::nanf(""), 50, "", -1, true},
        {1, 5, 50, "0,4,10,30,50", 4, false},
        {1, 5, 50, "", -1, false},     // no classes, nothing to complain about
        {1, 5, 50, "30,10,x", 2, false},  // used as given: not sorted, text counts 0
    };
    // Width and maximum are set in free mode too but play no part there: an empty list gives -1,
    // though 5 and 50 alone would give 10.
    for (const auto& c : cases) {
        StratumSetting s;
        s.PitchMode = c.mode;
        s.ClassWidth = c.width;
        s.ClassMax = c.max;
        s.FreePitch = c.free;
        StratumStats st;
        ComputeClassBounds(s, st);
        EXPECT_EQ(st.LastClass, c.lastClass) << c.width << " " << c.max << " " << c.free;
        EXPECT_EQ(!st.DivisionProblem.empty(), c.problem) << c.width << " " << c.max << " " << c.free;
        if (st.LastClass >= 0) {
            // There is one lower bound for each class from 0 to LastClass, and the open bound
            // after them.
            ASSERT_EQ(st.ClassBound.size(), static_cast<size_t>(st.LastClass) + 2);
            EXPECT_EQ(st.ClassBound.back(), kOpenBound);
            EXPECT_LE(st.ClassBound.size(), static_cast<size_t>(kMaxClassBounds));
        }
    }
    StratumSetting s;
    s.PitchMode = 1;
    s.FreePitch = "30,10,x";
    StratumStats st;
    ComputeClassBounds(s, st);
    EXPECT_EQ(st.ClassBound, (std::vector<float>{30, 10, 0, kOpenBound}));

    // Fifty bounds and the open one make 51, which still fits; one more is refused as a whole, not
    // cut short.
    std::string fifty, fiftyOne;
    for (int i = 0; i < 50; ++i) fifty += (i ? "," : "") + std::to_string(i);
    fiftyOne = fifty + ",50";
    s.FreePitch = fifty;
    // The same st is used again, so each call has to replace the earlier bounds and LastClass.
    ComputeClassBounds(s, st);
    EXPECT_EQ(st.LastClass, 49);
    s.FreePitch = fiftyOne;
    ComputeClassBounds(s, st);
    EXPECT_EQ(st.LastClass, -1);
    EXPECT_FALSE(st.DivisionProblem.empty());
}
