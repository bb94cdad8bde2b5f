// What a boring log draws beside the layers, read from hand-made exchange
// files of the three layouts: colours, notes and their frame lines, relative
// density and consistency, water levels, tests per 10 cm, samples, the
// drilling progress and the header.
#include <gtest/gtest.h>

#include <string>

#include "core/formats/boring_xml.h"

using namespace nchi;

namespace {

// The same boring written in each layout: its elements differ only where the
// versions name them differently (layers, 掘削工程/削孔工程, 掘削状況/削孔状況,
// 総掘進長/総削孔長, penetration per 100 mm in 4.00).
std::string fixture(const std::string& version) {
    const bool v4 = version == "4.00";
    const std::string layer = version == "2.10" ? "土質岩種区分" : version == "3.00" ? "岩石土区分" : "工学的地質区分名現場土質名";
    const std::string name = version == "2.10" ? "土質岩種区分_土質岩種区分1"
                             : version == "3.00" ? "岩石土区分_岩石土名"
                                                 : "工学的地質区分名現場土質名_工学的地質区分名現場土質名";
    const std::string progress = v4 ? "削孔工程" : "掘削工程";
    const std::string state = v4 ? "削孔状況" : "掘削状況";
    auto el = [](const std::string& n, const std::string& v) { return "<" + n + ">" + v + "</" + n + ">"; };
    auto layerOf = [&](const char* bottom, const char* soil) {
        return "<" + layer + ">" + el(layer + "_下端深度", bottom) + el(name, soil) + "</" + layer + ">";
    };
    // 10 cm increments: cm up to 3.00, mm from 4.00
    auto pen = [&](int cm) { return std::to_string(v4 ? cm * 10 : cm); };
    const std::string i1 = v4 ? "0_100" : "0_10", i2 = v4 ? "100_200" : "10_20", i3 = v4 ? "200_300" : "20_30";
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報 DTD_version=\"" + version + "\">";
    s += "<標題情報><調査基本情報>" + el("調査名", "河川改修 調査") + el("ボーリング名", "No.1") + "</調査基本情報>";
    s += "<調査位置>" + el("調査位置住所", "福井市 ○○町") + "</調査位置>";
    s += "<発注機関>" + el("発注機関名称", "○○土木事務所") + "</発注機関>";
    s += "<調査会社>" + el("調査会社_名称", "○○地質") + "</調査会社>";
    s += "<ボーリング基本情報>" + el("孔口標高", "12.50") + el(v4 ? "総削孔長" : "総掘進長", "6.45") + "</ボーリング基本情報>";
    s += "</標題情報><コア情報>";
    s += layerOf("1.20", "盛土") + layerOf("4.30", "砂質シルト") + layerOf("6.45", "砂礫");
    s += "<色調>" + el("色調_下端深度", "1.20") + el("色調_色調名", "暗褐") + "</色調>";
    s += "<色調>" + el("色調_下端深度", "6.45") + el("色調_色調名", " 灰 ") + "</色調>";
    // a note of two lines written with "\n", one with a line break, one without depth (left out)
    s += "<観察記事>" + el("観察記事_上端深度", "0.00") + el("観察記事_下端深度", "1.20") +
         el("観察記事_記事", "礫混じり。\\n含水中位。") + "</観察記事>";
    s += "<観察記事>" + el("観察記事_上端深度", "1.20") + el("観察記事_下端深度", "4.30") +
         el("観察記事_記事", "均質。\r\n 貝殻片混入。 ") + "</観察記事>";
    s += "<観察記事>" + el("観察記事_上端深度", "") + el("観察記事_下端深度", "5.00") + el("観察記事_記事", "x") +
         "</観察記事>";
    s += "<観察記事枠線>" + el("観察記事枠線_下端深度", "4.30") + "</観察記事枠線>";
    s += "<相対密度稠度>" + el("相対密度稠度_下端深度", "4.30") + el("相対密度_コード", "0") +
         el("相対稠度_コード", "2") + el("相対稠度_状態", "軟らかい") + "</相対密度稠度>";
    s += "<相対密度稠度>" + el("相対密度稠度_下端深度", "6.45") + el("相対密度_状態", "密な") + "</相対密度稠度>";
    // a full test and a refusal after the first 10 cm
    s += "<標準貫入試験>" + el("標準貫入試験_開始深度", "2.15") + el("標準貫入試験_" + i1 + "打撃回数", "1") +
         el("標準貫入試験_" + i1 + "貫入量", pen(10)) + el("標準貫入試験_" + i2 + "打撃回数", "2") +
         el("標準貫入試験_" + i2 + "貫入量", pen(10)) + el("標準貫入試験_" + i3 + "打撃回数", "3") +
         el("標準貫入試験_" + i3 + "貫入量", pen(10)) + el("標準貫入試験_合計打撃回数", "6") +
         el("標準貫入試験_合計貫入量", pen(30)) + "</標準貫入試験>";
    s += "<標準貫入試験>" + el("標準貫入試験_開始深度", "5.15") + el("標準貫入試験_" + i1 + "打撃回数", "50") +
         el("標準貫入試験_" + i1 + "貫入量", v4 ? "85" : "8.5") + el("標準貫入試験_合計打撃回数", "50") +
         el("標準貫入試験_合計貫入量", v4 ? "85" : "8.5") + el("標準貫入試験_備考", "貫入不能") + "</標準貫入試験>";
    s += "<試料採取>" + el("試料採取_上端深度", "2.15") + el("試料採取_下端深度", "2.45") + el("試料採取_試料番号", "P-1") +
         el("試料採取_採取方法コード", "100") + el("試料採取_採取方法", "標準貫入") + el("試料採取_試験名", "粒度") +
         el("試料採取_試験名", "含水比") + "</試料採取>";
    s += "<孔内水位>" + el("孔内水位_測定年月日", "2020-05-11") + el("孔内水位_" + state + "コード", "3") +
         el("孔内水位_孔内水位", "1.85") + el("孔内水位_水位種別備考", "孔内水位") + "</孔内水位>";
    s += "<" + progress + ">" + el(progress + "_測定年月日", "2020-05-11") +
         el(progress + (v4 ? "_削孔深度" : "_掘進深度"), "3.00") + el(progress + "_ケーシング下端深度", "1.00") + "</" +
         progress + ">";
    s += "</コア情報></ボーリング情報>";
    return s;
}

}  // namespace

