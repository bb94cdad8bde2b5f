#include <gtest/gtest.h>

#include "render/data_sheet.h"

using namespace nchi;

namespace {

// Rows of the pairs of a page: how many lines each column pair holds.
std::vector<int> pairFill(const SheetLayout& L, int page) {
    const int Rp = L.LinesOnPage(page);
    std::vector<int> fill(static_cast<size_t>(L.PairCount), 0);
    for (int row = L.FirstRow[static_cast<size_t>(page - 1)]; row <= L.LastRow[static_cast<size_t>(page - 1)]; ++row)
        ++fill[static_cast<size_t>((row - L.FirstRow[static_cast<size_t>(page - 1)]) / Rp)];
    return fill;
}

}  // namespace

// An A4 portrait printable area of 200 x 287 mm.
TEST(SheetLayoutTest, A4Portrait) {
    struct Case {
        int rows, summaryLines;
        int balanced, pages;
        std::vector<int> first, last, lines;
        std::vector<std::vector<int>> fill;
    };
    const Case cases[] = {
        // one balanced page
        {100, 0, 34, 1, {1}, {100}, {34}, {{34, 34, 32}}},
        // two pages, the second with the evenly spread remainder
        {200, 0, 67, 2, {1, 160}, {159, 200}, {53, 14}, {{53, 53, 53}, {14, 14, 13}}},
        // the summary of 9 strata (13 lines) is left alone for page 2
        {130, 13, 44, 2, {1, 160}, {130, 130}, {53, -9}, {{53, 53, 24}, {0, 0, 0}}},
        // summary fits below a balanced page
        {100, 13, 34, 1, {1}, {100}, {34}, {{34, 34, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const SheetLayout L = ComputeSheetLayout(c.rows, c.summaryLines, 200, 287);
        EXPECT_EQ(L.PairCount, 3);
        EXPECT_FLOAT_EQ(L.LeftOffset, 15);
        EXPECT_EQ(L.RowsPerColumn, 53);
        EXPECT_EQ(L.BalancedRows, c.balanced);
        EXPECT_EQ(L.PageCount, c.pages);
        EXPECT_EQ(L.FirstRow, c.first);
        EXPECT_EQ(L.LastRow, c.last);
        for (int p = 1; p <= L.PageCount; ++p) {
            EXPECT_EQ(L.LinesOnPage(p), c.lines[static_cast<size_t>(p - 1)]) << "page " << p;
            if (L.LinesOnPage(p) > 0) {
                EXPECT_EQ(pairFill(L, p), c.fill[static_cast<size_t>(p - 1)]) << "page " << p;
            }
        }
        EXPECT_EQ(L.PageLabel, "(1/" + std::to_string(c.pages) + ")");
    }
}

TEST(SheetLayoutTest, WidthAndCentring) {
    struct Case {
        float width;
        int pairs;
        float left;
    };
    const Case cases[] = {
        {200, 3, 15},    // centred would leave 10 mm
        {287, 4, 23.5f}, // A4 landscape: centred
        {80, 1, 15},     // one pair exactly
        {79, 1, 15},     // too narrow for a pair: still one
        {410, 6, 25},
    };
    for (const Case& c : cases) {
        const SheetLayout L = ComputeSheetLayout(10, 0, c.width, 287);
        EXPECT_EQ(L.PairCount, c.pairs) << c.width;
        EXPECT_FLOAT_EQ(L.LeftOffset, c.left) << c.width;
    }
    EXPECT_EQ(ComputeSheetLayout(10, 0, 200, 50).RowsPerColumn, 1);  // too low for a line
}

// The old program stopped at 4000 rows and 10 pages; the sheet now grows.
TEST(SheetLayoutTest, ManyRowsMakeManyPages) {
    const SheetLayout L = ComputeSheetLayout(10000, 24, 200, 287);
    EXPECT_EQ(L.PageCount, 64);  // Int((3334 + 24) / 53 + 0.999)
    EXPECT_EQ(L.LastRow.back(), 10000);
    int covered = 0;
    for (int p = 1; p <= L.PageCount; ++p) {
        if (L.LastRow[static_cast<size_t>(p - 1)] >= L.FirstRow[static_cast<size_t>(p - 1)])
            covered += L.LastRow[static_cast<size_t>(p - 1)] - L.FirstRow[static_cast<size_t>(p - 1)] + 1;
        ASSERT_LE(L.LastRow[static_cast<size_t>(p - 1)] - L.FirstRow[static_cast<size_t>(p - 1)] + 1,
                  std::max(L.LinesOnPage(p), 0) * L.PairCount)
            << "page " << p;
    }
    EXPECT_EQ(covered, 10000);
}
