// The soil patterns and the depth scale shared by the boring log and the
// geological section.
#include "render/soil_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "render/depth_scale.h"
#include "render/recording_surface.h"

using namespace nchi;

TEST(SoilPattern, EachKindOfLayerHasItsPattern) {
    struct Case {
        const char* name;
        const char* symbol;
        SoilPattern pattern;
    };
    for (const Case& c : {
             Case{"砂礫", "", SoilPattern::Gravel},
             Case{"シルト混じり細砂", "", SoilPattern::Sand},
             Case{"礫混じり砂質粘土", "", SoilPattern::Clay},
             Case{"砂質シルト", "", SoilPattern::Silt},
             Case{"シルト質粘土", "", SoilPattern::Clay},  // the last word decides
             Case{"有機質シルト", "", SoilPattern::Silt},
             Case{"腐植土", "", SoilPattern::Clay},
             Case{"Am2", "", SoilPattern::Silt},
             Case{"Ac1", "", SoilPattern::Clay},
             Case{"盛土（砂礫）", "", SoilPattern::Fill},  // fill whatever it is made of
             Case{"表土", "BS_GS", SoilPattern::Fill},
             Case{"風化泥岩", "", SoilPattern::Rock},
             Case{"表土", "SF", SoilPattern::Sand},  // the symbol where the name tells nothing
             Case{"表土", "MS", SoilPattern::Silt},
             Case{"表土", "", SoilPattern::Blank},
             Case{"崖錐堆積物", "Tl", SoilPattern::Blank},
         }) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.symbol);
        EXPECT_EQ(PatternOfLayer(c.name, c.symbol), c.pattern);
    }
    EXPECT_STREQ(SoilPatternName(SoilPattern::Silt), "シルト");
    EXPECT_STREQ(SoilPatternName(SoilPattern::Blank), "");
}

// A U-shaped area (open at the top between x = 4 and 6):
//   (0,0)-(4,0)-(4,6)-(6,6)-(6,0)-(10,0)-(10,10)-(0,10)
TEST(SoilPattern, SegmentsAreCutToAConcaveArea) {
    const std::vector<SurfacePoint> u{{0, 0}, {4, 0}, {4, 6}, {6, 6}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};
    // y = 3 crosses both arms: x 0..4 and 6..10
    auto pieces = SegmentInsidePolygon({-5, 3}, {15, 3}, u);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first.x, 0, 1e-4);
    EXPECT_NEAR(pieces[0].second.x, 4, 1e-4);
    EXPECT_NEAR(pieces[1].first.x, 6, 1e-4);
    EXPECT_NEAR(pieces[1].second.x, 10, 1e-4);
    // y = 8 runs below the gap: one piece, 0..10
    pieces = SegmentInsidePolygon({-5, 8}, {15, 8}, u);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].first.x, 0, 1e-4);
    EXPECT_NEAR(pieces[0].second.x, 10, 1e-4);
    // a segment starting inside keeps its start; one wholly in the gap is gone
    pieces = SegmentInsidePolygon({2, 8}, {2, 20}, u);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].first.y, 8, 1e-4);
    EXPECT_NEAR(pieces[0].second.y, 10, 1e-4);
    EXPECT_TRUE(SegmentInsidePolygon({5, 1}, {5, 5}, u).empty());
}

// Every mark of every pattern lies inside the area it fills, and each
// pattern draws something in an area of a few millimetres.
TEST(SoilPattern, MarksStayInsideTheArea) {
    // a slanted quadrilateral like a layer between two section columns, and
    // the U of the test above at 3 mm units
    const std::vector<std::vector<SurfacePoint>> areas{
        {{10, 20}, {40, 26}, {40, 38}, {10, 31}},
        {{0, 0}, {12, 0}, {12, 18}, {18, 18}, {18, 0}, {30, 0}, {30, 30}, {0, 30}},
    };
    for (SoilPattern p : {SoilPattern::Sand, SoilPattern::Gravel, SoilPattern::Clay, SoilPattern::Silt,
                          SoilPattern::Fill, SoilPattern::Rock}) {
        for (size_t a = 0; a < areas.size(); ++a) {
            SCOPED_TRACE(std::string(SoilPatternName(p)) + " in area " + std::to_string(a));
            RecordingSurface s(100, 100);
            s.ForeColor = rgb(1, 2, 3);
            DrawSoilPattern(s, p, areas[a]);
            EXPECT_EQ(s.ForeColor, rgb(1, 2, 3));  // the surface's colour is left as it was
            ASSERT_GT(s.primitives.size(), 3u);
            // a point on the edge counts as inside: test it nudged towards the inside
            auto inside = [&](double x, double y) {
                for (double dx : {-0.01, 0.0, 0.01})
                    for (double dy : {-0.01, 0.0, 0.01})
                        if (PointInPolygon({static_cast<float>(x + dx), static_cast<float>(y + dy)}, areas[a]))
                            return true;
                return false;
            };
            for (const Primitive& m : s.primitives) {
                if (m.kind == PrimitiveKind::Line) {
                    EXPECT_TRUE(inside(m.x1, m.y1)) << m.x1 << "," << m.y1;
                    EXPECT_TRUE(inside(m.x2, m.y2)) << m.x2 << "," << m.y2;
                    EXPECT_TRUE(inside((m.x1 + m.x2) / 2, (m.y1 + m.y2) / 2));
                } else {
                    ASSERT_EQ(m.kind, PrimitiveKind::Circle);
                    for (double dx : {-m.x2, m.x2}) EXPECT_TRUE(inside(m.x1 + dx, m.y1));
                    for (double dy : {-m.x2, m.x2}) EXPECT_TRUE(inside(m.x1, m.y1 + dy));
                }
            }
        }
    }
    RecordingSurface s(100, 100);
    DrawSoilPattern(s, SoilPattern::Blank, areas[0]);
    DrawSoilPattern(s, SoilPattern::Clay, {{0, 0}, {10, 0}});  // not an area
    EXPECT_TRUE(s.primitives.empty());
}

