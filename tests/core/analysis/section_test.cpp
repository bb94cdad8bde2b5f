// The geological section: the rules that join the strata between two
// neighbouring borings (as a table of small columns worked out by hand),
// the ground distances through PROJ, and the choice of borings by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/analysis/geodesy.h"
#include "core/analysis/section.h"
#include "core/analysis/section_input.h"

using namespace nchi;

namespace {

namespace fs = std::filesystem;

// A column: collar, distance and layers as (bottom depth, stratum).
SectionBoring column(double x, double collar, std::vector<std::pair<double, int>> layers) {
    SectionBoring b;
    b.Name = "B" + std::to_string(static_cast<int>(x));
    b.Distance = x;
    b.Collar = collar;
    for (const auto& [bottom, stratum] : layers) {
        b.Layers.push_back(SectionLayer{bottom, stratum, stratum < 0 ? "不明" : "S" + std::to_string(stratum), ""});
        b.Depth = std::max(b.Depth, bottom);
    }
    return b;
}

struct Line {
    int stratum;
    double x1, y1, x2, y2;
    bool dashed;
};

struct GapCase {
    const char* name;
    SectionBoring a, b;
    std::vector<UnitJoin> left, right;  // the fate of each unit, top down
    std::vector<Line> lines;            // every boundary drawn between them
};

const char* joinName(UnitJoin j) {
    switch (j) {
        case UnitJoin::Joined: return "joined";
        case UnitJoin::PinchedOut: return "pinched out";
        case UnitJoin::NotReached: return "not reached";
        case UnitJoin::Column: return "column";
    }
    return "?";
}

constexpr UnitJoin J = UnitJoin::Joined, P = UnitJoin::PinchedOut, N = UnitJoin::NotReached, C = UnitJoin::Column;

}  // namespace

