// The N-value editor's rules without its window: where Enter in a
// penetration cell leads, what a cell proposes and keeps, which values the
// cells take, the rows in view and Insert and Delete.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/document/nvalue_sheet.h"

using namespace nchi;

namespace {

using After = NValueSheet::AfterPenetration;

// A sheet whose rows 1..rows each hold one test of 10 + 10 + 10 blows over
// 10 + 10 + 10 cm at depth r metres (maximum blow count 50).
NValueSheet filled(int maxData, int rows) {
    NValueSheet s(maxData);
    BoringLog& log = s.log();
    for (int r = 1; r <= rows; ++r) {
        const size_t ri = static_cast<size_t>(r);
        log.Depth[ri] = static_cast<float>(r);
        log.Blows[ri] = {10, 10, 10, 0, 0, 0, 0};
        log.Pen[ri] = {10, 10, 10, 0, 0, 0, 0};
    }
    Recount(log);
    s.refreshExtent();
    return s;
}

}  // namespace

TEST(NValueSheet, EnterInAPenetrationCell) {
    struct Case {
        const char* name;
        int maxData, rows, top, k, i;
        long blows, pen;  // sums of increments 0..k as the cells show them
        After expected;
    };
    const Case cases[] = {
        // 10 cm and 5 blows: below 30 cm and below 50
        {"test goes on", 200, 0, 0, 0, 0, 5, 10, After::NextIncrement},
        // 10 + 10 + 10 = 30 cm completes the test
        {"30 cm reached", 200, 0, 0, 2, 0, 37, 30, After::NextDepth},
        {"maximum blow count in one increment", 200, 0, 0, 0, 0, 50, 10, After::NextDepth},
        {"29 cm and 49 blows go on", 200, 0, 0, 1, 2, 49, 29, After::NextIncrement},
        // the sixth increment is the last, whatever the sums
        {"last increment", 200, 0, 0, 5, 1, 6, 12, After::NextDepth},
        // rows 1..5 in use, row 5 at the bottom: extent max(5, 5) = 5,
        // 5 + 1 >= 0 + 4 and row 5 < 200, so the rows scroll
        {"bottom row scrolls", 200, 5, 0, 2, 4, 30, 30, After::ScrollToNextDepth},
        // rows 1..5 in use but rows 4..8 in view (top 3): 5 + 1 < 3 + 4
        {"no scrolling further past the data", 200, 5, 3, 2, 4, 30, 30, After::Stay},
        // a table of 8 rows with rows 4..8 in view: row 8 is the last
        {"last row of the table", 8, 8, 3, 2, 4, 30, 30, After::Stay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NValueSheet s = filled(c.maxData, c.rows);
        s.setTopRow(c.top);
        EXPECT_EQ(s.afterPenetration(c.k, c.i, c.blows, c.pen), c.expected);
    }
}

TEST(NValueSheet, ProposalsOfEmptyCells) {
    NValueSheet s(200);
    BoringLog& log = s.log();
    log.Depth[1] = 2.15f;
    log.Blows[1] = {5, 50, 0, 0, 0, 0, 0};
    log.Pen[1] = {10, 5, 0, 0, 0, 0, 0};
    log.Blows[2] = {4, 6, 0, 0, 0, 0, 0};
    log.Pen[2] = {15, 15, 0, 0, 0, 0, 0};

    // the first row proposes no depth, the second one metre below the first
    EXPECT_FALSE(s.proposedDepth(0));
    ASSERT_TRUE(s.proposedDepth(1));
    EXPECT_FLOAT_EQ(*s.proposedDepth(1), 3.15f);

    struct Case {
        const char* name;
        int k, i;
        bool previousEmpty, proposes;
    };
    const Case cases[] = {
        {"first increment always", 0, 0, false, true},
        {"not after an empty increment", 1, 0, true, false},
        {"after 10 cm of 5 blows", 1, 0, false, true},
        // 5 + 50 = 55 blows: the maximum was reached in the second increment
        {"not after the maximum blow count", 2, 0, false, false},
        // 15 + 15 = 30 cm
        {"not after 30 cm", 2, 1, false, false},
        {"after 15 cm", 1, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.proposesPenetration(c.k, c.i, c.previousEmpty), c.proposes);
    }
}

TEST(NValueSheet, WhatALeftCellKeeps) {
    NValueSheet s(200);
    BoringLog& log = s.log();
    log.Blows[1] = {50, 3, 0, 0, 0, 0, 0};  // complete after the first increment
    log.Pen[1] = {10, 10, 0, 0, 0, 0, 0};
    log.Blows[2] = {5, 6, 0, 0, 0, 0, 0};
    log.Pen[2] = {10, 10, 0, 0, 0, 0, 0};
    // row 3 empty

    struct Case {
        const char* name;
        bool blow;  // a blow cell, else a penetration cell
        int k, i;
        bool depthEmpty, keeps;
    };
    const Case cases[] = {
        {"first blow cell always", true, 0, 0, true, true},
        {"blow after a complete test", true, 1, 0, false, false},
        {"blow of a test going on", true, 1, 1, false, true},
        {"blow in a row without depth", true, 1, 1, true, false},
        {"blow cell of no blows", true, 2, 1, false, false},
        {"penetration of blows without depth", false, 0, 1, true, true},
        {"penetration without depth or blows", false, 0, 2, true, false},
        {"first penetration with a depth shows 0", false, 0, 2, false, true},
        {"later increment of neither", false, 2, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.blow ? s.keepsBlow(c.k, c.i, c.depthEmpty) : s.keepsPenetration(c.k, c.i, c.depthEmpty),
                  c.keeps);
    }
}

TEST(NValueSheet, ValuesTheCellsTake) {
    struct Cell {
        double typed;
        std::optional<int> taken;
    };
    const Cell cells[] = {
        {2.6, 3},
        {32767, 32767},
        {32767.4, 32767},     // rounds into the 16-bit range
        {32767.5, std::nullopt},  // would round to 32768
        {-32768.4, -32768},
        {-32769, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.typed));
        EXPECT_EQ(NValueSheet::cellValue(c.typed), c.taken);
    }
    // the maximum blow count: below 10 it is 50, then rounded up to 32767
    const std::pair<double, int> maxBlows[] = {{3, 50}, {9.9, 50}, {10, 10}, {60.4, 60}, {40000, 32767}};
    for (const auto& [typed, taken] : maxBlows) {
        SCOPED_TRACE(std::to_string(typed));
        EXPECT_EQ(NValueSheet::maxBlowsOf(typed), taken);
    }
}

