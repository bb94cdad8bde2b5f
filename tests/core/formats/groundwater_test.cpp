// The groundwater of exchange data: every 孔内水位 measurement of hand-made
// files of both layouts, the shallowest taken as the boring's depth, the
// depth a delivery and the batch fill in, and the real files when they are there.
#include "core/formats/groundwater.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

namespace fs = std::filesystem;

// A 3.00 file (掘削状況) or a 4.00 file (削孔状況) with the measurements
// given as (date, state code, state text, level) and one test.
std::string fileWithLevels(bool v400, const std::vector<std::array<std::string, 4>>& levels) {
    const std::string state = v400 ? "削孔状況" : "掘削状況";
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報 DTD_version=\"") +
                       (v400 ? "4.00" : "3.00") +
                       "\">\n<標題情報><調査基本情報><ボーリング名>W-1</ボーリング名></調査基本情報></標題情報>\n<コア情報>\n"
                       "<標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度>"
                       "<標準貫入試験_合計打撃回数>5</標準貫入試験_合計打撃回数><標準貫入試験_合計貫入量>30</標準貫入試験_合計貫入量></標準貫入試験>\n";
    for (const auto& [date, code, stateText, level] : levels)
        text += "<孔内水位><孔内水位_測定年月日>" + date + "</孔内水位_測定年月日><孔内水位_" + state + "コード>" + code +
                "</孔内水位_" + state + "コード><孔内水位_" + state + ">" + stateText + "</孔内水位_" + state +
                "><孔内水位_孔内水位>" + level + "</孔内水位_孔内水位></孔内水位>\n";
    return text + "</コア情報>\n</ボーリング情報>\n";
}

fs::path sharedFolder(const char* env, const char* built) {
    const char* given = std::getenv(env);
    const fs::path folder = given && *given ? given : built;
    return fs::is_directory(folder) ? folder : fs::path();
}

}  // namespace

TEST(Groundwater, EveryMeasurementWithItsDateStateAndLevel) {
    BoringXml xml;
    ASSERT_TRUE(ParseBoringXml(fileWithLevels(false, {{"2009-02-06", "1", "", " 1.20 "},
                                                      {"2009-02-07", "3", "作業終了時", "0.85"},
                                                      {"2009-02-08", "4", "", "abc"},
                                                      {"", "", "", ""}}),
                               "w.xml", xml));
    ASSERT_EQ(xml.WaterLevels.size(), 4u);
    EXPECT_EQ(xml.WaterLevels[0].Date, "2009/02/06");
    EXPECT_EQ(xml.WaterLevels[0].State, "作業開始時");  // the text of its code
    EXPECT_EQ(*xml.WaterLevels[0].Depth, 1.2);
    EXPECT_EQ(xml.WaterLevels[1].State, "作業終了時");
    EXPECT_EQ(xml.WaterLevels[2].State, "掘削完了後");
    EXPECT_FALSE(xml.WaterLevels[2].Depth);  // not a number: the file still reads
    EXPECT_FALSE(xml.WaterLevels[3].Depth);
    EXPECT_EQ(xml.Tests.size(), 1u);
    EXPECT_EQ(*ShallowestWaterLevel(xml.WaterLevels), 0.85);

    // 4.00 names the state 削孔状況
    ASSERT_TRUE(ParseBoringXml(fileWithLevels(true, {{"2020-06-01", "2", "作業中", "2.35"}}), "w.xml", xml));
    ASSERT_EQ(xml.WaterLevels.size(), 1u);
    EXPECT_EQ(xml.WaterLevels[0].State, "作業中");
    EXPECT_EQ(*xml.WaterLevels[0].Depth, 2.35);
}

TEST(Groundwater, TheShallowestLevelWithLevelsAboveTheSurfaceAndMissingMarks) {
    using L = BoringXml::WaterLevel;
    struct Case {
        const char* name;
        std::vector<L> levels;
        std::optional<double> shallowest;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"unreadable only", {L{"", "", std::nullopt}}, std::nullopt},
        {"the least", {L{"", "", 2.1}, L{"", "", 0.8}, L{"", "", 1.4}}, 0.8},
        {"above the surface is the surface", {L{"", "", 0.4}, L{"", "", -2.0}}, 0.0},
        {"a missing mark is not a level", {L{"", "", -99.99}, L{"", "", 3.0}}, 3.0},
        {"only a missing mark", {L{"", "", -99.99}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShallowestWaterLevel(c.levels), c.shallowest);
    }
}

