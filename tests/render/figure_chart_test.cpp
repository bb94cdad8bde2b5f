// One histogram block: axes, bars, scale rows, legend and name.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "figure_test_util.h"

using namespace nchi;
using namespace nchi::testing;

namespace {

// In page millimetres, for expected places worked out as decimals. The filters that pick lines out
// of the drawing use tighter limits, 1e-4 or 1e-6, so that a neighbouring line isn't taken for the
// one wanted.
constexpr double kTol = 0.01;

// Draws stratum 0 with its block's bottom-left corner at figure (0, 100) on
// the 200 × 287 mm page at 100 % (figure x 0 is 30 mm from the left edge,
// figure y 274 is the top edge).
class Block : public ::testing::Test {
protected:
    // draw() overwrites only stratum 0 of this project and these stats. Whatever a test sets
    // elsewhere, such as the axis mode, the page's count scale or another stratum's scale rows,
    // lasts from one case to the next.
    NchiProject project = pageProject();
    AppSettings settings;
    StatisticsResult stats;
    FigureFrame frame;
    RecordingSurface surface{kPageW, kPageH};
    static constexpr float kY0 = 100;

    // Set the project, settings and count scale before calling this: the frame is worked out anew
    // from them on each call, and axisY() and plotTop() read that frame. Clearing the primitives
    // first keeps the last case's drawing out of the searches.
    void draw(const StratumSetting& s, const StratumStats& st) {
        project.Strata[0] = s;
        stats.Stats[0] = st;
        frame = PlainPageFrame(project, settings, kPageW, kPageH);
        surface.primitives.clear();
        DrawHistogram(surface, project, settings, stats, frame, 0, {0, kY0});
    }
    // Figure x and y to page millimetres. Page y grows downwards and figure y upwards, so a point
    // higher in the figure has the smaller page y: py(118) is 156 and py(168) is 106.
    double px(double x) const { return 30 + x; }
    double py(double y) const { return 274 - y; }
    // The class axis rises by 5 mm for each scale row the page reserves, whether or not stratum 0
    // fills it. With two rows it stands at 100 + 8 + 10 = 118 and the plot, 50 mm high, ends at
    // 168.
    float axisY() const { return kY0 + 8 + 5 * static_cast<float>(frame.ScaleRowCount); }
    float plotTop() const { return axisY() + 50; }

    // x of the class ticks (1 mm down from the class axis)
    std::vector<double> classTicks() const {
        // The 1 mm length matters: the division lines of the scale rows are vertical too, but they
        // start 8 mm or more below the axis and are 4 mm long. The ticks come in drawing order,
        // which the tests expect to be left to right.
        std::vector<double> out;
        for (const Primitive& p : ofKind(surface, PrimitiveKind::Line))
            if (std::abs(p.x1 - p.x2) < 1e-6 && std::abs(p.y1 - py(axisY())) < 1e-4 &&
                std::abs(p.y2 - p.y1 - 1) < 1e-4)
                out.push_back(p.x1);
        return out;
    }
    // frequency ticks: height above the class axis → label
    std::map<double, std::string> countTicks() const {
        // Two passes: first the ticks, horizontal lines from x 9 to x 10, then for each one the
        // text that ends at x 9 and is centred on its height. A tick without a label gets no
        // entry, so a comparison of sizes notices it. Heights are rounded to a thousandth of a
        // millimetre to make steady keys.
        std::map<double, std::string> out;
        std::vector<double> heights;
        for (const Primitive& p : ofKind(surface, PrimitiveKind::Line))
            if (std::abs(p.y1 - p.y2) < 1e-6 && std::abs(p.x1 - px(9)) < 1e-4 && std::abs(p.x2 - px(10)) < 1e-4)
                heights.push_back(py(0) - p.y1 - axisY());
        for (double h : heights)
            for (const Primitive& t : ofKind(surface, PrimitiveKind::Text))
                if (std::abs(t.x2 - px(9)) < kTol && std::abs((t.y1 + t.y2) / 2 - py(axisY() + h)) < kTol)
                    out[std::round(h * 1000) / 1000] = t.text;
        return out;
    }
    // the centre x of a text (the n-th of that text)
    double centreX(const std::string& text, size_t n = 0) const {
        // A text that wasn't drawn gives NaN, which EXPECT_NEAR never accepts, so the caller fails
        // without a check of its own and without reading past the end.
        const auto t = surface.texts(text);
        return n < t.size() ? (t[n].x1 + t[n].x2) / 2 : std::numeric_limits<double>::quiet_NaN();
    }
    double centreY(const std::string& text, size_t n = 0) const {
        const auto t = surface.texts(text);
        return n < t.size() ? (t[n].y1 + t[n].y2) / 2 : std::numeric_limits<double>::quiet_NaN();
    }
    // Measured on a surface of its own, so that the font of the surface under test and its
    // recorded primitives stay as the drawing left them.
    float measure(const std::string& text, float size, const char* face = "ＭＳ Ｐゴシック") {
        RecordingSurface m(kPageW, kPageH);
        m.FontName = face;
        m.FontSize = size;
        return m.TextWidth(text);
    }
};

}  // namespace

