// The soil table and the groundwater table a user gives: what each applies,
// every refusal with its line and field, and the tables written back.
#include "core/formats/soil_inputs.h"

#include <gtest/gtest.h>

#include "core/document/project_document.h"

using namespace nchi;

namespace {

// Uses EXPECT, since gtest's ASSERT macros need a function returning void. Text that does not
// parse marks the test as failed, and the table is still handed on.
CsvTable parsed(const std::string& text) {
    CsvTable t;
    EXPECT_TRUE(ParseCsvTable(text, "t.csv", t));
    return t;
}

// Strata 0, 1 and 3 are named, with an unnamed one left between them. The full-width ＡＳ１ is there
// to show that names match exactly: values for As1 must not reach it. Borings 0 and 2 have files,
// and the groundwater table knows them as numbers 1 and 3.
NchiProject twoStrata() {
    NchiProject p;
    p.Strata[0].Name = "As1";
    p.Strata[1].Name = "Ac";
    p.Strata[1].Fc = 80;
    p.Strata[3].Name = "ＡＳ１";
    p.Borings[0].NFile = "B-1.XML";
    p.Borings[2].NFile = "B-3.XML";
    p.Borings[2].WaterDepth = 2.5;
    return p;
}

}  // namespace

TEST(SoilTable, ValuesGoToTheNamedStrataAndBlanksClearThem) {
    NchiProject p = twoStrata();
    p.Strata[5].Name = "As1";  // two strata of one name both take the values
    ASSERT_TRUE(ApplySoilTable(parsed("地層名,γt,γsat,Fc,D50\r\nAs1,17.5,19.5,12,0.25\r\nAc,,,,\r\n"), "t.csv", p));
    for (size_t i : {0u, 5u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*p.Strata[i].GammaT, 17.5);
        EXPECT_EQ(*p.Strata[i].GammaSat, 19.5);
        EXPECT_EQ(*p.Strata[i].Fc, 12);
        EXPECT_EQ(*p.Strata[i].D50, 0.25);
    }
    EXPECT_FALSE(p.Strata[1].Fc);  // a blank cell: blank
    EXPECT_FALSE(p.Strata[3].GammaT);  // not listed: as it was
    // a short row has blank cells
    ASSERT_TRUE(ApplySoilTable(parsed("地層名,γt,γsat,Fc,D50\nAs1,18\n"), "t.csv", p));
    EXPECT_EQ(*p.Strata[0].GammaT, 18);
    // The first table set Fc to 12. This row ends after γt, so the missing cell must clear that
    // value rather than keep it.
    EXPECT_FALSE(p.Strata[0].Fc);
}