TEST(SectionGeometry, UnitsJoinPinchOutRunOnOrStayInTheirColumn) {
    const std::vector<GapCase> cases = {
        // one unit each of s0 and s1 in both: s0's bottom from 10-2 = 8 to
        // 8-3 = 5; s1 ends both columns (10-5 = 5, 8-6 = 2): dashed
        {"joined", column(0, 10, {{2, 0}, {5, 1}}), column(20, 8, {{3, 0}, {6, 1}}), {J, J}, {J, J},
         {{0, 0, 8, 20, 5, false}, {1, 0, 5, 20, 2, true}}},
        // s1 only in the left boring, with s0 and s2 around it joined: its
        // bottom (10-4 = 6) runs to the point halfway (x 10) on s0's
        // bottom line (8 at both ends)
        {"pinched out halfway", column(0, 10, {{2, 0}, {4, 1}, {8, 2}}), column(20, 10, {{2, 0}, {8, 2}}),
         {J, P, J}, {J, J},
         {{0, 0, 8, 20, 8, false}, {2, 0, 2, 20, 2, true}, {1, 0, 6, 10, 8, false}}},
        // the right boring ends at 12-3 = 9, above the top of s1 in the
        // left one (10-2 = 8): s1 runs on at 8 and 0, dashed; s0's bottom
        // (8) reaches the right boring, which ends in s0, at min(9, 8) = 8
        {"not reached", column(0, 10, {{2, 0}, {10, 1}}), column(20, 12, {{3, 0}}), {J, N}, {J},
         {{0, 0, 8, 20, 8, true}, {1, 0, 8, 20, 8, true}, {1, 0, 0, 20, 0, true}}},
        // the same but the right boring goes on to 12-5 = 7, below s1's
        // top: s1 and s2 pinch out on s0's bottom line, joined from 8 to
        // 12-3 = 9, at its midpoint 8.5
        {"reached but absent", column(0, 10, {{2, 0}, {10, 1}}), column(20, 12, {{3, 0}, {5, 2}}), {J, P}, {J, P},
         {{0, 0, 8, 20, 9, false}, {1, 0, 0, 10, 8.5, true}, {2, 20, 7, 10, 8.5, true}}},
        // layers of no stratum stay in their columns, each a unit of its
        // own; s0 below them is joined (10-4 = 6 to 10-5 = 5)
        {"unnamed not joined", column(0, 10, {{1, -1}, {2, -1}, {4, 0}}), column(20, 10, {{2, -1}, {5, 0}}),
         {C, C, J}, {C, J}, {{0, 0, 6, 20, 5, true}}},
        // s0 over s1 on the left, s1 over s0 on the right: only one of them
        // can be joined without crossing; the other pinches out on both sides
        {"crossing order", column(0, 10, {{2, 0}, {4, 1}}), column(20, 10, {{2, 1}, {4, 0}}), {P, J}, {J, P},
         {{1, 0, 6, 20, 8, true}, {0, 0, 8, 10, 10, false}, {0, 20, 6, 10, 7, true}}},
        // a stratum of two units in one column: the units join in their
        // order, s0 (8 to 7) and s1 (6 to 5, the right column ending in it:
        // dashed); the lower s0 is left over and pinches out on s1's line
        // halfway, at (6 + 5)/2 = 5.5
        {"two units of one stratum", column(0, 10, {{2, 0}, {4, 1}, {6, 0}}), column(20, 10, {{3, 0}, {5, 1}}),
         {J, J, P}, {J, J},
         {{0, 0, 8, 20, 7, false}, {1, 0, 6, 20, 5, true}, {0, 0, 4, 10, 5.5, true}}},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CrossSection s = ComputeSection({c.a, c.b});
        ASSERT_EQ(s.Gaps.size(), 1u);
        const SectionGap& gap = s.Gaps[0];
        std::vector<std::string> fates[2];
        for (const UnitFate& f : gap.Fates) fates[f.Side].push_back(joinName(f.Join));
        std::vector<std::string> left, right;
        for (UnitJoin j : c.left) left.push_back(joinName(j));
        for (UnitJoin j : c.right) right.push_back(joinName(j));
        EXPECT_EQ(fates[0], left);
        EXPECT_EQ(fates[1], right);
        ASSERT_EQ(gap.Lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            const SectionLine& got = gap.Lines[i];
            const Line& want = c.lines[i];
            EXPECT_EQ(got.Stratum, want.stratum);
            EXPECT_DOUBLE_EQ(got.From.X, want.x1);
            EXPECT_DOUBLE_EQ(got.From.Y, want.y1);
            EXPECT_DOUBLE_EQ(got.To.X, want.x2);
            EXPECT_DOUBLE_EQ(got.To.Y, want.y2);
            EXPECT_EQ(got.Dashed, want.dashed);
        }
    }
}

TEST(SectionGeometry, ConsecutiveLayersOfAStratumAreOneUnitAndTheWaterIsJoined) {
    SectionBoring a = column(0, 10, {{1, 0}, {3, 0}, {4, -1}, {6, 1}});
    SectionBoring b = column(30, 9, {{2, 0}, {7, 1}});
    a.WaterDepth = 1.5;
    b.WaterDepth = 0.5;
    const CrossSection s = ComputeSection({a, b});
    ASSERT_EQ(s.Units[0].size(), 3u);
    EXPECT_EQ(s.Units[0][0].Stratum, 0);
    EXPECT_DOUBLE_EQ(s.Units[0][0].Top, 10);
    EXPECT_DOUBLE_EQ(s.Units[0][0].Bottom, 7);  // both layers of s0: 10 - 3
    EXPECT_TRUE(s.Units[0][0].BaseReached);
    EXPECT_FALSE(s.Units[0][2].BaseReached);
    ASSERT_EQ(s.Gaps[0].Water.size(), 2u);
    EXPECT_DOUBLE_EQ(s.Gaps[0].Water[0].Y, 8.5);
    EXPECT_DOUBLE_EQ(s.Gaps[0].Water[1].Y, 8.5);
    EXPECT_DOUBLE_EQ(s.Top, 10);
    EXPECT_DOUBLE_EQ(s.Bottom, 2);  // 9 - 7
    EXPECT_DOUBLE_EQ(s.Length, 30);
}

