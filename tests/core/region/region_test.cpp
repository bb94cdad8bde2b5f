// A region of exchange files: the files found and what became of each, the
// tests in their strata, the statistics in double precision, the outputs
// independent of the thread count and of the order of the listing, and the
// real collection against the same borings taken as projects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "core/formats/boring_xml.h"
#include "core/region/region.h"
#include "core/region/region_report.h"
#include "core/region/region_statistics.h"
#include "core/region/region_strata.h"
#include "core/analysis/statistics.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "test_util.h"

namespace nchi {
namespace {

namespace fs = std::filesystem;

// --- small hand-made files -------------------------------------------------------

struct Test {
    const char* depth;
    const char* blows;
    const char* pen;
};
struct Layer {
    const char* bottom;
    const char* name;
};

// An exchange data file (3.00) with the tests given as totals.
std::string exchangeFile(const std::string& name, const std::string& position, const std::string& height,
                         const std::vector<Layer>& layers, const std::vector<Test>& tests) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報 DTD_version=\"3.00\">\n<標題情報>\n"
                    "<調査基本情報><ボーリング名>" +
                    name + "</ボーリング名></調査基本情報>\n" + position;
    if (!height.empty()) x += "<ボーリング基本情報><孔口標高>" + height + "</孔口標高></ボーリング基本情報>\n";
    x += "</標題情報>\n<コア情報>\n";
    for (const Layer& l : layers)
        x += std::string("<岩石土区分><岩石土区分_下端深度>") + l.bottom + "</岩石土区分_下端深度><岩石土区分_岩石土名>" +
             l.name + "</岩石土区分_岩石土名></岩石土区分>\n";
    for (const Test& t : tests)
        x += std::string("<標準貫入試験><標準貫入試験_開始深度>") + t.depth +
             "</標準貫入試験_開始深度><標準貫入試験_合計打撃回数>" + t.blows +
             "</標準貫入試験_合計打撃回数><標準貫入試験_合計貫入量>" + t.pen + "</標準貫入試験_合計貫入量></標準貫入試験>\n";
    return x + "</コア情報>\n</ボーリング情報>\n";
}

// 35°20'30.5" N, 136°10'5.25" E
const std::string kPositionB1 =
    "<経度緯度情報><経度_度>136</経度_度><経度_分>10</経度_分><経度_秒>5.25</経度_秒>"
    "<緯度_度>35</緯度_度><緯度_分>20</緯度_分><緯度_秒>30.5</緯度_秒><測地系>02</測地系></経度緯度情報>\n";

// A folder of every kind of file a region meets:
//   a/B1.xml   盛土 to 2 m, 粘土 to 6 m; tests: 1.15 m 5/30 (N 5, mid 1.30, 盛土),
//              3.15 m 60/30 (N 60, mid 3.30, 粘土), 5.15 m 50/0 (粘土), 7.15 m 10/30 (N 10, mid 7.30, in no
//              layer); ground 12.5 m; a position
//   a/B2.xml   粘土 to 4 m, 砂 to 8 m; 2.15 m 20/30 (N 20, mid 2.30, 粘土), 6.15 m 12/30 (N 12, mid 6.30, 砂);
//              ground 10 m; no position
//   b/broken.xml   cut short; b/other.xml   XML of another kind; b/readme.txt   no XML at all
//   c/BORING/BORING.XML   names BED0001.XML (present, its position only in the index) and BED0002.XML (absent)
//   c/BORING/DATA/BED0001.XML   砂 to 3 m; 1.15 m 4/30 (N 4, mid 1.30); no ground height
class RegionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"a", "b", "c/BORING/DATA"}) fs::create_directories(dir.file(d));
        test::writeBytes(dir.file("a/B1.xml"),
                         exchangeFile("B1", kPositionB1, "12.5", {{"2.0", "盛土"}, {"6.0", "粘土"}},
                                      {{"1.15", "5", "30"}, {"3.15", "60", "30"}, {"5.15", "50", "0"}, {"7.15", "10", "30"}}));
        test::writeBytes(dir.file("a/B2.xml"), exchangeFile("B2", "", "10", {{"4.0", "粘土"}, {"8.0", "砂"}},
                                                            {{"2.15", "20", "30"}, {"6.15", "12", "30"}}));
        test::writeBytes(dir.file("b/broken.xml"), "<?xml version=\"1.0\"?>\n<ボーリング情報 DTD_version=\"3.00\"><標題情報>");
        test::writeBytes(dir.file("b/other.xml"), "<?xml version=\"1.0\"?>\n<kml><Document/></kml>\n");
        test::writeBytes(dir.file("b/readme.txt"), "not a boring\n");
        test::writeBytes(
            dir.file("c/BORING/BORING.XML"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"1.50\">\n"
            "<ボーリング情報><ボーリング名>C-1</ボーリング名>"
            "<経度><経度_度>136</経度_度><経度_分>00</経度_分><経度_秒>00</経度_秒></経度>"
            "<緯度><緯度_度>35</緯度_度><緯度_分>30</緯度_分><緯度_秒>00</緯度_秒></緯度><測地系>1</測地系>"
            "<ボーリング交換用データ><ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名>"
            "</ボーリング交換用データ></ボーリング情報>\n"
            "<ボーリング情報><ボーリング名>C-2</ボーリング名>"
            "<ボーリング交換用データ><ボーリング交換用データファイル名>BED0002.XML</ボーリング交換用データファイル名>"
            "</ボーリング交換用データ></ボーリング情報>\n</BORING>\n");
        test::writeBytes(dir.file("c/BORING/DATA/BED0001.XML"),
                         exchangeFile("", "", "", {{"3.0", "砂"}}, {{"1.15", "4", "30"}}));
    }

    Region read(const RegionOptions& options = {}) {
        std::vector<std::string> files;
        EXPECT_TRUE(FindRegionFiles(dir.path(), files));
        Region r;
        EXPECT_TRUE(ReadRegion(dir.path(), files, options, r));
        return r;
    }

    // 粘性土 takes 粘土, 盛土 its own name; 砂 and tests in no layer are 未分類.
    static NchiProject strata() {
        NchiProject p;
        p.Strata[0].Name = "盛土";
        p.Strata[1].Name = "粘性土";
        p.Strata[1].Members = {"粘土"};
        return p;
    }

    test::TempDir dir;
};

