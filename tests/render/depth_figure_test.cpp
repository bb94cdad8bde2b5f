// The depth figure drawn on a recording surface: places worked out by hand
// from the fixture of tests/core/depth_fixture.h.
#include "render/depth_figure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPageSize>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/model/app_settings.h"
#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "core/analysis/grouping.h"
#include "core/analysis/statistics.h"
#include "render/figure_output.h"
#include "render/recording_surface.h"
#include "tests/core/depth_fixture.h"

using namespace nchi;

namespace {

// A4 portrait without margins: the printable area is the sheet, 210 x 297 mm.
QPageLayout wholeA4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

struct Drawn {
    RecordingSurface surface{210, 297};
    PageOutcome outcome = PageOutcome::Empty;
};

Drawn draw(const NchiProject& p, const AppSettings& s) {
    Drawn d;
    const StatisticsResult stats = RunStatistics(p, 200);
    DepthFigureOutput out(wholeA4());
    d.outcome = out.drawPage(d.surface, 1, PageContext{.Project = p, .Settings = s, .Stats = stats});
    return d;
}

const Primitive* find(const RecordingSurface& s, PrimitiveKind kind, double x, double y, double tolerance = 0.01) {
    for (const Primitive& p : s.primitives) {
        if (p.kind != kind) continue;
        double px = p.x1, py = p.y1;
        if (kind == PrimitiveKind::Polygon) {
            // the centre of the corners
            px = py = 0;
            for (size_t i = 0; i + 1 < p.corners.size(); i += 2) {
                px += p.corners[i];
                py += p.corners[i + 1];
            }
            px /= static_cast<double>(p.corners.size() / 2);
            py /= static_cast<double>(p.corners.size() / 2);
        }
        if (std::abs(px - x) < tolerance && std::abs(py - y) < tolerance) return &p;
    }
    return nullptr;
}

const Primitive* line(const RecordingSurface& s, double x1, double y1, double x2, double y2) {
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Line && std::abs(p.x1 - x1) < 0.01 && std::abs(p.y1 - y1) < 0.01 &&
            std::abs(p.x2 - x2) < 0.01 && std::abs(p.y2 - y2) < 0.01)
            return &p;
    return nullptr;
}

}  // namespace