TEST(SectionDistances, GeodesicOnGrs80AndTheTokyoDatumShifted) {
    // Two borings 0.8544" of latitude and 0.7261" of longitude apart at
    // 36°00'20": with GRS80 (a = 6378137, e² = 0.00669438) the radii there
    // are M = a(1-e²)/(1-e² sin²φ)^1.5 = 6357488.4 m and N = a/(1-e²
    // sin²φ)^0.5 = 6385527.7 m, so north 6357488.4 × 0.8544 × 4.8481e-6 =
    // 26.3343 m, east 6385527.7 × cos φ (0.80896) × 0.7261 × 4.8481e-6 =
    // 18.1842 m, and the distance √(26.3343² + 18.1842²) = 32.0025 m.
    const LatLon a{36 + 19.8341 / 3600, 136 + 23 / 60.0 + 53.1311 / 3600};
    const LatLon b{36 + 20.6885 / 3600, 136 + 23 / 60.0 + 53.8572 / 3600};
    EXPECT_NEAR(GroundDistance(a, b), 32.0025, 0.0005);
    EXPECT_DOUBLE_EQ(GroundDistance(a, a), 0);

    // Tokyo datum to JGD2011 near 36° N 139° E: the approximate formulas of
    // the survey authority, Δφ = -0.00010695φ + 0.000017464λ + 0.0046017
    // = +0.003179° (11.44") and Δλ = -0.000046038φ - 0.000083043λ +
    // 0.010040 = -0.003160° (-11.38"), agree with PROJ's shift to a few metres.
    std::string why;
    const std::optional<LatLon> shifted = ToJgd2011(LatLon{36, 139}, GeoDatum::Tokyo, &why);
    ASSERT_TRUE(shifted) << why;
    EXPECT_NEAR((shifted->Latitude - 36) * 3600, 11.44, 0.3);
    EXPECT_NEAR((shifted->Longitude - 139) * 3600, -11.38, 0.3);
    // offline PROJ shifts by the three parameters of "Tokyo to JGD2000 (1)"
    const std::optional<DatumShiftInfo> shift = TokyoShiftInfo();
    ASSERT_TRUE(shift);
    EXPECT_NE(shift->Description.find("Tokyo to JGD2000"), std::string::npos) << shift->Description;
    const std::optional<LatLon> same = ToJgd2011(LatLon{36, 139}, GeoDatum::Jgd);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Latitude, 36);

    struct Code {
        const char* code;
        std::optional<GeoDatum> datum;
    };
    for (const Code& c : std::vector<Code>{{"0", GeoDatum::Tokyo}, {"00", GeoDatum::Tokyo}, {"1", GeoDatum::Jgd},
                                           {"01", GeoDatum::Jgd}, {" 02 ", GeoDatum::Jgd}, {"", GeoDatum::Jgd},
                                           {"3", std::nullopt}, {"x", std::nullopt}}) {
        SCOPED_TRACE(std::string("code '") + c.code + "'");
        EXPECT_EQ(DatumOfCode(c.code), c.datum);
    }
}

namespace {

SectionSource source(const std::string& name, std::optional<LatLon> at, std::string problem = "") {
    SectionSource s;
    s.Name = name;
    s.Position = at;
    s.Collar = 10;
    s.Problem = std::move(problem);
    s.Boring = column(0, 10, {{5, 0}});
    s.Boring.Name = name;
    return s;
}

}  // namespace

