// Boring exchange data (XML): the tests and layers of hand-made files of
// every layout and encoding, the statistics over more than 20 layers, hostile
// files, and every delivered file of the shared collection when it is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/formats/boring_xml.h"
#include "core/base/file_kind.h"
#include "core/formats/nvalue_file.h"
#include "core/analysis/statistics.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

std::string xmlPath(const std::string& name) { return test::dataPath("xml/" + name); }

// One expected test with its three 10 cm increments. Penetrations are whole centimetres here, even
// for layouts that write millimetres, because the log holds them that way.
struct Row {
    float depth;
    std::array<int, 3> blows, pen;
};

// The expected rows count from 0 and the log's from 1, so rows[0] is compared with log.Depth[1].
// The count is asserted first because the loop indexes the log by the expected size. A failed
// assertion leaves only this helper, so the calling test goes on to its next statement.
void expectRows(const BoringLog& log, const std::vector<Row>& rows) {
    ASSERT_EQ(log.RowCount, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const size_t r = i + 1;
        EXPECT_FLOAT_EQ(log.Depth[r], rows[i].depth);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(log.Blows[r][k], rows[i].blows[k]) << "increment " << k;
            EXPECT_EQ(log.Pen[r][k], rows[i].pen[k]) << "increment " << k;
        }
        // Exchange data fills three increments, so the further columns of a row must still be 0
        // after the read.
        for (size_t k = 3; k < 6; ++k) EXPECT_EQ(log.Blows[r][k] + log.Pen[r][k], 0);
    }
}

// Puts the used rows in one list so that a missing, extra or misplaced layer shows in a single
// comparison. The depths are compared exactly and not with a tolerance, so expected values are
// written as float literals.
std::vector<std::pair<float, std::string>> layersOf(const LayerTable& t) {
    std::vector<std::pair<float, std::string>> out;
    for (size_t k = 0; k < t.usedRows(); ++k) out.emplace_back(t.LayerBottom[k], t.LayerName[k]);
    return out;
}

}  // namespace

// The fourth test of the file is the refusal: its 50 blows land in the first increment with a
// penetration of 0, and the tests after it must keep their own rows.
TEST(BoringXml, ShiftJisVersion300WithATotalsOnlyRefusal) {
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(xmlPath("B-1.xml"), log).ok());
    EXPECT_EQ(log.PointNo, "B-1");
    // № and Ⅲ belong to CP932 but not to the plain JIS X 0208 set, so the title comes out whole
    // only when a file declared as Shift_JIS is decoded as CP932.
    EXPECT_EQ(log.SiteTitle, "河川改修№Ⅲ～");
    EXPECT_EQ(log.Tester, "試験 太郎");
    EXPECT_EQ(log.TestDate[0], "2026/01/05");
    EXPECT_EQ(log.TestDate[1], "2026/01/06");
    EXPECT_FLOAT_EQ(log.GroundHeight, 12.5f);
    // Filling the log from a file must not itself leave this flag set.
    EXPECT_EQ(log.NDataDirty, 0);
    expectRows(log, {{1.15f, {3, 3, 4}, {10, 10, 10}},
                     {2.15f, {8, 8, 9}, {10, 10, 10}},
                     {3.15f, {30, 30, 0}, {5, 10, 0}},
                     {4.15f, {50, 0, 0}, {0, 0, 0}},
                     {5.15f, {2, 3, 3}, {10, 10, 10}}});
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(xmlPath("B-1.xml"), t).ok());
    // names trimmed of blanks, the ideographic space too
    EXPECT_EQ(layersOf(t), (std::vector<std::pair<float, std::string>>{{2.5f, "砂質土"}, {6.0f, "粘性土"}}));
}

// The log keeps whole centimetres, so the millimetres of 4.00 are divided by 10 and rounded: 95 mm
// is 9.5 cm and becomes 10, where cutting off the fraction would give 9.
TEST(BoringXml, Version400PenetrationInMillimetresRoundsHalvesUp) {
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(xmlPath("No12.xml"), log).ok());
    EXPECT_EQ(log.PointNo, "No.12");
    expectRows(log, {{1.0f, {1, 2, 2}, {10, 10, 10}},
                     {2.5f, {4, 6, 0}, {10, 10, 0}},  // 95 mm
                     {5.0f, {50, 0, 0}, {0, 0, 0}},
                     {12.15f, {10, 10, 10}, {10, 10, 10}},
                     {14.0f, {6, 7, 7}, {10, 10, 10}}});
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(xmlPath("No12.xml"), t).ok());
    EXPECT_EQ(layersOf(t), (std::vector<std::pair<float, std::string>>{{3.0f, "砂質土"}, {13.0f, "礫質土"}}));
}

