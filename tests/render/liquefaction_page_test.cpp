// The liquefaction check's pages on a recording surface: the numbers of a
// boring worked by hand where the page prints them, its figure, rows that
// do not fit going on further pages under their heading, and no page
// without borings.
#include "render/liquefaction_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPageSize>
#include <algorithm>
#include <cmath>

#include "core/document/delivery_project.h"
#include "core/formats/delivery.h"
#include "render/recording_surface.h"
#include "tests/core/liquefaction_fixture.h"

using namespace nchi;

namespace {

QPageLayout paper(QSizeF mm = QSizeF(210, 297)) {
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
}

std::vector<std::string> textsOf(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Text) out.push_back(p.text);
    return out;
}

// The primitives of every page of an output, one after the other.
RecordingSurface everyPage(LiquefactionOutput& out, const PageContext& context) {
    RecordingSurface all(287, 200);
    for (int page = 1; page <= out.pageCount(); ++page) {
        RecordingSurface one(287, 200);
        EXPECT_EQ(out.drawPage(one, page, context), PageOutcome::Drawn);
        all.primitives.insert(all.primitives.end(), one.primitives.begin(), one.primitives.end());
    }
    return all;
}

bool has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// The boring of the core test worked by hand (tests/core/liquefaction_test.cpp,
// PotentialOfABoringByHand): hw 1.5, khgL 0.3, type I; FL 0.578, 0.686,
// 43.85, 0.501; Δx 0.8, 1.0, 1.0, 5.7; PL 27.39: 極めて高い.
struct HandBoring {
    NchiProject project;
    StatisticsResult stats;
    AppSettings settings;
    HandBoring() {
        project.Strata[0].Name = "As";
        project.Strata[0].Fc = 15;
        project.Khg = 0.3;
        project.Borings[0].WaterDepth = 1.5;
        test::addLiquefactionBoring(project, stats, 0, "B-1",
                                    {{{10, "As"}}, {{0.65f, 4}, {1.65f, 3}, {2.65f, 8}, {3.65f, 30}, {4.3f, -1}, {4.65f, 6}}});
    }
    PageContext context() const { return PageContext{.Project = project, .Settings = settings, .Stats = stats}; }
};

}  // namespace

TEST(LiquefactionPage, TheNumbersOfABoringWorkedByHandAndTheirFormulas) {
    const HandBoring h;
    LiquefactionOutput out(h.project, h.settings, h.stats, paper());
    // the boring, then the summary and the notes on a page of their own
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_EQ(out.jobName(1), QStringLiteral("液状化判定表 1-2"));
    // a portrait paper is turned: the table of the tests keeps its size
    EXPECT_EQ(out.pageLayout(1).orientation(), QPageLayout::Landscape);
    const RecordingSurface surface = everyPage(out, h.context());
    const std::vector<std::string> t = textsOf(surface);
    // the inputs, how khgL was obtained, PL, its class and the summary
    for (const char* expected : {kLiquefactionTitle, "設計水平震度：khgL（入力値） = 0.300",
                                 "PL = 27.39　　液状化の危険度：極めて高い（岩崎・龍岡・常田・安田 1980）　　最小 FL = 0.501　　FL ≦ 1 の層厚 7.50 m", "As",
                                 "0.00", "10.00", "18.0*", "19.0*", "15.0", "孔ごとのまとめ"})
        EXPECT_TRUE(has(t, expected)) << expected;
    // a row of each kind: x 1.8 (RL 0.185499 shown 0.185, FL 0.578, Δx 0.80, ΔPL 0.4216 × 9.1 × 0.8 = 3.07),
    // x 3.8 (FL 43.850, ΔPL 0), x 4.8 (Δx to the layer's bottom 5.70, ΔPL 21.62), x 0.8 (above the water)
    for (const char* expected : {"1.80", "32.7", "29.8", "5.11", "6.38", "0.185", "0.973", "0.321", "0.578", "0.80",
                                 "3.07", "液状化する", "43.850", "液状化しない", "5.70", "21.62", "地下水位以浅"})
        EXPECT_TRUE(has(t, expected)) << expected;
    // the formulas every number comes from, with the edition followed and the sources
    for (const std::string& note : LiquefactionNotes(kEdition2017)) EXPECT_TRUE(has(t, note)) << note;
    const auto anywhere = [&](const std::string& part) {
        return std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
    };
    for (const char* source : {"道路橋示方書・同解説 V 耐震設計編（平成29年）", "道路橋示方書・同解説 Ⅳ下部構造編（平成14年）",
                               "参考計算", "岩崎・龍岡・常田・安田 1980", "cFc"})
        EXPECT_TRUE(anywhere(source)) << source;
    EXPECT_FALSE(anywhere("平成24年"));
    // a typed khgL is not called level 2 earthquake motion
    EXPECT_FALSE(anywhere("レベル2地震動"));
    // the 50/0 row is no row: five tests, five depths
    EXPECT_FALSE(has(t, "4.30"));
    // no text of the page below 7 pt
    for (const Primitive& p : surface.primitives)
        if (p.kind == PrimitiveKind::Text) {
            EXPECT_GE(p.sizePt, 7.0 - 1e-9) << p.text;
        }
}