TEST(SoilTable, RefusalsNameTheLineAndFieldAndChangeNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* description;
        int line, field;
    };
    const std::string head = "地層名,γt,γsat,Fc,D50\r\n";  // a table of earlier versions
    const std::string full = "地層名,γt,γsat,Fc,D50,D10,Ip,洪積層\r\n";
    const Case cases[] = {
        {"header", "地層名,γt,γsat,Fc\r\nAs1,18,19,10\r\n", "見出しの行は「地層名,γt,γsat,Fc,D50,D10,Ip,洪積層」としてください",
         1, 0},
        {"unknown stratum", head + "As1,18,19,10,\r\nDg,18,19,10,\r\n", "層別設定にない地層名です: Dg", 3, 1},
        {"twice", head + "As1,18,19,10,\r\nAs1,18,19,10,\r\n", "地層名が二度あります: As1", 3, 1},
        {"no name", head + ",18,19,10,\r\n", "地層名がありません", 2, 1},
        {"not a number", head + "As1,18,1９,10,\r\n", "γsat には数値を指定してください: 1９", 2, 3},
        {"γsat lighter than water", head + "As1,18,9.5,10,\r\n", "γsat 9.5 は 9.8 より大きくしてください", 2, 3},
        {"γt above 30", head + "As1,150,19,10,\r\n", "γt 150 は 30 以下にしてください", 2, 2},
        {"γt 0", head + "As1,0,19,10,\r\n", "γt 0 は 0 より大きくしてください", 2, 2},
        {"Fc above 100", head + "As1,18,19,100.5,\r\n", "Fc 100.5 は 100 以下にしてください", 2, 4},
        {"D50 negative", head + "As1,18,19,10,-1\r\n", "D50 -1 は 0 より大きくしてください", 2, 5},
        {"D10 above 100", full + "As1,18,19,10,0.2,150,,\r\n", "D10 150 は 100 以下にしてください", 2, 6},
        {"Ip negative", full + "As1,18,19,10,0.2,0.01,-2,\r\n", "Ip -2 は 0 以上にしてください（または NP）", 2, 7},
        {"Ip letters", full + "As1,18,19,10,0.2,0.01,N.P.,\r\n", "Ip には数値を指定してください: N.P.（または NP）", 2, 7},
        {"洪積層 2", full + "As1,18,19,10,0.2,0.01,NP,2\r\n", "洪積層には 1、0 か空欄を指定してください: 2", 2, 8},
        {"too many fields", head + "As1,18,19,10,0.2,x\r\n", "項目が多すぎます（5項目まで）", 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NchiProject p = twoStrata();
        const NchiProject before = p;
        const Status st = ApplySoilTable(parsed(c.text), "t.csv", p);
        // An ASSERT here leaves the whole test, so the cases after a wrongly accepted table are
        // not run. The EXPECT lines below let the loop go on.
        ASSERT_FALSE(st);
        EXPECT_EQ(st.error.path, "t.csv");
        EXPECT_EQ(st.error.description, c.description);
        EXPECT_EQ(st.error.line, c.line);
        EXPECT_EQ(st.error.field, c.field);
        // The copy was taken before the call, so this covers the rows ahead of the refused one
        // too.
        EXPECT_TRUE(p.Strata == before.Strata);
    }
}

// The table takes what the window takes: each value within its field's
// limits, the high end included, the low end where it is not open, and
// nothing beyond them.
TEST(SoilTable, TakesTheLimitsOfTheFieldTable) {
    // The number is the place of the cell in the row, counted from 0 with the stratum name at 0.
    // It has to follow the order of the heading used below.
    const std::pair<FieldId, size_t> columns[] = {{FieldId::GammaT, 1}, {FieldId::GammaSat, 2}, {FieldId::Fc, 3},
                                                  {FieldId::D50, 4},    {FieldId::D10, 5},      {FieldId::Ip, 6}};
    for (const auto& [id, column] : columns) {
        const Limits l = FieldInfoOf(id).limits;
        // Five values a field: both limits, half a unit beyond each, and the middle. For γt, with
        // limits 0 (open) and 30, 0 is refused, 30 taken, -0.5 and 30.5 refused, and 15 taken.
        for (const auto& [value, taken] :
             {std::pair{l.lo, !l.loOpen}, {l.hi, true}, {l.lo - 0.5, false}, {l.hi + 0.5, false}, {(l.lo + l.hi) / 2, true}}) {
            // The other cells stay blank, which the table accepts, so a refusal can come from the
            // tested value alone.
            std::vector<std::string> row = {"As1", "", "", "", "", "", "", ""};
            // The text must read back as the very same double. A limit such as 9.8 is decided on
            // equality, and a rounded text could fall on the other side of it.
            row[column] = DoubleText(value);
            SCOPED_TRACE(FieldInfoOf(id).name + std::string(" ") + row[column]);
            NchiProject p = twoStrata();
            const Status st = ApplySoilTable(parsed("地層名,γt,γsat,Fc,D50,D10,Ip,洪積層\r\n" + CsvLine(row)), "t.csv", p);
            EXPECT_EQ(static_cast<bool>(st), taken) << st.error.description;
        }
    }
    // the limits as the rows hold them, in the words of the message
    EXPECT_EQ(RefusalOf(FieldInfoOf(FieldId::GammaSat), 9.8), "γsat 9.8 は 9.8 より大きくしてください");
    EXPECT_EQ(RefusalOf(FieldInfoOf(FieldId::Khg), 0), "khgL 0 は 0 より大きくしてください");
    EXPECT_EQ(RefusalOf(FieldInfoOf(FieldId::Khg), 2.5), "khgL 2.5 は 2 以下にしてください");
    EXPECT_EQ(RefusalOf(FieldInfoOf(FieldId::WaterDepth), -50.5), "地下水位 -50.5 は -50 以上にしてください");
    // An empty text means the value is taken. 200 is the high limit itself, so this shows that it
    // belongs to the range.
    EXPECT_EQ(RefusalOf(FieldInfoOf(FieldId::WaterDepth), 200), "");
}