TEST(BoringXmlLog, EveryLayoutReadsTheLogsRecords) {
    for (const std::string version : {"2.10", "3.00", "4.00"}) {
        SCOPED_TRACE("version " + version);
        BoringXml x;
        ASSERT_TRUE(ParseBoringXml(fixture(version), "B.xml", x).ok);
        EXPECT_EQ(x.Client, "○○土木事務所");
        EXPECT_EQ(x.Company, "○○地質");
        EXPECT_EQ(x.Address, "福井市 ○○町");
        EXPECT_EQ(x.TotalLength, 6.45);
        ASSERT_EQ(x.Layers.size(), 3u);
        EXPECT_EQ(x.Layers[1].Name, "砂質シルト");

        ASSERT_EQ(x.Colours.size(), 2u);
        EXPECT_EQ(x.Colours[1].Bottom, 6.45);
        EXPECT_EQ(x.Colours[1].Name, "灰");
        // the note without a top depth is left out; lines apart by '\n', each trimmed
        ASSERT_EQ(x.Notes.size(), 2u);
        EXPECT_EQ(x.Notes[0].Text, "礫混じり。\n含水中位。");
        EXPECT_EQ(x.Notes[1].Text, "均質。\n貝殻片混入。");
        EXPECT_EQ(x.Notes[1].Top, 1.20);
        EXPECT_EQ(x.Notes[1].Bottom, 4.30);
        ASSERT_EQ(x.NoteFrames.size(), 1u);
        EXPECT_EQ(x.NoteFrames[0], 4.30);
        ASSERT_EQ(x.Densities.size(), 2u);
        EXPECT_EQ(x.Densities[0].Density, "");
        EXPECT_EQ(x.Densities[0].Consistency, "軟らかい");
        EXPECT_EQ(x.Densities[1].Density, "密な");

        ASSERT_EQ(x.Tests.size(), 2u);
        const BoringXml::Test& full = x.Tests[0];
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(full.Increments[k]) << k;
            EXPECT_EQ(full.Increments[k]->Blows, static_cast<int>(k) + 1);
            EXPECT_DOUBLE_EQ(full.Increments[k]->PenCm, 10);
        }
        EXPECT_EQ(full.TotalBlows, 6);
        EXPECT_DOUBLE_EQ(full.TotalPenCm.value_or(0), 30);
        // 50 blows for 8.5 cm (85 mm in 4.00): the penetration kept as written,
        // the increments not driven are absent
        const BoringXml::Test& refusal = x.Tests[1];
        ASSERT_TRUE(refusal.Increments[0]);
        EXPECT_DOUBLE_EQ(refusal.Increments[0]->PenCm, 8.5);
        EXPECT_FALSE(refusal.Increments[1]);
        EXPECT_FALSE(refusal.Increments[2]);
        EXPECT_DOUBLE_EQ(refusal.TotalPenCm.value_or(0), 8.5);
        EXPECT_EQ(refusal.Remark, "貫入不能");

        ASSERT_EQ(x.Samples.size(), 1u);
        EXPECT_EQ(x.Samples[0].Number, "P-1");
        EXPECT_EQ(x.Samples[0].Method, "標準貫入");
        EXPECT_EQ(x.Samples[0].Tests, "粒度・含水比");
        EXPECT_EQ(x.Samples[0].Bottom, 2.45);

        ASSERT_EQ(x.WaterLevels.size(), 1u);
        EXPECT_EQ(x.WaterLevels[0].Date, "2020/05/11");
        EXPECT_EQ(x.WaterLevels[0].State, "作業終了時");
        EXPECT_EQ(x.WaterLevels[0].Kind, "孔内水位");
        ASSERT_EQ(x.Progresses.size(), 1u);
        EXPECT_EQ(x.Progresses[0].Date, "2020/05/11");
        EXPECT_EQ(x.Progresses[0].Depth, 3.0);
        EXPECT_EQ(x.Progresses[0].Casing, 1.0);
    }
}