// The bytes decide over the declaration. If the declared encoding were followed here, the UTF-8
// names would come out as other characters or the file would be refused, so the Japanese title and
// layer names are the real check.
TEST(BoringXml, Utf8BytesUnderAShiftJisDeclarationReadAsUtf8) {
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(xmlPath("mislabelled.xml"), log).ok());
    EXPECT_EQ(log.PointNo, "BV-3");
    EXPECT_EQ(log.SiteTitle, "河川改修テスト");
    expectRows(log, {{1.15f, {2, 3, 3}, {10, 10, 10}}});
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(xmlPath("mislabelled.xml"), t).ok());
    EXPECT_EQ(layersOf(t), (std::vector<std::pair<float, std::string>>{{1.5f, "盛土ⅱ"}, {4.0f, "シルト"}}));
}

TEST(BoringXml, TotalsStandInOnlyWhenNoIncrementHoldsAValue) {
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(xmlPath("totals.xml"), log).ok());
    EXPECT_EQ(log.PointNo, "");  // an empty boring name stays empty
    // One value in any increment is enough to keep the totals out. The fifth test shows it: the
    // second increment holds only blows (4) and the third only a penetration (12.5 cm), and both
    // stay in their own columns. Where the totals do stand in, they go into the first increment
    // and the other two stay 0. 20.6 becomes 21, and 12.5 becomes 13, where rounding halves to
    // even would give 12.
    expectRows(log, {
                        {1.15f, {12, 0, 0}, {30, 0, 0}},  // empty increments: the totals
                        {2.15f, {7, 0, 0}, {21, 0, 0}},   // no increments; 20.6 cm
                        {3.15f, {5, 5, 5}, {10, 10, 10}},  // increments stand against the totals
                        {4.15f, {50, 0, 0}, {3, 0, 0}},   // increments all 0
                        {5.15f, {0, 4, 0}, {0, 0, 13}},   // 12.5 cm rounds up
                        {6.15f, {0, 0, 0}, {0, 0, 0}},    // a depth and nothing else
                        {7.15f, {50, 0, 0}, {0, 0, 0}},   // "007.150"; tests without a depth are left out
                    });
    // a 3.00 file with the layer elements of 2.10
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(xmlPath("totals.xml"), t).ok());
    EXPECT_EQ(layersOf(t), (std::vector<std::pair<float, std::string>>{{10.0f, "砂"}}));
}

TEST(BoringXml, MoreThanTwentyLayersAreAllKeptAndUsed) {
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(xmlPath("layers25.xml"), t).ok());
    ASSERT_EQ(t.usedRows(), 25u);
    EXPECT_FLOAT_EQ(t.LayerBottom[24], 25.0f);
    EXPECT_EQ(t.LayerName[24], "L25");
    // The index equal to rows() must be valid, so the names hold at least one entry more than
    // rows() counts.
    EXPECT_EQ(t.LayerName[t.rows()], "");  // the spare row stays free

    // the test at 22.20-22.50 m lies in layer 23, beyond the 20 rows of a .CLM
    NchiProject p;
    // The same path is given as N-value file and as stratum file, so the tests and the layers come
    // from one document.
    p.Borings[0] = {xmlPath("layers25.xml"), xmlPath("layers25.xml")};
    // The stratum picks its tests by layer name. L23 can be found only if the layers past the
    // twentieth reach the statistics.
    p.Strata[0].Name = "L23";
    const StatisticsResult r = RunStatistics(p, 50);
    EXPECT_TRUE(r.Problems.empty());
    ASSERT_EQ(r.Stats[0].Count, 1);
    EXPECT_FLOAT_EQ(r.Values[0][0].N, 30.0f);
    // The tests of a boring count from 1 and the layer rows from 0: the first test is entry 1, and
    // row 22 is the 23rd layer, just as L25 stands at row 24 above.
    EXPECT_EQ(r.Tests[0][1].LayerRow, 22);

    // the .CLM file written from it holds the first 20
    test::TempDir dir;
    // Five of the 25 layers do not fit, yet the write has to report success. Reading the file back
    // shows that the first 20 were kept and in their order.
    ASSERT_TRUE(WriteStratumFile(dir.file("25.CLM"), t));
    LayerTable back;
    ASSERT_TRUE(ReadStratumFile(dir.file("25.CLM"), back).ok());
    EXPECT_EQ(back.usedRows(), 20u);
    EXPECT_EQ(back.LayerName[19], "L20");
}

