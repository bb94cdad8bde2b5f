// Delivered boring folders (BORING/BORING.XML and DATA/BEDnnnn.XML): the
// real sets of the shared collection (index order, absent files, the
// Shift_JIS twin, the folder without an index, index 2.00 over 4.00 files,
// the plan), small hand-made folders for what the real ones do not show, and
// hostile index files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "core/analysis/statistics.h"
#include "core/base/cp932.h"
#include "tests/core/stopping_progress.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

namespace fs = std::filesystem;

// The delivered sets beside the repository (or in NCHI_DELIVERY_DIR); empty
// when they are not there.
fs::path sharedSets() {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const fs::path folder = env && *env ? env : NCHI_SHARED_DELIVERY;
    return fs::is_directory(folder) ? fs::absolute(folder).lexically_normal() : fs::path();
}

#define NEED_SHARED_SETS(folder)                                                                          \
    const fs::path folder = sharedSets();                                                                 \
    if (folder.empty())                                                                                   \
        GTEST_SKIP() << "the delivered sets are not at " << NCHI_SHARED_DELIVERY                          \
                     << " (set NCHI_DELIVERY_DIR to read them from elsewhere)"

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

// A small exchange data file (3.00) with one test, two layers and, when
// `position` is set, its position.
std::string exchangeFile(const std::string& name, bool position) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<ボーリング情報 DTD_version=\"3.00\">\n<標題情報>\n"
                       "<調査基本情報><ボーリング名>") +
           name + "</ボーリング名></調査基本情報>\n" +
           (position ? "<経度緯度情報><経度_度>136</経度_度><経度_分>10</経度_分><経度_秒>5.25</経度_秒>"
                       "<緯度_度>35</緯度_度><緯度_分>20</緯度_分><緯度_秒>30.5</緯度_秒><測地系>02</測地系>"
                       "</経度緯度情報>\n"
                     : "") +
           "<ボーリング基本情報><孔口標高>12.5</孔口標高></ボーリング基本情報>\n</標題情報>\n<コア情報>\n"
           "<岩石土区分><岩石土区分_下端深度>2.0</岩石土区分_下端深度><岩石土区分_岩石土名>盛土</岩石土区分_岩石土名></岩石土区分>\n"
           "<岩石土区分><岩石土区分_下端深度>6.0</岩石土区分_下端深度><岩石土区分_岩石土名>粘土</岩石土区分_岩石土名></岩石土区分>\n"
           "<標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度>"
           "<標準貫入試験_合計打撃回数>5</標準貫入試験_合計打撃回数><標準貫入試験_合計貫入量>30</標準貫入試験_合計貫入量></標準貫入試験>\n"
           "</コア情報>\n</ボーリング情報>\n";
}

// One ボーリング情報 of an index; an empty position leaves 経度 and 緯度 out.
std::string indexEntry(const std::string& name, const std::string& file, const std::string& lengthElement,
                       bool position) {
    std::string e = "<ボーリング情報><ボーリング名>" + name + "</ボーリング名><ボーリング連番>1</ボーリング連番>";
    if (position)
        e += "<経度><経度_度>136</経度_度><経度_分>00</経度_分><経度_秒>51.1000</経度_秒></経度>"
             "<緯度><緯度_度>35</緯度_度><緯度_分>38</緯度_分><緯度_秒>57.25</緯度_秒></緯度><測地系>1</測地系>";
    e += "<孔口標高>48.82</孔口標高><" + lengthElement + ">11.32</" + lengthElement + ">";
    e += "<ボーリング交換用データ><ボーリング交換用データファイル名>" + file +
         "</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n";
    return e;
}

std::string indexFile(const std::string& version, const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE BORING SYSTEM \"BRG0150.DTD\">\n"
           "<BORING DTD_version=\"" + version + "\">\n" + entries + "</BORING>\n";
}

std::vector<std::string> namesOf(const Delivery& d) {
    std::vector<std::string> names;
    for (const DeliveryBoring& b : d.Borings) names.push_back(b.Name);
    return names;
}