// Ip as NP, 洪積層 as 1, 0 or blank, D10; a table of earlier versions
// (five columns) leaves them as they are.
TEST(SoilTable, IpD10AndDiluvial) {
    NchiProject p = twoStrata();
    // Ac is missing from the first table and listed in the second, which has no columns for D10
    // and 洪積層. The two values must outlast both: a missing column keeps a value, whereas a blank
    // cell in a column that is there clears it.
    p.Strata[1].D10 = 0.01;
    p.Strata[1].Diluvial = 1;
    ASSERT_TRUE(ApplySoilTable(parsed("地層名,γt,γsat,Fc,D50,D10,Ip,洪積層\r\nAs1,,,40,0.2,0.05,NP,0\r\nＡＳ１,,,40,,,12.5,\r\n"),
                               "t.csv", p));
    // NP is held as a flag beside an empty Ip. A number does the reverse, as ＡＳ１ shows below: Ip
    // is set and the flag is 0.
    EXPECT_EQ(p.Strata[0].IpNonPlastic, 1);
    EXPECT_FALSE(p.Strata[0].Ip);
    EXPECT_EQ(*p.Strata[0].D10, 0.05);
    EXPECT_EQ(p.Strata[0].Diluvial, 0);
    EXPECT_EQ(*p.Strata[3].Ip, 12.5);
    EXPECT_EQ(p.Strata[3].IpNonPlastic, 0);
    // A blank 洪積層 cell is stored as -1, a third state apart from the 0 that As1 was given.
    EXPECT_EQ(p.Strata[3].Diluvial, -1);
    ASSERT_TRUE(ApplySoilTable(parsed("地層名,γt,γsat,Fc,D50\r\nAc,18,19,60,\r\n"), "t.csv", p));
    EXPECT_EQ(*p.Strata[1].D10, 0.01);
    EXPECT_EQ(p.Strata[1].Diluvial, 1);
}