// The log is made for three rows and the file has five tests. The surplus is dropped without an
// error, and because rows count from 1, Depth[3] is the last one filled.
TEST(BoringXml, RowsBeyondTheLogAreNotRead) {
    BoringLog log(3);
    ASSERT_TRUE(ReadNValueFile(xmlPath("B-1.xml"), log).ok());
    EXPECT_EQ(log.RowCount, 3);
    EXPECT_FLOAT_EQ(log.Depth[3], 3.15f);
}

TEST(BoringXml, VersionsAndEncodings) {
    struct Case {
        const char* name;
        std::string head;  // declaration and root start
        bool cp932;        // the file's bytes are CP932
        int pen;           // the total of 30 read in cm (from 4.00 it is mm)
    };
    // The body uses only elements that the layouts share and has no layers, so it fits under every
    // head below. It gives totals without increments, so the penetration appears in the first
    // increment, where its unit can be checked.
    const std::string body =
        "<標題情報><調査基本情報><ボーリング名>№1</ボーリング名></調査基本情報></標題情報>"
        "<コア情報><標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度>"
        "<標準貫入試験_合計打撃回数>9</標準貫入試験_合計打撃回数><標準貫入試験_合計貫入量>30</標準貫入試験_合計貫入量>"
        "</標準貫入試験></コア情報></ボーリング情報>";
    // The same 30 is read as 30 cm below version 4.00 and as 30 mm, so 3 cm, from 4.00 on. The
    // version comes from the root's attribute or, where that is absent, from the DTD name in the
    // DOCTYPE: BED0300 counts as 3.00 and gives 30. Versions 2.00 and 6.00 show that an unlisted
    // number is accepted when the elements are known, with the unit still chosen by the number.
    const std::vector<Case> cases = {
        {"upper-case SHIFT_JIS", "<?xml version=\"1.0\" encoding=\"SHIFT_JIS\"?><ボーリング情報 DTD_version=\"3.00\">", true, 30},
        {"lower-case utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><ボーリング情報 DTD_version=\"2.10\">", false, 30},
        {"no declaration", "<ボーリング情報 DTD_version=\"5.00\">", false, 3},
        {"version from the DOCTYPE", "<!DOCTYPE ボーリング情報 SYSTEM \"BED0300.DTD\"><ボーリング情報>", false, 30},
        {"older version with known elements", "<ボーリング情報 DTD_version=\"2.00\">", false, 30},
        {"later version with known elements", "<ボーリング情報 DTD_version=\"6.00\">", false, 3},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.head + body;
        const std::string path = dir.file("v.xml");
        // The literals are UTF-8, so the Shift_JIS case has to be converted as a whole,
        // declaration included. The result is dereferenced unchecked, which holds only while each
        // character of the text exists in CP932; keep to such characters when extending the body.
        test::writeBytes(path, c.cp932 ? *encodeCp932(text) : text);
        BoringLog log;
        const ReadResult r = ReadNValueFile(path, log);
        ASSERT_TRUE(r.ok()) << r.status.error.description;
        EXPECT_EQ(log.PointNo, "№1");
        expectRows(log, {{1.15f, {9, 0, 0}, {c.pen, 0, 0}}});
    }
    // an unknown version whose elements are none of a known layout
    test::writeBytes(dir.file("u.xml"), "<ボーリング情報 DTD_version=\"1.00\"><表題><名前>x</名前></表題></ボーリング情報>");
    BoringLog log;
    const ReadResult r = ReadNValueFile(dir.file("u.xml"), log);
    EXPECT_EQ(r.kind, ReadKind::Failed);
    // The refusal has to carry both the general reason and the version found, so that the user can
    // tell an unsupported layout from a broken file.
    EXPECT_NE(r.status.error.description.find(kNotBoringXml), std::string::npos);
    EXPECT_NE(r.status.error.description.find("1.00"), std::string::npos);
}