TEST(NValueSheet, RowsInView) {
    struct Case {
        const char* name;
        int maxData, rows, top;
        int topAfter, extent, scrollMaximum;
        bool enabled, canScrollDown;
    };
    const Case cases[] = {
        // one row in use: extent max(1, 5) = 5, the spare row can come up
        {"new table", 200, 1, 0, 0, 5, 5, true, true},
        {"spare row reached", 200, 1, 1, 1, 5, 5, true, false},
        // 12 rows: extent 12, rows 9..13 in view at top 8
        {"scrolled to the end of the data", 200, 12, 8, 8, 12, 12, true, false},
        // eight rows of eight: extent clamp(8, 4, 7) = 7; the top is at most 8 - 5 = 3
        {"never beyond the table", 8, 8, 10, 3, 7, 7, true, false},
        {"never above row 1", 8, 2, -1, 0, 5, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NValueSheet s = filled(c.maxData, c.rows);
        s.setTopRow(c.top);
        EXPECT_EQ(s.topRow(), c.topAfter);
        EXPECT_EQ(s.refreshExtent(), c.extent);
        const NValueSheet::ScrollRange range = s.scrollRange();
        EXPECT_EQ(range.minimum, 4);
        EXPECT_EQ(range.maximum, c.scrollMaximum);
        EXPECT_EQ(range.enabled, c.enabled);
        EXPECT_EQ(s.canScrollDown(), c.canScrollDown);
    }
}

TEST(NValueSheet, WhatARowShows) {
    NValueSheet s(200);
    BoringLog& log = s.log();
    log.Depth[1] = 1.15f;
    log.Blows[1] = {50, 0, 0, 0, 0, 0, 0};
    log.Pen[1] = {0, 0, 0, 0, 0, 0, 0};
    log.Depth[2] = 2.15f;
    log.Blows[2] = {3, 4, 0, 0, 0, 0, 0};
    log.Pen[2] = {10, 20, 0, 0, 0, 0, 0};
    log.Depth[3] = 3.15f;  // a depth typed before its blows
    log.Depth[4] = 4.15f;  // beyond the row after the data: not shown
    s.refreshExtent();
    ASSERT_EQ(log.RowCount, 2);

    const NValueSheet::RowView first = s.row(0);
    EXPECT_TRUE(first.inTable);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.depth, 1.15f);
    EXPECT_EQ(first.blows[0], 50);
    EXPECT_EQ(first.pens[0], 0);  // 50 blows in 0 cm: shown as 0
    EXPECT_FALSE(first.blows[1]);
    EXPECT_EQ(first.blowSum, 50);
    EXPECT_EQ(first.penSum, 0);
    // 3 + 4 blows over 10 + 20 cm
    EXPECT_EQ(s.row(1).blowSum, 7);
    EXPECT_EQ(s.row(1).penSum, 30);
    EXPECT_EQ(s.row(2).depth, 3.15f);
    EXPECT_FALSE(s.row(2).blows[0]);
    EXPECT_FALSE(s.row(2).blowSum);
    EXPECT_FALSE(s.row(3).depth);
    EXPECT_EQ(s.row(3).number, 4);
}