// The other edition names itself and its own formulas; a boring that cannot
// be judged says so in red where its class would be.
TEST(LiquefactionPage, TheEdition2012AndABoringNotJudged) {
    HandBoring h;
    h.project.CodeEdition = kEdition2012;
    h.project.Khg.reset();
    LiquefactionOutput out(h.project, h.settings, h.stats, paper());
    const RecordingSurface surface = everyPage(out, h.context());
    const std::vector<std::string> t = textsOf(surface);
    const auto anywhere = [&](const std::string& part) {
        return std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(anywhere("道路橋示方書・同解説 V 耐震設計編（平成24年）"));
    EXPECT_TRUE(anywhere("c1·N1 + c2"));
    EXPECT_FALSE(anywhere("平成29年"));
    const auto red = std::find_if(surface.primitives.begin(), surface.primitives.end(), [](const Primitive& p) {
        return p.kind == PrimitiveKind::Text && p.text == "PL は求めていません（判定不能（khgL未入力））";
    });
    ASSERT_NE(red, surface.primitives.end());
    EXPECT_NE(red->color, kBlack);
    EXPECT_FALSE(anywhere("液状化の危険度：かなり低い"));
}

// The figure: FL 0–2 across, 0–20 m down, the line FL = 1, the groundwater,
// a filled mark where a test liquefies and a hollow one where it does not
// (FL 43.85 at the right edge).
TEST(LiquefactionPage, TheFigureMarksEachAssessedTestAtItsFLAndDepth) {
    const HandBoring h;
    LiquefactionOutput out(h.project, h.settings, h.stats, paper());
    RecordingSurface surface(287, 200);
    out.drawPage(surface, 1, h.context());
    const auto box = out.figureBox(h.project, 0);
    const auto xOf = [&](double fl) { return box.left + std::min(fl, 2.0) / 2 * (box.right - box.left); };
    const auto yOf = [&](double d) { return box.top + d / 20 * (box.bottom - box.top); };
    std::vector<Primitive> marks;
    for (const Primitive& p : surface.primitives)
        if (p.kind == PrimitiveKind::Circle) marks.push_back(p);
    ASSERT_EQ(marks.size(), 4u);
    const double fl[] = {0.57835, 0.68636, 43.850, 0.50089}, depth[] = {1.8, 2.8, 3.8, 4.8};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(depth[i]);
        EXPECT_NEAR(marks[i].x1, xOf(fl[i]), 0.01);
        EXPECT_NEAR(marks[i].y1, yOf(depth[i]), 0.01);
        EXPECT_EQ(marks[i].fill, fl[i] <= 1 ? kBlack : kWhite);
    }
    const auto lineAt = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(surface.primitives.begin(), surface.primitives.end(), [&](const Primitive& p) {
            return p.kind == PrimitiveKind::Line && std::fabs(p.x1 - x1) < 0.01 && std::fabs(p.y1 - y1) < 0.01 &&
                   std::fabs(p.x2 - x2) < 0.01 && std::fabs(p.y2 - y2) < 0.01;
        });
    };
    EXPECT_TRUE(lineAt(xOf(1), box.top, xOf(1), box.bottom));        // FL = 1
    EXPECT_TRUE(lineAt(box.left, yOf(1.5), box.right, yOf(1.5)));    // hw
}