TEST_F(RegionFixture, EveryFileIsListedWithWhatBecameOfIt) {
    const Region r = read();
    struct Row {
        std::string file;
        std::string name;
        RegionState state;
        unsigned tests;
        bool positioned;
        std::string reason;  // its start
    };
    const std::vector<Row> expected = {
        {"a/B1.xml", "B1", RegionState::Read, 4, true, ""},
        {"a/B2.xml", "B2", RegionState::Read, 2, false, ""},
        {"b/broken.xml", "", RegionState::Failed, 0, false, kNotBoringXml},
        {"b/other.xml", "", RegionState::Other, 0, false, "ボーリング交換用データではありません"},
        {"c/BORING/BORING.XML", "", RegionState::Other, 0, false, "ボーリングの索引（2 本）"},
        // the name and position from the index
        {"c/BORING/DATA/BED0001.XML", "C-1", RegionState::Read, 1, true, ""},
        {"c/BORING/DATA/BED0002.XML", "C-2", RegionState::Failed, 0, false, "ファイルがありません"},
    };
    ASSERT_EQ(r.Borings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const RegionBoring& b = r.Borings[i];
        const Row& e = expected[i];
        SCOPED_TRACE(e.file);
        EXPECT_EQ(b.Path, dir.file(e.file));
        EXPECT_EQ(b.Name, e.name);
        EXPECT_EQ(b.State, e.state);
        EXPECT_EQ(b.Tests, e.tests);
        EXPECT_EQ(b.Latitude.has_value(), e.positioned);
        EXPECT_TRUE(b.Reason.starts_with(e.reason)) << b.Reason;
    }
    // 35 + 20/60 + 30.5/3600 and 136 + 10/60 + 5.25/3600; the index's 35°30' N for C-1
    EXPECT_NEAR(*r.Borings[0].Latitude, 35.341805556, 1e-9);
    EXPECT_NEAR(*r.Borings[0].Longitude, 136.168125, 1e-9);
    EXPECT_DOUBLE_EQ(*r.Borings[5].Latitude, 35.5);
    EXPECT_EQ(r.count(RegionState::Read), 3u);
    EXPECT_EQ(r.Tests.size(), 7u);
}