// The batch fills a blank depth from the boring's exchange file and keeps
// one the project gives; a slot of other files stays blank.
TEST(Groundwater, BlankDepthsFilledFromTheBoringsExchangeFiles) {
    test::TempDir dir;
    const std::string a = dir.file("a.xml"), b = dir.file("b.xml"), none = dir.file("none.xml");
    test::writeBytes(a, fileWithLevels(false, {{"2009-02-06", "1", "", "1.50"}, {"2009-02-07", "1", "", "1.10"}}));
    test::writeBytes(b, fileWithLevels(false, {{"2009-02-06", "1", "", "3.00"}}));
    test::writeBytes(none, fileWithLevels(false, {}));
    NchiProject p;
    p.Borings[0] = {a, a, std::nullopt};
    p.Borings[1] = {b, b, 0.5};                       // given: kept
    p.Borings[2] = {test::dataPath("basic/B-1.NCH"), a, std::nullopt};  // the stratum file is exchange data
    p.Borings[3] = {none, none, std::nullopt};        // no measurement
    p.Borings[4] = {dir.file("absent.xml"), "", std::nullopt};
    EXPECT_EQ(FillBlankWaterDepths(p), (std::vector<int>{0, 2}));
    EXPECT_EQ(*p.Borings[0].WaterDepth, 1.1);
    EXPECT_EQ(*p.Borings[1].WaterDepth, 0.5);
    EXPECT_EQ(*p.Borings[2].WaterDepth, 1.1);
    EXPECT_FALSE(p.Borings[3].WaterDepth);
    EXPECT_FALSE(p.Borings[4].WaterDepth);
    ASSERT_TRUE(WaterOfFile(a));
    EXPECT_EQ(WaterOfFile(a)->Levels.size(), 2u);
    EXPECT_FALSE(WaterOfFile(test::dataPath("basic/B-1.NCH")));
}

// A real file with levels above the surface: -2.00, -2.00, 0.40, 0.40, 0.90.
TEST(Groundwater, RealExchangeFileAndDelivery) {
    const fs::path files = sharedFolder("NCHI_BORING_XML_DIR", NCHI_SHARED_BORING_XML);
    if (files.empty()) GTEST_SKIP() << "the collection of delivered files is not at " << NCHI_SHARED_BORING_XML;
    const auto w = WaterOfFile((files / "jo-18000210542031650-BED0003.XML").string());
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Levels.size(), 5u);
    EXPECT_EQ(w->Levels[0].Date, "2009/02/06");
    EXPECT_EQ(w->Levels[0].State, "作業開始時");
    EXPECT_EQ(*w->Levels[0].Depth, -2.0);
    EXPECT_EQ(*w->Shallowest, 0.0);
    // every measurement of every file of the collection is read
    for (const auto& entry : fs::directory_iterator(files)) {
        const std::string path = entry.path().string();
        if (!path.ends_with(".xml") && !path.ends_with(".XML")) continue;
        SCOPED_TRACE(path);
        std::string text = test::readBytes(path);
        if (path.ends_with("-sjis.xml")) text = *decodeCp932(text);
        size_t count = 0;
        for (size_t at = text.find("<孔内水位>"); at != std::string::npos; at = text.find("<孔内水位>", at + 1)) ++count;
        const auto levels = WaterOfFile(path);
        ASSERT_TRUE(levels);
        EXPECT_EQ(levels->Levels.size(), count);
    }

    // a delivery: each boring's shallowest level becomes its depth
    const fs::path sets = sharedFolder("NCHI_DELIVERY_DIR", NCHI_SHARED_DELIVERY);
    if (sets.empty()) GTEST_SKIP() << "the delivered sets are not at " << NCHI_SHARED_DELIVERY;
    Delivery d;
    ASSERT_TRUE(ReadDelivery((sets / "18000210542031650").string(), d));
    const NchiProject p = ProjectFromDelivery(d, ChooseBorings(d));
    // BED0001 0.20 0.70; BED0002 0.80 1.27 2.65 2.90; BED0003 as above; BED0006 -0.10 0.15
    const std::optional<double> expected[] = {0.2, 0.8, 0.0, 0.9, 1.09, 0.0, 0.4};
    for (size_t f = 0; f < 7; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(p.Borings[f].WaterDepth, expected[f]);
    }
    EXPECT_EQ(d.Borings[1].WaterLevels.size(), 4u);
    EXPECT_FALSE(p.Borings[7].WaterDepth);
}