std::vector<std::string> filesIn(const Delivery& d, DeliveryBoring::State state) {
    std::vector<std::string> files;
    for (const DeliveryBoring& b : d.Borings)
        if (b.state == state) files.push_back(b.FileName);
    return files;
}

// --- the real sets ---------------------------------------------------------------

struct SetCase {
    const char* set;
    const char* indexVersion;  // "" without an index
    std::vector<std::string> names;
    std::vector<std::string> missing;
    const char* dataVersion;  // of every file present
};

TEST(Delivery, RealSetsListTheirBoringsInIndexOrderWithTheAbsentFilesNamed) {
    NEED_SHARED_SETS(sets);
    const std::vector<SetCase> cases = {
        {"18000134652001719", "1.50",
         {"西原溜池中央部", "西原溜池下流部", "菅浜3号堤中央部", "菅浜3号堤下流部", "佐田一号堤中央部",
          "佐田一号堤下流部", "佐田二号堤中央部", "佐田二号堤下流部", "防ケ谷二号堤中央部", "防ケ谷三号堤中央部",
          "防ケ谷三号堤下流部", "西谷堤中央部", "西谷堤下流部", "山上堤中央部", "山上堤下流部", "気山旧堤中央部",
          "気山旧堤下流部", "成願寺堤中央部", "成願寺堤下流部", "白屋堤中央部"},
         {"BED0001.XML", "BED0009.XML", "BED0015.XML"},
         "3.00"},
        {"18000103101902331", "1.50", {"BP1-1", "BP2-1", "BP2-2", "BW-1"}, {"BED0003.XML"}, "3.00"},
        {"18000210542031650", "1.50", {"BV-1", "BV-2", "BV-3", "BV-4", "BV-5", "BV-6", "BV-7"}, {}, "2.10"},
        {"18000210542031650-sjis", "1.50", {"BV-1", "BV-2", "BV-3", "BV-4", "BV-5", "BV-6", "BV-7"}, {}, "2.10"},
        {"18000230652004105", "2.00", {"R2 BV-1", "R2 BV-2", "R2 BV-3", "R2 BV-3(別孔)"}, {}, "4.00"},
        // no index: the one file of DATA/, named as the file names itself
        {"18000134652001349", "", {"R2-B.No.3(三味線川第3)"}, {}, "3.00"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.set);
        Delivery d;
        const Status st = ReadDelivery((sets / c.set).string(), d);
        ASSERT_TRUE(st.ok) << st.error.description;
        EXPECT_EQ(d.IndexVersion, c.indexVersion);
        EXPECT_EQ(d.IndexPath.empty(), std::string(c.indexVersion).empty());
        EXPECT_EQ(d.IndexProblem, "");
        EXPECT_EQ(namesOf(d), c.names);
        EXPECT_EQ(filesIn(d, DeliveryBoring::State::Missing), c.missing);
        EXPECT_EQ(filesIn(d, DeliveryBoring::State::Unreadable), std::vector<std::string>());
        for (const DeliveryBoring& b : d.Borings) {
            SCOPED_TRACE(b.FileName);
            EXPECT_EQ(b.Path.empty(), !b.usable());
            if (!b.usable()) continue;
            EXPECT_EQ(b.DataVersion, c.dataVersion);
            EXPECT_TRUE(fs::path(b.Path).is_absolute());
            EXPECT_EQ(baseName(b.Path), b.FileName);
            // every set gives each boring a position and a height, from the index or the file
            EXPECT_TRUE(b.Latitude && b.Longitude);
            EXPECT_TRUE(b.GroundHeight);
        }
    }
}

