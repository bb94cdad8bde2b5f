#include "render/list_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/core/test_util.h"
#include "tests/render/list_fixture.h"

using namespace nchi;

namespace {

struct ExpectedCase {
    const char* file;
    int sortType, style, nType;
    std::array<int, 6> columns;
    int expMaxMin, expVcoef, expSummary, typicalN, stDevMode, tabDcml;
};

}  // namespace

class ListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        project = test::listFixtureProject();
        stats = RunStatistics(project, 200);
        ASSERT_TRUE(stats.Problems.empty());
    }
    ListOptions options(int sortType, int style, int nType) const {
        ListOptions o;
        o.Title = "表　標準貫入試験結果一覧";
        o.SortType = sortType;
        o.Style = style;
        o.NType = nType;
        return o;
    }
    NchiProject project;
    StatisticsResult stats;
};

// Whole files, byte for byte, for each style, list order and N format.
TEST_F(ListFileTest, MatchesExpectedFiles) {
    const ExpectedCase cases[] = {
        {"stratum_csv_n0.csv", 0, 0, 0, {1, 1, 0, 0, 1, 1}, 1, 1, 1, 1, 1, 2},
        {"stratum_csv_n1.csv", 0, 0, 1, {1, 1, 1, 1, 1, 1}, 0, 0, 1, 0, 0, 1},
        {"stratum_txt_n2.txt", 0, 1, 2, {1, 1, 0, 0, 1, 1}, 1, 1, 1, 1, 1, 2},
        {"boring_csv_n2.csv", 1, 0, 2, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 0, 1, 2},
        {"boring_txt_n2.txt", 1, 1, 2, {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1, 0, 3},
        {"boring_txt_n0.txt", 1, 1, 0, {1, 1, 0, 1, 0, 1}, 0, 0, 0, 0, 1, 0},
    };
    const bool regenerate = std::getenv("NCHI_REGENERATE_EXPECTED") != nullptr;
    for (const ExpectedCase& c : cases) {
        SCOPED_TRACE(c.file);
        ListOptions o = options(c.sortType, c.style, c.nType);
        o.Columns = c.columns;
        o.ExpMaxMin = c.expMaxMin;
        o.ExpVcoef = c.expVcoef;
        o.ExpSummary = c.expSummary;
        o.TypicalN = c.typicalN;
        o.StDevMode = c.stDevMode;
        o.TabDcml = c.tabDcml;
        project.StDevMode = c.stDevMode;
        stats = RunStatistics(project, 200);
        const std::string path = test::kListDataDir + c.file;
        if (regenerate) {
            ASSERT_TRUE(WriteListFile(path, o, project, stats));
        }
        const std::string out = (std::filesystem::temp_directory_path() / c.file).string();
        std::string last;
        ASSERT_TRUE(WriteListFile(out, o, project, stats, &last));
        EXPECT_EQ(test::readBytes(out), test::readBytes(path));
        EXPECT_FALSE(last.empty());
        std::filesystem::remove(out);
    }
}

// The last line of the list part tells the export window whether anything
// was listed; the summary does not count.
TEST_F(ListFileTest, LastListLineIsEmptyWhenNothingIsListed) {
    NchiProject empty = project;
    for (StratumSetting& s : empty.Strata) s.Name.clear();
    const StatisticsResult none = RunStatistics(empty, 200);
    for (int sortType : {0, 1}) {
        SCOPED_TRACE(sortType);
        const ListText t = BuildListText(options(sortType, 0, 2), empty, none);
        EXPECT_EQ(t.LastListLine, "");
        EXPECT_NE(t.Text.find("地層別Ｎ値のまとめ"), std::string::npos);
    }
    const ListText t = BuildListText(options(1, 0, 2), project, stats);
    EXPECT_EQ(t.LastListLine, "ローム,標準偏差 ｓ= ,0.00");
}

// Column orders from the settings: entries outside 0..5 are skipped, and
// an N-value placed before other columns in the space-separated list by
// stratum stays apart from them.
TEST_F(ListFileTest, ColumnOrderFromSettings) {
    struct Case {
        int style;
        std::array<int, 6> order;
        const char* secondLine;  // the first data line
    };
    const Case cases[] = {
        {0, {9, 5, -1, 0, 4, 1}, "10/30,B-1,砂質土,1.15"},
        {0, {5, 0, 1, 2, 3, 4}, "10/30,B-1,1.15,砂質土"},
        {1, {5, 0, 1, 4, 6, 7}, "10/30  B-1    1.15         砂質土    "},
        {1, {0, 1, 4, 5, 6, 7}, "B-1    1.15         砂質土    10/30"},
    };
    for (const Case& c : cases) {
        ListOptions o = options(0, c.style, 0);
        o.OrderLayer = c.order;
        o.ExpSummary = 0;
        const std::vector<std::string> lines = splitLines(BuildListText(o, project, stats).Text);
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[3], c.secondLine);
    }
}

// Marks in the comma style stand at the place of the N column even when it
// is not written; a leading comma is dropped once.
TEST_F(ListFileTest, MarksWithoutNColumn) {
    ListOptions o = options(0, 0, 2);
    o.ExpMaxMin = 1;
    o.Columns = {1, 0, 0, 0, 0, 0};
    o.OrderLayer = {5, 0, 1, 2, 3, 4};
    const std::vector<std::string> lines = splitLines(BuildListText(o, project, stats).Text);
    EXPECT_EQ(lines[3], "B-1");
    EXPECT_EQ(lines[4], "△,B-1");
    EXPECT_EQ(lines[5], "▽,No.12");
    o.Style = 1;
    const std::vector<std::string> spaced = splitLines(BuildListText(o, project, stats).Text);
    EXPECT_EQ(spaced[4], " △  B-1    ");
}

// A file that cannot be created is reported with its path.
TEST_F(ListFileTest, WriteFailureNamesThePath) {
    const std::string path = "/nonexistent-folder/list.csv";
    const Status st = WriteListFile(path, options(0, 0, 2), project, stats);
    EXPECT_FALSE(st.ok);
    EXPECT_EQ(st.error.path, path);
}

// A project naming each boring's exchange data (XML) as both its N-value and
// stratum file lists the same as one naming the same data typed in
// .NCH/.CLM files: B-1 in Shift_JIS (3.00), No.12 in UTF-8 with millimetres (4.00).
TEST_F(ListFileTest, ExchangeDataListsAsTheSameDataInNchAndClmFiles) {
    NchiProject xml = project;
    const std::string dir = std::string(NCHI_TEST_DATA) + "/xml/";
    xml.Borings[0] = {dir + "B-1.xml", dir + "B-1.xml"};
    xml.Borings[2] = {dir + "No12.xml", dir + "No12.xml"};
    const StatisticsResult xmlStats = RunStatistics(xml, 200);
    ASSERT_TRUE(xmlStats.Problems.empty());
    for (int sortType : {0, 1}) {
        for (int nType : {0, 2}) {
            SCOPED_TRACE("sort " + std::to_string(sortType) + ", N format " + std::to_string(nType));
            const ListOptions o = options(sortType, 0, nType);
            EXPECT_EQ(BuildListText(o, xml, xmlStats).Text, BuildListText(o, project, stats).Text);
        }
    }
}
