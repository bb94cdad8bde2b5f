#include "core/analysis/depth_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/app_settings.h"
#include "core/analysis/statistics.h"
#include "tests/core/depth_fixture.h"

using namespace nchi;

namespace {

std::vector<std::pair<float, float>> pointsOf(const DepthStratum& s) {
    std::vector<std::pair<float, float>> out;
    for (const DepthPoint& p : s.Points) out.emplace_back(p.N, p.Y);
    return out;
}

void expectPoints(const DepthStratum& s, const std::vector<std::pair<float, float>>& expected) {
    const auto got = pointsOf(s);
    ASSERT_EQ(got.size(), expected.size()) << s.Name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].first, expected[i].first) << s.Name << " point " << i;
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-5) << s.Name << " point " << i;
    }
}

}  // namespace

// Depth: the points are the statistics' values at their mid-depths; the
// lines and the axes as worked out in the fixture.
TEST(DepthPlot, PointsLinesAndAxesByDepth) {
    test::TempDir dir;
    const NchiProject p = test::depthProject(dir);
    const StatisticsResult stats = RunStatistics(p, 200);
    ASSERT_TRUE(stats.Problems.empty());
    const DepthPlot plot = MakeDepthPlot(p, stats, DepthFigureSwitches{});

    EXPECT_FALSE(plot.Elevation);
    EXPECT_EQ(plot.NamedStrata, 2);
    ASSERT_EQ(plot.Strata.size(), 2u);
    const DepthStratum& ac = plot.Strata[0];
    const DepthStratum& as = plot.Strata[1];
    EXPECT_EQ(ac.Marker, 0);
    EXPECT_EQ(as.Marker, 1);
    expectPoints(ac, {{4, 1.15f}, {6, 2.15f}, {10, 3.15f}, {12, 4.15f}});
    expectPoints(as, {{50, 5.15f}, {10, 1.15f}, {12, 2.15f}, {50, 3.0f}, {20, 1.15f}, {25, 2.15f}});
    EXPECT_EQ(ac.Count, 4);
    EXPECT_FLOAT_EQ(ac.Mean, 8);
    EXPECT_NEAR(ac.StDev, 3.6515f, 1e-4);
    EXPECT_NEAR(ac.YMin, 1.15f, 1e-5);
    EXPECT_NEAR(ac.YMax, 4.15f, 1e-5);
    ASSERT_TRUE(ac.HasFit);
    EXPECT_NEAR(ac.FitB, 2.8, 1e-5);
    EXPECT_NEAR(ac.FitA, 0.58, 1e-5);
    EXPECT_EQ(as.Count, 6);
    EXPECT_NEAR(as.Mean, 167.0f / 6, 1e-4);

    // N 0..50 (both caps 50) every 10; depth 0..10 (deepest 5.15), labels every 5 m, ticks every metre
    EXPECT_EQ(plot.NAxis.From, 0);
    EXPECT_EQ(plot.NAxis.To, 50);
    EXPECT_EQ(plot.NAxis.Tick, 10);
    EXPECT_EQ(plot.YAxis.From, 0);
    EXPECT_EQ(plot.YAxis.To, 10);
    EXPECT_EQ(plot.YAxis.Label, 5);
    EXPECT_EQ(plot.YAxis.Tick, 1);
    EXPECT_TRUE(plot.Unnamed.empty());  // not asked for
    EXPECT_TRUE(plot.LeftOut.empty());
}

// The points are exactly the values the statistics count: with the test
// without penetration ignored it is gone from the figure too, and a larger
// cap lets the 60 through and widens the axis.
TEST(DepthPlot, TakesTheCapAndTheNoPenetrationRuleOfTheStatistics) {
    test::TempDir dir;
    NchiProject p = test::depthProject(dir);
    p.Strata[1].IgnoreZeroPen = 1;
    p.Strata[1].NMaxConv = 55;
    const StatisticsResult stats = RunStatistics(p, 200);
    const DepthPlot plot = MakeDepthPlot(p, stats, DepthFigureSwitches{});
    const DepthStratum& as = plot.Strata[1];
    ASSERT_EQ(as.Points.size(), stats.Values[1].size());
    for (size_t i = 0; i < as.Points.size(); ++i) {
        EXPECT_EQ(as.Points[i].N, stats.Values[1][i].N) << i;
        EXPECT_EQ(as.Points[i].Y, (stats.Values[1][i].Top + stats.Values[1][i].Bottom) / 2) << i;
    }
    expectPoints(as, {{55, 5.15f}, {10, 1.15f}, {12, 2.15f}, {20, 1.15f}, {25, 2.15f}});
    EXPECT_EQ(plot.NAxis.To, 60);  // the cap 55 rounded up to ten

    // no cap (a huge one): the axis ends after the largest N
    p.Strata[1].NMaxConv = 3.4e38f;
    const DepthPlot open = MakeDepthPlot(p, RunStatistics(p, 200), DepthFigureSwitches{});
    EXPECT_EQ(open.NAxis.To, 60);  // N 60 of B1
}