// The plot is 55 mm wide and starts at x 10. With n bounds there are n slots, the last for the
// open class. By N-value the last bound stands at 55 * (n - 1) / n and the others in proportion:
// 0,4,10,30,50 puts 50 at 44 mm, 0.88 mm per N, so 4 is at 3.52. With equal widths each slot is 55
// / n, here 11 mm.
TEST_F(Block, ClassBoundsStandWhereTheirModePlacesThem) {
    // Positions are millimetres from the frequency axis, not from the block's edge. In the case of
    // width 4 up to 50 there are 14 bounds, so 50 stands at 55 * 13 / 14 = 51.07 mm and the class
    // from 48 to 50 is half as wide as the others. The fractional bounds show halves going up: 2.5
    // is labelled 3 and 7.5 is labelled 8.
    struct Case {
        const char* what;
        StratumSetting setting;
        std::vector<double> positions;
        std::vector<std::string> labels;
    } cases[] = {
        {"equal pitch 5 to 50: 1 mm per N", equalPitch(5, 50),
         {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50},
         {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}},
        {"equal pitch, widths by N: the same", [] { auto s = equalPitch(5, 50); s.BarWidthMode = 1; return s; }(),
         {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50},
         {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}},
        {"free list by N-value", freeList("0,4,10,30,50", 1), {0, 3.52, 8.8, 26.4, 44}, {"0", "4", "10", "30", "50"}},
        {"free list equal widths", freeList("0,4,10,30,50", 0), {0, 11, 22, 33, 44}, {"0", "4", "10", "30", "50"}},
        {"width 4 to 50: the last class narrower", equalPitch(4, 50),
         {0, 4 * 55 * 13 / (50 * 14.0), 8 * 55 * 13 / (50 * 14.0), 12 * 55 * 13 / (50 * 14.0),
          16 * 55 * 13 / (50 * 14.0), 20 * 55 * 13 / (50 * 14.0), 24 * 55 * 13 / (50 * 14.0),
          28 * 55 * 13 / (50 * 14.0), 32 * 55 * 13 / (50 * 14.0), 36 * 55 * 13 / (50 * 14.0),
          40 * 55 * 13 / (50 * 14.0), 44 * 55 * 13 / (50 * 14.0), 48 * 55 * 13 / (50 * 14.0), 55 * 13 / 14.0},
         {"0", "4", "8", "12", "16", "20", "24", "28", "32", "36", "40", "44", "48", "50"}},
        {"fractional bounds are rounded", freeList("0,2.5,7.5,10", 0), {0, 13.75, 27.5, 41.25},
         {"0", "3", "8", "10"}},
    };
    for (const Case& c : cases) {
        draw(c.setting, statsWithCounts(c.setting, {}));
        const std::vector<double> ticks = classTicks();
        ASSERT_EQ(ticks.size(), c.positions.size()) << c.what;
        for (size_t j = 0; j < ticks.size(); ++j) {
            EXPECT_NEAR(ticks[j], px(10 + c.positions[j]), kTol) << c.what << " bound " << j;
            // The same number may also label the frequency axis, so a label counts only with its
            // top 1.5 mm under the class axis and its centre on the tick. Exactly one must match:
            // a label drawn twice fails as well.
            int found = 0;
            for (const Primitive& label : surface.texts(c.labels[j]))
                if (std::abs(label.y1 - py(axisY() - 1.5f)) < kTol &&
                    std::abs((label.x1 + label.x2) / 2 - ticks[j]) < kTol) {
                    ++found;
                    EXPECT_NEAR(label.sizePt, 8, 1e-6);
                }
            EXPECT_EQ(found, 1) << c.what << " label " << c.labels[j];
        }
        // one bar per class, left to right, the open class up to the plot's end
        const auto bars = ofKind(surface, PrimitiveKind::Box);
        // As many bars as bounds: one fewer closed classes, plus the open class, which has no
        // bound on its right and runs to 55 mm. Bars are the only boxes expected in a block.
        ASSERT_EQ(bars.size(), c.positions.size()) << c.what;
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].x1, px(10 + c.positions[i]), kTol) << c.what << " bar " << i;
            const double right = i + 1 < c.positions.size() ? c.positions[i + 1] : 55;
            EXPECT_NEAR(bars[i].x2, px(10 + right), kTol) << c.what << " bar " << i;
            // no data: a bar of zero height in the bar colour on the axis
            EXPECT_NEAR(bars[i].y1, py(axisY()), kTol);
            EXPECT_NEAR(bars[i].y2, py(axisY()), kTol);
            EXPECT_EQ(bars[i].color, c.setting.BarColor);
            EXPECT_EQ(bars[i].widthDots, frame.ThinWidth);
        }
        // The middle of the plot: 10 + 55 / 2.
        EXPECT_NEAR(centreX("Ｎ　　値"), px(37.5), kTol);
        EXPECT_NEAR(surface.texts("Ｎ　　値")[0].y1, py(axisY() - 4), kTol);
    }
}