// The box runs from x 42 (margin 30 + 12 for the depth labels) to 202 (8 mm
// from the right edge) and from y 24 (top margin 10 + 3, 11 for the N
// labels) to 266 (297 - 19 for the footer - 12 for the title below). N 0..50
// gives 3.2 mm per N; depth 0..10 m gives 24.2 mm per metre.
TEST(DepthFigure, PointsAndLinesWhereWorkedOut) {
    test::TempDir dir;
    const NchiProject p = test::depthProject(dir);
    AppSettings s;
    const Drawn d = draw(p, s);
    ASSERT_EQ(d.outcome, PageOutcome::Drawn);
    const RecordingSurface& r = d.surface;

    // Ac: circles in red outlined in black; N 4 at 1.15 m: (42 + 12.8, 24 + 27.83)
    const Primitive* ac = find(r, PrimitiveKind::Circle, 54.8, 51.83);
    ASSERT_TRUE(ac);
    EXPECT_EQ(ac->fill, test::kAcColour);
    EXPECT_EQ(ac->color, kBlack);
    EXPECT_NEAR(ac->x2, 1.1, 1e-6);  // the radius
    // As: squares in blue; N 10 at 1.15 m (B2) and the capped 60 of B1 at 50, 5.15 m
    const Primitive* as = find(r, PrimitiveKind::Polygon, 74, 51.83);
    ASSERT_TRUE(as);
    EXPECT_EQ(as->corners.size(), 8u);
    EXPECT_EQ(as->fill, test::kAsColour);
    EXPECT_TRUE(find(r, PrimitiveKind::Polygon, 202, 24 + 5.15 * 24.2));
    // the test without penetration taken as 50 at its depth, 3.0 m
    EXPECT_TRUE(find(r, PrimitiveKind::Polygon, 202, 24 + 3.0 * 24.2));
    // four Ac points and the legend's circle; six As points and the legend's square
    auto count = [&](PrimitiveKind kind, Color fill) {
        return std::count_if(r.primitives.begin(), r.primitives.end(),
                             [&](const Primitive& q) { return q.kind == kind && q.fill == fill; });
    };
    EXPECT_EQ(count(PrimitiveKind::Circle, test::kAcColour), 5);
    EXPECT_EQ(count(PrimitiveKind::Polygon, test::kAsColour), 7);

    // Ac's mean 8 at x 67.6 from 1.15 m to 4.15 m (y 51.83 to 124.43), solid
    const Primitive* mean = line(r, 67.6, 51.83, 67.6, 124.43);
    ASSERT_TRUE(mean);
    EXPECT_EQ(mean->style, kSolidLine);
    EXPECT_EQ(mean->color, test::kAcColour);
    EXPECT_EQ(mean->widthDots, 6);  // a quarter millimetre on paper
    // mean - s/2 = 8 - 1.8257 = 6.1743: x 61.758, dashed
    const double half = 42 + (8 - std::sqrt(40.0 / 3) / 2) * 3.2;
    const Primitive* dashed = line(r, half, 51.83, half, 124.43);
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->style, kDashedLine);
    // N = 0.58 + 2.8 z: N 3.8 at 1.15 m (x 54.16), 12.2 at 4.15 m (x 81.04)
    EXPECT_TRUE(line(r, 54.16, 51.83, 81.04, 124.43));

    // axes, legend
    EXPECT_EQ(r.texts("深度 (m)").size(), 1u);
    EXPECT_EQ(r.texts("Ｎ値").size(), 1u);
    EXPECT_EQ(r.texts("50").size(), 1u);  // the N axis' end
    EXPECT_EQ(r.texts("10").size(), 2u);  // N 10 and the depth axis' end
    EXPECT_EQ(r.texts("N=0.58+2.80z").size(), 1u);
    EXPECT_EQ(r.texts("n=4").size(), 1u);
    EXPECT_EQ(r.texts("平均 8.0").size(), 1u);
    // the figure's own title, not the histogram's
    EXPECT_EQ(r.texts("Ｎ値深度分布図").size(), 1u);
    EXPECT_TRUE(r.texts(p.FigName).empty());
}

// Elevation: the box ends 6 mm higher for the note naming B3; 10 m at the
// top to 0 m at the bottom over 236 mm; Ac's N 4 at 8.85 m is at y
// 24 + 1.15 * 23.6.
TEST(DepthFigure, ElevationNamesTheBoringLeftOut) {
    test::TempDir dir;
    const NchiProject p = test::depthProject(dir);
    AppSettings s;
    s.DepthFigure.Elevation = 1;
    s.DepthFigure.Mean = s.DepthFigure.Half = s.DepthFigure.Fit = 0;
    const Drawn d = draw(p, s);
    ASSERT_EQ(d.outcome, PageOutcome::Drawn);
    EXPECT_TRUE(find(d.surface, PrimitiveKind::Circle, 54.8, 24 + 1.15 * 23.6));
    EXPECT_EQ(d.surface.texts("標高 (m)").size(), 1u);
    EXPECT_EQ(d.surface.texts("孔口標高のない孔は表示していません: B3").size(), 1u);
    // no stratum lines: only the box, grid, ticks and the legend's frame
    for (const Primitive& q : d.surface.primitives) {
        if (q.kind == PrimitiveKind::Line) {
            EXPECT_NE(q.color, test::kAcColour);
        }
    }
    EXPECT_TRUE(d.surface.texts("N=0.58+2.80z").empty());
}

