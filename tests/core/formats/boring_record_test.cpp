// A boring slot read for its log: which file gives the header, the tests,
// the layers and the log's records, a file that cannot be read named and
// the rest kept, and the slot's groundwater depth where no level is recorded.
#include "core/formats/boring_record.h"

#include <gtest/gtest.h>

#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

// An exchange file of one layer (粘土 to 3 m), a colour, a note, one test at
// 1.15 m of 2 + 2 + 2 blows and a level at 1.40 m.
constexpr const char* kXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ボーリング情報 DTD_version=\"3.00\"><標題情報><調査基本情報>"
    "<調査名>X 調査</調査名><ボーリング名>X-1</ボーリング名></調査基本情報></標題情報><コア情報>"
    "<岩石土区分><岩石土区分_下端深度>3.00</岩石土区分_下端深度><岩石土区分_岩石土名>粘土</岩石土区分_岩石土名></岩石土区分>"
    "<色調><色調_下端深度>3.00</色調_下端深度><色調_色調名>灰</色調_色調名></色調>"
    "<観察記事><観察記事_上端深度>0</観察記事_上端深度><観察記事_下端深度>3</観察記事_下端深度><観察記事_記事>軟らかい</観察記事_記事></観察記事>"
    "<標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度>"
    "<標準貫入試験_0_10打撃回数>2</標準貫入試験_0_10打撃回数><標準貫入試験_0_10貫入量>10</標準貫入試験_0_10貫入量>"
    "<標準貫入試験_10_20打撃回数>2</標準貫入試験_10_20打撃回数><標準貫入試験_10_20貫入量>10</標準貫入試験_10_20貫入量>"
    "<標準貫入試験_20_30打撃回数>2</標準貫入試験_20_30打撃回数><標準貫入試験_20_30貫入量>10</標準貫入試験_20_30貫入量>"
    "<標準貫入試験_合計打撃回数>6</標準貫入試験_合計打撃回数><標準貫入試験_合計貫入量>30</標準貫入試験_合計貫入量></標準貫入試験>"
    "<孔内水位><孔内水位_測定年月日>2020-01-02</孔内水位_測定年月日><孔内水位_掘削状況コード>1</孔内水位_掘削状況コード>"
    "<孔内水位_孔内水位>1.40</孔内水位_孔内水位></孔内水位></コア情報></ボーリング情報>";

struct Files {
    test::TempDir dir;
    std::string xml = dir.file("X.xml"), nch = dir.file("N.NCH"), clm = dir.file("S.CLM");
    Files() {
        test::writeBytes(xml, kXml);
        // an N-value file of two tests (B-9, 5 blows each 10 cm at 2.15 and 4.15 m), two layers
        BoringLog log(10);
        log.PointNo = "B-9";
        log.SiteTitle = "N 調査";
        for (size_t r = 1; r <= 2; ++r) {
            log.Depth[r] = 0.15f + 2.0f * static_cast<float>(r);
            for (size_t k = 0; k < 3; ++k) log.Blows[r][k] = 5, log.Pen[r][k] = 10;
        }
        log.RowCount = 2;
        EXPECT_TRUE(WriteNValueFile(nch, log).ok);
        LayerTable t;
        t.LayerBottom[0] = 2.0f, t.LayerName[0] = "砂";
        t.LayerBottom[1] = 5.0f, t.LayerName[1] = "礫";
        EXPECT_TRUE(WriteStratumFile(clm, t).ok);
    }
};

}  // namespace

TEST(BoringRecord, EachFileGivesWhatItHolds) {
    Files f;
    struct Case {
        const char* what;
        std::string n, clm;
        const char* boring;
        size_t tests, layers, colours, notes;
        bool exchange;
    };
    for (const Case& c : {
             Case{"exchange data as both", f.xml, f.xml, "X-1", 1, 1, 1, 1, true},
             Case{"exchange data alone: its own layers", f.xml, "", "X-1", 1, 1, 1, 1, true},
             Case{".NCH and .CLM: header, tests and layers only", f.nch, f.clm, "B-9", 2, 2, 0, 0, false},
             Case{".NCH with exchange layers: its tests, the file's records", f.nch, f.xml, "B-9", 2, 1, 1, 1, true},
             Case{"exchange tests with .CLM layers", f.xml, f.clm, "X-1", 1, 2, 1, 1, true},
         }) {
        SCOPED_TRACE(c.what);
        const BoringRecord r = ReadBoringRecord(BoringSlot{c.n, c.clm}, 100);
        EXPECT_TRUE(r.Problems.empty());
        EXPECT_EQ(r.Log.BoringName, c.boring);
        EXPECT_EQ(r.Log.Tests.size(), c.tests);
        EXPECT_EQ(r.Log.Layers.size(), c.layers);
        EXPECT_EQ(r.Log.Colours.size(), c.colours);
        EXPECT_EQ(r.Log.Notes.size(), c.notes);
        EXPECT_EQ(r.Exchange, c.exchange);
    }
    // the .NCH tests per 10 cm and their totals: 5 + 5 + 5 blows for 30 cm
    const BoringRecord n = ReadBoringRecord(BoringSlot{f.nch, f.clm}, 100);
    ASSERT_EQ(n.Log.Tests.size(), 2u);
    ASSERT_TRUE(n.Log.Tests[1].Increments[2]);
    EXPECT_EQ(n.Log.Tests[1].Increments[2]->Blows, 5);
    EXPECT_EQ(n.Log.Tests[1].TotalBlows, 15);
    EXPECT_DOUBLE_EQ(n.Log.Tests[1].TotalPenCm.value_or(0), 30);
    EXPECT_EQ(n.Log.SurveyName, "N 調査");
}

// A file that cannot be read is named and the rest is read; the slot's
// groundwater depth stands where the files record no level.
TEST(BoringRecord, ProblemsAndTheSlotsGroundwater) {
    Files f;
    const std::string missing = f.dir.file("none.NCH");
    BoringSlot slot{missing, f.clm};
    slot.WaterDepth = 2.5;
    const BoringRecord r = ReadBoringRecord(slot, 100);
    ASSERT_EQ(r.Problems.size(), 1u);
    EXPECT_EQ(r.Problems[0].path, missing);
    EXPECT_EQ(r.Log.Layers.size(), 2u);
    ASSERT_EQ(r.Log.WaterLevels.size(), 1u);
    EXPECT_EQ(r.Log.WaterLevels[0].Depth, 2.5);
    EXPECT_EQ(r.Log.WaterLevels[0].Kind, "設定値");

    // the file's own level stands over the slot's
    BoringSlot x{f.xml, f.xml};
    x.WaterDepth = 2.5;
    const BoringRecord e = ReadBoringRecord(x, 100);
    ASSERT_EQ(e.Log.WaterLevels.size(), 1u);
    EXPECT_EQ(e.Log.WaterLevels[0].Depth, 1.40);

    // an exchange file that is not readable as one: named, nothing else taken
    test::writeBytes(f.dir.file("bad.xml"), "<?xml version=\"1.0\"?><other/>");
    const BoringRecord bad = ReadBoringRecord(BoringSlot{f.dir.file("bad.xml"), f.dir.file("bad.xml")}, 100);
    ASSERT_EQ(bad.Problems.size(), 2u);  // as N-value file and as stratum file
    EXPECT_TRUE(bad.Log.Layers.empty());
}