TEST(ChartGeometry, ClassAndValuePositions) {
    // 0.88 mm per N, as 50 stands at 44 mm. N 100 would come to 88 mm and is held at the plot's
    // end.
    const StratumStats byN = statsWithCounts(freeList("0,4,10,30,50", 1), {});
    EXPECT_NEAR(ClassPosition(byN, 3, 1), 3.52, kTol);
    EXPECT_NEAR(ValuePosition(byN, 3, 50), 44, kTol);
    EXPECT_NEAR(ValuePosition(byN, 3, 100), 55, kTol);  // cut to the plot width
    // With equal widths a value is interpolated inside its own class, so the scale changes at each
    // bound. Four slots of 13.75 mm: 10 lies a third of the way from 5 to 20, 30 halfway from 20
    // to 40. Above the last bound there is nothing to interpolate towards and the value goes to
    // the plot's end.
    const StratumStats even = statsWithCounts(freeList("0,5,20,40", 0), {});
    EXPECT_NEAR(ValuePosition(even, 2, 4), 11, kTol);          // 4/5 into the first slot of 13.75
    EXPECT_NEAR(ValuePosition(even, 2, 10), 13.75 + 13.75 / 3, kTol);
    EXPECT_NEAR(ValuePosition(even, 2, 30), 27.5 + 13.75 / 2, kTol);
    EXPECT_NEAR(ValuePosition(even, 2, 50), 55, kTol);         // above the last bound
    // The class from 0 to 0 has no width, so a plain interpolation in it would divide zero by
    // zero.
    const StratumStats repeated = statsWithCounts(freeList("0,0,10", 0), {});
    EXPECT_TRUE(std::isfinite(ValuePosition(repeated, 2, 0)));
}