TEST(GroundwaterTable, DepthsToTheirSlotsAndRefusals) {
    NchiProject p = twoStrata();
    // Numbers 1 to 20 go to indexes 0 to 19, so 20 reaches Borings[19], which takes a depth
    // although no file is set there. The blank for 3 clears the 2.5 of the fixture, while 0 is a
    // depth like others and not a blank.
    ASSERT_TRUE(ApplyGroundwaterTable(parsed("番号,地下水位\r\n1,1.25\r\n3,\r\n20,0\r\n"), "g.csv", p));
    EXPECT_EQ(*p.Borings[0].WaterDepth, 1.25);
    EXPECT_FALSE(p.Borings[2].WaterDepth);
    EXPECT_EQ(*p.Borings[19].WaterDepth, 0);
    // a level above the ground (negative) is taken; the level of the tests in its own column
    ASSERT_TRUE(ApplyGroundwaterTable(parsed("番号,地下水位,調査時水位\r\n1,-0.5,3.2\r\n3,2,\r\n"), "g.csv", p));
    EXPECT_EQ(*p.Borings[0].WaterDepth, -0.5);
    EXPECT_EQ(*p.Borings[0].SurveyWaterDepth, 3.2);
    EXPECT_FALSE(p.Borings[2].SurveyWaterDepth);

    struct Case {
        const char* name;
        std::string text;
        const char* description;
        int line, field;
    };
    const Case cases[] = {
        {"header", "孔,地下水位\r\n1,2\r\n", "見出しの行は「番号,地下水位,調査時水位」としてください", 1, 0},
        {"slot 0", "番号,地下水位\r\n0,2\r\n", "番号には 1 から 20 までの整数を指定してください: 0", 2, 1},
        {"slot 21", "番号,地下水位\r\n1,2\r\n21,2\r\n", "番号には 1 から 20 までの整数を指定してください: 21", 3, 1},
        {"slot 1.5", "番号,地下水位\r\n1.5,2\r\n", "番号には 1 から 20 までの整数を指定してください: 1.5", 2, 1},
        {"slot twice", "番号,地下水位\r\n2,2\r\n2,3\r\n", "番号が二度あります: 2", 3, 1},
        {"far above the ground", "番号,地下水位\r\n2,-60\r\n", "地下水位 -60 は -50 以上にしてください", 2, 2},
        {"too deep", "番号,地下水位\r\n2,250\r\n", "地下水位 250 は 200 以下にしてください", 2, 2},
        {"not a number", "番号,地下水位\r\n2,GL-1.0\r\n", "地下水位 には数値を指定してください: GL-1.0", 2, 2},
        {"survey level", "番号,地下水位,調査時水位\r\n2,1,x\r\n", "調査時水位 には数値を指定してください: x", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NchiProject q = twoStrata();
        const Status st = ApplyGroundwaterTable(parsed(c.text), "g.csv", q);
        ASSERT_FALSE(st);
        EXPECT_EQ(st.error.description, c.description);
        EXPECT_EQ(st.error.line, c.line);
        EXPECT_EQ(st.error.field, c.field);
        EXPECT_EQ(*q.Borings[2].WaterDepth, 2.5);
    }
}

TEST(SoilTable, WrittenTablesReadBackAsTheSameValues) {
    NchiProject p = twoStrata();
    // The comma makes the writer put the name in quotes. Without them the reader would see one
    // field too many.
    p.Strata[0].Name = "砂,上部";
    p.Strata[0].GammaT = 17.3;
    p.Strata[0].D50 = 0.1 + 0.2;  // a value of no short decimal
    p.Strata[1].IpNonPlastic = 1;
    p.Strata[1].Diluvial = 0;
    p.Strata[3].Ip = 20;
    p.Borings[2].SurveyWaterDepth = 4;
    // Three rows come out for strata 0, 1 and 3; the unnamed ones are left out. Unset values
    // become empty cells, and so does a 洪積層 that was never set.
    EXPECT_EQ(SoilTableText(p), "地層名,γt,γsat,Fc,D50,D10,Ip,洪積層\r\n\"砂,上部\",17.3,,,0.30000000000000004,,,\r\n"
                                "Ac,,,80,,,NP,0\r\nＡＳ１,,,,,,20,\r\n");
    // Boring 1 is listed although it has no depth yet, so a user finds a row to fill in. Slots
    // without a file, such as 2, get no row.
    EXPECT_EQ(GroundwaterTableText(p), "番号,地下水位,調査時水位\r\n1,,\r\n3,2.5,4\r\n");
    NchiProject q = twoStrata();
    // Rows find their strata by name, so the new name must be set first; with As1 still there the
    // table would be refused as an unknown stratum.
    q.Strata[0].Name = p.Strata[0].Name;
    q.Strata[1].Fc.reset();
    q.Borings[2].WaterDepth.reset();
    // Starts from a value that differs from the 0 in p, so that reading the table has to replace
    // it. The cleared Fc and water depth likewise have to be filled again.
    q.Strata[1].Diluvial = 1;
    ASSERT_TRUE(ApplySoilTable(parsed(SoilTableText(p)), "t.csv", q));
    ASSERT_TRUE(ApplyGroundwaterTable(parsed(GroundwaterTableText(p)), "g.csv", q));
    EXPECT_TRUE(q.Strata == p.Strata);
    EXPECT_TRUE(q.Borings == p.Borings);
}