TEST(SectionChoice, DistancesAddUpAndEveryBadNameIsRefusedWithItsReason) {
    // on one meridian at 36°, 1" of latitude is M × 4.8481e-6 = 30.82 m;
    // named B-3, B-1, B-2 the last is 3" + 1" = 4" = 123.3 m along
    const LatLon p1{36, 139}, p2{36 + 1 / 3600.0, 139}, p3{36 + 3 / 3600.0, 139};
    const std::vector<SectionSource> sources = {
        source("B-1", p1), source("B-2", p2), source("B-3", p3), source("B-4", std::nullopt, "位置（緯度経度）がありません"),
        source("B-5", p1), source("B-5", p2)};
    const ChosenSection ok = ChooseSection(sources, {"B-3", "B-1", "B-2"});
    ASSERT_TRUE(ok.ok()) << RefusalText(ok.Refused);
    ASSERT_EQ(ok.Borings.size(), 3u);
    EXPECT_EQ(ok.Borings[0].Name, "B-3");
    EXPECT_DOUBLE_EQ(ok.Borings[0].Distance, 0);
    EXPECT_NEAR(ok.Borings[1].Distance, GroundDistance(p3, p1), 1e-9);
    EXPECT_NEAR(ok.Borings[2].Distance, GroundDistance(p3, p1) + GroundDistance(p1, p2), 1e-9);
    EXPECT_NEAR(ok.Borings[2].Distance, 4 * 30.82, 0.05);

    struct Refused {
        const char* name;
        std::vector<std::string> names;
        std::string refusal;
    };
    for (const Refused& r : std::vector<Refused>{
             {"unknown name", {"B-1", "B-9"}, "B-9: このボーリングはありません"},
             {"no position", {"B-1", "B-4"}, "B-4: 位置（緯度経度）がありません"},
             {"named twice", {"B-1", "B-2", "B-1"}, "B-1: 2回指定されています"},
             {"two borings of the name", {"B-1", "B-5"}, "B-5: この名前のボーリングが2本あります"},
             {"one boring only", {"B-1"}, "断面には2本以上のボーリングを指定してください"},
         }) {
        SCOPED_TRACE(r.name);
        const ChosenSection c = ChooseSection(sources, r.names);
        EXPECT_FALSE(c.ok());
        EXPECT_TRUE(c.Borings.empty());
        EXPECT_EQ(RefusalText(c.Refused), r.refusal);
    }
    EXPECT_EQ(SectionNamesOf(" R2 BV-1, R2 BV-2 ,,R2 BV-3"),
              (std::vector<std::string>{"R2 BV-1", "R2 BV-2", "R2 BV-3"}));
}

TEST(SectionChoice, DeliveredPairThirtyTwoMetresApart) {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const fs::path sets = env && *env ? env : NCHI_SHARED_DELIVERY;
    const fs::path data = sets / "18000230652004105" / "BORING" / "DATA";
    if (!fs::is_directory(data)) GTEST_SKIP() << "the delivered set is not at " << data;
    NchiProject p;
    for (int i = 0; i < 3; ++i)
        p.Borings[static_cast<size_t>(i)].NFile = (data / ("BED000" + std::to_string(i + 1) + ".XML")).string();
    const std::vector<SectionSource> sources = SectionSources(p);
    // R2 BV-1 and R2 BV-2 (datum 02, JGD2011): the pair worked out in
    // GeodesicOnGrs80AndTheTokyoDatumShifted, 32.0025 m; collars 118.05
    // and 108.34 as the files write them
    const ChosenSection c = ChooseSection(sources, {"R2 BV-1", "R2 BV-2"});
    ASSERT_TRUE(c.ok()) << RefusalText(c.Refused);
    EXPECT_NEAR(c.Borings[1].Distance, 32.0025, 0.0005);
    EXPECT_DOUBLE_EQ(c.Borings[0].Collar, 118.05);
    EXPECT_DOUBLE_EQ(c.Borings[1].Collar, 108.34);
    EXPECT_GT(c.Borings[0].Depth, 0);
}
