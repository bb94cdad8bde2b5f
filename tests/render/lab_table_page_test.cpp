// The laboratory samples' pages: every sample on exactly one page in its
// boring's order, a boring's rows that do not fit continued on the next
// page under its line and heading again, the notes after the last, one
// page that says so without samples, and the texts of a row as the list
// gives them.
#include "render/lab_table_page.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <algorithm>

#include "render/recording_surface.h"

using namespace nchi;

namespace {

QPageLayout labPaper() {
    return QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

std::vector<std::string> labTextsOf(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Text) out.push_back(p.text);
    return out;
}

// Borings of `counts` samples each, one layer "砂" of stratum 0 to 100 m.
struct LabFixture {
    NchiProject project;
    StatisticsResult stats;
    AppSettings settings;
    explicit LabFixture(const std::vector<int>& counts) {
        project.Strata[0].Name = "砂";
        for (size_t f = 0; f < counts.size(); ++f) {
            project.Borings[f].NFile = "/d/BED000" + std::to_string(f + 1) + ".XML";
            stats.BoringName[f] = "B-" + std::to_string(f + 1);
            stats.Layers[f].LayerBottom[0] = 100;
            stats.Layers[f].LayerName[0] = "砂";
            stats.LayerStrata[f] = {1};
            for (int k = 0; k < counts[f]; ++k) {
                LabSample s;
                s.Number = "S" + std::to_string(f + 1) + "-" + std::to_string(k + 1);
                s.Top = {std::to_string(k) + ".15", k + 0.15};
                s.Bottom = {std::to_string(k) + ".45", k + 0.45};
                stats.Samples[f].push_back(s);
            }
        }
    }
    PageContext context() const { return PageContext{.Project = project, .Settings = settings, .Stats = stats}; }
};

}  // namespace

TEST(LabTablePage, EverySampleOnceInOrderAndTheNotesLast) {
    // 3, 70 and 5 samples: the second boring runs over a page
    const LabFixture fx({3, 70, 5});
    LabTableOutput out(fx.project, fx.stats, labPaper());
    ASSERT_GE(out.pageCount(), 2);
    std::vector<std::string> seen;
    for (int page = 1; page <= out.pageCount(); ++page) {
        SCOPED_TRACE(page);
        RecordingSurface surface(200, 287);
        ASSERT_EQ(out.drawPage(surface, page, fx.context()), PageOutcome::Drawn);
        const std::vector<std::string> t = labTextsOf(surface);
        for (const std::string& text : t)
            if (text.starts_with("S")) seen.push_back(text);
        const LabTableOutput::Page& p = out.pages()[static_cast<size_t>(page - 1)];
        EXPECT_EQ(p.notes, page == out.pageCount());
        for (const auto& run : p.runs) {
            // each run under its boring's line, "（続き）" when it goes on from a page before
            const std::string line = "孔名 B-" + std::to_string(run.boring + 1) + "（BED000" +
                                     std::to_string(run.boring + 1) + ".XML）　試料 " +
                                     std::to_string(out.borings()[static_cast<size_t>(run.boring)].Rows.size()) +
                                     (run.firstRow == 0 ? "" : "（続き）");
            EXPECT_NE(std::find(t.begin(), t.end(), line), t.end()) << line;
        }
    }
    std::vector<std::string> expected;
    for (const auto& [f, n] : {std::pair{1, 3}, {2, 70}, {3, 5}})
        for (int k = 1; k <= n; ++k) expected.push_back("S" + std::to_string(f) + "-" + std::to_string(k));
    EXPECT_EQ(seen, expected);
}

TEST(LabTablePage, WithoutSamplesOnePageSaysSo) {
    const LabFixture fx({});
    LabTableOutput out(fx.project, fx.stats, labPaper());
    ASSERT_EQ(out.pageCount(), 1);
    RecordingSurface surface(200, 287);
    ASSERT_EQ(out.drawPage(surface, 1, fx.context()), PageOutcome::Drawn);
    const std::vector<std::string> t = labTextsOf(surface);
    EXPECT_NE(std::find(t.begin(), t.end(), kNoSamplesText), t.end());
    EXPECT_EQ(out.drawPage(surface, 2, fx.context()), PageOutcome::Empty);
}