// Two boxes side by side carry the clay lines at the same heights (the grid
// is fixed to the surface, not to each box), 1.5 mm apart: a box from y = 10
// to 14 has lines at 10.5, 12 and 13.5.
TEST(SoilPattern, PatternsJoinAcrossNeighbouringAreas) {
    RecordingSurface s(100, 100);
    DrawSoilPatternBox(s, SoilPattern::Clay, 0, 10, 20, 14);
    DrawSoilPatternBox(s, SoilPattern::Clay, 20, 10, 35, 14);
    std::multiset<long> left, right;
    for (const Primitive& m : s.primitives) {
        ASSERT_EQ(m.kind, PrimitiveKind::Line);
        EXPECT_NEAR(m.y1, m.y2, 1e-6);
        (m.x1 < 20 ? left : right).insert(std::lround(m.y1 * 10));
    }
    EXPECT_EQ(left, (std::multiset<long>{105, 120, 135}));
    EXPECT_EQ(left, right);
}

TEST(SoilPattern, LightTintMixesTheColourWithWhite) {
    // red 200 at 0.25: 255 - 55 * 0.25 = 241.25 -> 241; green 0: 255 - 63.75 -> 191
    EXPECT_EQ(LightTint(rgb(200, 0, 255), 0.25f), rgb(241, 191, 255));
    EXPECT_EQ(LightTint(rgb(10, 20, 30), 0.0f), kWhite);
    EXPECT_EQ(LightTint(rgb(10, 20, 30), 1.0f), rgb(10, 20, 30));
}

// 1:100 on a strip from y = 50 mm, 235 mm high: 10 mm to the metre, 23 whole
// metres a sheet (230 mm drawn), the second sheet from 23 m to 46 m.
TEST(DepthScale, DepthsToPaperAndSheets) {
    const DepthScale scale(100, 50, 235);
    EXPECT_DOUBLE_EQ(scale.mmPerMetre(), 10);
    EXPECT_DOUBLE_EQ(scale.metresPerSheet(), 23);
    EXPECT_DOUBLE_EQ(scale.stripBottomMm(), 280);
    EXPECT_DOUBLE_EQ(scale.y(0, 2.35), 73.5);
    EXPECT_DOUBLE_EQ(scale.y(1, 25.0), 70);     // 2 m below the second sheet's top
    EXPECT_DOUBLE_EQ(scale.yOnSheet(0, 30), 280);  // held to the strip
    struct Case {
        double bottom;
        int sheets;
    };
    for (const Case& c : {Case{0, 1}, Case{10, 1}, Case{23, 1}, Case{23.01, 2}, Case{46, 2}, Case{46.5, 3}}) {
        SCOPED_TRACE(c.bottom);
        EXPECT_EQ(scale.sheetCount(c.bottom), c.sheets);
    }
    EXPECT_EQ(scale.sheetOf(22.99), 0);
    EXPECT_EQ(scale.sheetOf(23), 1);  // a layer starting on the break is drawn below it
    EXPECT_TRUE(scale.shows(0, 20, 25));
    EXPECT_TRUE(scale.shows(1, 20, 25));
    EXPECT_FALSE(scale.shows(1, 20, 23));  // it only touches the break
    EXPECT_TRUE(scale.holds(0, 23));

    // 1:200: 5 mm to the metre, 47 m a sheet; 1:50: 20 mm, 11 m
    EXPECT_DOUBLE_EQ(DepthScale(200, 0, 235).metresPerSheet(), 47);
    EXPECT_DOUBLE_EQ(DepthScale(50, 0, 235).metresPerSheet(), 11);
    // a section column from 12.5 m above its top: sheet 0 starts there
    EXPECT_DOUBLE_EQ(DepthScale(100, 0, 100, -12.5).y(0, 0), 125);
    // nonsense is 1:100
    EXPECT_DOUBLE_EQ(DepthScale(0, 0, 100).mmPerMetre(), 10);
}

// Ticks every 0.1 m on the second sheet of 23 m: 23.0 ... 46.0 is 231 ticks,
// of them 24 whole metres; cut at 30.05 m: 23.0 ... 30.0, 71 ticks, 8 major.
TEST(DepthScale, TicksOfASheet) {
    const DepthScale scale(100, 50, 235);
    auto count = [](const std::vector<DepthTick>& ticks, bool major) {
        long n = 0;
        for (const DepthTick& t : ticks) n += major ? t.major : 1;
        return n;
    };
    const auto all = scale.ticks(1);
    EXPECT_EQ(count(all, false), 231);
    EXPECT_EQ(count(all, true), 24);
    EXPECT_NEAR(all.front().depth, 23, 1e-9);
    EXPECT_TRUE(all.front().major);
    const auto cut = scale.ticks(1, 0.1, 30.05);
    EXPECT_EQ(count(cut, false), 71);
    EXPECT_EQ(count(cut, true), 8);
}