// The values of one boring as the index writes them (1.50 掘進長, 2.00
// 総削孔長), and as the file writes them when there is no index.
TEST(Delivery, RealSetsGiveHeightLengthPositionAndDatum) {
    NEED_SHARED_SETS(sets);
    struct Case {
        const char* set;
        size_t boring;
        double height, length;  // length < 0: none
        DmsAngle lat, lon;
        const char* datum;
    };
    const std::vector<Case> cases = {
        {"18000134652001719", 0, 48.82, 11.32, {35, 38, 57.2}, {136, 0, 51.1}, "1"},
        {"18000230652004105", 3, 108.36, 6.50, {36, 0, 21.7854}, {136, 23, 54.9593}, "02"},
        {"18000210542031650-sjis", 6, 189.42, 5.45, {}, {}, nullptr},
        {"18000134652001349", 0, 8.18, -1, {35, 38, 24.15}, {136, 1, 41.57}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " boring " + std::to_string(c.boring + 1));
        Delivery d;
        ASSERT_TRUE(ReadDelivery((sets / c.set).string(), d).ok);
        ASSERT_LT(c.boring, d.Borings.size());
        const DeliveryBoring& b = d.Borings[c.boring];
        ASSERT_TRUE(b.GroundHeight);
        EXPECT_NEAR(*b.GroundHeight, c.height, 1e-5);  // single precision when read from the file
        EXPECT_EQ(b.Length.has_value(), c.length >= 0);
        if (b.Length) {
            EXPECT_DOUBLE_EQ(*b.Length, c.length);
        }
        if (!c.datum) continue;
        EXPECT_EQ(b.Datum, c.datum);
        ASSERT_TRUE(b.Latitude && b.Longitude);
        EXPECT_EQ(b.Latitude->Degrees, c.lat.Degrees);
        EXPECT_EQ(b.Latitude->Minutes, c.lat.Minutes);
        EXPECT_NEAR(b.Latitude->Seconds, c.lat.Seconds, 1e-9);
        EXPECT_EQ(b.Longitude->Degrees, c.lon.Degrees);
        EXPECT_EQ(b.Longitude->Minutes, c.lon.Minutes);
        EXPECT_NEAR(b.Longitude->Seconds, c.lon.Seconds, 1e-9);
    }
}

TEST(Delivery, EveryPathFormOfASetFindsTheSameFolder) {
    NEED_SHARED_SETS(sets);
    const fs::path set = sets / "18000103101902331";
    Delivery whole;
    ASSERT_TRUE(ReadDelivery(set.string(), whole).ok);
    for (const fs::path& form : {set / "BORING", set / "BORING" / "DATA", set / "BORING" / "BORING.XML"}) {
        SCOPED_TRACE(form.string());
        Delivery d;
        const Status st = ReadDelivery(form.string(), d);
        ASSERT_TRUE(st.ok) << st.error.description;
        EXPECT_EQ(d.BoringFolder, whole.BoringFolder);
        EXPECT_EQ(d.IndexPath, whole.IndexPath);
        EXPECT_EQ(namesOf(d), namesOf(whole));
    }
    EXPECT_EQ(whole.BoringFolder, (set / "BORING").string());
    EXPECT_EQ(whole.DataFolder, (set / "BORING" / "DATA").string());
    // a folder that holds no delivery, and a file that is not the index
    for (const fs::path& none : {sets, set / "BORING" / "DATA" / "BED0001.XML", set / "nothing"}) {
        SCOPED_TRACE(none.string());
        Delivery d;
        const Status st = ReadDelivery(none.string(), d);
        EXPECT_FALSE(st.ok);
        EXPECT_EQ(st.error.description, kNoDelivery);
    }
}