// Each layout's soil symbol of a layer, kept beside its name; absent or
// empty it is empty.
TEST(BoringXml, SoilSymbolsOfTheLayers) {
    struct Case {
        const char* version;
        const char* element;
        const char* name;
        const char* symbol;
    };
    for (const Case& c : {Case{"2.10", "土質岩種区分", "土質岩種区分_土質岩種区分1", "土質岩種区分_土質岩種記号1"},
                          Case{"3.00", "岩石土区分", "岩石土区分_岩石土名", "岩石土区分_岩石土記号"},
                          Case{"4.00", "工学的地質区分名現場土質名",
                               "工学的地質区分名現場土質名_工学的地質区分名現場土質名",
                               "工学的地質区分名現場土質名_工学的地質区分名現場土質名記号"}}) {
        SCOPED_TRACE(c.version);
        const std::string e = c.element, n = c.name, y = c.symbol;
        // Builds one layer element. A null symbol leaves the symbol element out, while an empty
        // one still writes the element, so both ways of having no symbol are covered.
        auto layer = [&](const char* bottom, const char* name, const char* symbol) {
            std::string t = "<" + e + "><" + e + "_下端深度>" + bottom + "</" + e + "_下端深度><" + n + ">" + name +
                            "</" + n + ">";
            // The blanks around the symbol test the trimming: " BS_GS " must come back as BS_GS,
            // and an empty symbol, written as two blanks, must come back empty.
            if (symbol) t += "<" + y + "> " + symbol + " </" + y + ">";
            return t + "</" + e + ">";
        };
        const std::string text = std::string("<ボーリング情報 DTD_version=\"") + c.version + "\"><コア情報>" +
                                 layer("2.5", "盛土、砂礫", "BS_GS") + layer("6", "粘土", nullptr) +
                                 layer("9", "砂", "") + "</コア情報></ボーリング情報>";
        BoringXml xml;
        ASSERT_TRUE(ParseBoringXml(text, "s.xml", xml).ok);
        ASSERT_EQ(xml.Layers.size(), 3u);
        EXPECT_EQ(xml.Layers[0].Symbol, "BS_GS");
        EXPECT_EQ(xml.Layers[1].Symbol, "");
        EXPECT_EQ(xml.Layers[2].Symbol, "");
        LayerTable t;
        // The symbol has to survive the step from the parsed file to the layer table, where it is
        // asked for through symbolOf and does not become part of the name.
        BoringXmlToLayers(xml, t);
        EXPECT_EQ(t.symbolOf(0), "BS_GS");
        EXPECT_EQ(t.LayerName[0], "盛土、砂礫");
        EXPECT_EQ(t.symbolOf(1), "");
        t.clear();  // a table cleared or of another file has none
        EXPECT_EQ(t.symbolOf(0), "");
    }
}

