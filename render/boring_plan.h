// The plan of borings: every boring with a position a point at its place,
// to one scale east and north, with its name beside it, a scale bar and a
// north arrow. Points so close that their labels would overlap are drawn
// apart, with a line back to their true place. The delivery import dialog
// shows it on screen and the region map puts it on paper; both draw it
// through a DrawSurface in millimetres.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/formats/delivery.h"  // PlanPoint
#include "render/draw_surface.h"

namespace nchi {

// A boring on the plan.
struct PlanMark {
    std::optional<PlanPoint> At;  // metres east and north; none: not drawn
    std::string Label;            // beside the point, when the plan has labels
    Color Fill = kWhite;
    Color Outline = kBlack;
    Color Text = kBlack;  // of the label
};

// A box in millimetres.
struct PlanBox {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    float right() const { return Left + Width; }
    float bottom() const { return Top + Height; }
    bool contains(float x, float y) const { return x >= Left && x <= right() && y >= Top && y <= bottom(); }
    bool contains(const PlanBox& b) const { return contains(b.Left, b.Top) && contains(b.right(), b.bottom()); }
    bool intersects(const PlanBox& b) const {
        return Left < b.right() && b.Left < right() && Top < b.bottom() && b.Top < bottom();
    }
};

// The face and size of the labels and of the scale bar's text.
inline constexpr const char* kPlanFace = "ＭＳ Ｐゴシック";
inline constexpr float kPlanLabelPoints = 9;
// The radius of a point (mm).
inline constexpr float kPlanPointRadius = 1.2f;
// Beyond this many points the plan has no labels: names could not be read.
inline constexpr size_t kMostPlanLabels = 100;

struct PlanLayout {
    PlanBox Frame;        // the whole plan
    double MmPerMetre = 1;
    double ScaleMetres = 1;  // the length of the scale bar
    bool Labels = true;
    // per mark: where it truly is and where it is drawn, and its label
    std::vector<std::optional<SurfacePoint>> True, Shown;
    std::vector<std::optional<PlanBox>> LabelBoxes;
};

// Fits the marks into the frame at one scale for both directions, leaving
// room for the labels on the right, the north arrow above and the scale bar
// below, and pushes labels that would overlap apart (labels only when
// asked for and at most kMostPlanLabels points have a position). The
// surface measures the labels.
PlanLayout LayoutPlan(DrawSurface& surface, const std::vector<PlanMark>& marks, const PlanBox& frame, bool labels);

// Draws the laid-out plan: a line from each point drawn apart back to its
// place, the points, their labels, the scale bar at the bottom left and the
// north arrow at the top right of the frame. `ink` draws the texts, bar and
// arrow.
void DrawPlan(DrawSurface& surface, const std::vector<PlanMark>& marks, const PlanLayout& layout, Color ink = kBlack);

// A round length for a scale bar of about `metres`: 1, 2 or 5 times a
// power of ten, not longer.
double RoundScaleLength(double metres);

}  // namespace nchi