TEST_F(RegionFixture, TestsAreCountedIntoStrataAndTheRestIsUnclassified) {
    const Region r = read();
    const NchiProject p = strata();
    const RegionStatistics s = ComputeRegionStatistics(r, p);
    // 盛土: N 5 at 1.30 m of B1 (elevation 12.5 - 1.3 = 11.2); one test has no s
    // 粘性土: N 60 taken as 50 (B1, 3.30 m, elevation 9.2) and 20 (B2, 2.30 m, 7.7); 50/0 left out:
    //   mean 35, s = sqrt((15² + 15²) / 1) = 21.2132, N - s/2 = 24.3934
    // 未分類: N 10 (no layer, B1, 7.30 m, 5.2), 12 (砂, B2, 6.30 m, 3.7), 4 (砂, C-1, 1.30 m, no ground height):
    //   mean 26/3 = 8.6667, s = sqrt((1.333² + 3.333² + 4.667²) / 2) = sqrt(17.3333) = 4.1633,
    //   N - s/2 = 6.5850007
    EXPECT_EQ(RegionStatsCsv(p, s),
              std::string("地層名,孔数,試験数,最小,最大,平均,標準偏差,平均-s/2,上端深度,下端深度,上端標高,下端標高") +
                  "\r\n"
                  "盛土,1,1,5.00,5.00,5.00,,,1.30,1.30,11.20,11.20\r\n"
                  "粘性土,2,2,20.00,50.00,35.00,21.21,24.39,2.30,3.30,9.20,7.70\r\n"
                  "未分類,3,3,4.00,12.00,8.67,4.16,6.59,1.30,7.30,5.20,3.70\r\n");
    EXPECT_EQ(UnclassifiedNote(s), "未分類の地層: 2 名、3 試験");

    // the maximum N and the rule for no penetration are the stratum's own
    NchiProject q = p;
    q.Strata[1].NMaxConv = 40;
    q.Strata[1].IgnoreZeroPen = 0;
    const RegionStratumStats clay = ComputeRegionStatistics(r, q).Strata[1];
    // 40 (60 taken as 40), 40 (50/0 taken as the maximum), 20
    EXPECT_EQ(clay.Tests, 3);
    EXPECT_DOUBLE_EQ(clay.mean(), 100.0 / 3);
    EXPECT_DOUBLE_EQ(clay.Max, 40);
}

TEST_F(RegionFixture, FiltersLeaveOutBoringsAndTests) {
    {
        SCOPED_TRACE("within 1 km of B1: B2 has no position, C-1 lies 18 km away");
        RegionOptions o;
        o.Within = RegionCircle{35.341805556, 136.168125, 1000};
        const Region r = read(o);
        EXPECT_EQ(r.count(RegionState::Read), 1u);
        EXPECT_EQ(r.Borings[1].Reason, "位置がありません");
        EXPECT_TRUE(r.Borings[5].Reason.starts_with("範囲外")) << r.Borings[5].Reason;
        EXPECT_EQ(r.Tests.size(), 4u);
    }
    {
        SCOPED_TRACE("a mid-depth of at most 2 m: the tests at 1.30 m of B1 and C-1");
        RegionOptions o;
        o.DepthMax = 2.0;
        const Region r = read(o);
        EXPECT_EQ(r.Tests.size(), 2u);
        EXPECT_EQ(r.Borings[1].Tests, 0u);
    }
    {
        SCOPED_TRACE("a circle far from every boring leaves nothing");
        RegionOptions o;
        o.Within = RegionCircle{43.0, 141.3, 5000};
        const Region r = read(o);
        EXPECT_EQ(r.count(RegionState::Read), 0u);
        EXPECT_TRUE(r.Tests.empty());
    }
}

