// Grouping layer names into strata: the proposal on a real delivery, applying
// groupings, the table of a grouping (round trip and refusals), the names
// left out, and the palette colours of newly named strata.
#include "core/analysis/grouping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

namespace fs = std::filesystem;

const std::string kListData = std::string(NCHI_TEST_DATA) + "/list/";

// The list fixture's borings: B-1 (砂質土 2 tests, 粘性土 3) and No.12
// (砂質土 2, 礫質土 2, one test below the layers), without named strata.
NchiProject twoBorings() {
    NchiProject p;
    p.Borings[0] = {kListData + "B-1.NCH", kListData + "B-1.CLM", {}};
    p.Borings[2] = {kListData + "No12.NCH", kListData + "No12.CLM", {}};
    return p;
}

std::vector<std::string> namedStrata(const NchiProject& p) {
    std::vector<std::string> names;
    for (const StratumSetting& s : p.Strata)
        if (!s.Name.empty()) names.push_back(s.Name);
    return names;
}

LayerNameInfo info(const std::string& name) {
    LayerNameInfo i;
    i.Name = name;
    i.Soil = ReadSoilName(name);
    return i;
}

}  // namespace

// The 34 layer names of the 17 usable borings of delivery 18000134652001719,
// each with the stratum the proposal puts it in.
TEST(Proposal, TheNamesOfARealDelivery) {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const fs::path sets = env && *env ? env : NCHI_SHARED_DELIVERY;
    const fs::path set = sets / "18000134652001719";
    if (!fs::is_directory(set)) GTEST_SKIP() << "the delivered set is not at " << set.string();
    Delivery d;
    ASSERT_TRUE(ReadDelivery(set.string(), d).ok);
    NchiProject p;
    TakeDelivery(p, d, ChooseBorings(d));
    const std::vector<LayerNameInfo> names = FoundLayerNames(p);
    const std::map<std::string, std::string> expected{
        {"盛土、礫混じり砂質シルト", "盛土"},   {"盛土、砂礫", "盛土"},
        {"盛土、礫混じり砂質粘土", "盛土"},     {"盛土、礫混じり粘土", "盛土"},
        {"盛土、粘土質砂礫", "盛土"},           {"盛土、玉石混じり砂礫", "盛土"},
        {"盛土、玉石混じりシルト質砂礫", "盛土"}, {"盛土、シルト質砂礫", "盛土"},
        {"盛土、粘土混じり砂礫", "盛土"},       {"盛土、礫混じり粘土質砂", "盛土"},
        {"盛土、礫混じりシルト質砂", "盛土"},   {"盛土、礫混じりシルト", "盛土"},
        {"盛土、砕石", "盛土"},                 {"盛土、玉石混じり粘土質砂礫", "盛土"},
        {"盛土、玉石混じり砂質粘土", "盛土"},   {"礫混じり砂質シルト", "粘性土"},
        {"礫混じりシルト", "粘性土"},           {"礫混じり粘土", "粘性土"},
        {"粘土", "粘性土"},                     {"礫混じり砂", "砂質土"},
        {"シルト質砂礫", "礫質土"},             {"玉石混じり砂礫", "礫質土"},
        {"粘土質砂礫", "礫質土"},               {"砂礫", "礫質土"},
        {"玉石混じり粘土質砂礫", "礫質土"},     {"玉石混じりシルト質砂礫", "礫質土"},
        {"シルト混じり砂礫", "礫質土"},         {"転石混じり砂礫", "礫質土"},
        {"風化岩、泥質砂岩", "岩"},             {"風化岩、チャート", "岩"},
        {"風化帯、砂質泥岩", "岩"},             {"風化岩、緑色岩", "岩"},
        {"マサ状風化岩", "岩"},                 {"チャート", "岩"},
    };
    ASSERT_EQ(names.size(), expected.size());
    // TakeDelivery named the strata by the proposal: every name is in one
    for (const LayerNameInfo& n : names) {
        SCOPED_TRACE(n.Name);
        const auto e = expected.find(n.Name);
        ASSERT_NE(e, expected.end());
        ASSERT_GE(n.Stratum, 0);
        EXPECT_EQ(p.Strata[static_cast<size_t>(n.Stratum)].Name, e->second);
        EXPECT_GE(n.Borings, 1);
    }
    EXPECT_EQ(namedStrata(p), (std::vector<std::string>{"盛土", "粘性土", "砂質土", "礫質土", "岩"}));
    // five colours of the palette, in order
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(p.Strata[i].BarColor, StrataPalette()[i]) << i;
    EXPECT_EQ(p.Strata[5].BarColor, kDefaultBarColor);
    // every test of every layer is taken
    const StatisticsResult stats = RunStatistics(p, 2000);
    EXPECT_EQ(UnclassifiedOf(p, stats).Names, 0);
}

