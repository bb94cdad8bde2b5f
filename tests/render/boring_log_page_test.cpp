// The boring log's pages on a recording surface: layer boundaries, the N
// curve and the notes where the depth scale puts them, a deep boring going
// on on a second page with the scale carried on, and a boring with only its
// layers.
#include "render/boring_log_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPageSize>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "core/base/number_format.h"

#include "render/recording_surface.h"

using namespace nchi;

namespace {

// A4 with 10 mm margins: a printable area of 190 x 277 mm.
QPageLayout a4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

BoringXml::Test test(float depth, std::vector<std::pair<int, double>> increments) {
    BoringXml::Test t;
    t.Depth = depth;
    int blows = 0;
    double pen = 0;
    for (size_t k = 0; k < increments.size(); ++k) {
        t.Increments[k] = BoringXml::Test::Increment{increments[k].first, increments[k].second};
        blows += increments[k].first;
        pen += increments[k].second;
    }
    t.TotalBlows = blows;
    t.TotalPenCm = pen;
    return t;
}

// A boring 30.5 m deep: at 1:100 with 22 m a sheet (see below) it takes two pages.
LogBoring deepBoring() {
    LogBoring b;
    b.Slot = 3;
    BoringXml& x = b.Log;
    x.BoringName = "No.1";
    x.GroundHeight = 12.5f;
    x.Layers = {{1.20f, "盛土", ""}, {4.30f, "砂質シルト", ""}, {6.45f, "砂礫", ""}, {30.5f, "泥岩", ""}};
    x.Colours = {{1.20, "暗褐"}, {30.5, "灰"}};
    x.Notes = {{1.20, 4.30, "均質。\n貝殻片混入。"}};
    x.Tests = {test(2.15f, {{1, 10}, {2, 10}, {3, 10}}), test(5.15f, {{50, 8.5}}), test(25.15f, {{10, 10}, {10, 10}, {10, 10}})};
    x.WaterLevels = {{"2020/05/11", "作業終了時", 1.85, "孔内水位"}};
    x.Samples = {{2.15, 2.45, "P-1", "標準貫入", ""}};
    return b;
}

const Primitive* horizontalLineAt(const RecordingSurface& s, double y, double from, double to) {
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Line && std::fabs(p.y1 - y) < 0.1 && std::fabs(p.y2 - y) < 0.1 &&
            std::min(p.x1, p.x2) <= from + 0.1 && std::max(p.x1, p.x2) >= to - 0.1)
            return &p;
    return nullptr;
}

PageContext contextOf(const NchiProject& p, const AppSettings& s, const StatisticsResult& r) {
    return PageContext{.Project = p, .Settings = s, .Stats = r};
}

}  // namespace

class BoringLogPage : public ::testing::Test {
protected:
    NchiProject project;
    AppSettings settings;
    StatisticsResult stats;
    PageContext context() const { return contextOf(project, settings, stats); }
};

// The strip starts 44.5 mm below the printable area's top (title 8, header
// 4 x 5, 1.5 gap, headings 15) and ends above 6 mm of footer: 277 - 44.5 - 6
// = 226.5 mm, 22 whole metres at 10 mm a metre. The first layer's bottom at
// 1.20 m lies at 44.5 + 12 = 56.5 mm; 30.5 m on the second sheet at
// 44.5 + 85 = 129.5 mm.
TEST_F(BoringLogPage, LayerBoundariesLieOnTheDepthScale) {
    BoringLogOutput out({deepBoring()}, a4(), 100);
    const DepthScale& scale = out.depthScale();
    EXPECT_DOUBLE_EQ(scale.stripTopMm(), 44.5);
    EXPECT_DOUBLE_EQ(scale.metresPerSheet(), 22);
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_NEAR(scale.y(0, 1.20), 56.5, 1e-6);
    EXPECT_NEAR(scale.y(1, 30.5), 129.5, 1e-6);
    std::array<RecordingSurface, 2> sheets{RecordingSurface(190, 277), RecordingSurface(190, 277)};
    for (int p = 0; p < 2; ++p) ASSERT_EQ(out.drawPage(sheets[static_cast<size_t>(p)], p + 1, context()), PageOutcome::Drawn);
    for (double bottom : {1.20, 4.30, 6.45, 30.5}) {
        SCOPED_TRACE(bottom);
        const int sheet = bottom > 22 ? 1 : 0;
        EXPECT_TRUE(horizontalLineAt(sheets[static_cast<size_t>(sheet)], scale.y(sheet, bottom),
                                     out.columnLeft(LogColumn::Pattern), out.columnRight(LogColumn::Pattern)));
        // its depth printed in the depth column, just above or below the line
        bool printed = false;
        for (const Primitive& t : sheets[static_cast<size_t>(sheet)].texts(bottom == 30.5 ? "30.50" : bottom == 1.2 ? "1.20" : bottom == 4.3 ? "4.30" : "6.45"))
            printed = printed || (t.x1 >= out.columnLeft(LogColumn::Depth) && t.x2 <= out.columnRight(LogColumn::Depth) &&
                                  std::fabs(t.y2 - scale.y(sheet, bottom)) < 3.0);
        EXPECT_TRUE(printed);
    }
    // the thickness of the rock: 30.50 - 6.45 = 24.05; its elevation 12.50 - 30.50 = -18.00
    EXPECT_EQ(sheets[1].texts("24.05").size(), 1u);
    EXPECT_EQ(sheets[1].texts("-18.00").size(), 1u);
}