TEST(Delivery, AbsentFilesAreLeftOutByNameAndTheRestTakenInIndexOrder) {
    NEED_SHARED_SETS(sets);
    Delivery d;
    ASSERT_TRUE(ReadDelivery((sets / "18000134652001719").string(), d).ok);
    const DeliveryChoice all = ChooseBorings(d);
    ASSERT_EQ(all.Taken.size(), 17u);
    EXPECT_EQ(all.Taken.front(), 1u);  // BED0001 is absent
    EXPECT_TRUE(std::is_sorted(all.Taken.begin(), all.Taken.end()));
    const std::vector<std::pair<size_t, std::string>> absent = {
        {0, "ファイルがありません"}, {8, "ファイルがありません"}, {14, "ファイルがありません"}};
    EXPECT_EQ(all.LeftOut, absent);
    EXPECT_EQ(LeftOutText(d, all.LeftOut),
              "次のボーリングは取り込みませんでした。\n"
              "西原溜池中央部（BED0001.XML）: ファイルがありません\n"
              "防ケ谷二号堤中央部（BED0009.XML）: ファイルがありません\n"
              "山上堤下流部（BED0015.XML）: ファイルがありません");
    EXPECT_EQ(LeftOutText(d, {}), "");

    // a limit of 16 leaves the last usable one (BED0020) out too, in its place in the order
    const DeliveryChoice sixteen = ChooseBorings(d, 16);
    ASSERT_EQ(sixteen.Taken.size(), 16u);
    ASSERT_EQ(sixteen.LeftOut.size(), 4u);
    EXPECT_EQ(sixteen.LeftOut[3], (std::pair<size_t, std::string>{19, "17本目以降"}));

    // the project names the files by their full paths, N-value and stratum file alike
    const NchiProject p = ProjectFromDelivery(d, all);
    for (size_t s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s + 1));
        const std::string expected = s < all.Taken.size() ? d.Borings[all.Taken[s]].Path : std::string();
        EXPECT_EQ(p.Borings[s].NFile, expected);
        EXPECT_EQ(p.Borings[s].ClmFile, expected);
    }
    EXPECT_EQ(p.Borings[0].NFile, (sets / "18000134652001719" / "BORING" / "DATA" / "BED0002.XML").string());
    EXPECT_EQ(p.FigName, kDefaultFigName);
    EXPECT_EQ(p.HeaderText, kDefaultOwnerCaption);
    EXPECT_GT(NamedStrataCount(p), 0);
}

TEST(Delivery, TheShiftJisSetGivesTheSameProjectAsItsUtf8Twin) {
    NEED_SHARED_SETS(sets);
    Delivery utf8, sjis;
    ASSERT_TRUE(ReadDelivery((sets / "18000210542031650").string(), utf8).ok);
    ASSERT_TRUE(ReadDelivery((sets / "18000210542031650-sjis").string(), sjis).ok);
    const NchiProject a = ProjectFromDelivery(utf8, ChooseBorings(utf8));
    const NchiProject b = ProjectFromDelivery(sjis, ChooseBorings(sjis));
    EXPECT_EQ(a.Strata, b.Strata);
    ASSERT_GT(NamedStrataCount(a), 0);
    for (size_t s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s + 1));
        EXPECT_EQ(baseName(a.Borings[s].NFile), baseName(b.Borings[s].NFile));
        EXPECT_EQ(baseName(a.Borings[s].ClmFile), baseName(b.Borings[s].ClmFile));
    }
    const StatisticsResult ra = RunStatistics(a, 200), rb = RunStatistics(b, 200);
    EXPECT_TRUE(ra.Problems.empty());
    EXPECT_TRUE(rb.Problems.empty());
    EXPECT_EQ(ra.BoringName, rb.BoringName);
    EXPECT_EQ(ra.BoringRows, rb.BoringRows);
    for (size_t s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE("stratum " + std::to_string(s + 1));
        EXPECT_EQ(ra.Stats[s].Count, rb.Stats[s].Count);
        EXPECT_EQ(ra.Stats[s].Mean, rb.Stats[s].Mean);
        EXPECT_EQ(ra.Stats[s].ClassCount, rb.Stats[s].ClassCount);
    }
}

