// The ground constants page on a recording surface: its texts, and rows
// that do not fit going on further pages under their heading.
#include "render/ground_constants_page.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <map>

#include "render/figure_output.h"
#include "render/recording_surface.h"
#include "tests/core/depth_fixture.h"

using namespace nchi;

namespace {

QPageLayout paper(QPageSize::PageSizeId id) {
    return QPageLayout(QPageSize(id), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

std::vector<std::string> textsOf(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Text) out.push_back(p.text);
    return out;
}

bool has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

}  // namespace

// The fixture's strata: Ac (N 4, 6, 10, 12: mean 8, s 3.6515, Nd 6.17;
// cohesive by its name) and As (six tests, mean 27.83; sandy by its name).
TEST(GroundConstantsPage, TablesAndNotesOfTheFixture) {
    test::TempDir dir;
    NchiProject p = test::depthProject(dir);
    p.HeaderText = "ヘッダー";
    AppSettings s;
    const StatisticsResult stats = RunStatistics(p, 200);
    GroundConstantsOutput out(p, s, stats, paper(QPageSize::A4));
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(out.jobName(1), QStringLiteral("地盤定数表"));
    RecordingSurface surface(200, 287);
    ASSERT_EQ(out.drawPage(surface, 1, PageContext{.Project = p, .Settings = s, .Stats = stats}), PageOutcome::Drawn);
    const std::vector<std::string> t = textsOf(surface);
    for (const char* expected : {kGroundConstantsTitle, "地層名", "φ 道示H8", "φ 道示H14", "Ac", "粘性土（名称）", "砂質土（名称）",
                                 "8.00", "6.17", "孔名", "地盤種別", "B1", "B3", "ヘッダー",
                                 "設計には地盤調査・試験結果と合わせて判断すること。"})
        EXPECT_TRUE(has(t, expected)) << expected;
    EXPECT_FALSE(has(t, p.FigName));  // the histogram's title is not this page's
    // four and six tests: neither stratum is marked, the note says what a mark means
    EXPECT_FALSE(has(t, kFewTestsMark));
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& x) { return x.starts_with("（n<3）：試験数が 3 未満"); }));
    // a value that does not apply: φ of the cohesive Ac, qu and c of As
    EXPECT_GE(std::count(t.begin(), t.end(), "－"), 4);
}

TEST(GroundConstantsPage, RowsThatDoNotFitGoOnFurtherPagesUnderTheirHeading) {
    NchiProject p;
    StatisticsResult stats;
    for (size_t i = 0; i < kSlotCount; ++i) {
        p.Strata[i].Name = "S" + std::to_string(i + 1);
        stats.Stats[i].Count = 3;
        stats.Stats[i].Mean = 10 + static_cast<float>(i);
        stats.Stats[i].StDev = 2;
        p.Borings[i].NFile = "B" + std::to_string(i + 1) + ".NCH";
        stats.BoringName[i] = "B" + std::to_string(i + 1);
        stats.Tests[i].assign(1, BoringTest{});
    }
    AppSettings s;
    // a wide, low sheet: the tables at full width, about ten rows a page
    const QPageLayout low(QPageSize(QSizeF(297, 120), QPageSize::Millimeter), QPageLayout::Portrait,
                          QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    GroundConstantsOutput out(p, s, stats, low);
    ASSERT_GE(out.pageCount(), 2);
    std::map<std::string, int> seen;
    int headings = 0;
    using K = GroundConstantsOutput::LineKind;
    for (int page = 1; page <= out.pageCount(); ++page) {
        const auto& lines = out.pages()[static_cast<size_t>(page - 1)];
        ASSERT_FALSE(lines.empty());
        // a page that goes on with a table begins with its heading
        if (lines.front().kind == K::StratumRow || lines.front().kind == K::BoringRow) ADD_FAILURE() << page;
        RecordingSurface surface(287, 110);
        out.drawPage(surface, page, PageContext{.Project = p, .Settings = s, .Stats = stats});
        for (const std::string& t : textsOf(surface)) {
            ++seen[t];
            if (t == "地層名" || t == "孔名") ++headings;
        }
    }
    for (size_t i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(seen["S" + std::to_string(i + 1)], 1) << i;
        EXPECT_EQ(seen["B" + std::to_string(i + 1)], 1) << i;
    }
    EXPECT_GE(headings, 4);  // both tables go on over a page
    EXPECT_EQ(seen["設計には地盤調査・試験結果と合わせて判断すること。"], 1);
    EXPECT_EQ(out.jobName(2), QStringLiteral("地盤定数表 2-%1").arg(out.pageCount()));
}

// Two tests are marked on the page, three are not.
TEST(GroundConstantsPage, AStratumOfFewTestsIsMarked) {
    NchiProject p;
    StatisticsResult stats;
    for (size_t i = 0; i < 2; ++i) {
        p.Strata[i].Name = "S" + std::to_string(i + 2);
        stats.Stats[i].Count = static_cast<int>(i) + 2;
        stats.Stats[i].Mean = 10;
        stats.Stats[i].StDev = 2;
    }
    AppSettings s;
    GroundConstantsOutput out(p, s, stats, paper(QPageSize::A4));
    ASSERT_EQ(out.pageCount(), 1);
    RecordingSurface surface(200, 287);
    out.drawPage(surface, 1, PageContext{.Project = p, .Settings = s, .Stats = stats});
    const std::vector<std::string> t = textsOf(surface);
    EXPECT_EQ(std::count(t.begin(), t.end(), std::string(kFewTestsMark)), 1);
}

TEST(GroundConstantsPage, NoNamedStratumHasNoPage) {
    NchiProject p;
    GroundConstantsOutput out(p, AppSettings{}, StatisticsResult{}, paper(QPageSize::A4));
    EXPECT_EQ(out.pageCount(), 0);
    EXPECT_EQ(out.emptyText(), kNoStrataText);
}