// N = 30 x 6 / 30 = 6 at mid-depth 2.15 + 0.15 = 2.30 m; 50 blows for 8.5 cm
// is N = 176.5, drawn at the right edge (x of 50) at 5.15 + 0.0425 m.
TEST_F(BoringLogPage, NCurvePointsLieAtTheirNAndMidDepth) {
    BoringLogOutput out({deepBoring()}, a4(), 100);
    const DepthScale& scale = out.depthScale();
    RecordingSurface s(190, 277);
    out.drawPage(s, 1, context());
    const float l = out.columnLeft(LogColumn::NCurve) + 1, r = out.columnRight(LogColumn::NCurve) - 1;
    EXPECT_NEAR(out.curveX(6), l + 0.12 * (r - l), 1e-4);
    bool circle = false, edge = false;
    for (const Primitive& p : s.primitives) {
        if (p.kind == PrimitiveKind::Circle && std::fabs(p.x1 - out.curveX(6)) < 0.1 &&
            std::fabs(p.y1 - scale.y(0, 2.30)) < 0.1)
            circle = true;
        if (p.kind == PrimitiveKind::Polygon)
            for (size_t k = 0; k + 1 < p.corners.size(); k += 2)
                if (std::fabs(p.corners[k] - out.curveX(50)) < 0.1 && std::fabs(p.corners[k + 1] - scale.y(0, 5.1925)) < 0.1)
                    edge = true;
    }
    EXPECT_TRUE(circle);
    EXPECT_TRUE(edge);
    // the blows per 10 cm and the totals in their columns: "50/8.5" and "6/30"
    EXPECT_EQ(s.texts("50/8.5").size(), 2u);  // the first increment and the total
    EXPECT_EQ(s.texts("6/30").size(), 1u);
}

// The note's lines lie inside its interval's box (1.20 to 4.30 m), in the
// notes column; every text of the page is at least 6 pt and inside the page.
TEST_F(BoringLogPage, NotesStayInTheirInterval) {
    BoringLogOutput out({deepBoring()}, a4(), 100);
    const DepthScale& scale = out.depthScale();
    RecordingSurface s(190, 277);
    out.drawPage(s, 1, context());
    for (const char* line : {"均質。", "貝殻片混入。"}) {
        SCOPED_TRACE(line);
        const auto found = s.texts(line);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_GE(found[0].x1, out.columnLeft(LogColumn::Notes));
        EXPECT_LE(found[0].x2, out.columnRight(LogColumn::Notes));
        EXPECT_GE(found[0].y1, scale.y(0, 1.20));
        EXPECT_LE(found[0].y2, scale.y(0, 4.30));
    }
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Text) {
            EXPECT_GE(p.sizePt, kLogMinPoints - 1e-6) << p.text;
            EXPECT_GE(p.x1, 0) << p.text;
            EXPECT_LE(p.x2, 190.05) << p.text;
        }
}

