// The page of the geological section: its round scales, the pages of a
// section too long for one, and what a page of two small exchange files
// says (title, names, collars, scales).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis/section.h"
#include "render/recording_surface.h"
#include "render/section_page.h"

using namespace nchi;

namespace {

// A section of two columns `length` m apart, from `top` down to `bottom`.
CrossSection twoColumns(double length, double top, double bottom) {
    SectionBoring a, b;
    a.Name = "A";
    a.Collar = top;
    a.Depth = top - bottom;
    a.Layers = {{top - bottom, -1, "粘土", ""}};
    b = a;
    b.Name = "B";
    b.Distance = length;
    return ComputeSection({a, b});
}

}  // namespace

TEST(SectionPage, ScalesAreRoundAndALongSectionGoesOnOverPages) {
    for (const auto& [v, want] : std::vector<std::pair<double, double>>{
             {0.5, 1}, {1, 1}, {101.4, 200}, {200, 200}, {201, 250}, {2501, 5000}, {5001, 10000}}) {
        SCOPED_TRACE(v);
        EXPECT_DOUBLE_EQ(RoundScaleUp(v), want);
    }
    // A3 landscape: printable 400 x 277 mm, the plot 22..390 across and
    // 34..251 down (368 x 217 mm), 16 mm kept left of the first boring and
    // 24 mm right of the last: 328 mm for the distances.
    const SectionFrame frame = SectionPlotFrame(400, 277);
    EXPECT_FLOAT_EQ(frame.Right - frame.Left, 368);
    EXPECT_FLOAT_EQ(frame.Bottom - frame.Top, 217);
    struct Row {
        const char* name;
        double length, top, bottom;
        double horizontal, vertical;
        int pages;
    };
    for (const Row& r : std::vector<Row>{
             // 28.69 m + 2 m on 217 mm: 1:141 -> 1:200; 75.65 m on 328 mm:
             // 1:231 -> 1:250; one page
             {"the delivered set's three borings", 75.65, 118.05, 89.36, 250, 200, 1},
             // 22 m on 217 mm: 1:101 -> 1:200; 1000 m on 328 mm: 1:3049 -> 1:5000,
             // held at 10 x 1:200 = 1:2000: 736 m a page, 1000 + 80 m in all, 2 pages
             {"too long for one page", 1000, 20, 0, 2000, 200, 2},
             // a short section is not drawn shorter than it is tall: 1:200 both
             {"short", 5, 20, 0, 200, 200, 1},
         }) {
        SCOPED_TRACE(r.name);
        const SectionScales sc = ScalesOf(twoColumns(r.length, r.top, r.bottom), frame);
        EXPECT_DOUBLE_EQ(sc.Horizontal, r.horizontal);
        EXPECT_DOUBLE_EQ(sc.Vertical, r.vertical);
        EXPECT_EQ(sc.Pages, r.pages);
        EXPECT_DOUBLE_EQ(sc.MetresPerPage, 368 * r.horizontal / 1000);
    }
}

TEST(SectionPage, PagesKeepTheScalesAndNameTheirBorings) {
    ProjectSection ps;
    ps.Name = "A-A'";
    ps.Drawn = twoColumns(1000, 20, 0);
    AppSettings settings;
    const SectionOutput out(ps, settings);
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_EQ(out.pageLayout(1).pageSize().id(), QPageSize::A3);
    EXPECT_EQ(out.pageLayout(1).orientation(), QPageLayout::Landscape);
    const NchiProject project;
    const StatisticsResult stats;
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        RecordingSurface surface(400, 277);
        SectionOutput drawn(ps, settings);
        ASSERT_EQ(drawn.drawPage(surface, page, PageContext{project, settings, stats}), PageOutcome::Drawn);
        EXPECT_EQ(surface.texts("推定地質断面図　A-A'").size(), 1u);
        EXPECT_EQ(surface.texts("縮尺　水平 1:2000　鉛直 1:200（鉛直倍率 10 倍）　" + std::to_string(page) + "/2").size(), 1u);
        // A at 0 m on the first page, B at 1000 m on the second (736 m a page)
        EXPECT_EQ(surface.texts(page == 1 ? "A" : "B").size(), 1u);
        EXPECT_EQ(surface.texts(page == 1 ? "B" : "A").size(), 0u);
        EXPECT_EQ(surface.texts("孔口 20.00m").size(), 1u);
    }
    settings.SectionPage.Paper = 1;
    EXPECT_EQ(SectionOutput(ps, settings).pageLayout(1).pageSize().id(), QPageSize::A4);
    // without a section: no page, and why
    ProjectSection none;
    none.Problem = kNoSectionText;
    const SectionOutput empty(none, settings);
    EXPECT_EQ(empty.pageCount(), 0);
    EXPECT_EQ(empty.emptyText(), kNoSectionText);
}