// Each case goes through both readers with data already in place. Both must fail for all of them,
// so a wrong test depth also stops the layers from being read, and a wrong layer bottom stops the
// tests.
TEST(BoringXml, HostileFilesFailWithTheirPathAndReasonAndLeaveTheDataAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the description
    };
    const std::string root = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    std::string deep = root + "<ボーリング情報 DTD_version=\"3.00\">";
    // A reader that recursed once per level without a limit could exhaust the stack on 100000 open
    // elements.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    // just too deep with its last, empty element
    std::string atLimit = root + "<ボーリング情報 DTD_version=\"3.00\">";
    // The root is level 1 and the 63 open elements reach level 64, so the empty element is level
    // 65. It opens and closes in one tag, so a depth check made only for elements that stay open
    // would miss it. Nothing is closed afterwards, yet the nesting must be the reason given, not
    // the missing end tags.
    for (int i = 0; i < 63; ++i) atLimit += "<a>";
    atLimit += "<a/>";
    // Each entity repeats the one before ten times: a is 10 characters, b is 100, and h would be
    // 100 million. The file must be refused because of its entities and not expanded first.
    const std::string laughs =
        root +
        "<!DOCTYPE ボーリング情報 [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<ボーリング情報 DTD_version=\"3.00\"><標題情報><調査基本情報><ボーリング名>&h;</ボーリング名>"
        "</調査基本情報></標題情報></ボーリング情報>";
    // The reason is matched as part of the description, so each case also fixes which check
    // catches it. 1.1.5 starts like a number, so a conversion that stopped at the first odd
    // character would take 1.1. 1e39 is a valid double but above the largest float, about 3.4e38.
    // In the case stopped inside a test, an empty test follows the bad depth and must not hide the
    // first error. The bytes 82 A0 are a Shift_JIS character but cannot begin a UTF-8 one, and a
    // UTF-8 declaration gets no second try as Shift_JIS.
    const std::vector<Case> cases = {
        {"malformed", root + "<ボーリング情報 DTD_version=\"3.00\"><標題情報></ボーリング情報>", kNotBoringXml},
        {"unclosed", root + "<ボーリング情報 DTD_version=\"3.00\"><コア情報>", kNotBoringXml},
        {"empty", "", kNotBoringXml},
        {"another kind of XML", root + "<html><body>B-1</body></html>", kNotBoringXml},
        {"another kind, one empty element", root + "<html/>", "最上位の要素"},
        {"too deep with an empty element", atLimit, "入れ子"},
        {"stopped inside a test", root + "<ボーリング情報 DTD_version=\"3.00\"><コア情報><標準貫入試験>"
                                         "<標準貫入試験_開始深度>x</標準貫入試験_開始深度></標準貫入試験><標準貫入試験/></コア情報></ボーリング情報>",
         msg::kNotANumber},
        {"not XML at all", "SPT001\r\n\"t\"\r\n", kNotBoringXml},
        {"depth no number", root + "<ボーリング情報 DTD_version=\"3.00\"><コア情報><標準貫入試験>"
                                   "<標準貫入試験_開始深度>1.1.5</標準貫入試験_開始深度></標準貫入試験></コア情報></ボーリング情報>",
         msg::kNotANumber},
        {"layer bottom no number", root + "<ボーリング情報 DTD_version=\"3.00\"><コア情報><岩石土区分>"
                                          "<岩石土区分_下端深度>深い</岩石土区分_下端深度></岩石土区分></コア情報></ボーリング情報>",
         msg::kNotANumber},
        {"depth beyond single precision", root + "<ボーリング情報 DTD_version=\"3.00\"><コア情報><標準貫入試験>"
                                                 "<標準貫入試験_開始深度>1e39</標準貫入試験_開始深度></標準貫入試験></コア情報></ボーリング情報>",
         msg::kNotANumber},
        {"billion laughs", laughs, "実体"},
        {"external entity", root + "<!DOCTYPE ボーリング情報 [<!ENTITY x SYSTEM \"/etc/passwd\">]>"
                                   "<ボーリング情報 DTD_version=\"3.00\">&x;</ボーリング情報>",
         kNotBoringXml},
        {"deep nesting", deep, "入れ子"},
        {"UTF-8 declared, other bytes", root + "<ボーリング情報 DTD_version=\"3.00\">\x82\xa0</ボーリング情報>", kNotBoringXml},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><ボーリング情報/>", kNotBoringXml},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The upper-case extension must lead to the same reader as .xml. It also decides for
        // content that is not XML, which is still reported as not being boring XML.
        const std::string path = dir.file("h.XML");
        test::writeBytes(path, c.bytes);
        // The log starts with recognisable values so that a partial read would show. The reader
        // therefore has to finish parsing and checking before it changes the caller's log.
        BoringLog log(10);
        log.PointNo = "before";
        log.RowCount = 4;
        log.Depth[1] = 9.0f;
        const ReadResult r = ReadNValueFile(path, log);
        EXPECT_EQ(r.kind, ReadKind::Failed);
        EXPECT_EQ(r.status.error.path, path);
        EXPECT_NE(r.status.error.description.find(c.reason), std::string::npos) << r.status.error.description;
        EXPECT_EQ(log.PointNo, "before");
        EXPECT_EQ(log.RowCount, 4);
        EXPECT_FLOAT_EQ(log.Depth[1], 9.0f);

        LayerTable t;
        t.LayerBottom[0] = 3.0f;
        t.LayerName[0] = "before";
        EXPECT_EQ(ReadStratumFile(path, t).kind, ReadKind::Failed);
        EXPECT_EQ(t.LayerName[0], "before");
    }
}