// Symbols keep strata of their own; fills go to 盛土 before their soil
// counts; what tells nothing stays out.
TEST(Proposal, SymbolsFillsAndNamesItCannotPlace) {
    const std::vector<StratumGroup> g =
        ProposeGrouping({info("表土"), info("Bs"), info("盛土(砂礫)"), info("Ac1"), info("礫混り砂"), info("As1"),
                         info("シルト"), info("粘土"), info("砂礫"), info("泥岩"), info("崖錐堆積物"), info("")});
    EXPECT_EQ(g, (std::vector<StratumGroup>{{"盛土", {"盛土(砂礫)"}},
                                            {"Bs", {}},
                                            {"Ac1", {}},
                                            {"As1", {}},
                                            {"粘性土", {"シルト", "粘土"}},
                                            {"砂質土", {"礫混り砂"}},
                                            {"礫質土", {"砂礫"}},
                                            {"岩", {"泥岩"}}}));
}

// A group goes to the stratum of its name or to the next empty setting;
// a layer name moves out of other strata; what does not fit is returned.
TEST(ApplyGrouping, NamesSlotsAndMovesMembers) {
    NchiProject p;
    p.Strata[0].Name = "Ac";
    p.Strata[0].Members = {"粘土", "シルト"};
    p.Strata[2].Name = "砂質土";
    p.Strata[2].BarColor = 0x123456;
    const std::vector<StratumGroup> left =
        ApplyGrouping(p, {{"砂質土", {"礫混り砂", "砂質土"}}, {"粘性土", {"粘土", "有機質土"}}, {"岩", {}}});
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(p.Strata[0].Members, (std::vector<std::string>{"シルト"}));  // 粘土 moved
    EXPECT_EQ(p.Strata[1].Name, "粘性土");                               // the first empty setting
    EXPECT_EQ(p.Strata[1].Members, (std::vector<std::string>{"粘土", "有機質土"}));
    EXPECT_EQ(p.Strata[2].Members, (std::vector<std::string>{"礫混り砂"}));  // its own name is no member
    EXPECT_EQ(p.Strata[3].Name, "岩");
    EXPECT_EQ(p.Strata[2].BarColor, 0x123456);  // a chosen colour stays

    // 20 settings: two more groups than empty settings leave those two out, untouched
    std::vector<StratumGroup> many;
    for (int i = 0; i < 18; ++i) many.push_back({"S" + std::to_string(i), {"L" + std::to_string(i)}});
    many.push_back({"Ac", {"泥炭"}});
    const std::vector<StratumGroup> out = ApplyGrouping(p, many);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Name, "S16");
    EXPECT_EQ(out[1].Name, "S17");
    EXPECT_EQ(NamedStrataCount(p), 20);
    EXPECT_EQ(StratumOfLayer(p, "L16"), -1);
    EXPECT_EQ(StratumOfLayer(p, "泥炭"), 0);  // Ac is named: it still takes its group
}

// The proposal in place of a grouping: a stratum of a group's name keeps
// its place and settings, the others are unnamed, no member stays behind.
TEST(ReplaceByGrouping, KeepsStrataOfTheGroupsNames) {
    NchiProject p;
    p.Strata[0].Name = "地層1";
    p.Strata[0].Members = {"粘土"};
    p.Strata[3].Name = "粘性土";
    p.Strata[3].Members = {"砂"};
    p.Strata[3].PitchMode = 1;
    const std::vector<StratumGroup> left = ReplaceByGrouping(p, {{"盛土", {"盛土、砂"}}, {"粘性土", {"粘土"}}});
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(p.Strata[0].Name, "盛土");  // the first empty setting
    EXPECT_EQ(p.Strata[0].Members, (std::vector<std::string>{"盛土、砂"}));
    EXPECT_EQ(p.Strata[3].Name, "粘性土");
    EXPECT_EQ(p.Strata[3].Members, (std::vector<std::string>{"粘土"}));
    EXPECT_EQ(p.Strata[3].PitchMode, 1);
    EXPECT_EQ(NamedStrataCount(p), 2);
}