// A note longer than its interval runs on below it and onto the next page:
// from 20.0 m, 20 mm above the first sheet's end, sixty lines at 6 pt (about
// 2.5 mm each, 150 mm in all) go on on the second page, in order, none lost.
TEST_F(BoringLogPage, ALongNoteRunsOnAcrossThePage) {
    LogBoring b;
    b.Log.BoringName = "B";
    b.Log.Layers = {{21.5f, "粘土", ""}};
    std::string text;
    for (int i = 1; i <= 60; ++i) text += (i > 1 ? "\n" : "") + ("記事" + std::to_string(i));
    b.Log.Notes = {{20.0, 20.5, text}};
    BoringLogOutput out({b}, a4(), 100);
    ASSERT_EQ(out.pageCount(), 2);  // 21.5 m fits one sheet; the note's lines need a second
    std::vector<std::string> seen;
    for (int p = 1; p <= 2; ++p) {
        double lastY = -1;
        RecordingSurface s(190, 277);
        out.drawPage(s, p, context());
        for (const Primitive& t : s.primitives)
            if (t.kind == PrimitiveKind::Text && t.text.rfind("記事", 0) == 0 && t.text.size() > 6) {
                EXPECT_GE(t.sizePt, kLogMinPoints - 1e-6);
                EXPECT_GT(t.y1, lastY);
                lastY = t.y1;
                seen.push_back(t.text);
            }
    }
    ASSERT_EQ(seen.size(), 60u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], "記事" + std::to_string(i + 1));
}

// The second page starts at 22 m: its ruler numbers 22 at the strip's top,
// its footer says 22～30.50 m; the rock goes on from the top.
TEST_F(BoringLogPage, TheSecondPageCarriesTheScaleOn) {
    BoringLogOutput out({deepBoring()}, a4(), 100);
    const DepthScale& scale = out.depthScale();
    RecordingSurface s(190, 277);
    out.drawPage(s, 2, context());
    const auto twentyTwo = s.texts("22");
    ASSERT_FALSE(twentyTwo.empty());
    EXPECT_LE(twentyTwo[0].x2, out.columnRight(LogColumn::Ruler));
    EXPECT_NEAR(twentyTwo[0].y1, scale.stripTopMm(), 0.5);
    EXPECT_FALSE(s.texts("23").empty());
    EXPECT_TRUE(s.texts("21").empty());
    EXPECT_EQ(s.texts("縮尺 1:100　深度 22～30.50 m").size(), 1u);
    // the test at 25.15 m on this sheet: N 30 at 25.30 m
    bool point = false;
    for (const Primitive& p : s.primitives)
        point = point || (p.kind == PrimitiveKind::Circle && std::fabs(p.x1 - out.curveX(30)) < 0.1 &&
                          std::fabs(p.y1 - scale.y(1, 25.30)) < 0.1);
    EXPECT_TRUE(point);
    // the boring's name with the page of its log
    EXPECT_EQ(s.texts("No.1　2/2").size(), 1u);
}

// A boring of layers only (an .NCH/.CLM pair without tests) draws its
// layers, names and numbers; the columns it has no data for stay empty and
// the header says "－" for what it does not know.
TEST_F(BoringLogPage, ABoringOfLayersOnly) {
    LogBoring b;
    b.Slot = 0;
    b.Log.BoringName = "B-2";
    b.Log.Layers = {{2.0f, "粘土", ""}, {5.0f, "砂", ""}};
    LogBoring c = deepBoring();
    BoringLogOutput out({b, c}, a4(), 100);
    ASSERT_EQ(out.pageCount(), 3);
    EXPECT_EQ(out.firstPageOf(0), 1);
    EXPECT_EQ(out.firstPageOf(3), 2);
    EXPECT_EQ(out.firstPageOf(7), 0);
    RecordingSurface s(190, 277);
    ASSERT_EQ(out.drawPage(s, 1, context()), PageOutcome::Drawn);
    EXPECT_EQ(s.texts("粘土").size(), 1u);
    EXPECT_EQ(s.texts("5.00").size(), 1u);
    EXPECT_EQ(s.texts("3.00").size(), 1u);  // the sand's thickness
    EXPECT_GE(s.texts("－").size(), 3u);     // no survey name, collar elevation, length...
    for (const Primitive& p : s.primitives)
        EXPECT_FALSE(p.kind == PrimitiveKind::Circle && p.x1 >= out.columnLeft(LogColumn::NCurve)) << "an N point";
    EXPECT_EQ(out.jobName(1), QStringLiteral("柱状図 B-2"));
    EXPECT_EQ(out.jobName(3), QStringLiteral("柱状図 No.1 2-2"));
}