// The plan of set 18000230652004105 (centre: the mean of its four positions).
// By hand, R = 6 371 000 m: one second of arc is R·π/(180·3600) = 30.8875 m.
// R2 BV-1 (36°00'19.8341", 136°23'53.1311") and R2 BV-2 (36°00'20.6885",
// 136°23'53.8572") differ by 0.8544" north and 0.7261" east. The mean
// latitude is 36°00' + (19.8341 + 20.6885 + 21.7854 + 21.7854)/4" =
// 36°00'21.0234" = 36.00584°, cos = 0.80896. North 0.8544 × 30.8875 =
// 26.390 m, east 0.7261 × 30.8875 × 0.80896 = 18.143 m, distance
// √(26.390² + 18.143²) = 32.025 m. The two holes of BV-3 share one place.
TEST(Delivery, ThePlanPlacesBoringsInMetresAroundTheCentre) {
    NEED_SHARED_SETS(sets);
    Delivery d;
    ASSERT_TRUE(ReadDelivery((sets / "18000230652004105").string(), d).ok);
    const auto plan = PlanPositions(d);
    ASSERT_EQ(plan.size(), 4u);
    for (const auto& p : plan) ASSERT_TRUE(p);
    EXPECT_NEAR(plan[1]->North - plan[0]->North, 26.390, 0.002);
    EXPECT_NEAR(plan[1]->East - plan[0]->East, 18.143, 0.002);
    EXPECT_NEAR(std::hypot(plan[1]->North - plan[0]->North, plan[1]->East - plan[0]->East), 32.025, 0.002);
    EXPECT_DOUBLE_EQ(plan[2]->East, plan[3]->East);
    EXPECT_DOUBLE_EQ(plan[2]->North, plan[3]->North);
    // the centre is the mean position
    double east = 0, north = 0;
    for (const auto& p : plan) east += p->East, north += p->North;
    EXPECT_NEAR(east, 0, 1e-6);
    EXPECT_NEAR(north, 0, 1e-6);
}

// --- hand-made folders -------------------------------------------------------------

// BORING/ with an index naming b1 (lower-case file on disk, no position in
// the index: taken from the file), b2 (absent), b3 (unreadable) and b4
// (readable, position in the index).
class HandMadeDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(fs::path(dir.path()) / "BORING" / "data");
        test::writeBytes(dir.file("BORING/Boring.xml"),
                         indexFile("2.00", indexEntry("No.1", "BED0001.XML", "総削孔長", false) +
                                               indexEntry("No.2", "BED0002.XML", "総削孔長", true) +
                                               indexEntry("No.3", "BED0003.XML", "総削孔長", true) +
                                               indexEntry("No.4", "DATA\\BED0004.XML", "総削孔長", true)));
        test::writeBytes(dir.file("BORING/data/bed0001.xml"), exchangeFile("B-1", true));
        test::writeBytes(dir.file("BORING/data/BED0003.XML"), "<?xml version=\"1.0\"?>\n<ボーリング情報>\n<壊れ");
        test::writeBytes(dir.file("BORING/data/BED0004.XML"), exchangeFile("B-4", false));
    }
    test::TempDir dir;
};