// Taking a name out: a member leaves; a stratum of that name alone is
// unnamed; one that groups other names keeps it and says so.
TEST(TakeOutLayer, MembersLeaveNamesStayWhileTheyGroup) {
    NchiProject p;
    p.Strata[0].Name = "砂礫";
    p.Strata[0].Members = {"玉石混じり砂礫"};
    p.Strata[1].Name = "粘土";
    AssignLayer(p, 1, "砂礫");  // a member of 粘土 now, and still 砂礫's own name
    EXPECT_EQ(p.Strata[1].Members, (std::vector<std::string>{"砂礫"}));
    std::string kept;
    TakeOutLayer(p, "砂礫", &kept);
    EXPECT_EQ(kept, "砂礫");
    EXPECT_EQ(p.Strata[0].Name, "砂礫");
    EXPECT_TRUE(p.Strata[1].Members.empty());
    kept.clear();
    TakeOutLayer(p, "粘土", &kept);
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(p.Strata[1].Name.empty());
}

// Newly named strata take the palette in order, skipping colours in use;
// a colour other than the default grey is never changed.
TEST(Palette, DefaultGreyStrataTakeTheNextUnusedColour) {
    const auto& palette = StrataPalette();
    EXPECT_EQ(std::set<int32_t>(palette.begin(), palette.end()).size(), palette.size());
    EXPECT_EQ(std::count(palette.begin(), palette.end(), kDefaultBarColor), 0);
    EXPECT_EQ(palette[0], 0x009FE6);  // #E69F00, red in the lowest byte

    NchiProject p;
    p.Strata[0].Name = "A";
    p.Strata[1].Name = "B";
    p.Strata[1].BarColor = palette[0];  // chosen by hand
    p.Strata[3].Name = "C";
    p.Strata[4].BarColor = kDefaultBarColor;  // not named: stays grey
    GivePaletteColours(p);
    EXPECT_EQ(p.Strata[0].BarColor, palette[1]);
    EXPECT_EQ(p.Strata[1].BarColor, palette[0]);
    EXPECT_EQ(p.Strata[3].BarColor, palette[2]);
    EXPECT_EQ(p.Strata[4].BarColor, kDefaultBarColor);

    // twenty named strata all differ
    NchiProject full;
    for (size_t i = 0; i < kSlotCount; ++i) full.Strata[i].Name = "S" + std::to_string(i);
    full.Strata[7].BarColor = 0x00FF00;
    GivePaletteColours(full);
    std::set<int32_t> colours;
    for (const StratumSetting& s : full.Strata) colours.insert(s.BarColor);
    EXPECT_EQ(colours.size(), kSlotCount);
    EXPECT_EQ(colours.count(kDefaultBarColor), 0u);
}

// Names without a stratum are counted with their tests; a member counts as
// taken. Tests below the last layer are in no layer, so in no name.
TEST(Unclassified, NamesAndTestsInNoNamedStratum) {
    NchiProject p = twoBorings();
    p.Strata[4].Name = "砂質土";
    StatisticsResult stats = RunStatistics(p, 200);
    const std::vector<LayerNameInfo> names = FoundLayerNames(p, stats);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].Name, "砂質土");
    EXPECT_EQ(names[0].Borings, 2);
    EXPECT_EQ(names[0].Tests, 4);
    EXPECT_EQ(names[0].Stratum, 4);
    EXPECT_EQ(names[1].Name, "粘性土");
    EXPECT_EQ(names[1].Tests, 3);
    EXPECT_EQ(names[1].Stratum, -1);
    EXPECT_EQ(names[1].Soil.Kind, SoilKind::Cohesive);
    EXPECT_EQ(names[2].Name, "礫質土");
    EXPECT_EQ(names[2].Tests, 2);
    EXPECT_EQ(UnclassifiedText(UnclassifiedOf(p, stats)), "未分類の地層: 2 名、5 試験");

    p.Strata[4].Members = {"礫質土"};
    stats = RunStatistics(p, 200);
    EXPECT_EQ(UnclassifiedText(UnclassifiedOf(p, stats)), "未分類の地層: 1 名、3 試験");
    EXPECT_EQ(stats.Stats[4].Count, 5);  // 4 of 砂質土, 1 of 礫質土 (its 50/0 not counted)
    p.Strata[0].Name = "粘性土";
    stats = RunStatistics(p, 200);
    EXPECT_EQ(UnclassifiedText(UnclassifiedOf(p, stats)), "");
    // the files read without a run: the same names, no tests counted
    const std::vector<LayerNameInfo> read = FoundLayerNames(p);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].Name, "礫質土");
    EXPECT_EQ(read[2].Stratum, 4);
    EXPECT_EQ(read[2].Tests, 0);
}