// Steps run 1, 2, 5, 10, 20, 50 and so on, and the smallest that covers the maximum in ten steps
// is taken: 20 gives 2, while 21 would need more than ten steps of 2 and gives 5. The step is at
// least 1, also for zero, a negative maximum or NaN, and at most a million, so 1e9 gets 1e6.
TEST(ChartGeometry, CountTickSteps) {
    const std::pair<float, float> cases[] = {
        {0, 1},   {0.5f, 1},  {10, 1},      {10.5f, 2},    {20, 2},      {21, 5},           {50, 5},
        {51, 10}, {100, 10},  {101, 20},    {200, 20},     {201, 50},    {500, 50},         {1000, 100},
        {5e6f, 5e5f},         {5.1e6f, 1e6f}, {1e9f, 1e6f}, {-3, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (auto [m, step] : cases) EXPECT_FLOAT_EQ(CountTickStep(m), step) << m;
}

TEST_F(Block, FrequencyAxisByAxisMode) {
    // d is the distance of the caption's centre to the left of the frequency axis: 6 mm for
    // percent, 6.5 for counts, 8 on the page scale of 160. tallClass is the index of the bar whose
    // height is checked.
    struct Case {
        const char* what;
        int yAxisMode;
        std::vector<int> counts;
        float countAxisMax;
        std::map<double, std::string> ticks;  // height (mm) → label
        const char* caption[3];
        double d;
        int tallClass;
        double tallHeight;
    } cases[] = {
        {"percent", 0, {1, 3}, 10,
         {{0, "0"}, {10, "20"}, {20, "40"}, {30, "60"}, {40, "80"}, {50, "100"}},
         {"頻", "度", "(％)"}, 6, 1, 37.5},
        {"own count scale, 23 data", 1, {0, 0, 0, 23}, 30,
         {{0, "0"}, {50 * 5 / 23.0, "5"}, {50 * 10 / 23.0, "10"}, {50 * 15 / 23.0, "15"}, {50 * 20 / 23.0, "20"}},
         {"度", "数", "(個)"}, 6.5, 3, 50},
        {"page count scale 20", 2, {0, 17}, 20,
         {{0, "0"}, {5, "2"}, {10, "4"}, {15, "6"}, {20, "8"}, {25, "10"}, {30, "12"}, {35, "14"}, {40, "16"},
          {45, "18"}, {50, "20"}},
         {"度", "数", "(個)"}, 6.5, 1, 42.5},
        {"page count scale above 150", 2, {0, 40}, 160,
         {{0, "0"}, {50 * 20 / 160.0, "20"}, {50 * 40 / 160.0, "40"}, {50 * 60 / 160.0, "60"}, {50 * 80 / 160.0, "80"},
          {50 * 100 / 160.0, "100"}, {50 * 120 / 160.0, "120"}, {50 * 140 / 160.0, "140"}, {50, "160"}},
         {"度", "数", "(個)"}, 8, 1, 12.5},
        {"own count scale without data", 1, {}, 10, {{0, "0"}}, {"度", "数", "(個)"}, 6.5, 0, 0},
    };
    for (const Case& c : cases) {
        project.YAxisMode = c.yAxisMode;
        stats.CountAxisMax = c.countAxisMax;
        const StratumSetting s = equalPitch(5, 50);
        draw(s, statsWithCounts(s, c.counts));
        const auto ticks = countTicks();
        // The sizes must agree before the walk below: both maps are sorted by height and are read
        // side by side, so a missing tick would run the iterator past the end.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.what;
        auto want = c.ticks.begin();
        for (const auto& [h, label] : ticks) {
            EXPECT_NEAR(h, want->first, kTol) << c.what;
            EXPECT_EQ(label, want->second) << c.what;
            ++want;
        }
        // The caption stands upright, one text above the other, centred at 35, 25 and 15 mm above
        // the class axis.
        const double share[3] = {0.7, 0.5, 0.3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(centreX(c.caption[i]), px(10 - c.d), kTol) << c.what << " " << c.caption[i];
            EXPECT_NEAR(centreY(c.caption[i]), py(axisY() + 50 * share[i]), kTol) << c.what;
        }
        const auto bars = ofKind(surface, PrimitiveKind::Box);
        // Ten classes of width 5 up to 50 and the open one.
        ASSERT_EQ(bars.size(), 11u);
        EXPECT_NEAR(py(0) - bars[static_cast<size_t>(c.tallClass)].y2 - axisY(), c.tallHeight, kTol) << c.what;
        EXPECT_TRUE(allFinite(surface)) << c.what;
        // the axes are drawn again over the bars, bold
        const Primitive& last = surface.primitives.back();
        EXPECT_EQ(last.kind, PrimitiveKind::Line);
        EXPECT_EQ(last.widthDots, frame.BoldWidth);
        EXPECT_NEAR(last.x2, px(65), kTol);
    }
}

namespace {

struct RowDivisions {
    std::vector<double> lines;  // x of the division lines
};

}  // namespace

// A row is divided where the bounds of its states fall on the class axis, by the same positions as
// the bars, and each label stands midway between its two lines. At 1 mm per N the density bounds
// 4, 10, 30, 50 give lines at those distances and VD's centre at (50 + 55) / 2 = 52.5. At 2.2 mm
// per N the bound 30 would be at 66 mm, past the plot, so M runs from 22 to 55 with its centre at
// 38.5, and D and VD are left out.
TEST_F(Block, ScaleRowsDivideAtTheStateBounds) {
    struct Case {
        const char* what;
        StratumSetting setting;
        bool relDensity, consistency;
        std::vector<double> rdLines;               // distances from the axis
        std::vector<std::pair<const char*, double>> rdLabels;  // label → centre distance
        std::vector<double> csLines;
        std::vector<std::pair<const char*, double>> csLabels;
    } cases[] = {
        {"1 mm per N, both rows", equalPitch(5, 50), true, true,
         {0, 4, 10, 30, 50},
         {{"VL", 2}, {"L", 7}, {"M", 20}, {"D", 40}, {"VD", 52.5}},
         {0, 2, 4, 8, 15, 30},
         {{"VS", 1}, {"S", 3}, {"M", 6}, {"H", 11.5}, {"VH", 22.5}, {"C", 42.5}}},
        {"2.2 mm per N: dense states cut off", equalPitch(5, 20), true, false,
         {0, 8.8, 22},
         {{"VL", 4.4}, {"L", 15.4}, {"M", 38.5}},
         {}, {}},
        {"equal widths interpolate", freeList("0,5,20,40", 0), true, false,
         {0, 11, 13.75 + 13.75 / 3, 27.5 + 13.75 / 2},
         {{"VL", 5.5}, {"L", (11 + 13.75 + 13.75 / 3) / 2}, {"M", (13.75 + 13.75 / 3 + 27.5 + 13.75 / 2) / 2},
          {"D", (27.5 + 13.75 / 2 + 55) / 2}},
         {}, {}},
        {"consistency alone takes the first row", equalPitch(5, 50), false, true, {}, {},
         {0, 2, 4, 8, 15, 30},
         {{"VS", 1}, {"S", 3}, {"M", 6}, {"H", 11.5}, {"VH", 22.5}, {"C", 42.5}}},
    };
    for (const Case& c : cases) {
        StratumSetting s = c.setting;
        s.RelDensityScale = c.relDensity ? 1 : 0;
        s.ConsistencyScale = c.consistency ? 1 : 0;
        // Set on another stratum, since draw() replaces stratum 0. This keeps the class axis at
        // the same height in every case, also where stratum 0 shows just one row.
        project.Strata[7].RelDensityScale = 1;  // the page reserves two rows in every block
        project.Strata[7].ConsistencyScale = 1;
        draw(s, statsWithCounts(s, {}));
        ASSERT_EQ(frame.ScaleRowCount, 2);
        // Rows are 4 mm high at a pitch of 5 mm. With the axis at 118 the first runs from 110 down
        // to 106 and the second from 105 to 101, 1 mm above the block's bottom. Consistency moves
        // up into the first place when relative density is off.
        const double rdTop = axisY() - 8;
        const double csTop = axisY() - 8 - (c.relDensity ? 5 : 0);
        auto divisions = [&](double top) {
            std::vector<double> xs;
            // The x limits keep the line on the frequency axis, the 0 of each list, and drop the
            // ends of the row's box at x 0 and x 65.
            for (const Primitive& p : ofKind(surface, PrimitiveKind::Line))
                if (std::abs(p.x1 - p.x2) < 1e-6 && std::abs(p.y1 - py(top)) < 1e-4 &&
                    std::abs(p.y2 - py(top - 4)) < 1e-4 && p.x1 > px(9.99) && p.x1 < px(64.99))
                    xs.push_back(p.x1 - px(10));
            return xs;
        };
        auto checkRow = [&](double top, const std::vector<double>& lines,
                            const std::vector<std::pair<const char*, double>>& labels, const char* caption,
                            const char* row) {
            // A row that is switched off has empty lists; that it is really absent is checked by
            // its caption after both calls. An ASSERT in here leaves only this lambda, so the
            // checks after it still run.
            if (lines.empty()) return;
            const auto xs = divisions(top);
            ASSERT_EQ(xs.size(), lines.size()) << c.what << " " << row;
            for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], lines[i], kTol) << c.what << " " << row;
            for (const auto& [label, centre] : labels) {
                bool found = false;
                // M names a state in both rows, so the label is also chosen by the middle height
                // of its row. Its size may have been stepped down from 7 points to fit between the
                // lines, but not below 2.
                for (const Primitive& t : surface.texts(label))
                    if (std::abs((t.y1 + t.y2) / 2 - py(top - 2)) < kTol) {
                        found = true;
                        EXPECT_NEAR((t.x1 + t.x2) / 2, px(10 + centre), kTol) << c.what << " " << label;
                        EXPECT_LE(t.sizePt, 7 + 1e-6);
                        EXPECT_GE(t.sizePt, 2 - 1e-6);
                    }
                EXPECT_TRUE(found) << c.what << " " << row << " " << label;
            }
            EXPECT_NEAR(centreX(caption), px(5), kTol) << c.what;
            // the box from the block's left edge to the plot's right end
            int edges = 0;
            for (const Primitive& p : ofKind(surface, PrimitiveKind::Line))
                if (std::abs(p.y1 - p.y2) < 1e-6 && std::abs(p.x1 - px(0)) < 1e-4 && std::abs(p.x2 - px(65)) < 1e-4 &&
                    (std::abs(p.y1 - py(top)) < 1e-4 || std::abs(p.y1 - py(top - 4)) < 1e-4))
                    ++edges;
            EXPECT_EQ(edges, 2) << c.what << " " << row;
        };
        checkRow(rdTop, c.rdLines, c.rdLabels, "相対密度", "relative density");
        checkRow(csTop, c.csLines, c.csLabels, "コンシス", "consistency");
        EXPECT_EQ(surface.texts("相対密度").empty(), !c.relDensity) << c.what;
        EXPECT_EQ(surface.texts("コンシス").empty(), !c.consistency) << c.what;
        if (c.what == std::string("2.2 mm per N: dense states cut off")) {
            EXPECT_TRUE(surface.texts("D").empty());
            EXPECT_TRUE(surface.texts("VD").empty());
        }
    }
}