// The figure's title is its own preference, whatever the histogram's
// title; an empty one draws none and leaves its room to the box.
TEST(DepthFigure, TitleOfItsOwn) {
    test::TempDir dir;
    NchiProject p = test::depthProject(dir);
    p.FigName = "ヒストグラムの図名";
    AppSettings s;
    s.DepthFigure.Title = "図−３　地区Ａのボーリング";
    const Drawn titled = draw(p, s);
    EXPECT_EQ(titled.surface.texts("図−３　地区Ａのボーリング").size(), 1u);
    EXPECT_TRUE(titled.surface.texts(p.FigName).empty());
    s.DepthFigure.Title.clear();
    const Drawn bare = draw(p, s);
    EXPECT_TRUE(bare.surface.texts("図−３　地区Ａのボーリング").empty());
    EXPECT_TRUE(bare.surface.texts(p.FigName).empty());
    // the box takes the title's room (below it, as the title stands by default)
    const auto boxBottom = [](const RecordingSurface& r) {
        double y = 0;
        for (const Primitive& q : r.primitives)
            if (q.kind == PrimitiveKind::Line && q.color == kBlack && q.y1 == q.y2 && std::abs(q.x1 - q.x2) > 150)
                y = std::max(y, q.y1);
        return y;
    };
    EXPECT_GT(boxBottom(bare.surface), boxBottom(titled.surface));
}

TEST(DepthFigure, MarkersAndLineColours) {
    const std::vector<MarkerShape> shapes = {MarkerShape::Circle,   MarkerShape::Square,
                                             MarkerShape::Triangle, MarkerShape::Diamond,
                                             MarkerShape::InvertedTriangle, MarkerShape::Hexagon};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(MarkerShapeOf(i), shapes[static_cast<size_t>(i % 6)]) << i;
    // dark colours stay, pale ones are darkened to a luminance of 140
    EXPECT_EQ(LineColourOf(rgb(0, 0, 255)), rgb(0, 0, 255));
    EXPECT_EQ(LineColourOf(rgb(255, 255, 255)), rgb(140, 140, 140));
    const Color yellow = LineColourOf(rgb(255, 255, 0));  // luminance 225.9
    EXPECT_EQ(yellow, rgb(158, 158, 0));
}

TEST(DepthFigure, NoNamedStratumDrawsNothing) {
    NchiProject p;
    AppSettings s;
    const Drawn d = draw(p, s);
    EXPECT_EQ(d.outcome, PageOutcome::Empty);
    EXPECT_TRUE(d.surface.primitives.empty());
    EXPECT_EQ(DepthFigureOutput(wholeA4()).emptyText(), kNoStrataText);
}