TEST_F(HandMadeDelivery, FilesMatchInAnyCaseAndTheFileFillsWhatTheIndexLacks) {
    Delivery d;
    ASSERT_TRUE(ReadDelivery(dir.file("BORING"), d).ok);
    EXPECT_EQ(d.IndexVersion, "2.00");
    ASSERT_EQ(d.Borings.size(), 4u);
    const DeliveryBoring& b1 = d.Borings[0];
    EXPECT_TRUE(b1.usable());
    EXPECT_EQ(baseName(b1.Path), "bed0001.xml");
    EXPECT_EQ(b1.Name, "No.1");  // the index's name stands
    ASSERT_TRUE(b1.Latitude && b1.Longitude);
    EXPECT_NEAR(b1.Latitude->decimal(), 35 + 20 / 60.0 + 30.5 / 3600, 1e-12);
    EXPECT_NEAR(b1.Longitude->decimal(), 136 + 10 / 60.0 + 5.25 / 3600, 1e-12);
    EXPECT_EQ(b1.Datum, "02");
    ASSERT_TRUE(b1.Length);
    EXPECT_DOUBLE_EQ(*b1.Length, 11.32);
    EXPECT_EQ(d.Borings[1].state, DeliveryBoring::State::Missing);
    EXPECT_EQ(d.Borings[2].state, DeliveryBoring::State::Unreadable);
    EXPECT_NE(d.Borings[2].Problem.find("3行目"), std::string::npos) << d.Borings[2].Problem;
    // a file named with a folder in the index is looked for by its name in DATA/
    EXPECT_TRUE(d.Borings[3].usable());
    EXPECT_NEAR(d.Borings[3].Latitude->Seconds, 57.25, 1e-12);  // the index's position stands
    EXPECT_EQ(d.Borings[3].Datum, "1");

    const DeliveryChoice c = ChooseBorings(d);
    EXPECT_EQ(c.Taken, (std::vector<size_t>{0, 3}));
    ASSERT_EQ(c.LeftOut.size(), 2u);
    EXPECT_EQ(c.LeftOut[1].second, "読めません（" + d.Borings[2].Problem + "）");
    const std::string text = LeftOutText(d, c.LeftOut);
    EXPECT_NE(text.find("No.2（BED0002.XML）: ファイルがありません"), std::string::npos) << text;
    EXPECT_NE(text.find("No.3（BED0003.XML）: 読めません（"), std::string::npos) << text;

    // the strata of a new project: the proposed grouping of the layer names
    const NchiProject p = ProjectFromDelivery(d, c);
    EXPECT_EQ(p.Strata[0].Name, "盛土");
    EXPECT_TRUE(p.Strata[0].Members.empty());
    EXPECT_EQ(p.Strata[1].Name, "粘性土");
    EXPECT_EQ(p.Strata[1].Members, (std::vector<std::string>{"粘土"}));
    EXPECT_EQ(p.Strata[2].Name, "");
    const StatisticsResult r = RunStatistics(p, 200);
    EXPECT_EQ(r.BoringName[0], "B-1");
    EXPECT_EQ(r.Stats[0].Count, 2);  // one test in 盛土 per boring: 1.15 + 0.15 m lies above 2.0 m
}

// One boring found twice in a delivery is taken once and the import says
// so: a second file holding it, and the index naming one file twice. A file
// of the same name and place whose SPT differs is another boring.
TEST_F(HandMadeDelivery, ABoringFoundTwiceIsTakenOnceAndSaid) {
    std::string otherTest = exchangeFile("B-1", true);
    otherTest.replace(otherTest.find("打撃回数>5<"), std::string("打撃回数>5<").size(), "打撃回数>6<");
    test::writeBytes(dir.file("BORING/Boring.xml"),
                     indexFile("2.00", indexEntry("No.1", "BED0001.XML", "総削孔長", false) +
                                           indexEntry("No.4", "BED0004.XML", "総削孔長", true) +
                                           indexEntry("No.5", "BED0005.XML", "総削孔長", true) +
                                           indexEntry("No.4 again", "DATA\\BED0004.XML", "総削孔長", true) +
                                           indexEntry("No.6", "BED0006.XML", "総削孔長", false)));
    test::writeBytes(dir.file("BORING/data/BED0005.XML"), exchangeFile("B-1", true));
    test::writeBytes(dir.file("BORING/data/BED0006.XML"), otherTest);
    Delivery d;
    ASSERT_TRUE(ReadDelivery(dir.file("BORING"), d).ok);
    ASSERT_EQ(d.Borings.size(), 5u);
    struct Row {
        const char* name;
        std::optional<size_t> sameAs;
    };
    const Row rows[] = {{"No.1", std::nullopt}, {"No.4", std::nullopt}, {"No.5", 0}, {"No.4 again", 1}, {"No.6", std::nullopt}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(d.Borings[i].Name, rows[i].name);
        EXPECT_EQ(d.Borings[i].SameAs, rows[i].sameAs);
        EXPECT_EQ(d.Borings[i].usable(), !rows[i].sameAs);
    }
    const DeliveryChoice c = ChooseBorings(d);
    EXPECT_EQ(c.Taken, (std::vector<size_t>{0, 1, 4}));
    EXPECT_EQ(LeftOutText(d, c.LeftOut), "次のボーリングは取り込みませんでした。\n"
                                         "No.5（BED0005.XML）: 重複（BED0001.XML と同じボーリング）\n"
                                         "No.4 again（DATA\\BED0004.XML）: 重複（BED0004.XML と同じボーリング）");
}