// --- one boring in several files ---------------------------------------------------

// An index naming one file, with the boring's name and a position
// (35°30' N, 136° E) of its own.
std::string indexOf(const std::string& name, const std::string& file, const std::string& encoding = "UTF-8") {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<BORING DTD_version=\"1.50\">\n"
           "<ボーリング情報><ボーリング名>" + name + "</ボーリング名>"
           "<経度><経度_度>136</経度_度><経度_分>00</経度_分><経度_秒>00</経度_秒></経度>"
           "<緯度><緯度_度>35</緯度_度><緯度_分>30</緯度_分><緯度_秒>00</緯度_秒></緯度><測地系>1</測地系>"
           "<ボーリング交換用データ><ボーリング交換用データファイル名>" + file +
           "</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n</BORING>\n";
}

std::string inShiftJis(std::string utf8) {
    const std::string declared = "encoding=\"UTF-8\"";
    utf8.replace(utf8.find(declared), declared.size(), "encoding=\"Shift_JIS\"");
    return *encodeCp932(utf8);
}

// The same boring found in several files is counted once: which file counts,
// what the others say, and that the figures are those of the counted files
// alone, whatever the order of the listing.
TEST(Region, ABoringInSeveralFilesIsCountedOnce) {
    // 砂 to 3 m, 粘土 to 6 m; 1.15 m 4/30 (砂), 4.15 m 7/30 (粘土): two tests
    const std::vector<Layer> layers = {{"3.0", "砂"}, {"6.0", "粘土"}};
    const std::vector<nchi::Test> tests = {{"1.15", "4", "30"}, {"4.15", "7", "30"}};
    const std::string boring = exchangeFile("D-1", kPositionB1, "8.0", layers, tests);
    const std::string unplaced = exchangeFile("D-1", "", "8.0", layers, tests);
    struct File {
        std::string path;
        std::string bytes;
    };
    struct Expected {
        std::string path;
        RegionState state;
        std::string repeats;  // the file named by a duplicate
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<Expected> listed;  // every row of the list, in its order
        size_t tests;
    };
    const std::vector<Case> cases = {
        {"a delivery and its Shift_JIS copy: the copy comes first in the list and counts",
         {{"d/BORING/BORING.XML", indexOf("D-1", "BED0001.XML")},
          {"d/BORING/DATA/BED0001.XML", boring},
          {"d-sjis/BORING/BORING.XML", *encodeCp932(indexOf("D-1", "BED0001.XML", "Shift_JIS"))},
          {"d-sjis/BORING/DATA/BED0001.XML", inShiftJis(boring)}},
         {{"d-sjis/BORING/BORING.XML", RegionState::Other, ""},
          {"d-sjis/BORING/DATA/BED0001.XML", RegionState::Read, ""},
          {"d/BORING/BORING.XML", RegionState::Other, ""},
          {"d/BORING/DATA/BED0001.XML", RegionState::Duplicate, "d-sjis/BORING/DATA/BED0001.XML"}},
         2},
        {"a loose copy of a delivered file: the delivered one, placed by its index, counts though it comes later",
         {{"a/copy.xml", unplaced}, {"z/BORING/BORING.XML", indexOf("D-1", "BED0001.XML")},
          {"z/BORING/DATA/BED0001.XML", unplaced}},
         {{"a/copy.xml", RegionState::Duplicate, "z/BORING/DATA/BED0001.XML"},
          {"z/BORING/BORING.XML", RegionState::Other, ""},
          {"z/BORING/DATA/BED0001.XML", RegionState::Read, ""}},
         2},
        {"three times, beside two near copies that are other borings",
         {{"x/B.xml", boring},
          {"y/B.xml", boring},
          {"y/B-2.xml", exchangeFile("D-2", kPositionB1, "8.0", layers, tests)},
          {"y/B-7.xml", exchangeFile("D-1", kPositionB1, "8.0", layers, {{"1.15", "4", "30"}, {"4.15", "8", "30"}})},
          {"z/B copy.xml", boring}},
         {{"x/B.xml", RegionState::Read, ""},
          {"y/B-2.xml", RegionState::Read, ""},
          {"y/B-7.xml", RegionState::Read, ""},
          {"y/B.xml", RegionState::Duplicate, "x/B.xml"},
          {"z/B copy.xml", RegionState::Duplicate, "x/B.xml"}},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::vector<std::string> counted;
        for (const File& f : c.files) {
            fs::create_directories(fs::path(dir.file(f.path)).parent_path());
            test::writeBytes(dir.file(f.path), f.bytes);
        }
        for (const Expected& e : c.listed)
            if (e.state == RegionState::Read) counted.push_back(dir.file(e.path));
        std::vector<std::string> files;
        ASSERT_TRUE(FindRegionFiles(dir.path(), files));
        Region r, reversed, alone;
        ASSERT_TRUE(ReadRegion(dir.path(), files, {}, r));
        ASSERT_EQ(r.Borings.size(), c.listed.size());
        for (size_t i = 0; i < c.listed.size(); ++i) {
            const Expected& e = c.listed[i];
            const RegionBoring& b = r.Borings[i];
            SCOPED_TRACE(e.path);
            EXPECT_EQ(b.Path, dir.file(e.path));
            EXPECT_EQ(b.State, e.state);
            if (e.state == RegionState::Duplicate) {
                EXPECT_EQ(b.Reason, "同じボーリング: " + dir.file(e.repeats));
                EXPECT_EQ(b.Tests, 0u);
            }
        }
        EXPECT_EQ(r.Tests.size(), c.tests);
        // the same list from the listing reversed on three threads
        std::reverse(files.begin(), files.end());
        RegionOptions three;
        three.Threads = 3;
        ASSERT_TRUE(ReadRegion(dir.path(), files, three, reversed));
        EXPECT_EQ(RegionListCsv(reversed), RegionListCsv(r));
        // the figures (孔数 and 試験数 of each layer among them) are those of
        // the counted files read alone
        ASSERT_TRUE(ReadRegion(dir.path(), counted, {}, alone));
        NchiProject p;
        p.Strata[0].Name = "砂";
        p.Strata[1].Name = "粘土";
        EXPECT_EQ(RegionStatsCsv(p, ComputeRegionStatistics(r, p)), RegionStatsCsv(p, ComputeRegionStatistics(alone, p)));
        ASSERT_EQ(r.Layers.size(), alone.Layers.size());
        for (size_t i = 0; i < r.Layers.size(); ++i) {
            EXPECT_EQ(r.Layers[i].Name, alone.Layers[i].Name);
            EXPECT_EQ(r.Layers[i].Tests, alone.Layers[i].Tests);
            EXPECT_EQ(r.Layers[i].Borings, alone.Layers[i].Borings);
        }
    }
}

// The identity is the boring's, not the file's: name, position and SPT rows.
TEST(Region, IdentityOfABoring) {
    BoringXml base;
    base.BoringName = "B-1";
    base.Latitude = DmsAngle{35, 20, 30.5};
    base.Longitude = DmsAngle{136, 10, 5.25};
    base.Datum = "02";
    base.Tests = {{1.15f, {2, 3, 4}, {10, 10, 10}}, {2.15f, {5, 5, 5}, {10, 10, 10}}};
    base.Layers = {{3.0f, "砂", ""}};
    struct Change {
        const char* name;
        void (*apply)(BoringXml&);
        bool same;
    };
    const std::vector<Change> changes = {
        {"another datum's name", [](BoringXml& x) { x.Datum = "1"; }, true},
        {"other layers", [](BoringXml& x) { x.Layers.clear(); }, true},
        {"a ground height", [](BoringXml& x) { x.GroundHeight = 5.0f; }, true},
        {"another name", [](BoringXml& x) { x.BoringName = "B-2"; }, false},
        {"no position", [](BoringXml& x) { x.Latitude.reset(); }, false},
        {"a tenth of a second further east", [](BoringXml& x) { x.Longitude->Seconds = 5.35; }, false},
        {"one blow more", [](BoringXml& x) { x.Tests[1].Blows[2] = 6; }, false},
        {"one centimetre less", [](BoringXml& x) { x.Tests[0].Pen[0] = 9; }, false},
        {"a test deeper", [](BoringXml& x) { x.Tests[1].Depth = 2.2f; }, false},
        {"the tests in the other order", [](BoringXml& x) { std::swap(x.Tests[0], x.Tests[1]); }, false},
        {"a test less", [](BoringXml& x) { x.Tests.pop_back(); }, false},
        {"no name", [](BoringXml& x) { x.BoringName.clear(); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        BoringXml changed = base;
        c.apply(changed);
        EXPECT_EQ(IdentityOf(changed) == IdentityOf(base), c.same);
    }
}

TEST(Region, FoldersWithoutExchangeDataGiveNoBoring) {
    test::TempDir dir;
    std::vector<std::string> files;
    Region r;
    ASSERT_TRUE(FindRegionFiles(dir.path(), files));
    EXPECT_TRUE(files.empty());
    ASSERT_TRUE(ReadRegion(dir.path(), files, {}, r));
    EXPECT_TRUE(r.Borings.empty());

    test::writeBytes(dir.file("notes.txt"), "no xml");
    test::writeBytes(dir.file("BED0300.DTD"), "<!ELEMENT ボーリング情報 ANY>");
    ASSERT_TRUE(FindRegionFiles(dir.path(), files));
    EXPECT_EQ(files.size(), 2u);
    ASSERT_TRUE(ReadRegion(dir.path(), files, {}, r));
    EXPECT_TRUE(r.Borings.empty());

    EXPECT_FALSE(FindRegionFiles(dir.file("absent"), files));
}

TEST(Region, StatisticsOfPartsMergeToThoseOfTheWhole) {
    // N 3, 7, 8, 12, 20 at depths 1..5: mean 10, s = sqrt((49 + 9 + 4 + 4 + 100) / 4) = sqrt(41.5)
    const double n[] = {3, 7, 8, 12, 20};
    RegionStratumStats whole, a, b;
    for (int i = 0; i < 5; ++i) {
        whole.add(n[i], i + 1, i == 4 ? std::nullopt : std::optional<double>(10 - i));
        (i < 2 ? a : b).add(n[i], i + 1, i == 4 ? std::nullopt : std::optional<double>(10 - i));
    }
    EXPECT_DOUBLE_EQ(whole.mean(), 10);
    EXPECT_NEAR(*whole.stDev(), std::sqrt(41.5), 1e-12);
    a.merge(b);
    EXPECT_EQ(a.Tests, whole.Tests);
    EXPECT_EQ(a.Sum, whole.Sum);
    EXPECT_EQ(a.SumSquares, whole.SumSquares);
    EXPECT_EQ(a.Min, 3);
    EXPECT_EQ(a.Max, 20);
    EXPECT_EQ(a.DepthTop, 1);
    EXPECT_EQ(a.DepthBottom, 5);
    // elevations 10, 9, 8, 7; the fifth test has none
    EXPECT_EQ(a.WithElevation, 4);
    EXPECT_EQ(a.ElevationTop, 10);
    EXPECT_EQ(a.ElevationBottom, 7);
    RegionStratumStats empty;
    empty.merge(a);
    EXPECT_EQ(empty.Min, 3);
    EXPECT_FALSE(RegionStratumStats{}.stDev());
}

TEST(Region, LayerOfAMidDepth) {
    // bottoms 2, 0 (not in use), 5, 4, 9: the bottom at 4 lies above the one
    // at 5 before it, so row 2 takes the tests from 2 to 4 m and row 4 below
    // takes those from 4 to 9 m
    const std::vector<float> bottoms = {2, 0, 5, 4, 9};
    const LayerFinder finder(bottoms);
    struct Case {
        float mid;
        int row;
    };
    for (const Case c : std::vector<Case>{{0.5f, 0}, {2.0f, 0}, {2.01f, 2}, {4.0f, 2}, {4.5f, 4}, {9.0f, 4},
                                          {9.01f, -1}, {std::nanf(""), 0}}) {
        SCOPED_TRACE(c.mid);
        EXPECT_EQ(finder.rowOf(c.mid), c.row);
    }
    EXPECT_EQ(LayerFinder(std::vector<float>{}).rowOf(1), -1);
}

TEST(Region, GroundDistanceIsTheGreatCircle) {
    // a degree of latitude: 6371 km × π / 180 = 111.195 km; a degree of
    // longitude at 60° half of it
    EXPECT_NEAR(GroundDistance(35, 136, 36, 136), 111194.93, 0.01);
    EXPECT_NEAR(GroundDistance(60, 10, 60, 11), 55596.5, 2);
}

// --- grouping tables ---------------------------------------------------------------

// Without a table the strata are the kinds: a stratum symbol joins its
// kind (no stratum of its own over a region), a fill name goes to 盛土, and a
// name of no known kind stays out.
TEST(Region, ProposalByKindWithoutATable) {
    const std::vector<RegionLayer> layers = {{"盛土、砂礫", 3, 1}, {"礫混じり砂質粘土", 5, 2}, {"Ac1", 2, 1},
                                             {"シルト質砂礫", 4, 2},  {"風化岩、チャート", 1, 1}, {"コンクリート", 1, 1},
                                             {"細砂", 6, 3}};
    NchiProject p;
    ProposeRegionStrata(layers, p);
    struct Expected {
        const char* name;
        std::vector<std::string> members;
    };
    const std::vector<Expected> expected = {{"盛土", {"盛土、砂礫"}},
                                            {"粘性土", {"礫混じり砂質粘土", "Ac1"}},
                                            {"砂質土", {"細砂"}},
                                            {"礫質土", {"シルト質砂礫"}},
                                            {"岩", {"風化岩、チャート"}}};
    ASSERT_EQ(NamedStrataCount(p), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p.Strata[i].Name, expected[i].name);
        EXPECT_EQ(p.Strata[i].Members, expected[i].members);
    }
    // コンクリート is counted as 未分類
    const std::vector<int> of = StrataOfLayers(p, layers);
    EXPECT_EQ(of[5], -1);
    EXPECT_EQ(of[2], 1);
}

// --- the real collection -----------------------------------------------------------

fs::path realCollection() {
    const fs::path folder = fs::path(NCHI_SHARED_BORING_XML).parent_path();
    return fs::is_directory(folder / "xml") ? folder : fs::path();
}

#define NEED_REAL_COLLECTION(folder)                                                                     \
    const fs::path folder = realCollection();                                                            \
    if (folder.empty())                                                                                  \
        GTEST_SKIP() << "the collection of delivered files is not at "                                  \
                     << fs::path(NCHI_SHARED_BORING_XML).parent_path().string()

std::string outputsOf(const Region& r, const NchiProject& p) {
    const RegionStatistics s = ComputeRegionStatistics(r, p);
    std::string all = RegionStatsCsv(p, s) + RegionListCsv(r);
    for (const RegionTest& t : r.Tests)
        all += std::to_string(t.Boring) + " " + std::to_string(t.Layer) + " " + numberText(t.N) + " " +
               numberText(t.Top) + "\n";
    return all;
}

TEST(Region, RealCollectionGivesTheSameResultOnAnyNumberOfThreadsInAnyListingOrder) {
    NEED_REAL_COLLECTION(folder);
    std::vector<std::string> files;
    ASSERT_TRUE(FindRegionFiles(folder.string(), files));
    Region one, four, shuffled;
    auto threads = [](unsigned n) {
        RegionOptions o;
        o.Threads = n;
        return o;
    };
    ASSERT_TRUE(ReadRegion(folder.string(), files, threads(1), one));
    ASSERT_TRUE(ReadRegion(folder.string(), files, threads(4), four));
    std::shuffle(files.begin(), files.end(), std::mt19937(29));
    ASSERT_TRUE(ReadRegion(folder.string(), files, threads(3), shuffled));
    // the first ten layer names as strata of their own
    NchiProject p;
    for (size_t i = 0; i < 10 && i < one.Layers.size(); ++i) p.Strata[i].Name = LayerNameText(one.Layers[i].Name);
    const std::string expected = outputsOf(one, p);
    EXPECT_EQ(outputsOf(four, p), expected);
    EXPECT_EQ(outputsOf(shuffled, p), expected);
    // the 144 files of xml/ and the 39 delivered files present, less 19
    // files of a boring found before: the Shift_JIS copy of a delivery (7),
    // ten files of a delivery copied loose, BV-3 a third time and one boring
    // in both collections
    EXPECT_EQ(one.count(RegionState::Read), 144u + 39u - 19u);
    EXPECT_EQ(one.count(RegionState::Duplicate), 19u);
}

// Borings 20 at a time, their layer names (at most 20) as strata: the
// region of those files and the project of them count the same tests with
// the same means and standard deviations.
TEST(Region, RealCollectionEqualsTheSameBoringsAsProjects) {
    NEED_REAL_COLLECTION(folder);
    std::vector<std::string> files;
    ASSERT_TRUE(FindRegionFiles(folder.string(), files));
    Region all;
    ASSERT_TRUE(ReadRegion(folder.string(), files, {}, all));
    std::vector<std::string> read;
    for (const RegionBoring& b : all.Borings)
        if (b.State == RegionState::Read) read.push_back(b.Path);
    int compared = 0;
    for (size_t first = 0; first < read.size(); first += kSlotCount) {
        const std::vector<std::string> chunk(read.begin() + static_cast<std::ptrdiff_t>(first),
                                             read.begin() + static_cast<std::ptrdiff_t>(std::min(first + kSlotCount, read.size())));
        Region r;
        ASSERT_TRUE(ReadRegion(folder.string(), chunk, {}, r));
        NchiProject p;
        size_t named = 0;
        for (const RegionLayer& l : r.Layers)
            if (!l.Name.empty() && named < kSlotCount) p.Strata[named++].Name = l.Name;
        for (size_t b = 0; b < chunk.size(); ++b) p.Borings[b].NFile = p.Borings[b].ClmFile = chunk[b];
        const StatisticsResult projectStats = RunStatistics(p, 2000);
        ASSERT_TRUE(projectStats.Problems.empty());
        const RegionStatistics regionStats = ComputeRegionStatistics(r, p);
        for (size_t i = 0; i < named; ++i) {
            SCOPED_TRACE(chunk.front() + ": " + p.Strata[i].Name);
            const StratumStats& e = projectStats.Stats[i];
            const RegionStratumStats& s = regionStats.Strata[i];
            ASSERT_EQ(s.Tests, e.Count);
            if (e.Count == 0) continue;
            EXPECT_NEAR(s.mean(), e.Mean, 1e-5 * std::max(1.0f, e.Mean));
            EXPECT_EQ(s.Min, e.Min);
            EXPECT_EQ(s.Max, e.Max);
            if (e.Count > 1) {
                EXPECT_NEAR(*s.stDev(), e.StDev, 1e-4 * std::max(1.0f, e.StDev));
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace nchi
