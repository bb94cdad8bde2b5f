// The page pass: slot grid, block placement, frame values and furniture.
#include <gtest/gtest.h>

#include <limits>

#include "figure_test_util.h"

using namespace nchi;
using namespace nchi::testing;

namespace {
// Slack in millimetres for positions that have gone through float arithmetic.
constexpr double kTol = 0.01;

struct GridCase {
    const char* what;
    float width, height;
    int reduceMode;
    float fitZoom;
    float originX;
    int relDensityRow;  // stratum row (0..19) with the scale, -1 for none
    // Adds ConsistencyScale to the row chosen by relDensityRow, so it has no effect when that is
    // -1.
    bool both;
    int rows, columns;
};

}  // namespace

TEST(SlotGrid, CountsRowsAndColumnsThatFitStrictly) {
    // Reduce mode divides the page by the zoom. At 0.5 the 200 x 287 page counts as 400 x 574,
    // where eight 68 mm rows take 544 and a ninth would need 612; four 85 mm columns from 30 end
    // at 370 and a fifth at 455. With the origin panned to 50, a second column would end at 220,
    // past the 200 mm width, so one is left.
    const GridCase cases[] = {
        {"worked page", 200, 287, 0, 1, 30, -1, false, 3, 2},
        {"zoom ignored without reduce mode", 200, 287, 0, 0.5f, 30, -1, false, 3, 2},
        {"reduce mode at 50 % doubles the room", 200, 287, 1, 0.5f, 30, -1, false, 8, 4},
        {"scale on an unnamed row: 68 mm blocks", 200, 287, 0, 1, 30, 17, false, 3, 2},
        {"both scales: 73 mm blocks", 200, 230, 0, 1, 30, 4, true, 2, 2},
        {"columns counted from the panned origin", 200, 287, 0, 1, 50, -1, false, 3, 1},
        {"nothing fits: still one of each", 50, 50, 0, 1, 30, -1, false, 1, 1},
        {"zoom 0 in reduce mode: capped at 100", 200, 287, 1, 0, 30, -1, false, 100, 100},
        {"negative zoom in reduce mode", 200, 287, 1, -1, 30, -1, false, 100, 100},
        {"zoom not a number", 200, 287, 1, std::numeric_limits<float>::quiet_NaN(), 30, -1, false, 1, 1},
    };
    for (const GridCase& c : cases) {
        NchiProject p = pageProject();
        if (c.relDensityRow >= 0) {
            p.Strata[static_cast<size_t>(c.relDensityRow)].RelDensityScale = 1;
            p.Strata[static_cast<size_t>(c.relDensityRow)].ConsistencyScale = c.both ? 1 : 0;
        }
        AppSettings a;
        a.ReduceMode = c.reduceMode;
        FigureFrame f = PlainPageFrame(p, a, c.width, c.height);
        // Zoom and origin are overwritten after the frame is built, because ComputeSlotGrid takes
        // both from the frame and not from the settings.
        f.FitZoom = c.fitZoom;
        f.OriginX = c.originX;
        const SlotGrid g = ComputeSlotGrid(p, a, f);
        EXPECT_EQ(g.RowsPerPage, c.rows) << c.what;
        EXPECT_EQ(g.ColumnsPerPage, c.columns) << c.what;
        // There is one more column of slots than the counted columns, so the 3 x 2 page holds 3 *
        // (2 + 1) = 9 slots.
        EXPECT_EQ(g.SlotCount, c.rows * (c.columns + 1)) << c.what;
    }
}

TEST(SlotGrid, BlockHeightFollowsScaleFlagsOfAllTwentyRows) {
    NchiProject p = pageProject();
    EXPECT_EQ(ScaleRowCountOf(p), 0);
    p.Strata[19].ConsistencyScale = 1;  // unnamed row
    EXPECT_EQ(ScaleRowCountOf(p), 1);
    // The count is the largest number of scales found on a single row, not a sum over rows: two
    // rows with one scale each still need only one line of scale.
    p.Strata[3].RelDensityScale = 1;  // on another row: still one row
    EXPECT_EQ(ScaleRowCountOf(p), 1);
    EXPECT_FLOAT_EQ(BlockHeightFor(ScaleRowCountOf(p)), 68);
    // Row 3 now carries both scales, which raises the count to 2 and every block on the page to 73
    // mm.
    p.Strata[3].ConsistencyScale = 1;
    EXPECT_EQ(ScaleRowCountOf(p), 2);
    EXPECT_FLOAT_EQ(BlockHeightFor(2), 73);

    const FigureFrame f = PlainPageFrame(p, AppSettings{}, 200, 287);
    EXPECT_FLOAT_EQ(f.BlockHeight, 73);
    EXPECT_FLOAT_EQ(f.PageTopY, 274);
    EXPECT_FLOAT_EQ(f.OriginX, 30);
}