// Each boring's file is reported before it is read (4 of the index); a stop
// at the second gives a cancelled status and an empty delivery.
TEST_F(HandMadeDelivery, EachFileIsReportedAndAStopLeavesNothing) {
    test::StoppingProgress all;
    Delivery d;
    ASSERT_TRUE(ReadDelivery(dir.file("BORING"), d, &all).ok);
    ASSERT_EQ(all.reports.size(), 4u);
    EXPECT_EQ(all.reports[0].step, "読み込み BED0001.XML");
    EXPECT_EQ(all.reports[3].done, 3);
    EXPECT_EQ(all.reports[3].total, 4);

    test::StoppingProgress second(2);
    const Status st = ReadDelivery(dir.file("BORING"), d, &second);
    EXPECT_TRUE(st.cancelled());
    EXPECT_TRUE(d.Borings.empty());
    EXPECT_TRUE(d.BoringFolder.empty());
}

TEST_F(HandMadeDelivery, AnUnreadableIndexFallsBackToTheDataFolderWithTheReason) {
    test::writeBytes(dir.file("BORING/Boring.xml"), "<?xml version=\"1.0\"?>\n<BORING>\n<ボーリング情報>\n</BORING>\n");
    Delivery d;
    ASSERT_TRUE(ReadDelivery(dir.file("BORING"), d).ok);
    EXPECT_NE(d.IndexProblem.find(kNotDeliveryIndex), std::string::npos) << d.IndexProblem;
    EXPECT_NE(d.IndexProblem.find("4行目"), std::string::npos) << d.IndexProblem;
    // the files of DATA/ by name, each named as it names itself
    EXPECT_EQ(namesOf(d), (std::vector<std::string>{"B-1", "", "B-4"}));
    EXPECT_EQ(filesIn(d, DeliveryBoring::State::Unreadable), std::vector<std::string>{"BED0003.XML"});
}

// --- hostile index files -----------------------------------------------------------