TEST(BoringXml, TooLargeAFileIsRefusedBeforeItIsRead) {
    test::TempDir dir;
    const std::string path = dir.file("big.xml");
    { std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>"; }
    // Grows the file to 62,914,560 bytes behind a valid declaration. The stream above was a
    // temporary and is already closed, so the new size is not disturbed by a late write.
    std::filesystem::resize_file(path, 60u * 1024u * 1024u);
    BoringLog log;
    const ReadResult r = ReadNValueFile(path, log);
    EXPECT_EQ(r.kind, ReadKind::Failed);
    EXPECT_EQ(r.status.error.path, path);
    // The description is compared whole: a reader that parsed the content first would report bad
    // XML instead of the size.
    EXPECT_EQ(r.status.error.description, msg::kTooLarge);
}

TEST(BoringXml, ADtdBesideTheFileIsNeverRead) {
    // the DTD would give the boring a name through its entity
    test::TempDir dir;
    test::writeBytes(dir.file("BED0300.DTD"), "<!ENTITY name \"FROM-DTD\">");
    test::writeBytes(dir.file("b.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ボーリング情報 SYSTEM \"BED0300.DTD\">\n"
                     "<ボーリング情報 DTD_version=\"3.00\"><標題情報><調査基本情報><ボーリング名>B&name;</ボーリング名>"
                     "</調査基本情報></標題情報></ボーリング情報>");
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(dir.file("b.xml"), log).ok());
    // The read has to succeed although the entity is not declared in the document itself. What
    // remains of the reference in the name is left open; only the text from the DTD must not
    // appear.
    EXPECT_EQ(log.PointNo.find("FROM-DTD"), std::string::npos);
}

// The delivered files of the shared collection beside the repository (or in
// NCHI_BORING_XML_DIR): each reads, with one row per test that has a start depth.
TEST(BoringXml, EveryDeliveredFileOfTheCollectionReads) {
    const char* env = std::getenv("NCHI_BORING_XML_DIR");
    // A variable that is set but empty counts as not set, and the path fixed at build time is
    // used.
    const std::filesystem::path folder = env && *env ? env : NCHI_SHARED_BORING_XML;
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "the collection of delivered files is not at " << folder.string()
                     << " (set NCHI_BORING_XML_DIR to read it from elsewhere)";
    int files = 0;
    size_t maxLayers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || FileKindOf(entry.path().string()) != FileKind::ExchangeXml) continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        ++files;
        // the tests with a start depth, counted in the text itself
        const std::string bytes = test::readBytes(path);
        std::string text = bytes;
        // The search strings below are UTF-8 literals, so the Shift_JIS files must be converted
        // before counting. They are known by the end of their name alone.
        if (path.ends_with("-sjis.xml")) text = *decodeCp932(bytes);  // the Shift_JIS originals
        const std::string open = "<標準貫入試験_開始深度>";
        int expected = 0;
        // Counts without the parser, so that a fault there cannot hide in the expected number. End
        // tags do not match because of their slash, and an element holding only blanks counts as
        // having no depth, like the tests the reader leaves out.
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
            const size_t end = text.find('<', at + open.size());
            const std::string value = text.substr(at + open.size(), end - at - open.size());
            if (value.find_first_not_of(" \t\r\n") != std::string::npos) ++expected;
        }
        // Rows beyond the log's size are dropped without an error, so the log is made far larger
        // than the default to keep the count from being cut short.
        BoringLog log(2000);
        const ReadResult r = ReadNValueFile(path, log);
        // An unreadable file ends the whole test here, so the files after it are not tried.
        ASSERT_TRUE(r.ok()) << r.status.error.description;
        EXPECT_EQ(log.RowCount, expected);
        LayerTable t;
        const ReadResult l = ReadStratumFile(path, t);
        EXPECT_TRUE(l.ok()) << l.status.error.description;
        // a file with layers of any version gives them, whatever its declared version
        const bool hasLayers = text.find("<土質岩種区分>") != std::string::npos ||
                               text.find("<岩石土区分>") != std::string::npos ||
                               text.find("<工学的地質区分名現場土質名>") != std::string::npos;
        // Checked in both directions: a file with layer elements must give rows, and one without
        // must not.
        EXPECT_EQ(t.usedRows() > 0, hasLayers);
        maxLayers = std::max(maxLayers, t.usedRows());
    }
    EXPECT_GT(maxLayers, 20u) << "the collection has files of more than 20 layers";
    // Without this a folder holding no exchange file would have nothing to check in the loop.
    EXPECT_GT(files, 0);
}
