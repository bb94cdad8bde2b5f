// The table of the list columns: every row reaches its settings key, its
// place in the chosen flags and nchi-batch --columns.
#include "core/list_columns.h"

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/text.h"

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

// The keys of the list part of NCHISET.INI, written in this order with
// their defaults.
TEST(ListColumns, SettingsLinesInOrder) {
    AppSettings s;
    NchiProject p;
    SetDefaults(s, p);
    const std::vector<std::string> lines = splitLines(AppSettingsText(s, p));
    const std::vector<std::string> expected = {
        "TFNType=2",       "TFWDBName=1",     "TFWDUpDep=1",     "TFWDLoDep=0",     "TFWDCnDep=0",
        "TFWDLyName=1",    "TFWDNValue=1",    "FigDcml=1",       "TabDcml=2",       "ExpMaxMin=0",
        "ExpVcoef=0",      "ExpSummary=1",    "Order(Layer)0=4", "Order(Layer)1=0", "Order(Layer)2=1",
        "Order(Layer)3=2", "Order(Layer)4=3", "Order(Layer)5=5", "Order(Hole)0=0",  "Order(Hole)1=1",
        "Order(Hole)2=2",  "Order(Hole)3=3",  "Order(Hole)4=4",  "Order(Hole)5=5",
    };
    ASSERT_GE(lines.size(), 17 + expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.begin() + 17 + static_cast<long>(expected.size())),
              expected);

    // column orders are read back place by place
    ApplyAppSettingsText("Order(Hole)0=5\r\nOrder(Hole)5=0\r\nOrder(Layer)2=4\r\n", s, p);
    EXPECT_EQ(s.OrderHole, (ListColumnOrder{5, 1, 2, 3, 4, 0}));
    EXPECT_EQ(s.OrderLayer, (ListColumnOrder{4, 0, 4, 2, 3, 5}));
}

}  // namespace