TEST_F(Block, ScaleRowCaptionsAreFittedIntoTheirRoom) {
    StratumSetting s = equalPitch(5, 50);
    s.RelDensityScale = 1;
    s.ConsistencyScale = 1;
    draw(s, statsWithCounts(s, {}));
    // Middles of the two rows: 8 mm to the row's top and 2 mm to its middle, then 5 mm more for
    // the second.
    const double rdMid = axisY() - 10, csMid = axisY() - 15;
    const auto rd = surface.texts("相対密度");
    ASSERT_EQ(rd.size(), 1u);
    EXPECT_LE(rd[0].x2 - rd[0].x1, 9 + 1e-4);
    // A tenth of a point larger would be too wide. This holds only if the size was really stepped
    // down, and no further than needed.
    EXPECT_GT(measure("相対密度", static_cast<float>(rd[0].sizePt) + 0.1f), 9);  // the first size that fits
    EXPECT_NEAR((rd[0].y1 + rd[0].y2) / 2, py(rdMid), kTol);
    // The consistency caption is split over two lines that meet at the row's middle. The upper
    // part is fitted to 7 mm and the lower one takes over its size, so both look alike.
    const auto top = surface.texts("コンシス"), bottom = surface.texts("テンシー");
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_LE(top[0].x2 - top[0].x1, 7 + 1e-4);
    EXPECT_FLOAT_EQ(static_cast<float>(bottom[0].sizePt), static_cast<float>(top[0].sizePt));
    EXPECT_NEAR(top[0].y2, py(csMid), kTol);
    EXPECT_NEAR(bottom[0].y1, py(csMid), kTol);
    EXPECT_NEAR((bottom[0].x1 + bottom[0].x2) / 2, px(5), kTol);
}

