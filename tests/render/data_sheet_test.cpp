/*
 * Checks the N-value sheet in two stages: the text rows built from hand-made statistics, then the
 * lines and texts that drawing those rows leaves on a recording surface. A fixture fills stratum
 * slots, BuildSheet turns them into rows and a layout, and the drawing calls write primitives
 * whose positions are compared with millimetres worked out by hand. Line widths and font scale are
 * set on the finished layout, between building and drawing. A table on the 200 x 287 mm area has
 * its top left corner at (15, 32), with three column pairs of 60 mm and lines of 4.5 mm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/data_sheet.h"
#include "render/recording_surface.h"

using namespace nchi;

namespace {

// Absorbs rounding between float layout values and the double coordinates of the recording. It
// serves for millimetres and for point sizes alike.
constexpr double kTol = 0.01;

// A statistics result made by hand: stratum slot s holds the given N-values
// (boring "B-1", tops 1.15, 2.15, ...) with their statistics.
struct Fixture {
    NchiProject project;
    StatisticsResult stats;

    // Call it once for each slot, since every call raises NamedStrata. StDev is left at its
    // default, so the deviations expected in the tests are zero.
    void stratum(size_t slot, const std::string& name, const std::vector<float>& ns) {
        project.Strata[slot].Name = name;
        auto& values = stats.Values[slot];
        float top = 1.15f;
        for (float n : ns) {
            values.push_back({top, top + 0.3f, n, n, 30, "B-1"});
            // Tops one metre apart give each value a text of its own even when all N-values are
            // equal: the 35th value starts at 35.15.
            top += 1;
        }
        StratumStats& st = stats.Stats[slot];
        st.Count = static_cast<int>(ns.size());
        // With no values min_element would return the end iterator and the mean would divide by
        // zero. An empty stratum keeps the default statistics instead.
        if (!ns.empty()) {
            st.Min = *std::min_element(ns.begin(), ns.end());
            st.Max = *std::max_element(ns.begin(), ns.end());
            float sum = 0;
            for (float n : ns) sum += n;
            st.Mean = sum / static_cast<float>(ns.size());
        }
        ++stats.NamedStrata;
    }
};

std::vector<std::string> rowTexts(const std::vector<SheetRow>& rows) {
    std::vector<std::string> out;
    for (const SheetRow& r : rows) out.push_back(r.Text);
    return out;
}

// Matches the width exactly, so thick and thin lines can be told apart only after a test has given
// the layout two different widths.
std::vector<Primitive> linesOf(const RecordingSurface& s, int widthDots) {
    std::vector<Primitive> out;
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Line && p.widthDots == widthDots) out.push_back(p);
    return out;
}

// Compares start with start and end with end, so a line drawn in the opposite direction does not
// match.
bool hasLine(const std::vector<Primitive>& lines, double x1, double y1, double x2, double y2) {
    return std::any_of(lines.begin(), lines.end(), [&](const Primitive& p) {
        return std::fabs(p.x1 - x1) < kTol && std::fabs(p.y1 - y1) < kTol && std::fabs(p.x2 - x2) < kTol &&
               std::fabs(p.y2 - y2) < kTol;
    });
}

double centreX(const Primitive& t) { return (t.x1 + t.x2) / 2; }
double centreY(const Primitive& t) { return (t.y1 + t.y2) / 2; }

// A surface that counts the text measurements.
class CountingSurface : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    int widthCalls = 0;

protected:
    // Counts and then passes the call on, so the fitting under test gets the same widths as on a
    // plain recording surface.
    double measureWidth(const std::string& text, const std::string& font, double sizePt) override {
        ++widthCalls;
        return RecordingSurface::measureWidth(text, font, sizePt);
    }
};

}  // namespace

TEST(SheetRowsTest, ValueAndStatisticsRows) {
    Fixture f;
    f.stratum(0, "砂質土", {30});
    // Leaves slots 1 and 2 unnamed to show that they add no rows. The two zeros give a mean of 0,
    // the case in which σ/Ｎ cannot be divided and is shown as a dash.
    f.stratum(3, "粘性土", {0, 0});
    ListOptions o;
    o.ExpMaxMin = 1;
    o.ExpVcoef = 1;
    o.TypicalN = 1;
    o.StDevMode = 0;
    o.TabDcml = 1;
    const std::vector<SheetRow> rows = BuildSheetRows(f.project, f.stats, o);
    // Each stratum lists its values and then seven statistics rows, so 1 + 7 and 2 + 7 make 17.
    // For the first, Ｎ-σ/2 is 30 - 0/2 = 30.0.
    EXPECT_EQ(rowTexts(rows), (std::vector<std::string>{
                                  "30.0 B-1 1.15～▽△", "データ数 ｎ= 1", "最小Ｎ値 Ｎmin=30.0", "最大Ｎ値 Ｎmax=30.0",
                                  "平均Ｎ値 Ｎ= 30.0", "標準偏差 σ= 0.0", "σ/Ｎ = 0.0", "Ｎ-σ/2 = 30.0",
                                  "0.0 B-1 1.15～▽△", "0.0 B-1 2.15～▽△", "データ数 ｎ= 2", "最小Ｎ値 Ｎmin=0.0",
                                  "最大Ｎ値 Ｎmax=0.0", "平均Ｎ値 Ｎ= 0.0", "標準偏差 σ= 0.0", "σ/Ｎ = －",
                                  "Ｎ-σ/2 = 0.0"}));
    EXPECT_EQ(rows[0].StratumName, "砂質土");
    EXPECT_EQ(rows.back().StratumName, "粘性土");

    // without the options: three statistics rows, no marks, sample symbol
    const std::vector<SheetRow> plain = BuildSheetRows(f.project, f.stats, ListOptions{});
    EXPECT_EQ(rowTexts(plain)[0], "30.0 B-1 1.15～");
    EXPECT_EQ(rowTexts(plain)[3], "標準偏差 ｓ= 0.00");
    // Three statistics rows for each stratum: (1 + 3) + (2 + 3) = 9.
    EXPECT_EQ(plain.size(), 9u);
}

// 97 values + 3 statistics rows = 100 rows on one balanced A4 page.
TEST(SheetDrawingTest, BalancedPageGeometry) {
    Fixture f;
    f.stratum(0, "砂質土", std::vector<float>(97, 12.0f));
    ListOptions o;
    o.ExpSummary = 0;
    o.OwnerCaption = "所有者";
    DataSheet sheet = BuildSheet(f.project, f.stats, o, 200, 287);
    ASSERT_EQ(sheet.Rows.size(), 100u);
    sheet.Layout.ThinWidth = 1;
    sheet.Layout.ThickWidth = 3;
    RecordingSurface s(200, 287);
    DrawSheetPage(s, sheet, 1);

    // 100 rows over three pairs need 34 lines. With the heading line that is 35 x 4.5 = 157.5 mm.
    const double L = 15, T = 32, bottom = T + 157.5, right = L + 180;
    const auto thick = linesOf(s, 3), thin = linesOf(s, 1);
    // Three horizontals (top, below the heading, bottom), the left edge, and the right edge of
    // each of the three pairs.
    EXPECT_EQ(thick.size(), 3u + 1u + 3u);
    EXPECT_TRUE(hasLine(thick, L, T, right, T));
    EXPECT_TRUE(hasLine(thick, L, T + 4.5, right, T + 4.5));
    EXPECT_TRUE(hasLine(thick, L, bottom, right, bottom));
    EXPECT_TRUE(hasLine(thick, L, T, L, bottom));
    EXPECT_TRUE(hasLine(thick, L + 120, T, L + 120, bottom));
    // One vertical inside each pair, 20 mm from its left edge, and 33 horizontals between the 34
    // lines.
    EXPECT_EQ(thin.size(), 3u + 33u);
    EXPECT_TRUE(hasLine(thin, L + 80, T, L + 80, bottom));
    EXPECT_TRUE(hasLine(thin, L, T + 9, right, T + 9));
    EXPECT_TRUE(hasLine(thin, L, bottom - 4.5, right, bottom - 4.5));

    // row 35 is the first line of pair 2; row 100 the 32nd line of pair 3
    const auto texts = s.texts("12.0 B-1 35.15～");
    ASSERT_EQ(texts.size(), 1u);
    // The value column runs from 20 to 60 mm within a pair, so its centre is at 40.
    EXPECT_NEAR(centreX(texts[0]), L + 60 + 40, kTol);
    EXPECT_NEAR(centreY(texts[0]), T + 4.5 + 2.25, kTol);
    const auto last = s.texts("標準偏差 ｓ= 0.00");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(centreX(last[0]), L + 120 + 40, kTol);
    EXPECT_NEAR(centreY(last[0]), T + 4.5 + 31.5 * 4.5, kTol);
    EXPECT_EQ(s.texts("砂質土").size(), 100u);
    EXPECT_EQ(s.texts("地層名").size(), 3u);
    EXPECT_EQ(s.texts("Ｎ値　孔番　深度").size(), 3u);

    const auto title = s.texts("地層別のＮ値一覧");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(centreX(title[0]), L + 90, kTol);
    EXPECT_NEAR(title[0].y2, T - 5, kTol);
    EXPECT_NEAR(title[0].sizePt, 16, kTol);
    EXPECT_EQ(title[0].font, "ＭＳ 明朝");
    const auto label = s.texts("(1/1)");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_NEAR(label[0].x2, right - 5, kTol);
    EXPECT_NEAR(label[0].y2, T - 1, kTol);
    const auto owner = s.texts("所有者");
    ASSERT_EQ(owner.size(), 1u);
    EXPECT_NEAR(owner[0].x2, right - 10, kTol);
    EXPECT_NEAR(owner[0].y1, bottom + 1, kTol);
    EXPECT_EQ(owner[0].font, "ＭＳ Ｐゴシック");
}

TEST(SheetDrawingTest, FontScaleAndFitting) {
    Fixture f;
    f.stratum(0, "とても長い地層の名前です", {5});
    DataSheet sheet = BuildSheet(f.project, f.stats, ListOptions{}, 200, 287);
    sheet.Layout.SheetFontScale = 0.5f;
    RecordingSurface s(200, 287);
    DrawSheetPage(s, sheet, 1);
    EXPECT_NEAR(s.texts("地層別のＮ値一覧")[0].sizePt, 8, kTol);
    const auto names = s.texts("とても長い地層の名前です");
    ASSERT_FALSE(names.empty());
    // Together with the size check below, this shows that a long name is made smaller until it
    // fits the 20 mm name column, not cut short.
    EXPECT_LT(names[0].x2 - names[0].x1, 18);
    EXPECT_LT(names[0].sizePt, 5);  // shrunk below the nominal 10 x 0.5
}

// Sizes 10, 9.9, ... 4.1: sixty tries, and a text too wide stays at 4.1.
TEST(SheetDrawingTest, FitFontSizeSeries) {
    CountingSurface s(200, 287);
    s.FontName = "ＭＳ ゴシック";
    FitFontSize(s, std::string(200, 'W'), 38, 1);
    // The last of sixty sizes is 10 - 59 x 0.1 = 4.1.
    EXPECT_EQ(s.widthCalls, 60);
    EXPECT_NEAR(s.FontSize, 4.1, 1e-4);
    s.widthCalls = 0;
    FitFontSize(s, "12", 38, 2);
    // A scale of 2 starts at 10 x 2 = 20, and a short text fits there, so it is measured just
    // once.
    EXPECT_EQ(s.widthCalls, 1);
    EXPECT_FLOAT_EQ(s.FontSize, 20);
}

// The summary below a one-page table, and alone at the top of a page.
TEST(SheetDrawingTest, SummaryTablePlacement) {
    Fixture f;
    f.stratum(0, "砂質土", {10, 20});
    f.stratum(2, "粘性土", {});
    f.stratum(5, "礫質土", {40});
    ListOptions o;
    o.TabDcml = 1;
    DataSheet sheet = BuildSheet(f.project, f.stats, o, 200, 287);
    // Values and statistics give (2 + 3) + (0 + 3) + (1 + 3) = 12 rows, so the three pairs are
    // four lines high.
    ASSERT_EQ(sheet.Rows.size(), 12u);  // B = 4, S = 7
    sheet.Layout.ThickWidth = 3;
    RecordingSurface s(200, 287);
    DrawSheetPageWithSummary(s, sheet, 1);
    const double L = 15, T = 32;
    // The summary starts three lines below the last table line: yT = 68, yH = 77 after a heading
    // of 9 mm, and yB = 90.5 after three strata.
    const double yT = T + 4.5 + 4.5 * (4 + 3), yH = yT + 9, yB = yH + 3 * 4.5;
    const auto thick = linesOf(s, 3);
    EXPECT_TRUE(hasLine(thick, L, yT, L + 180, yT));
    EXPECT_TRUE(hasLine(thick, L, yB, L + 180, yB));
    EXPECT_TRUE(hasLine(thick, L + 180, yT, L + 180, yB));
    const auto thin = linesOf(s, 1);
    EXPECT_TRUE(hasLine(thin, L + 22.5, yT, L + 22.5, yB));
    EXPECT_TRUE(hasLine(thin, L, yH, L + 180, yH));
    EXPECT_TRUE(hasLine(thin, L, yH + 9, L + 180, yH + 9));
    // This height is yB, where the thick bottom line runs. A thin one there would mean a separator
    // after the last stratum.
    EXPECT_FALSE(hasLine(thin, L, yH + 13.5, L + 180, yH + 13.5));

    const auto title = s.texts("地層別Ｎ値のまとめ");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(centreX(title[0]), L + 90, kTol);
    EXPECT_NEAR(title[0].y2, yT - 2, kTol);
    // body lines in slot order without gaps; "－ " for a mean of 0
    const auto clay = s.texts("粘性土");
    ASSERT_FALSE(clay.empty());
    EXPECT_NEAR(centreY(clay.back()), yH + 1.5 * 4.5, kTol);
    EXPECT_NEAR(centreX(clay.back()), L + 11.25, kTol);
    EXPECT_EQ(s.texts("－ ").size(), 1u);
    const auto gravel = s.texts("礫質土");
    EXPECT_NEAR(centreY(gravel.back()), yH + 2.5 * 4.5, kTol);
    // the second heading line of column 6 shows the symbol
    const auto sym = s.texts("ｓ");
    ASSERT_EQ(sym.size(), 1u);
    EXPECT_NEAR(centreX(sym[0]), L + 5.5 * 22.5, kTol);
    EXPECT_NEAR(centreY(sym[0]), yT + 6.3, kTol);
    // numbers are right-aligned where a centred width sample would end:
    // the maxima 20.0 and 40.0 of column 4 end at the same x, right of
    // the column's centre
    const auto max20 = s.texts("20.0"), max40 = s.texts("40.0");
    ASSERT_EQ(max20.size(), 1u);
    ASSERT_FALSE(max40.empty());
    // A single value of 40 with no deviation makes all four figures equal. They are recorded from
    // left to right, so index 1 is the maximum.
    ASSERT_EQ(max40.size(), 4u);  // minimum, maximum, mean, N - s/2
    EXPECT_NEAR(max20[0].x2, max40[1].x2, kTol);
    EXPECT_GT(max20[0].x2, L + 3.5 * 22.5);
    EXPECT_LT(max20[0].x2, L + 4 * 22.5);

    // two pages of 53-line columns leaving the summary alone on page 2
    Fixture big;
    // 156 values and three statistics rows make 159 = 3 x 53, which leaves no table line for page
    // 2.
    big.stratum(0, "砂質土", std::vector<float>(156, 8.0f));  // 159 rows fill page 1
    DataSheet two = BuildSheet(big.project, big.stats, ListOptions{}, 200, 287);
    ASSERT_EQ(two.Layout.PageCount, 2);
    ASSERT_LE(two.Layout.LinesOnPage(2), 0);
    RecordingSurface page2(200, 287);
    DrawSheetPageWithSummary(page2, two, 2);
    EXPECT_TRUE(page2.texts("地層別のＮ値一覧").empty());
    EXPECT_TRUE(page2.texts("(2/2)").empty());
    const auto lonely = page2.texts("地層別Ｎ値のまとめ");
    ASSERT_EQ(lonely.size(), 1u);
    // With no table on the page the summary's top edge moves up to T, so the title ends 2 mm above
    // it and the heading closes at T + 9.
    EXPECT_NEAR(lonely[0].y2, T - 2, kTol);
    EXPECT_TRUE(hasLine(linesOf(page2, 1), L, T + 9, L + 180, T + 9));
}