TEST(NValueSheet, EditsInsertAndDelete) {
    NValueSheet s = filled(8, 3);
    BoringLog& log = s.log();
    ASSERT_EQ(log.NDataDirty, 0);
    // the same value again changes nothing; a new one sets the row total
    ASSERT_TRUE(s.setIncrement(NValueSheet::Series::Blows, 1, 0, 10));
    EXPECT_EQ(log.NDataDirty, 0);
    ASSERT_TRUE(s.setIncrement(NValueSheet::Series::Blows, 1, 0, 12));
    EXPECT_EQ(log.Blows[1][6], 32);  // 10 + 12 + 10
    EXPECT_EQ(log.NDataDirty, 1);

    // Insert on row 2 doubles it: depths 1, 2, 2, 3
    log.NDataDirty = 0;
    ASSERT_TRUE(s.insertRow(1));
    EXPECT_EQ(log.RowCount, 4);
    EXPECT_EQ(log.NDataDirty, 1);
    const std::vector<float> inserted(log.Depth.begin() + 1, log.Depth.begin() + 5);
    EXPECT_EQ(inserted, (std::vector<float>{1, 2, 2, 3}));
    // Delete on row 2 takes it back and clears the last row of the table
    log.Depth[8] = 9;
    ASSERT_TRUE(s.deleteRow(1));
    EXPECT_EQ(log.RowCount, 3);
    const std::vector<float> deleted(log.Depth.begin() + 1, log.Depth.end());
    EXPECT_EQ(deleted, (std::vector<float>{1, 2, 3, 0, 0, 0, 9, 0}));

    // a full table takes no row: its last row would be lost
    NValueSheet full = filled(8, 8);
    EXPECT_FALSE(full.insertRow(0));
    EXPECT_EQ(full.log().RowCount, 8);
    EXPECT_EQ(full.log().NDataDirty, 0);
    EXPECT_EQ(full.log().Depth[8], 8.0f);
}
