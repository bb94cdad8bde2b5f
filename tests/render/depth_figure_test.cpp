// The depth figure drawn on a recording surface: places worked out by hand
// from the fixture of tests/core/depth_fixture.h.
#include "render/depth_figure.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <algorithm>

#include "core/app_settings.h"
#include "core/statistics.h"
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
    EXPECT_EQ(r.texts(p.FigName).size(), 1u);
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