// At 1:200 a metre is 5 mm and the deep boring fits one page.
TEST_F(BoringLogPage, TheScaleIsASetting) {
    BoringLogOutput out({deepBoring()}, a4(), BoringLogScaleOf(2));
    EXPECT_DOUBLE_EQ(out.depthScale().mmPerMetre(), 5);
    EXPECT_EQ(out.pageCount(), 1);
    EXPECT_EQ(BoringLogScaleOf(0), 100);
    EXPECT_EQ(BoringLogScaleOf(9), 200);
    BoringLogOutput none({}, a4(), 100);
    EXPECT_EQ(none.pageCount(), 0);
}

// Every delivered boring of every set: each layer name, bottom depth,
// colour, note and water level of its file is on its pages, every text at
// least 6 pt, and no two texts of the strip overlap.
TEST(BoringLogDelivered, EveryRecordOfEveryFileIsDrawn) {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const QDir sets(QString::fromUtf8(env && *env ? env : NCHI_SHARED_DELIVERY));
    if (!sets.exists()) GTEST_SKIP() << "the delivered sets are not at " << sets.path().toStdString();
    int files = 0;
    for (const QString& set : sets.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir data(sets.filePath(set + "/BORING/DATA"));
        for (const QString& name : data.entryList({"*.XML", "*.xml"}, QDir::Files)) {
            const std::string path = data.filePath(name).toStdString();
            SCOPED_TRACE(path);
            ++files;
            BoringRecord rec = ReadBoringRecord(BoringSlot{path, path}, 2000);
            ASSERT_TRUE(rec.Problems.empty());
            LogBoring b;
            b.Log = std::move(rec.Log);
            BoringLogOutput out({b}, a4(), 100);
            ASSERT_GE(out.pageCount(), 1);
            std::array<std::string, static_cast<size_t>(LogColumn::Count)> joined;
            std::set<std::string> depths;
            NchiProject project;
            AppSettings settings;
            StatisticsResult stats;
            for (int p = 1; p <= out.pageCount(); ++p) {
                RecordingSurface s(190, 277);
                ASSERT_EQ(out.drawPage(s, p, contextOf(project, settings, stats)), PageOutcome::Drawn);
                std::vector<const Primitive*> strip;
                for (const Primitive& t : s.primitives) {
                    if (t.kind != PrimitiveKind::Text) continue;
                    EXPECT_GE(t.sizePt, kLogMinPoints - 1e-6) << t.text;
                    if (t.y1 < out.depthScale().stripTopMm() - 0.01 || t.y1 > out.depthScale().stripBottomMm()) continue;
                    strip.push_back(&t);
                    const double mid = (t.x1 + t.x2) / 2;
                    for (size_t c = 0; c < joined.size(); ++c)
                        if (mid >= out.columnLeft(static_cast<LogColumn>(c)) && mid < out.columnRight(static_cast<LogColumn>(c))) {
                            joined[c] += t.text;
                            if (static_cast<LogColumn>(c) == LogColumn::Depth) depths.insert(t.text);
                        }
                }
                for (size_t i = 0; i < strip.size(); ++i)
                    for (size_t j = i + 1; j < strip.size(); ++j) {
                        const Primitive& a = *strip[i];
                        const Primitive& c = *strip[j];
                        const bool meet = std::min(a.x2, c.x2) - std::max(a.x1, c.x1) > 0.05 &&
                                          std::min(a.y2, c.y2) - std::max(a.y1, c.y1) > 0.05;
                        EXPECT_FALSE(meet) << "page " << p << ": " << a.text << " / " << c.text;
                    }
            }
            const auto in = [&](LogColumn c, std::string text) {
                text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
                return joined[static_cast<size_t>(c)].find(text) != std::string::npos;
            };
            for (const auto& l : b.Log.Layers) {
                EXPECT_TRUE(in(LogColumn::Soil, l.Name)) << l.Name;
                const std::string d = formatNumber(depthDecimal(l.Bottom), "0.00");
                EXPECT_TRUE(depths.count(d)) << d;
            }
            for (const auto& c : b.Log.Colours) EXPECT_TRUE(in(LogColumn::Colour, c.Name)) << c.Name;
            for (const auto& n : b.Log.Notes) EXPECT_TRUE(in(LogColumn::Notes, n.Text)) << n.Text;
            for (const auto& w : b.Log.WaterLevels) {
                if (!w.Depth || *w.Depth <= -99) continue;
                EXPECT_TRUE(in(LogColumn::Water, formatNumber(significantDecimal(*w.Depth), "0.00"))) << *w.Depth;
            }
        }
    }
    EXPECT_GT(files, 30);
}