namespace {

// Page pass over strata named "L1".."L20" (empty where told); returns the
// recording. Each name stands centred over its plot, its bottom on PlotTop.
RecordingSurface pageOfNames(NchiProject& p, FigureFrame& f, const std::vector<int>& emptyStrata = {}) {
    for (int k = 0; k < kSlotCount; ++k) p.Strata[static_cast<size_t>(k)].Name = "L" + std::to_string(k + 1);
    for (int k : emptyStrata) p.Strata[static_cast<size_t>(k)].Name.clear();
    StatisticsResult stats;
    // The strata get statistics without any counts; a name alone is enough for a block to be
    // drawn.
    for (int k = 0; k < kSlotCount; ++k)
        stats.Stats[static_cast<size_t>(k)] = statsWithCounts(p.Strata[static_cast<size_t>(k)], {});
    AppSettings a;
    f = PlainPageFrame(p, a, kPageW, kPageH);
    RecordingSurface s(kPageW, kPageH);
    // Drawing writes the grid and extents back into the caller's frame, which is why f is an out
    // parameter that the tests read afterwards.
    EXPECT_EQ(DrawFigurePage(s, FigureContext{
            .Project = p, .Settings = a, .Stats = stats, .Frame = f, .RecomputeGrid = true}), FigureOutcome::Drawn);
    return s;
}

}  // namespace

// Direction 0 fills a column of three before moving right, direction 1 fills a row of two before
// moving down. Both stop after nine slots, so in direction 1 the ninth stratum (k = 8) lands in a
// fifth row, beyond the three counted rows.
TEST(FigurePage, PlacesBlocksDownOrRightAndDropsStrataBeyondTheSlots) {
    for (int dir : {0, 1}) {
        NchiProject p = pageProject();
        p.DrawDir = dir;
        FigureFrame f;
        const RecordingSurface s = pageOfNames(p, f);
        ASSERT_EQ(f.Grid.SlotCount, 9);
        for (int k = 0; k < kSlotCount; ++k) {
            const auto names = s.texts("L" + std::to_string(k + 1));
            if (k >= 9) {
                EXPECT_TRUE(names.empty()) << "stratum " << k + 1 << " beyond the slots";
                continue;
            }
            ASSERT_EQ(names.size(), 1u) << k;
            // For k = 4, direction 0 gives row 1, column 1 and direction 1 gives row 2, column 0.
            const int r = dir == 0 ? k % 3 : k / 2, c = dir == 0 ? k / 3 : k % 2;
            // block top-left: 30 + 85 c from the left, 10 + 68 r from the top
            EXPECT_NEAR((names[0].x1 + names[0].x2) / 2, 30 + 85 * c + 37.5, kTol) << dir << " " << k;
            EXPECT_NEAR(names[0].y2, 10 + 68 * r + 5, kTol) << dir << " " << k;
        }
    }
}

