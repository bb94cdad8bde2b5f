// The table of the list columns: every row reaches its settings key, its
// place in the chosen flags and nchi-batch --columns.
#include "core/model/list_columns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/model/app_settings.h"
#include "core/analysis/statistics.h"

using namespace nchi;

namespace {

class ListColumnRow : public ::testing::TestWithParam<ListColumnInfo> {};

std::string rowName(const ::testing::TestParamInfo<ListColumnInfo>& info) { return info.param.flagKey; }

// The flag of the row alone is read from its key and written back under
// it; the other flags keep their defaults.
TEST_P(ListColumnRow, FlagRoundTripsThroughItsSettingsKey) {
    const ListColumnInfo& c = GetParam();
    const size_t id = static_cast<size_t>(c.id);
    const int flipped = c.chosenByDefault ? 0 : 1;
    AppSettings s;
    NchiProject p;
    SetDefaults(s, p);
    ApplyAppSettingsText(std::string(c.flagKey) + "=" + std::to_string(flipped) + "\r\n", s, p);
    ListColumnFlags expected = DefaultListColumns();
    expected[id] = flipped;
    EXPECT_EQ(s.ListColumns, expected);

    const std::string text = AppSettingsText(s, p);
    EXPECT_NE(text.find("\r\n" + std::string(c.flagKey) + "=" + std::to_string(flipped) + "\r\n"), std::string::npos)
        << text;
    AppSettings again;
    NchiProject q;
    SetDefaults(again, q);
    ApplyAppSettingsText(text, again, q);
    EXPECT_EQ(again.ListColumns, expected);
}

// --columns with the row's number chooses that column alone, and the
// number is how the chosen column is written.
TEST_P(ListColumnRow, ChosenAloneByItsNumber) {
    const ListColumnInfo& c = GetParam();
    ListColumnFlags alone{};
    alone[static_cast<size_t>(c.id)] = 1;
    EXPECT_EQ(ParseListColumns(std::to_string(c.id)), alone);
    EXPECT_EQ(ListColumnsText(alone), std::to_string(c.id));
    // the check box caption is the name with the column's access key
    EXPECT_EQ(std::string(c.checkCaption), std::string(c.name) + "(&" + std::to_string(c.id + 1) + ")");
}

INSTANTIATE_TEST_SUITE_P(EveryColumn, ListColumnRow, ::testing::ValuesIn(kListColumns), rowName);

TEST(ListColumns, Defaults) {
    EXPECT_EQ(DefaultListColumns(), (ListColumnFlags{1, 1, 0, 0, 1, 1}));
    // by stratum: the stratum name first, then the boring and the depths
    EXPECT_EQ(DefaultOrderByStratum(), (ListColumnOrder{4, 0, 1, 2, 3, 5}));
    EXPECT_EQ(DefaultOrderByBoring(), (ListColumnOrder{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ListColumnsText(DefaultListColumns()), "0,1,4,5");
}

TEST(ListColumns, ParseColumnNumbers) {
    struct Case {
        const char* text;
        std::optional<ListColumnFlags> flags;
    };
    const Case cases[] = {
        {"0,1,4,5", ListColumnFlags{1, 1, 0, 0, 1, 1}},
        {"5,3,3", ListColumnFlags{0, 0, 0, 1, 0, 1}},
        {"0002", ListColumnFlags{0, 0, 1, 0, 0, 0}},
        {"6", std::nullopt},
        {"0,6", std::nullopt},
        {"10", std::nullopt},
        {"", std::nullopt},
        {"1,,2", std::nullopt},
        {"1,", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"a", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseListColumns(c.text), c.flags);
    }
}

// The list part of NCHISET.INI: after the N format, every column's flag
// in column order, then (after the decimals and the statistics switches)
// the order by stratum place by place and the order by boring.
TEST(ListColumns, SettingsLinesInOrder) {
    AppSettings s;
    NchiProject p;
    SetDefaults(s, p);
    const std::vector<std::string> lines = splitLines(AppSettingsText(s, p));
    auto run = [&](const std::string& first, size_t count) {
        const auto at = std::find(lines.begin(), lines.end(), first);
        if (lines.end() - at < static_cast<long>(count)) return std::vector<std::string>();
        return std::vector<std::string>(at, at + static_cast<long>(count));
    };
    std::vector<std::string> flags = {"TFNType=2"};
    for (const ListColumnInfo& c : kListColumns)
        flags.push_back(std::string(c.flagKey) + "=" + (c.chosenByDefault ? "1" : "0"));
    EXPECT_EQ(run(flags.front(), flags.size()), flags);
    // the defaults by hand: by stratum the stratum name first
    std::vector<std::string> orders;
    const int byStratum[] = {4, 0, 1, 2, 3, 5};
    for (int i = 0; i < kListColumnCount; ++i)
        orders.push_back(OrderByStratumKey(i) + "=" + std::to_string(byStratum[i]));
    for (int i = 0; i < kListColumnCount; ++i) orders.push_back(OrderByBoringKey(i) + "=" + std::to_string(i));
    EXPECT_EQ(run(orders.front(), orders.size()), orders);
    EXPECT_EQ(orders.front(), "Order(Layer)0=4");

    // column orders are read back place by place
    ApplyAppSettingsText("Order(Hole)0=5\r\nOrder(Hole)5=0\r\nOrder(Layer)2=4\r\n", s, p);
    EXPECT_EQ(s.OrderHole, (ListColumnOrder{5, 1, 2, 3, 4, 0}));
    EXPECT_EQ(s.OrderLayer, (ListColumnOrder{4, 0, 4, 2, 3, 5}));
}

// --- what the columns write of a test ----------------------------------------

// A test from 2.00 m with 12 blows over 17 cm: the bottom 2.00 + 0.17 is
// 2.1700001 in single precision, the middle 2.085 (2.0850000 in single
// precision, written "2.09": halves go away from zero on the decimal a user
// sees); N = 30 × 12 / 17 = 21.176… ("21.2").
ListedTest twelveOverSeventeen() {
    ListedTest t;
    t.Boring = "No.12";
    t.Stratum = "Ac1";
    t.Top = 2.0f;
    t.Bottom = 2.0f + 17.0f / 100.0f;
    t.BlowSum = 12;
    t.PenSum = 17;
    t.N = 30.0f * 12.0f / 17.0f;
    return t;
}

std::string textOf(ListColumn c, const ListedTest& t, ListTextStyle style) {
    std::string out = "|";  // a column appends to what the line holds
    kListColumns[static_cast<size_t>(c)].text(out, t, style);
    return out.substr(1);
}

TEST(ListColumnTexts, EveryColumnOfATest) {
    const ListedTest t = twelveOverSeventeen();
    ListedTest noN = t;
    noN.HasN = false;
    struct Case {
        const char* what;
        ListColumn column;
        ListedTest test;
        ListTextStyle style;
        const char* text;
    };
    const Case cases[] = {
        {"boring", kColBoring, t, {}, "No.12"},
        {"top", kColTop, t, {}, "2.00"},
        {"bottom", kColBottom, t, {}, "2.17"},
        {"centre of the single-precision depths", kColCentre, t, {}, "2.09"},
        {"stratum", kColStratum, t, {}, "Ac1"},
        {"N converted", kColN, t, {.NType = 2}, "21.2"},
        {"N converted, comma-separated", kColN, t, {.NType = 2, .Comma = true}, "21.2"},
        {"no N", kColN, noN, {.NType = 2}, "---"},
        {"blows/penetration", kColN, t, {.NType = 0, .Comma = true}, "12/17"},
        {"blows, /, penetration as three fields", kColN, t, {.NType = 1, .Comma = true}, "12,/,17"},
        {"blows/penetration space-separated", kColN, t, {.NType = 1}, "12/17"},
        {"blows/penetration also without N", kColN, noN, {.NType = 0}, "12/17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(c.column, c.test, c.style), c.text);
    }
}

// The numbers of the workbook's cells: depths as the decimals they read as
// (2.17, not 2.1700000762939453), the middle as the middle of those (2.085),
// N as its shortest decimal (21.176469802856445 in single precision reads
// back from 21.17647), no N where there is none.
TEST(ListColumnTexts, SheetCellNumbers) {
    const ListedTest t = twelveOverSeventeen();
    std::vector<std::pair<std::string, std::optional<double>>> numbers;
    for (const int c : DefaultOrderByStratum())
        for (const ListSheetCell& cell : kListColumns[static_cast<size_t>(c)].sheetCells)
            if (cell.number) numbers.emplace_back(cell.heading, cell.number(t));
    const std::vector<std::pair<std::string, std::optional<double>>> expected = {
        {"上端深度 (m)", 2.0},      {"下端深度 (m)", 2.17},     {"中央深度 (m)", 2.085},
        {"打撃回数", 12.0},         {"貫入量 (cm)", 17.0},      {"Ｎ値", 21.17647},
    };
    EXPECT_EQ(numbers, expected);

    ListedTest noN = t;
    noN.HasN = false;
    for (const ListSheetCell& cell : kListColumns[kColN].sheetCells)
        if (cell.number == list_cells::nValue) {
            EXPECT_EQ(cell.number(noN), std::nullopt);
        }
}

// A test of a stratum's list keeps the N counted there, a test of a
// boring's list the N as converted, and none without penetration.
TEST(ListColumnTexts, TestsOfAStratumAndOfABoring) {
    const StratumValue capped{1.0f, 1.1f, 50.0f, 60.0f, 10.0f, "B-1", 0};
    const ListedTest s = ListedTestOf(capped, "Dg");
    EXPECT_EQ(s.Boring, "B-1");
    EXPECT_EQ(s.Stratum, "Dg");
    EXPECT_EQ(s.N, 50.0f);
    EXPECT_TRUE(s.HasN);

    BoringTest t;
    t.Top = 1.0f;
    t.Bottom = 1.1f;
    t.BlowSum = 60;
    t.PenSum = 10;
    t.N = 50;       // as counted in its stratum
    t.NConv = 180;  // 30 × 60 / 10
    t.Stratum = "Dg";
    const ListedTest b = ListedTestOf(t, "B-1");
    EXPECT_EQ(b.Boring, "B-1");
    EXPECT_EQ(b.Stratum, "Dg");
    EXPECT_EQ(b.N, 180.0f);
    EXPECT_TRUE(b.HasN);

    t.BlowSum = 50;
    t.PenSum = 0;
    t.NConv = t.N = kNoPenetrationN;
    EXPECT_FALSE(ListedTestOf(t, "B-1").HasN);
    EXPECT_EQ(textOf(kColN, ListedTestOf(t, "B-1"), {.NType = 2}), "---");
    EXPECT_EQ(textOf(kColN, ListedTestOf(t, "B-1"), {.NType = 0}), "50/0");
}

}  // namespace