TEST(ChartGeometry, FittingStepsDownByATenthToTwoPoints) {
    RecordingSurface s(kPageW, kPageH);
    s.FontName = "ＭＳ Ｐゴシック";
    // fits at once
    EXPECT_FLOAT_EQ(FitFigureText(s, "VS", 7, 100, 1), 7.0f);
    EXPECT_FLOAT_EQ(s.FontSize, 7.0f);
    // never fits: 51 sizes from 7 down, the last a little above 2
    const float smallest = FitFigureText(s, "VS", 7, 0, 1.5f);
    EXPECT_GT(smallest, 2.0f);
    EXPECT_LT(smallest, 2.0001f);
    EXPECT_FLOAT_EQ(s.FontSize, smallest * 1.5f);
    // Built by the same repeated subtraction, because the rounding of 0.1f adds up over sixty
    // steps and 8 - 6 would not show it.
    float expect = 8;
    for (int i = 0; i < 60; ++i) expect -= 0.1f;
    EXPECT_FLOAT_EQ(FitFigureText(s, "相対密度", 8, 0, 1), expect);
    // in between: the first size that fits
    s.FontSize = 5;
    // The room is exactly the width at 5 points. After the call the font is still at the fitted
    // size, so the width can be read at once; one step back up must be too wide.
    const float room = s.TextWidth("VS");
    const float size = FitFigureText(s, "VS", 7, room, 1);
    EXPECT_LE(s.TextWidth("VS"), room);
    s.FontSize = size + 0.1f;
    EXPECT_GT(s.TextWidth("VS"), room);
    EXPECT_NEAR(size, 5, 0.11);  // 7 less twenty single-precision tenths lies just above 5
    // an allowed width that is not a number still ends
    EXPECT_LT(FitFigureText(s, "VS", 7, std::numeric_limits<float>::quiet_NaN(), 1), 2.0001f);
}