class GroupsTable : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string write(const std::string& name, const std::string& utf8) {
        const std::string path = dir.file(name);
        test::writeBytes(path, utf8);
        return path;
    }
};

// The table written and read into a fresh project gives the same strata and
// members, names with commas and quotes included; CP932 with CR LF.
TEST_F(GroupsTable, RoundTrip) {
    NchiProject p;
    p.Strata[1].Name = "盛土";
    p.Strata[1].Members = {"盛土、砂礫", "盛土(粘土,砂)"};
    p.Strata[4].Name = "Ac1";
    p.Strata[6].Name = "礫質土";
    p.Strata[6].Members = {"砂礫", "\"玉石\"混じり砂礫"};
    const std::string path = dir.file("groups.csv");
    ASSERT_TRUE(WriteGroupsFile(path, p).ok);
    EXPECT_EQ(*decodeCp932(test::readBytes(path)),
              "層名,地層名\r\n盛土、砂礫,盛土\r\n\"盛土(粘土,砂)\",盛土\r\nAc1,Ac1\r\n"
              "砂礫,礫質土\r\n\"\"\"玉石\"\"混じり砂礫\",礫質土\r\n");
    NchiProject fresh;
    ASSERT_TRUE(ApplyGroupsFile(fresh, path).ok);
    EXPECT_EQ(namedStrata(fresh), (std::vector<std::string>{"盛土", "Ac1", "礫質土"}));
    EXPECT_EQ(fresh.Strata[0].Members, p.Strata[1].Members);
    EXPECT_TRUE(fresh.Strata[1].Members.empty());
    EXPECT_EQ(fresh.Strata[2].Members, p.Strata[6].Members);
    EXPECT_EQ(GroupsTableText(fresh), GroupsTableText(p));
}

// A UTF-8 table with a BOM from a spreadsheet: strata in the order the table
// first names them, a stratum already named keeps its place.
TEST_F(GroupsTable, OrderOfFirstMentionAndNamedStrataKept) {
    NchiProject p;
    p.Strata[3].Name = "粘性土";
    const std::string path = write("g.csv", "\xEF\xBB\xBF層名,地層名\n砂礫,礫質土\n粘土,粘性土\n砂,砂質土\nシルト,粘性土\n");
    ASSERT_TRUE(ApplyGroupsFile(p, path).ok);
    EXPECT_EQ(p.Strata[0].Name, "礫質土");
    EXPECT_EQ(p.Strata[1].Name, "砂質土");
    EXPECT_EQ(p.Strata[3].Members, (std::vector<std::string>{"粘土", "シルト"}));
}

// Refusals name the line; the project stays as it was.
TEST_F(GroupsTable, RefusalsNameTheLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string description;
        int line;
    };
    std::string tooMany = "層名,地層名\n";
    for (int i = 1; i <= 21; ++i) tooMany += "L" + std::to_string(i) + ",S" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"a layer twice", "層名,地層名\n砂礫,礫質土\n粘土,粘性土\n砂礫,砂質土\n",
         "層名「砂礫」が二度あります（2行目にもあります）", 4},
        // Ac is named already: S1..S19 fill the other settings
        {"too many strata", tooMany, "地層が20を超えます（「S20」から後は入りません）", 21},
        {"another header", "層,地層\n砂礫,礫質土\n", "見出しの行は「層名,地層名」としてください", 1},
        {"no stratum name", "層名,地層名\n砂礫,\n", "地層名がありません", 2},
        {"no layer name", "層名,地層名\n,礫質土\n", "層名がありません", 2},
        {"a third field", "層名,地層名\n砂礫,礫質土,x\n", "項目が多すぎます（層名と地層名の2項目です）", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NchiProject p;
        p.Strata[0].Name = "Ac";
        const NchiProject before = p;
        const std::string path = write("bad.csv", c.text);
        const Status st = ApplyGroupsFile(p, path);
        ASSERT_FALSE(st.ok);
        EXPECT_EQ(st.error.path, path);
        EXPECT_EQ(st.error.description, c.description);
        EXPECT_EQ(st.error.line, c.line);
        EXPECT_EQ(p.Strata, before.Strata);
    }
    // a trailing empty field (as spreadsheets write) is no third field
    NchiProject p;
    EXPECT_TRUE(ApplyGroupsFile(p, write("ok.csv", "層名,地層名\n砂礫,礫質土,\n")).ok);
}
