// The plan of borings on a recording surface (to scale, north up, labels
// apart, none when too many) and the region map built on it.
#include "render/region_map.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <cmath>

#include "render/recording_surface.h"

using namespace nchi;

namespace {

PlanMark mark(double east, double north, const std::string& label) {
    PlanMark m;
    m.At = PlanPoint{east, north};
    m.Label = label;
    return m;
}

size_t circlesFilled(const RecordingSurface& s, Color fill) {
    size_t n = 0;
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::Circle && p.fill == fill && std::fabs(p.x2 - kPlanPointRadius) < 1e-4) ++n;
    return n;
}

}  // namespace

TEST(BoringPlan, ToScaleNorthUpLabelsApart) {
    RecordingSurface s(200, 150);
    // B 1000 m east of A, C 500 m north of it, D at A's place
    const std::vector<PlanMark> marks = {mark(0, 0, "A"), mark(1000, 0, "B-東"), mark(0, 500, "C"), mark(0, 0, "D")};
    const PlanLayout L = LayoutPlan(s, marks, PlanBox{0, 0, 200, 150}, true);
    ASSERT_TRUE(L.Labels);
    const SurfacePoint a = *L.True[0], b = *L.True[1], c = *L.True[2];
    EXPECT_NEAR(b.x - a.x, 1000 * L.MmPerMetre, 1e-3);
    EXPECT_NEAR(b.y, a.y, 1e-3);
    EXPECT_NEAR(a.y - c.y, 500 * L.MmPerMetre, 1e-3);  // north is up
    // A and D at one place are drawn a label's height apart, their labels clear of each other
    EXPECT_GE(std::fabs(L.Shown[0]->y - L.Shown[3]->y), L.LabelBoxes[0]->Height - 0.01f);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_TRUE(L.Frame.contains(*L.LabelBoxes[i])) << i;
        for (size_t j = i + 1; j < marks.size(); ++j) EXPECT_FALSE(L.LabelBoxes[i]->intersects(*L.LabelBoxes[j])) << i << j;
    }
    // a round scale bar of a quarter of the frame at most
    const double bar = L.ScaleMetres * L.MmPerMetre;
    EXPECT_LE(bar, 50 + 1e-6);
    EXPECT_GT(bar, 50 / 2.5);
    const double mantissa = L.ScaleMetres / std::pow(10.0, std::floor(std::log10(L.ScaleMetres)));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9);

    // drawn: a line from D's place to where it is shown, the north arrow, the scale
    DrawPlan(s, marks, L);
    EXPECT_EQ(s.texts("N").size(), 1u);
    EXPECT_EQ(s.texts("B-東").size(), 1u);
}

TEST(BoringPlan, NoLabelsBeyondTheMostThatCanBeRead) {
    RecordingSurface s(200, 150);
    std::vector<PlanMark> marks;
    for (size_t i = 0; i <= kMostPlanLabels; ++i) marks.push_back(mark(static_cast<double>(i % 10) * 100, static_cast<double>(i / 10) * 100, "L" + std::to_string(i)));
    const PlanLayout L = LayoutPlan(s, marks, PlanBox{0, 0, 200, 150}, true);
    EXPECT_FALSE(L.Labels);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_FALSE(L.LabelBoxes[i]);
        // nothing is moved without labels
        EXPECT_EQ(L.Shown[i]->y, L.True[i]->y);
    }
    marks.pop_back();
    EXPECT_TRUE(LayoutPlan(s, marks, PlanBox{0, 0, 200, 150}, true).Labels);
}

TEST(RegionMap, BoringsColouredByWhatBecameOfThem) {
    Region r;
    auto boring = [&](RegionState state, std::optional<double> lat) {
        RegionBoring b;
        b.Path = "/r/" + std::to_string(r.Borings.size()) + ".xml";
        b.State = state;
        b.Latitude = lat;
        if (lat) b.Longitude = 136.0;
        r.Borings.push_back(b);
    };
    boring(RegionState::Failed, 35.01);
    boring(RegionState::Read, 35.00);
    boring(RegionState::Skipped, 35.02);
    boring(RegionState::Read, 35.03);
    boring(RegionState::Read, std::nullopt);
    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    RegionMapOutput map(r, page, "ボーリング位置図　r");
    RecordingSurface s(210, 297);
    const StatisticsResult none;
    const NchiProject p;
    const AppSettings settings;
    ASSERT_EQ(map.drawPage(s, 1, PageContext{.Project = p, .Settings = settings, .Stats = none}), PageOutcome::Drawn);

    RegionBoring read, skipped, failed;
    skipped.State = RegionState::Skipped;
    failed.State = RegionState::Failed;
    // each placed boring, and one mark of each state beside its count
    EXPECT_EQ(circlesFilled(s, RegionPlanMark(read).Fill), 2u + 1u);
    EXPECT_EQ(circlesFilled(s, RegionPlanMark(skipped).Fill), 1u + 1u);
    EXPECT_EQ(circlesFilled(s, RegionPlanMark(failed).Fill), 1u + 1u);
    for (const char* t : {"読込 3孔", "除外 1孔", "失敗 1孔"}) EXPECT_EQ(s.texts(t).size(), 1u) << t;
    bool noted = false;
    for (const Primitive& t : s.primitives) noted = noted || t.text.starts_with("位置のない 1孔は描いていません");
    EXPECT_TRUE(noted);
    // the failed boring is drawn last, over the others
    ASSERT_EQ(map.marks().size(), 5u);
    EXPECT_EQ(map.marks().back().Fill, RegionPlanMark(failed).Fill);
    EXPECT_EQ(map.layout().Shown.size(), 5u);

    Region unplaced;
    unplaced.Borings.push_back(RegionBoring{});
    RegionMapOutput empty(unplaced, page, "");
    RecordingSurface e(210, 297);
    EXPECT_EQ(empty.drawPage(e, 1, PageContext{.Project = p, .Settings = settings, .Stats = none}), PageOutcome::Empty);
}