// The legend's symbols are centred at x 51, on the right, unless a tall bar stands there; then
// they move to x 16. Class 9 covers x 55 to 60, so its bar of 80 % (40 mm) pushes the legend left.
// The name is centred at x 37.5 on the plot's top and gives way only to a bar that nearly reaches
// it there: class 5, x 35 to 40, at 95 % is 47.5 mm high, at 80 % only 40.
TEST_F(Block, LegendAndNameAvoidTheTallestBar) {
    struct Case {
        const char* what;
        int yAxisMode;
        float countAxisMax;
        std::vector<int> counts;
        double legendX;   // distance from the block's left edge
        bool nameLeft;    // name's left edge at the legend, else centred
    } cases[] = {
        {"80 % in class 9", 0, 10, {2, 0, 0, 0, 0, 0, 0, 0, 0, 8}, 16, false},
        {"80 % in class 5", 0, 10, {2, 0, 0, 0, 0, 8}, 51, false},
        {"95 % in class 5", 0, 10, {1, 0, 0, 0, 0, 19}, 51, true},
        {"95 % in class 3", 0, 10, {1, 0, 0, 19}, 51, false},
        {"95 % in class 9", 1, 10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 19}, 16, false},
        {"page scale 40: 20 of 25 is half the axis", 2, 40, {5, 0, 0, 0, 0, 0, 0, 0, 0, 20}, 51, false},
        {"page scale 30: 25 of 25 is most of it", 2, 30, {0, 0, 0, 0, 0, 0, 0, 0, 0, 25}, 16, false},
    };
    // What counts is the height drawn, not the share of the data: 20 of 25 on a page scale of 40
    // is 25 mm and leaves the legend on the right, while 25 on a scale of 30 is 41.7 mm and moves
    // it.
    for (const Case& c : cases) {
        project.YAxisMode = c.yAxisMode;
        stats.CountAxisMax = c.countAxisMax;
        StratumSetting s = equalPitch(5, 50);
        s.Name = "シルト質砂";
        draw(s, statsWithCounts(s, c.counts));
        EXPECT_NEAR(centreX("Ｎ"), px(c.legendX), kTol) << c.what;
        const auto name = surface.texts("シルト質砂");
        ASSERT_EQ(name.size(), 1u);
        if (c.nameLeft)
            EXPECT_NEAR(name[0].x1, px(c.legendX), kTol) << c.what;
        else
            EXPECT_NEAR((name[0].x1 + name[0].x2) / 2, px(37.5), kTol) << c.what;
        EXPECT_NEAR(name[0].y2, py(plotTop()), kTol) << c.what;
        EXPECT_NEAR(name[0].sizePt, 10, 1e-6);
    }
}

// Nt is the mean less half the deviation: 12.346 - 1.6 = 10.746, shown as 10.75, and 2.5 - 0.5 =
// 2. It has a line only when TypicalN is 1. StDevMode chooses the symbol, ｓ for 1 and σ for 0.
TEST_F(Block, LegendLinesAlignOnTheirTemplates) {
    struct Case {
        int figDcml, stDevMode, typicalN;
        float mean, sd;
        int count;
        const char *meanText, *sdSymbol, *sdText, *ntText;
    } cases[] = {
        {2, 1, 1, 12.346f, 3.2f, 7, "12.35", "ｓ", "3.20", "10.75"},
        {1, 0, 0, 8.25f, 0.05f, 12, "8.3", "σ", "0.1", nullptr},
        {0, 1, 1, 2.5f, 1, 3, "3", "ｓ", "1", "2"},
    };
    for (const Case& c : cases) {
        settings.FigDcml = c.figDcml;
        project.StDevMode = c.stDevMode;
        project.TypicalN = c.typicalN;
        const StratumSetting s = equalPitch(5, 50);
        // Braces make this one class holding all the data, not a list of that many zeros. The bar
        // is in class 0 at the far left, so the legend keeps its place at x 51.
        std::vector<int> counts{c.count};
        draw(s, statsWithCounts(s, counts, c.mean, c.sd));
        const double lx = px(51), top = py(plotTop() - 5);
        const std::string format = DecimalFormatOf(c.figDcml);
        // Values end where a template text of fixed length would end, so they align on the right
        // whatever their digits. The template has as many decimals as FigDcml asks for; the count,
        // a whole number, has a template of its own.
        const double valueEnd = lx + measure("N =000" + format, 9), countEnd = lx + measure("N =0000", 9);
        // The symbols are centred on lx, so the equals signs begin half a symbol's width after the
        // right edge of Ｎ.
        const double eqLeft = lx + measure("Ｎ", 9);
        struct Line {
            const char* symbol;
            const char* value;
            double top;
            double end;
        };
        std::vector<Line> lines{{"Ｎ", c.meanText, top, valueEnd},
                                {c.sdSymbol, c.sdText, top + 3, valueEnd},
                                {"ｎ", nullptr, top + 6, countEnd}};
        const std::string countText = std::to_string(c.count);
        if (c.ntText) lines.push_back({"Nt", c.ntText, top + 9, valueEnd});
        EXPECT_EQ(surface.texts("Nt").empty(), c.ntText == nullptr);
        EXPECT_EQ(surface.texts("=").size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const auto sym = surface.texts(l.symbol);
            ASSERT_EQ(sym.size(), 1u) << l.symbol;
            EXPECT_NEAR((sym[0].x1 + sym[0].x2) / 2, lx, kTol) << l.symbol;
            EXPECT_NEAR(sym[0].y1, l.top, kTol) << l.symbol;
            EXPECT_NEAR(sym[0].sizePt, 9, 1e-6);
            const std::string value = l.value ? l.value : countText;
            // Looked for on its own line, as the same text can occur twice: in the last case both
            // the mean and the count read 3.
            bool found = false;
            for (const Primitive& t : surface.texts(value))
                if (std::abs(t.y1 - l.top) < kTol) {
                    found = true;
                    EXPECT_NEAR(t.x2, l.end, kTol) << value;
                }
            EXPECT_TRUE(found) << l.symbol << " " << value;
            const auto eq = surface.texts("=");
            ASSERT_GT(eq.size(), i);
            EXPECT_NEAR(eq[i].x1, eqLeft, kTol);
            EXPECT_NEAR(eq[i].y1, l.top, kTol);
        }
        // the bar over the mean symbol
        bool bar = false;
        const double w = measure("Ｎ", 9);
        for (const Primitive& p : ofKind(surface, PrimitiveKind::Line))
            if (p.widthDots == frame.MeanBarWidth && std::abs(p.y1 - (top - 0.1)) < 1e-3 &&
                std::abs(p.x1 - (lx - w / 2)) < kTol && std::abs(p.x2 - (lx + w / 2)) < kTol)
                bar = true;
        EXPECT_TRUE(bar) << c.figDcml;
    }
}

