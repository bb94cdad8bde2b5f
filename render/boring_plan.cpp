/*
 * Works in two passes over one set of marks: LayoutPlan turns positions in metres into places in
 * millimetres, and DrawPlan paints from that result without measuring or moving a point again. The
 * layout fixes one scale, centres the points in the room left by margins, arrow, bar and labels,
 * then pushes overlapping labels apart vertically. True and Shown keep both places of a point, so
 * drawing can tell how far it was moved. Both passes must get the same marks in the same order, as
 * the layout's vectors are indexed by mark.
 */
#include "render/boring_plan.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_format.h"

namespace nchi {

namespace {

// Room around the points (mm): the frame's margin, the north arrow above,
// the gap between a point and its label.
constexpr float kMargin = 3.7f;
constexpr float kArrowRoom = 9.5f;
constexpr float kLabelGap = 1.85f;
constexpr Color kMovedLine = rgb(150, 150, 150);

// Sets the surface's font as a side effect, which later measuring and printing may rely on. One
// full-width letter gives the height used for every label, so all label boxes are equally high.
float labelHeight(DrawSurface& s) {
    s.FontName = kPlanFace;
    s.FontSize = kPlanLabelPoints;
    return s.TextHeight("Ｎ");
}

float labelWidth(DrawSurface& s, const std::string& text) {
    s.FontName = kPlanFace;
    s.FontSize = kPlanLabelPoints;
    return s.TextWidth(text);
}

std::string metresText(double m) {
    return m >= 1000 ? numberText(static_cast<float>(m / 1000)) + " km" : numberText(static_cast<float>(m)) + " m";
}

// A width that rounds to no dots still becomes 1, so thin lines do not vanish on a coarse surface.
int dotsOf(const DrawSurface& s, double mm) {
    return std::max(1, static_cast<int>(std::lround(mm / s.dotMm())));
}

}  // namespace

// For 370, p is 100: 500 is too long, 200 fits and is returned. Zero, negative and NaN lengths
// fail the first test and give 1.
double RoundScaleLength(double metres) {
    if (!(metres > 0)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(metres)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * p <= metres) return f * p;
    // Reached when rounding in log10 or pow leaves p just above metres.
    return p;
}

PlanLayout LayoutPlan(DrawSurface& s, const std::vector<PlanMark>& marks, const PlanBox& frame, bool labels) {
    PlanLayout L;
    L.Frame = frame;
    const size_t n = marks.size();
    L.True.assign(n, std::nullopt);
    L.Shown.assign(n, std::nullopt);
    L.LabelBoxes.assign(n, std::nullopt);
    const float labelH = labelHeight(s);
    size_t placed = 0;
    double minE = 0, maxE = 0, minN = 0, maxN = 0;
    for (const PlanMark& m : marks) {
        if (!m.At) continue;
        // The first placed mark sets both ends of each range; starting from the zeros would
        // stretch the plan to the origin of the coordinates.
        if (placed++ == 0) {
            minE = maxE = m.At->East;
            minN = maxN = m.At->North;
        }
        minE = std::min(minE, m.At->East);
        maxE = std::max(maxE, m.At->East);
        minN = std::min(minN, m.At->North);
        maxN = std::max(maxN, m.At->North);
    }
    L.Labels = labels && placed <= kMostPlanLabels;
    std::vector<float> widths(n, 0.0f);
    float widest = 0;
    if (L.Labels)
        for (size_t i = 0; i < n; ++i)
            if (marks[i].At) widest = std::max(widest, widths[i] = labelWidth(s, marks[i].Label));

    // room above for the north arrow, below for the scale bar, on the
    // right for the labels
    const float top = frame.Top + kMargin + kArrowRoom, bottom = kMargin + 2 * labelH + 2.6f;
    // The cap of 45 % keeps one long name from squeezing the points into a sliver.
    const float labelsRoom = L.Labels ? std::min(widest + 2.6f, frame.Width * 0.45f) : kMargin;
    // In a frame 100 mm wide with a widest label of 20, the points get 100 - 7.4 - 1.2 - 22.6 =
    // 68.8 mm. The floor of 2.6 keeps the area, and so the scale, above zero in a tiny frame.
    const PlanBox area{frame.Left + kMargin + kPlanPointRadius, top,
                       std::max(2.6f, frame.Width - 2 * kMargin - kPlanPointRadius - labelsRoom),
                       std::max(2.6f, frame.bottom() - top - bottom)};
    const double spanE = maxE - minE, spanN = maxN - minN;
    // A direction without extent cannot set the scale, as it would divide by zero. Otherwise the
    // tighter one decides: 200 m by 50 m in 100 x 60 mm gives min(0.5, 1.2) = 0.5 mm per metre.
    if (spanE <= 0 && spanN <= 0)
        L.MmPerMetre = 1;
    else if (spanE <= 0)
        L.MmPerMetre = area.Height / spanN;
    else if (spanN <= 0)
        L.MmPerMetre = area.Width / spanE;
    else
        L.MmPerMetre = std::min(area.Width / spanE, area.Height / spanN);
    const double centreX = area.Left + area.Width / 2.0, centreY = area.Top + area.Height / 2.0;
    const double midE = (minE + maxE) / 2, midN = (minN + maxN) / 2;

    std::vector<size_t> shown;
    for (size_t i = 0; i < n; ++i) {
        if (!marks[i].At) continue;
        const PlanPoint& p = *marks[i].At;
        // North grows upward but y downward, hence the minus in the second coordinate.
        L.True[i] = SurfacePoint{static_cast<float>(centreX + (p.East - midE) * L.MmPerMetre),
                                 static_cast<float>(centreY - (p.North - midN) * L.MmPerMetre)};
        L.Shown[i] = L.True[i];
        shown.push_back(i);
    }
    if (L.Labels) {
        // the point and its label, as one box to keep clear of the others
        auto box = [&](size_t i) {
            // Reads Shown at each call, so a pair sees the moves made earlier in the same round.
            return PlanBox{L.Shown[i]->x - 1.3f, L.Shown[i]->y - labelH / 2, widths[i] + 3.7f, labelH};
        };
        // Every overlap is resolved by moving the southern box down and the
        // northern one up, a little each round.
        for (int round = 0; round < 200; ++round) {
            bool moved = false;
            for (size_t a = 0; a < shown.size(); ++a)
                for (size_t b = a + 1; b < shown.size(); ++b) {
                    const size_t i = shown[a], j = shown[b];
                    const PlanBox ri = box(i), rj = box(j);
                    if (!ri.intersects(rj)) continue;
                    const float overlap = ri.bottom() < rj.bottom() ? ri.bottom() - rj.Top : rj.bottom() - ri.Top;
                    // Each box takes half the overlap plus a little: with boxes 3 mm high at y 10
                    // and 11 the overlap is 2, each moves 1.13, and a gap of 0.26 is left.
                    const float step = std::min(overlap, labelH) / 2 + 0.13f;
                    // the one truly further north (at one place, the earlier
                    // one) goes up: the labels keep the order of the points
                    const bool iUp = L.True[i]->y < L.True[j]->y || (L.True[i]->y == L.True[j]->y && i < j);
                    L.Shown[iUp ? i : j]->y -= step;
                    L.Shown[iUp ? j : i]->y += step;
                    moved = true;
                }
            if (!moved) break;
        }
        for (size_t i : shown)
            L.LabelBoxes[i] = PlanBox{L.Shown[i]->x + kLabelGap, L.Shown[i]->y - labelH / 2, widths[i], labelH};
    }
    // Aims at a quarter of the frame's width: 160 mm at 0.5 mm per metre allows 80 m, which rounds
    // down to 50 m, a bar of 25 mm.
    L.ScaleMetres = RoundScaleLength(std::max(0.26, frame.Width * 0.25) / L.MmPerMetre);
    return L;
}

// The lines back to the true places come first, so that the points and labels of the second loop
// lie over them.
void DrawPlan(DrawSurface& s, const std::vector<PlanMark>& marks, const PlanLayout& L, Color ink) {
    const int thin = dotsOf(s, 0.26);
    const int outline = dotsOf(s, 0.4);
    for (size_t i = 0; i < marks.size() && i < L.Shown.size(); ++i) {
        if (!L.Shown[i]) continue;
        const SurfacePoint at = *L.Shown[i], truly = *L.True[i];
        // Moves of up to half a millimetre get no line.
        if (std::hypot(at.x - truly.x, at.y - truly.y) > 0.5f) {
            // drawn away from its place: a thin line back to it
            s.ForeColor = kMovedLine;
            s.DrawWidth = thin;
            s.Line(truly.x, truly.y, at.x, at.y);
            s.FilledCircle(truly.x, truly.y, 0.4f, kMovedLine);
        }
    }
    for (size_t i = 0; i < marks.size() && i < L.Shown.size(); ++i) {
        if (!L.Shown[i]) continue;
        // Set anew for each mark, because printing the label changes ForeColor.
        s.ForeColor = marks[i].Outline;
        s.DrawWidth = outline;
        s.FilledCircle(L.Shown[i]->x, L.Shown[i]->y, kPlanPointRadius, marks[i].Fill);
        if (!L.LabelBoxes[i]) continue;
        s.FontName = kPlanFace;
        s.FontSize = kPlanLabelPoints;
        s.ForeColor = marks[i].Text;
        s.CurrentX = L.LabelBoxes[i]->Left;
        s.CurrentY = L.LabelBoxes[i]->Top;
        s.PrintText(marks[i].Label);
    }

    // scale bar, bottom left
    const float labelH = labelHeight(s);
    const float bar = static_cast<float>(L.ScaleMetres * L.MmPerMetre);
    // Leaves one text height below the bar for its length.
    const float x = L.Frame.Left + kMargin, y = L.Frame.bottom() - kMargin - labelH;
    s.ForeColor = ink;
    s.DrawWidth = outline;
    s.Line(x, y, x + bar, y);
    s.Line(x, y - 1.06f, x, y + 1.06f);
    s.Line(x + bar, y - 1.06f, x + bar, y + 1.06f);
    s.FontName = kPlanFace;
    s.FontSize = kPlanLabelPoints;
    s.CurrentX = x;
    s.CurrentY = y + 1.06f;
    s.PrintText(metresText(L.ScaleMetres));

    // north arrow, top right
    const SurfacePoint tip{L.Frame.right() - 5.8f, L.Frame.Top + 2.6f};
    s.DrawWidth = thin;
    s.FilledPolygon({tip, {tip.x + 1.85f, tip.y + 5.8f}, {tip.x, tip.y + 4.2f}, {tip.x - 1.85f, tip.y + 5.8f}}, ink);
    // Measured in the font set for the scale bar's text, so the arrow has to follow it.
    s.CurrentX = tip.x - s.TextWidth("N") / 2;
    s.CurrentY = tip.y + 5.8f;
    s.PrintText("N");
}

}  // namespace nchi