TEST(DeliveryIndex, HostileIndexesAreRefusedWithTheReason) {
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<a>";
    const std::string entry = indexEntry("No.1", "BED0001.XML", "掘進長", true);
    std::string huge = indexFile("1.50", "");
    huge.insert(huge.size() - 10, std::string(kMaxDeliveryIndexBytes, ' '));
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
        int line;
    };
    const std::vector<Case> cases = {
        {"entity declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE BORING [\n<!ENTITY x \"xx\">\n]>\n<BORING>" + entry + "</BORING>",
         "実体の宣言を含んでいます", 3},
        {"entity expansion (billion laughs)",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE BORING [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
         "<BORING>&b;</BORING>",
         "実体の宣言を含んでいます", 2},
        {"deep nesting", "<?xml version=\"1.0\"?>\n<BORING>\n" + deep, "要素の入れ子が深すぎます", 3},
        {"over the size limit", huge, msg::kTooLarge, 0},
        {"broken UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING>\n<ボーリング情報><ボーリング名>\xFF\xFE",
         "not well-formed", 3},
        {"cut UTF-8 character", "<?xml version=\"1.0\"?>\n<BORING>\n<ボーリング情報>\xE8\xA5</ボーリング情報></BORING>",
         "not well-formed", 3},
        {"control byte", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<BORING>\n\x01</BORING>", "not well-formed",
         3},
        {"not an index", "<?xml version=\"1.0\"?>\n<ボーリング情報/>", "最上位の要素がBORINGではありません", 2},
        {"empty", "", "no element found", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delivery d;
        d.Borings.resize(2);  // whatever was there is not kept
        const Status st = ParseDeliveryIndex(c.bytes, "/disc/BORING/BORING.XML", d);
        ASSERT_FALSE(st.ok);
        EXPECT_EQ(st.error.path, "/disc/BORING/BORING.XML");
        EXPECT_NE(st.error.description.find(c.reason), std::string::npos) << st.error.description;
        if (c.reason != msg::kTooLarge) {
            EXPECT_NE(st.error.description.find(kNotDeliveryIndex), std::string::npos) << st.error.description;
        }
        EXPECT_EQ(st.error.line, c.line);
        EXPECT_TRUE(d.Borings.empty());
    }
}

// The DOCTYPE names a DTD that exists beside the index and defines an
// entity: it is never read, so the entity stays unexpanded.
TEST(DeliveryIndex, TheDtdIsNeverRead) {
    test::TempDir dir;
    test::writeBytes(dir.file("BRG0150.DTD"), "<!ENTITY n \"FROM-DTD\">\n");
    const std::string bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE BORING SYSTEM \"" + dir.file("BRG0150.DTD") +
                              "\">\n<BORING><ボーリング情報><ボーリング名>A&n;</ボーリング名></ボーリング情報></BORING>";
    Delivery d;
    ASSERT_TRUE(ParseDeliveryIndex(bytes, dir.file("BORING.XML"), d).ok);
    EXPECT_EQ(d.IndexVersion, "1.50");  // from the DTD's name when the root has no version
    ASSERT_EQ(d.Borings.size(), 1u);
    EXPECT_EQ(d.Borings[0].Name.find("FROM-DTD"), std::string::npos) << d.Borings[0].Name;
}

// Both index versions in both encodings, with the values an index may
// leave out or spoil: a position out of range is no position.
TEST(DeliveryIndex, ReadsBothVersionsAndEncodings) {
    struct Case {
        const char* name;
        std::string bytes;
        double length;
    };
    std::string sjis = indexFile("1.50", indexEntry("西原", "BED0001.XML", "掘進長", true));
    sjis.replace(sjis.find("UTF-8"), 5, "Shift_JIS");
    const std::string sjisBytes = *encodeCp932(sjis);
    const std::vector<Case> cases = {
        {"1.50", indexFile("1.50", indexEntry("西原", "BED0001.XML", "掘進長", true)), 11.32},
        {"2.00", indexFile("2.00", indexEntry("西原", "BED0001.XML", "総削孔長", true)), 11.32},
        {"Shift_JIS", sjisBytes, 11.32},
        {"UTF-8 under a Shift_JIS declaration", sjis, 11.32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delivery d;
        const Status st = ParseDeliveryIndex(c.bytes, "BORING.XML", d);
        ASSERT_TRUE(st.ok) << st.error.description;
        ASSERT_EQ(d.Borings.size(), 1u);
        const DeliveryBoring& b = d.Borings[0];
        EXPECT_EQ(b.Name, "西原");
        EXPECT_EQ(b.Serial, "1");
        EXPECT_EQ(b.FileName, "BED0001.XML");
        ASSERT_TRUE(b.Length);
        EXPECT_DOUBLE_EQ(*b.Length, c.length);
        ASSERT_TRUE(b.Latitude);
        EXPECT_NEAR(b.Latitude->Seconds, 57.25, 1e-12);
    }
    Delivery d;
    std::string spoilt = indexFile("1.50", indexEntry("X", "BED0001.XML", "掘進長", true));
    spoilt.replace(spoilt.find("<緯度_分>38"), 13, "<緯度_分>75");
    spoilt.replace(spoilt.find(">48.82<"), 7, ">abc<");
    ASSERT_TRUE(ParseDeliveryIndex(spoilt, "BORING.XML", d).ok);
    ASSERT_EQ(d.Borings.size(), 1u);
    EXPECT_FALSE(d.Borings[0].Latitude);
    EXPECT_TRUE(d.Borings[0].Longitude);
    EXPECT_FALSE(d.Borings[0].GroundHeight);
}

}  // namespace