// Each case leaves no usable scale for the class axis: no closed class, a last bound of 0 to
// divide by, classes that never advance, or a hundred classes of half an N. Bars, ticks and state
// labels are then left out, but the name and the caption of the scale row are still drawn.
TEST_F(Block, DivisionsThatCannotBePlacedDrawNoBarsAndNothingNonFinite) {
    struct Case {
        const char* what;
        StratumSetting setting;
    } cases[] = {
        {"one bound", freeList("50", 1)},
        {"one bound, equal widths", freeList("50", 0)},
        {"no bounds", freeList("", 1)},
        {"last bound 0", freeList("0,0", 1)},
        {"class width 0", equalPitch(0, 50)},
        {"too many classes", equalPitch(0.5f, 50)},
    };
    project.YAxisMode = 2;
    for (const Case& c : cases) {
        StratumSetting s = c.setting;
        s.RelDensityScale = 1;
        s.ConsistencyScale = 1;
        StratumStats st = statsWithCounts(s, {3});
        // The stratum has data although there is no class to draw them in.
        st.Count = 3;
        draw(s, st);
        EXPECT_TRUE(ofKind(surface, PrimitiveKind::Box).empty()) << c.what;
        EXPECT_TRUE(classTicks().empty()) << c.what;
        EXPECT_TRUE(surface.texts("VL").empty()) << c.what;
        EXPECT_EQ(surface.texts(s.Name).size(), 1u) << c.what;
        EXPECT_EQ(surface.texts("相対密度").size(), 1u) << c.what;
        EXPECT_TRUE(allFinite(surface)) << c.what;
    }
}

// All three axis modes are run because each divides by another total, and in mode 2 the page's
// maximum itself is NaN. The mean is NaN and the deviation infinite, so the legend must write ---
// in place of a number, and no coordinate may take up a value that isn't finite.
TEST_F(Block, ValuesThatAreNotNumbersNeverBreakTheBlock) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    project.TypicalN = 1;
    for (int yAxisMode : {0, 1, 2}) {
        project.YAxisMode = yAxisMode;
        stats.CountAxisMax = yAxisMode == 2 ? nan : 10;
        StratumSetting s = freeList("0,0,10", 0);  // repeated bound, equal widths
        s.RelDensityScale = 1;
        StratumStats st = statsWithCounts(s, {1, 2, 3}, nan, inf);
        st.ClassFreq[1] = nan;
        st.ModeFreq = nan;
        draw(s, st);
        EXPECT_TRUE(allFinite(surface)) << yAxisMode;
        EXPECT_FALSE(surface.texts("---").empty());
        EXPECT_EQ(surface.texts(s.Name).size(), 1u);
    }
}