// Elevation: ground height minus mid-depth; B3 has no ground height and is
// left out and named; the fit in elevation is N = 28.58 - 2.8 H.
TEST(DepthPlot, ElevationLeavesOutBoringsWithoutGroundHeight) {
    test::TempDir dir;
    const NchiProject p = test::depthProject(dir);
    const StatisticsResult stats = RunStatistics(p, 200);
    EXPECT_EQ(stats.GroundHeight[0], 10.0f);
    EXPECT_EQ(stats.GroundHeight[1], 5.5f);
    EXPECT_FALSE(stats.GroundHeight[2].has_value());

    DepthFigureSwitches sw;
    sw.Elevation = 1;
    sw.Unnamed = 1;
    const DepthPlot plot = MakeDepthPlot(p, stats, sw);
    EXPECT_TRUE(plot.Elevation);
    expectPoints(plot.Strata[0], {{4, 8.85f}, {6, 7.85f}, {10, 6.85f}, {12, 5.85f}});
    expectPoints(plot.Strata[1], {{50, 4.85f}, {10, 4.35f}, {12, 3.35f}, {50, 2.5f}});
    EXPECT_EQ(plot.Strata[1].Count, 6);  // the statistics keep B3's tests
    EXPECT_EQ(plot.LeftOut, std::vector<std::string>{"B3"});
    EXPECT_TRUE(plot.Unnamed.empty());  // B3's 盛土 test has no place either
    ASSERT_TRUE(plot.Strata[0].HasFit);
    EXPECT_NEAR(plot.Strata[0].FitB, -2.8, 1e-4);
    EXPECT_NEAR(plot.Strata[0].FitA, 28.58, 1e-3);
    // from 10 (8.85 rounded up) down to 0 (2.5 rounded down)
    EXPECT_EQ(plot.YAxis.From, 10);
    EXPECT_EQ(plot.YAxis.To, 0);
    EXPECT_FALSE(std::signbit(plot.YAxis.To));
}

TEST(DepthPlot, UnnamedTestsAndStrataWithoutFit) {
    test::TempDir dir;
    NchiProject p = test::depthProject(dir);
    DepthFigureSwitches sw;
    sw.Unnamed = 1;
    const DepthPlot plot = MakeDepthPlot(p, RunStatistics(p, 200), sw);
    ASSERT_EQ(plot.Unnamed.size(), 1u);  // B3's 7 blows in 盛土
    EXPECT_FLOAT_EQ(plot.Unnamed[0].N, 7);
    EXPECT_NEAR(plot.Unnamed[0].Y, 3.15f, 1e-5);

    // a stratum of two tests, or of tests at one depth, has no fit line
    p.Borings[1] = {};
    p.Borings[2] = {};
    p.Strata[0].Name = "As";  // B1's only As test ... and Ac renamed away
    p.Strata[1].Name = "";
    const DepthPlot one = MakeDepthPlot(p, RunStatistics(p, 200), DepthFigureSwitches{});
    ASSERT_EQ(one.Strata.size(), 1u);
    EXPECT_EQ(one.Strata[0].Points.size(), 1u);
    EXPECT_FALSE(one.Strata[0].HasFit);
}

TEST(DepthPlot, AxesOfDeepAndEmptyPlots) {
    struct Case {
        const char* name;
        float deepest;
        float to, label, tick;
    };
    // 0 m and no test: one span of 5 m; 60 m still by fives; deeper, labels
    // in steps of 10, 20, 50 ... (at most 12 of them) and ticks a fifth of that
    for (const Case& c : {Case{"shallow", 0.3f, 5, 5, 1}, Case{"60 m", 58.2f, 60, 5, 1}, Case{"61 m", 61, 65, 10, 2},
                          Case{"deep", 308, 310, 50, 10}, Case{"very deep", 30998, 31000, 5000, 1000}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        NchiProject p;
        test::writeDepthBoring(dir.file("D.NCH"), dir.file("D.CLM"), "D", 0, true, {{c.deepest - 0.15f, 5, 30}},
                               {{40000, "X"}});
        p.Borings[0] = {dir.file("D.NCH"), dir.file("D.CLM")};
        p.Strata[0].Name = "X";
        const DepthPlot plot = MakeDepthPlot(p, RunStatistics(p, 200), DepthFigureSwitches{});
        EXPECT_EQ(plot.YAxis.To, c.to);
        EXPECT_EQ(plot.YAxis.Label, c.label);
        EXPECT_EQ(plot.YAxis.Tick, c.tick);
    }
    NchiProject none;
    none.Strata[0].Name = "X";
    const DepthPlot empty = MakeDepthPlot(none, RunStatistics(none, 200), DepthFigureSwitches{});
    EXPECT_EQ(empty.YAxis.To, 5);
    EXPECT_EQ(empty.NAxis.To, 50);
}