namespace {

struct Box {
    double left, top, right, bottom;
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The legend's frame: the white box drawn last; its index among the primitives.
std::optional<std::pair<size_t, Box>> legendBox(const RecordingSurface& r) {
    for (size_t i = r.primitives.size(); i-- > 0;) {
        const Primitive& q = r.primitives[i];
        if (q.kind == PrimitiveKind::Box && q.color == kWhite)
            return std::pair{i, Box{std::min(q.x1, q.x2), std::min(q.y1, q.y2), std::max(q.x1, q.x2),
                                    std::max(q.y1, q.y2)}};
    }
    return std::nullopt;
}

// What a primitive drawn before the legend covers, when it is data (a
// marker, a stratum's line: neither black nor the grid's grey) or a text.
std::optional<Box> covered(const Primitive& q) {
    switch (q.kind) {
        case PrimitiveKind::Circle: return Box{q.x1 - q.x2, q.y1 - q.x2, q.x1 + q.x2, q.y1 + q.x2};
        case PrimitiveKind::Polygon: {
            Box b{1e9, 1e9, -1e9, -1e9};
            for (size_t i = 0; i + 1 < q.corners.size(); i += 2) {
                b.left = std::min(b.left, q.corners[i]);
                b.right = std::max(b.right, q.corners[i]);
                b.top = std::min(b.top, q.corners[i + 1]);
                b.bottom = std::max(b.bottom, q.corners[i + 1]);
            }
            return b;
        }
        case PrimitiveKind::Text: return Box{q.x1, q.y1, q.x2, q.y2};
        case PrimitiveKind::Line: break;
        case PrimitiveKind::Box: return std::nullopt;
    }
    if (q.color == kBlack || q.color == rgb(200, 200, 200)) return std::nullopt;
    return std::nullopt;  // lines are checked along their length
}

// Whether a line crosses a box: the box's sides cut it (Liang-Barsky).
bool lineMeets(const Primitive& q, const Box& b) {
    double t0 = 0, t1 = 1;
    const double dx = q.x2 - q.x1, dy = q.y2 - q.y1;
    for (const auto& [p, v] : {std::pair{-dx, q.x1 - b.left}, std::pair{dx, b.right - q.x1},
                               std::pair{-dy, q.y1 - b.top}, std::pair{dy, b.bottom - q.y1}}) {
        if (p == 0) {
            if (v < 0) return false;
            continue;
        }
        const double t = v / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Checks that nothing drawn before the legend lies under it; returns its box.
Box expectLegendClear(const RecordingSurface& r) {
    const auto legend = legendBox(r);
    EXPECT_TRUE(legend);
    if (!legend) return {};
    const auto [index, box] = *legend;
    for (size_t i = 0; i < index; ++i) {
        const Primitive& q = r.primitives[i];
        if (q.kind == PrimitiveKind::Line) {
            const bool data = q.color != kBlack && q.color != rgb(200, 200, 200);
            if (data) {
                EXPECT_FALSE(lineMeets(q, box)) << "a line from " << q.x1 << ", " << q.y1;
            }
        } else if (const auto c = covered(q)) {
            EXPECT_FALSE(c->meets(box)) << "a primitive at " << q.x1 << ", " << q.y1 << " " << q.text;
        }
    }
    return box;
}

std::string deliveredSet() {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const std::string sets = env && *env ? env : NCHI_SHARED_DELIVERY;
    const std::string set = sets + "/18000134652001719";
    return QDir(QString::fromStdString(set)).exists() ? set : std::string();
}

}  // namespace

// The 17 delivered borings grouped by the proposal: whatever the lines and
// the vertical axis, the legend covers no marker, no line and no scale text.
TEST(DepthFigureLegend, CoversNoDataOnADelivery) {
    const std::string set = deliveredSet();
    if (set.empty()) GTEST_SKIP() << "the delivered set is not at " << NCHI_SHARED_DELIVERY;
    Delivery d;
    ASSERT_TRUE(ReadDelivery(set, d).ok);
    const NchiProject p = ProjectFromDelivery(d, ChooseBorings(d));
    const StatisticsResult stats = RunStatistics(p, 2000);
    struct Case {
        const char* what;
        int elevation, mean, half, fit, unnamed;
        bool removeFill;  // 盛土 unnamed: its tests become grey dots
    };
    for (const Case& c : {Case{"depth, every line", 0, 1, 1, 1, 0, false}, Case{"depth, no line", 0, 0, 0, 0, 0, false},
                          Case{"elevation, every line", 1, 1, 1, 1, 0, false},
                          Case{"depth, unnamed dots", 0, 1, 0, 1, 1, true}}) {
        SCOPED_TRACE(c.what);
        AppSettings s;
        s.DepthFigure.Elevation = c.elevation;
        s.DepthFigure.Mean = c.mean;
        s.DepthFigure.Half = c.half;
        s.DepthFigure.Fit = c.fit;
        s.DepthFigure.Unnamed = c.unnamed;
        NchiProject q = p;
        if (c.removeFill) q.Strata[0].Name.clear();
        const StatisticsResult st = c.removeFill ? RunStatistics(q, 2000) : stats;
        RecordingSurface r(210, 297);
        DepthFigureOutput out(wholeA4());
        ASSERT_EQ(out.drawPage(r, 1, PageContext{.Project = q, .Settings = s, .Stats = st}), PageOutcome::Drawn);
        expectLegendClear(r);
    }
}

// Markers in all four corners of the box: the legend goes below it, the
// box shrinks, the title goes below the legend.
TEST(DepthFigureLegend, BelowTheBoxWhenNoCornerIsFree) {
    test::TempDir dir;
    // depths 0.15 and 9.7 m (mid-depths 0.3 and 9.85, the axis 0..10 m), N 2 and 45 (x 48.4 and 186)
    test::writeDepthBoring(dir.file("C1.NCH"), dir.file("C1.CLM"), "C1", 0, true, {{0.15f, 2, 30}, {9.7f, 2, 30}},
                           {{20, "X"}});
    test::writeDepthBoring(dir.file("C2.NCH"), dir.file("C2.CLM"), "C2", 0, true, {{0.15f, 45, 30}, {9.7f, 45, 30}},
                           {{20, "X"}});
    NchiProject p;
    p.Borings[0] = {dir.file("C1.NCH"), dir.file("C1.CLM"), {}};
    p.Borings[1] = {dir.file("C2.NCH"), dir.file("C2.CLM"), {}};
    p.Strata[0].Name = "X";
    AppSettings s;
    const Drawn d = draw(p, s);
    ASSERT_EQ(d.outcome, PageOutcome::Drawn);
    const Box legend = expectLegendClear(d.surface);
    // the box's bottom edge: the lowest black horizontal line spanning 42..202
    double boxBottom = 0;
    for (const Primitive& q : d.surface.primitives)
        if (q.kind == PrimitiveKind::Line && q.color == kBlack && q.y1 == q.y2 && std::abs(q.x1 - q.x2) > 150)
            boxBottom = std::max(boxBottom, q.y1);
    EXPECT_LT(boxBottom, 266);  // shrunk from 266
    EXPECT_GT(legend.top, boxBottom);
    EXPECT_NEAR(legend.right, 202, 1e-3);
    const auto title = d.surface.texts(s.DepthFigure.Title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_GT(title[0].y1, legend.bottom);
    EXPECT_LT(title[0].y2, 297 - 9);  // above the footer room
}

// Beyond ten strata the legend takes two columns: the eleventh name starts a
// column of its own to the right of the first.
TEST(DepthFigureLegend, TwoColumnsBeyondTenStrata) {
    const std::string set = deliveredSet();
    if (set.empty()) GTEST_SKIP() << "the delivered set is not at " << NCHI_SHARED_DELIVERY;
    Delivery d;
    ASSERT_TRUE(ReadDelivery(set, d).ok);
    NchiProject p = ProjectFromDelivery(d, ChooseBorings(d));
    // each layer name a stratum of its own: 20 strata
    ResetStrata(p);
    const std::vector<LayerNameInfo> names = FoundLayerNames(p);
    for (size_t i = 0; i < kSlotCount && i < names.size(); ++i) p.Strata[i].Name = names[i].Name;
    GivePaletteColours(p);
    AppSettings s;
    RecordingSurface r(210, 297);
    DepthFigureOutput out(wholeA4());
    const StatisticsResult stats = RunStatistics(p, 2000);
    ASSERT_EQ(out.drawPage(r, 1, PageContext{.Project = p, .Settings = s, .Stats = stats}), PageOutcome::Drawn);
    const Box legend = expectLegendClear(r);
    // the names drawn inside the legend, in order
    std::vector<Primitive> names_;
    for (const Primitive& q : r.primitives)
        if (q.kind == PrimitiveKind::Text && q.x1 > legend.left && q.x2 < legend.right && q.y1 > legend.top &&
            std::any_of(p.Strata.begin(), p.Strata.end(), [&](const StratumSetting& st) { return st.Name == q.text; }))
            names_.push_back(q);
    size_t drawn = 0;
    for (size_t i = 0; i < kSlotCount; ++i) drawn += stats.Stats[i].Count > 0 ? 1 : 0;
    ASSERT_GT(drawn, 10u);
    ASSERT_EQ(names_.size(), drawn);
    const size_t perColumn = (drawn + 1) / 2;
    EXPECT_GT(names_[perColumn].x1, names_[0].x2);                 // a second column
    EXPECT_NEAR(names_[perColumn].y1, names_[0].y1, 1e-6);          // starting at the top
    EXPECT_NEAR(names_[perColumn - 1].x1, names_[0].x1, 1e-6);      // the first column ends there
}