// A record with a depth that is no number is left out and the rest of the
// file stays as read; empty texts stay empty.
TEST(BoringXmlLog, UnreadableRecordsAreLeftOutNotTheFile) {
    const std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ボーリング情報 DTD_version=\"3.00\"><標題情報><調査基本情報>"
        "<ボーリング名>B</ボーリング名></調査基本情報><ボーリング基本情報><孔口標高>1</孔口標高><総掘進長>?</総掘進長>"
        "</ボーリング基本情報></標題情報><コア情報><岩石土区分><岩石土区分_下端深度>2</岩石土区分_下端深度>"
        "<岩石土区分_岩石土名>粘土</岩石土区分_岩石土名></岩石土区分>"
        "<色調><色調_下端深度>二</色調_下端深度><色調_色調名>灰</色調_色調名></色調>"
        "<色調><色調_下端深度>2</色調_下端深度><色調_色調名></色調_色調名></色調>"
        "<観察記事><観察記事_上端深度>0</観察記事_上端深度><観察記事_下端深度>2</観察記事_下端深度></観察記事>"
        "<試料採取><試料採取_上端深度>x</試料採取_上端深度></試料採取>"
        "</コア情報></ボーリング情報>";
    BoringXml x;
    ASSERT_TRUE(ParseBoringXml(s, "B.xml", x).ok);
    EXPECT_FALSE(x.TotalLength);
    ASSERT_EQ(x.Colours.size(), 1u);
    EXPECT_EQ(x.Colours[0].Name, "");
    ASSERT_EQ(x.Notes.size(), 1u);
    EXPECT_EQ(x.Notes[0].Text, "");
    EXPECT_TRUE(x.Samples.empty());
    EXPECT_EQ(x.GroundHeight, 1.0f);
    EXPECT_EQ(x.Layers.size(), 1u);
}