TEST(FigurePage, EmptyNameLeavesItsSlotEmpty) {
    NchiProject p = pageProject();
    FigureFrame f;
    // Indices 0 and 2 keep their names within the nine slots. Strata from index 9 on are named
    // too, but have no slot and so do not affect the extents.
    const RecordingSurface s = pageOfNames(p, f, {1, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(s.texts("L1").size(), 1u);
    EXPECT_TRUE(s.texts("L2").empty());
    ASSERT_EQ(s.texts("L3").size(), 1u);
    EXPECT_NEAR(s.texts("L3")[0].y2, 10 + 68 * 2 + 5, kTol);  // third row, the second stays empty
    // No text may lie wholly inside the second row's band, 78 to 146 mm from the top, right of the
    // origin.
    for (const Primitive& prim : s.primitives)
        if (prim.kind == PrimitiveKind::Text) {
            EXPECT_FALSE(prim.y1 > 10 + 68 && prim.y2 < 10 + 68 * 2 && prim.x1 > 30) << prim.text;
        }
    // Extents are in figure coordinates, with y growing upward and x counted from the origin. They
    // span the first to the last drawn block, so the gap in the second row is included: Bottom is
    // 274 - 10 - 204 + 5 = 65.
    EXPECT_NEAR(f.Extents.Left, 0, kTol);
    EXPECT_NEAR(f.Extents.Right, 65, kTol);
    EXPECT_NEAR(f.Extents.Top, 274 - 10 - 5, kTol);
    EXPECT_NEAR(f.Extents.Bottom, 274 - 10 - 68 * 3 + 5, kTol);
}

// Without a named stratum the page furniture is left out as well, even though a caption and a
// header are set. The surface is still cleared once, as ClearFirst asks, and the extents stay
// empty.
TEST(FigurePage, NoNamedStratumDrawsNothingAndSaysSo) {
    NchiProject p = pageProject();
    p.OwnerCaption = "所有者";
    p.HeaderText = "ヘッダー";
    AppSettings a;
    StatisticsResult stats;
    FigureFrame f = PlainPageFrame(p, a, kPageW, kPageH);
    RecordingSurface s(kPageW, kPageH);
    EXPECT_EQ(DrawFigurePage(s, FigureContext{
            .Project = p, .Settings = a, .Stats = stats, .Frame = f, .RecomputeGrid = true, .ClearFirst = true}),
        FigureOutcome::NoBlock);
    EXPECT_TRUE(s.primitives.empty());
    EXPECT_EQ(s.clearCount, 1);
    EXPECT_TRUE(f.Extents.empty());
}

TEST(FigurePage, KeepsTheGridWhenNotAskedToRecompute) {
    NchiProject p = pageProject();
    FigureFrame f;
    // This first pass recomputes the grid and leaves nine slots in f for the passes below.
    pageOfNames(p, f);
    AppSettings a;
    a.ReduceMode = 1;
    f.FitZoom = 0.5f;
    StatisticsResult stats;
    RecordingSurface s(kPageW, kPageH);
    // RecomputeGrid is left at its default here, so the new zoom and reduce mode must not touch
    // the stored grid.
    DrawFigurePage(s, FigureContext{.Project = p, .Settings = a, .Stats = stats, .Frame = f});
    EXPECT_EQ(f.Grid.SlotCount, 9);
    // Now the 50 % zoom counts: 8 rows * (4 + 1) columns = 40 slots.
    DrawFigurePage(s, FigureContext{.Project = p, .Settings = a, .Stats = stats, .Frame = f, .RecomputeGrid = true});
    EXPECT_EQ(f.Grid.SlotCount, 40);
}

namespace {

// A page with one named stratum and a title. Tests change p, a or f after construction and then
// call draw(), which builds its context at that moment and so sees the changes.
struct FurnitureSetup {
    NchiProject p = pageProject();
    AppSettings a;
    StatisticsResult stats;
    FigureFrame f;
    RecordingSurface s{kPageW, kPageH};

    explicit FurnitureSetup(int namedStratum = 0) {
        p.Strata[static_cast<size_t>(namedStratum)].Name = "砂";
        stats.Stats[static_cast<size_t>(namedStratum)] = statsWithCounts(p.Strata[0], {});
        p.FigName = "図　タイトル";
        // The frame takes its block height from the project's scale flags, so a test that sets
        // those flags later has to build the frame again before drawing.
        f = PlainPageFrame(p, a, kPageW, kPageH);
    }
    FigureOutcome draw() { return DrawFigurePage(s, FigureContext{
            .Project = p, .Settings = a, .Stats = stats, .Frame = f, .RecomputeGrid = true}); }
};

}  // namespace

// The title hangs on the extents of the drawn blocks, not on the page. Above, its top is 10 mm
// over Top: 274 - 259 - 10 = 5. Below, it is 5 mm under Bottom: 274 - 201 + 5 = 78. The centre is
// 30 + 65 / 2 = 62.5 and the right edge 30 + 65 = 95.
TEST(PageFurniture, TitlePositions) {
    // One block in the first slot: Left 0, Right 65, Top 259, Bottom 201;
    // figure x 0 is 30 mm from the left edge, y 274 is the top edge.
    struct Case {
        int pos;
        int align;  // 0 left edge, 1 centre, 2 right edge
        double x;
        double top;
    } cases[] = {{0, 0, 30, 5}, {1, 1, 62.5, 5}, {2, 2, 95, 5}, {3, 0, 30, 78}, {4, 1, 62.5, 78}, {5, 2, 95, 78}};
    for (const Case& c : cases) {
        FurnitureSetup t;
        t.p.FigNamePos = c.pos;
        ASSERT_EQ(t.draw(), FigureOutcome::Drawn);
        const auto title = t.s.texts("図　タイトル");
        ASSERT_EQ(title.size(), 1u);
        const Primitive& tt = title[0];
        EXPECT_EQ(tt.font, "ＭＳ ゴシック");
        EXPECT_NEAR(tt.sizePt, 12, 1e-6);
        const double x = c.align == 0 ? tt.x1 : c.align == 1 ? (tt.x1 + tt.x2) / 2 : tt.x2;
        EXPECT_NEAR(x, c.x, kTol) << c.pos;
        EXPECT_NEAR(tt.y1, c.top, kTol) << c.pos;
    }
}

TEST(PageFurniture, CentredTitleStandsOverTheBlocksAlsoWhenTheFirstColumnIsEmpty) {
    FurnitureSetup t(3);  // slot 3: first row, second column (Left 85, Right 150)
    t.p.FigNamePos = 1;
    t.draw();
    const auto title = t.s.texts("図　タイトル");
    ASSERT_EQ(title.size(), 1u);
    // This gives 147.5. Extents that started at the empty first column would put the centre at 30
    // + 150 / 2 = 105 instead.
    EXPECT_NEAR((title[0].x1 + title[0].x2) / 2, 30 + (85 + 150) / 2.0, kTol);
}

TEST(PageFurniture, OwnerCaptionRunsUpwardFromTwentyMillimetres) {
    FurnitureSetup t;
    t.p.OwnerCaption = "Ｎ値統計";
    // Only the figure's origin moves; the 2 mm left edge expected below does not include these 20
    // mm.
    t.f.OriginX += 20;  // pan: the caption stays
    t.draw();
    const std::vector<std::string> chars{"Ｎ", "値", "統", "計"};
    // A second surface serves only to measure text, in the same face and size but without the @
    // prefix that selects the vertical variant on Windows.
    RecordingSurface m(kPageW, kPageH);
    m.FontName = "ＭＳ ゴシック";
    m.FontSize = 8;
    std::string upTo;
    for (const std::string& ch : chars) {
        // The text runs upward, so the top of each character lies above the 20 mm start by the
        // width of the string up to and including it. Measuring the growing prefix gives that
        // distance directly.
        upTo += ch;
        const auto drawn = t.s.texts(ch);
        ASSERT_FALSE(drawn.empty()) << ch;
        // Takes the latest match, in case the same character also occurs elsewhere on the page.
        const Primitive& c = drawn.back();
        EXPECT_EQ(c.font, "@ＭＳ ゴシック");
        EXPECT_NEAR(c.sizePt, 8, 1e-6);
        EXPECT_NEAR(c.x1, 2, kTol);
        EXPECT_NEAR(c.y1, 274 - 20 - m.TextWidth(upTo), kTol) << ch;
    }
}

// The furniture spans from the left margin of 30 to 195, which is 5 mm inside the 200 mm page; the
// centre is (30 + 195) / 2 = 112.5. Neither OriginX nor PanY may shift it.
TEST(PageFurniture, HeaderAndFooterStayOnThePageWhateverThePan) {
    struct Case {
        int pos;
        double x;  // left edge, centre or right edge by pos
    } cases[] = {{0, 30}, {1, 112.5}, {2, 195}};
    for (const Case& c : cases)
        for (float pan : {0.0f, 20.0f}) {
            FurnitureSetup t;
            t.p.HeaderText = "ヘッダー";
            t.p.FooterText = "フッター";
            t.p.HeaderPos = t.p.FooterPos = c.pos;
            t.p.HeaderFont = "ＭＳ 明朝";
            t.p.FooterFont = "ＭＳ Ｐ明朝";
            t.p.HeaderSize = 11;
            t.p.FooterSize = 9;
            t.p.HeaderVtune = 2;
            t.p.FooterVtune = -1;
            t.f.OriginX += pan;
            // Figure y grows upward, so a negative PanY moves the blocks down the page, as the
            // name check at the end of the loop expects.
            t.f.PanY = -pan;
            t.draw();
            const auto h = t.s.texts("ヘッダー"), f = t.s.texts("フッター");
            ASSERT_EQ(h.size(), 1u);
            ASSERT_EQ(f.size(), 1u);
            auto edge = [&](const Primitive& p) {
                return c.pos == 0 ? p.x1 : c.pos == 1 ? (p.x1 + p.x2) / 2 : p.x2;
            };
            EXPECT_NEAR(edge(h[0]), c.x, kTol) << c.pos << " pan " << pan;
            EXPECT_NEAR(edge(f[0]), c.x, kTol) << c.pos << " pan " << pan;
            // A positive tune value raises the text, for the header and the footer alike. Here the
            // header's top comes to 3 mm and the footer's, with a tune of -1, to 274 mm from the
            // top.
            EXPECT_NEAR(h[0].y1, 5 - 2, kTol);            // 5 − HeaderVtune below the top edge
            EXPECT_NEAR(f[0].y1, 287 - (10 + 4 - 1), kTol);  // margin + 4 + FooterVtune above the bottom
            EXPECT_EQ(h[0].font, "ＭＳ 明朝");
            EXPECT_NEAR(h[0].sizePt, 11, 1e-6);
            EXPECT_EQ(f[0].font, "ＭＳ Ｐ明朝");
            EXPECT_NEAR(f[0].sizePt, 9, 1e-6);
            // the block moved with the pan
            const auto name = t.s.texts("砂");
            ASSERT_EQ(name.size(), 1u);
            // The unpanned centre is 30 + 37.5 = 67.5. This check shows that the pan really took
            // effect, without which the fixed header and footer would prove nothing.
            EXPECT_NEAR((name[0].x1 + name[0].x2) / 2, 67.5 + pan, kTol);
            EXPECT_NEAR(name[0].y2, 15 + pan, kTol);
        }
}

TEST(PageFurniture, EmptyTitleStillDrawsTheRest) {
    FurnitureSetup t;
    t.p.FigName.clear();
    t.p.OwnerCaption = "所";
    t.p.FooterText = "フッター";
    EXPECT_EQ(t.draw(), FigureOutcome::Drawn);
    EXPECT_EQ(t.s.texts("所").size(), 1u);
    EXPECT_EQ(t.s.texts("フッター").size(), 1u);
    // An empty title must be skipped altogether, not recorded as a text of no length.
    EXPECT_TRUE(t.s.texts("").empty());
}

// Compares two recordings of the same page primitive by primitive. Reduce mode is off, so the zoom
// does not change the grid and both passes draw the same blocks in the same order.
TEST(FigureFrame, ZoomScalesTheFigureAboutTheCornerButNotTheFurniture) {
    auto record = [](float zoom, float pageScale) {
        FurnitureSetup t;
        t.p.Strata[0].RelDensityScale = 1;
        t.p.Strata[0].ConsistencyScale = 1;
        // Replaces the whole stratum, so the name has to be set and the statistics computed after
        // this line.
        t.p.Strata[4] = equalPitch(5, 50);
        t.p.Strata[4].Name = "粘土";
        t.stats.Stats[4] = statsWithCounts(t.p.Strata[4], {1, 2, 3, 4, 5, 4, 3, 2, 1});
        t.p.HeaderText = "ヘッダー";
        // Built again because the scale flags set above make the blocks 73 mm high.
        t.f = PlainPageFrame(t.p, t.a, kPageW, kPageH, zoom);
        t.f.PageScale = pageScale;
        t.draw();
        return t.s.primitives;
    };
    const auto one = record(1, 1), two = record(2, 1);
    // Pairing by index below only makes sense when both recordings have equal length, so a
    // mismatch ends the test here.
    ASSERT_EQ(one.size(), two.size());
    for (size_t i = 0; i < one.size(); ++i) {
        const Primitive &a = one[i], &b = two[i];
        // The header belongs to the page, so position and font size must be the same at both
        // zooms.
        if (a.text == "ヘッダー") {
            EXPECT_NEAR(b.x1, a.x1, kTol);
            EXPECT_NEAR(b.y1, a.y1, kTol);
            EXPECT_NEAR(b.sizePt, a.sizePt, 1e-6);
            continue;
        }
        const double tol = kTol;
        // Doubling every coordinate from 0 means the page corner is the fixed point. The origin
        // scales too: a left edge at 30 moves to 60.
        EXPECT_NEAR(b.x1, 2 * a.x1, tol) << i << " " << a.text;
        EXPECT_NEAR(b.y1, 2 * a.y1, tol) << i << " " << a.text;
        EXPECT_NEAR(b.x2, 2 * a.x2, tol) << i << " " << a.text;
        if (a.kind == PrimitiveKind::Text) {
            EXPECT_NEAR(b.sizePt, 2 * a.sizePt, 1e-4) << i << " " << a.text;
        }
    }
    // the furniture follows PageScale only
    const auto half = record(1, 0.5f);
    for (const Primitive& p : half)
        if (p.text == "ヘッダー") {
            // The header is right-aligned by default, so its right edge goes from 195 to 97.5 and
            // its 10 pt size to 5 pt, although the figure zoom is still 1.
            EXPECT_NEAR(p.x2, 195 * 0.5, kTol);
            EXPECT_NEAR(p.sizePt, 5, 1e-6);
        }
}

// Only finite coordinates and a normal return are required here; the outcome of draw() is left
// unchecked. Reduce mode is on because that is where a zoom enters the slot count, and both scales
// and the caption are set so that more drawing code runs with the odd values.
TEST(FigureFrame, ZoomOfZeroOrLessOrNotANumberNeitherFailsNorHangs) {
    for (float zoom : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        FurnitureSetup t;
        t.p.Strata[0].RelDensityScale = 1;
        t.p.Strata[0].ConsistencyScale = 1;
        t.p.OwnerCaption = "所有者";
        t.a.ReduceMode = 1;
        t.f = PlainPageFrame(t.p, t.a, kPageW, kPageH, zoom);
        t.draw();
        EXPECT_TRUE(allFinite(t.s)) << zoom;
    }
}

// A plain page takes its thin and bold widths from the settings, while the preview uses fixed
// widths of 1 and 2 whatever the settings say.
TEST(FigureFrame, PlainAndPreviewFramesCarryTheirLineWidths) {
    NchiProject p = pageProject();
    AppSettings a;
    a.ThinLine = 3;
    a.BoldLine = 5;
    const FigureFrame print = PlainPageFrame(p, a, 200, 287);
    EXPECT_EQ(print.ThinWidth, 3);
    EXPECT_EQ(print.BoldWidth, 5);
    EXPECT_EQ(print.MeanBarWidth, 2);
    EXPECT_FLOAT_EQ(print.FigureScale, 1);
    EXPECT_FLOAT_EQ(print.PageScale, 1);
    const FigureFrame preview = PreviewFrame(p, a, 200, 287, 0.75f);
    EXPECT_EQ(preview.ThinWidth, 1);
    EXPECT_EQ(preview.BoldWidth, 2);
    EXPECT_EQ(preview.MeanBarWidth, 1);
    // The preview zoom goes into both scales, so figure and furniture shrink together, unlike a
    // plain frame, where PageScale stays separate from the figure zoom. FitZoom remains 1, and the
    // furniture width and margin stay in unscaled millimetres; otherwise the zoom would be applied
    // twice.
    EXPECT_FLOAT_EQ(preview.FigureScale, 0.75f);
    EXPECT_FLOAT_EQ(preview.PageScale, 0.75f);
    EXPECT_FLOAT_EQ(preview.FitZoom, 1);
    EXPECT_FLOAT_EQ(preview.FurniturePageWidth, 200);
    EXPECT_FLOAT_EQ(preview.FurnitureLeftMargin, 30);
}