TEST(LiquefactionPage, RowsThatDoNotFitGoOnFurtherPagesUnderTheirHeading) {
    HandBoring h;
    // a second boring of 60 tests, and a low sheet
    std::vector<std::pair<float, int>> tests;
    for (int i = 0; i < 60; ++i) tests.emplace_back(0.15f + 0.5f * static_cast<float>(i), 5 + i % 20);
    test::addLiquefactionBoring(h.project, h.stats, 1, "B-2", {{{40, "As"}}, tests});
    LiquefactionOutput out(h.project, h.settings, h.stats, paper(QSizeF(297, 200)));
    ASSERT_GE(out.pageCount(), 4);
    std::vector<int> rows(2, 0);
    int heads = 0, notes = 0;
    for (int page = 1; page <= out.pageCount(); ++page) {
        const LiquefactionOutput::Page& p = out.pages()[static_cast<size_t>(page - 1)];
        SCOPED_TRACE(page);
        if (p.boring >= 0) {
            EXPECT_EQ(p.firstRow, rows[static_cast<size_t>(p.boring)]);  // in order, none left out or twice
            rows[static_cast<size_t>(p.boring)] += p.rows;
            heads += p.head;
        }
        notes += p.firstNote >= 0;
        RecordingSurface surface(287, 190);
        ASSERT_EQ(out.drawPage(surface, page, h.context()), PageOutcome::Drawn);
        const std::vector<std::string> t = textsOf(surface);
        // every page of rows has the table's heading; the boring's name stands on each
        const std::string number = std::to_string(page) + "/" + std::to_string(out.pageCount());
        if (p.rows > 0) {
            EXPECT_TRUE(has(t, "ΔPL"));
        }
        if (p.boring == 1) {
            EXPECT_TRUE(has(t, (p.head ? "B-2　" : "B-2（続き）　") + number));
        }
    }
    EXPECT_EQ(rows, (std::vector<int>{5, 60}));
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(notes, 1);
    EXPECT_GE(out.pages().back().firstNote, 0);
}

// A delivered set (17 borings): with nothing entered every boring is not
// judged and says why; with values that give large numbers (gravel of
// N 50: R above 100) no text of any page is squeezed below 7 pt.
TEST(LiquefactionPage, ADeliveredSetAtFullSize) {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const std::string set = std::string(env && *env ? env : NCHI_SHARED_DELIVERY) + "/18000134652001719";
    if (!QDir(QString::fromStdString(set)).exists()) GTEST_SKIP() << "the delivered set is not at " << set;
    Delivery d;
    ASSERT_TRUE(ReadDelivery(set, d).ok);
    NchiProject p = ProjectFromDelivery(d, ChooseBorings(d));
    const AppSettings settings;
    const StatisticsResult stats = RunStatistics(p, 2000);
    {
        LiquefactionOutput out(p, settings, stats, paper());
        ASSERT_FALSE(out.result().Borings.empty());
        for (const LiquefactionBoring& b : out.result().Borings) {
            SCOPED_TRACE(b.Boring);
            EXPECT_EQ(b.Risk, "判定不能（khgL未入力）");
        }
    }
    for (StratumSetting& s : p.Strata) {
        if (s.Name.empty()) continue;
        s.Fc = 15;
        s.D50 = s.Name == "礫質土" ? std::optional<double>(4.0) : std::nullopt;
    }
    p.Khg = 0.6;
    p.EarthquakeType = 2;
    LiquefactionOutput out(p, settings, stats, paper());
    const PageContext context{.Project = p, .Settings = settings, .Stats = stats};
    const RecordingSurface all = everyPage(out, context);
    bool large = false;
    for (const Primitive& q : all.primitives) {
        if (q.kind != PrimitiveKind::Text) continue;
        EXPECT_GE(q.sizePt, 7.0 - 1e-9) << q.text;
        large = large || (q.text.size() >= 7 && std::isdigit(static_cast<unsigned char>(q.text[0])) &&
                          q.text.find('.') == 3);  // "109.036"
    }
    EXPECT_TRUE(large) << "no number of three digits before the point on the pages";
}

TEST(LiquefactionPage, NoBoringHasNoPage) {
    NchiProject p;
    AppSettings s;
    const StatisticsResult stats;
    LiquefactionOutput out(p, s, stats, paper());
    EXPECT_EQ(out.pageCount(), 0);
    EXPECT_EQ(out.emptyText(), "ボーリングのデータがありません。");
}
