#include "render/depth_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <unordered_set>

#include "core/base/number_format.h"
#include "render/figure.h"
#include "render/figure_output.h"
#include "render/sheet_output.h"

namespace nchi {

namespace {

constexpr const char* kDepthChartFace = "ＭＳ Ｐゴシック";
constexpr float kLabelPoints = 9;
constexpr float kLegendPoints = 8;
constexpr float kMarkerRadius = 1.1f;    // mm
constexpr float kUnnamedRadius = 0.35f;  // mm
constexpr Color kGridColour = rgb(200, 200, 200);
constexpr Color kUnnamedColour = rgb(140, 140, 140);
// Points of one stratum in the same dot of the target (or closer than this,
// in mm) are drawn once: the same picture, and a preview of hundreds of
// thousands of tests stays quick.
constexpr float kSamePlaceMm = 0.02f;

// Room for the parts around the axes' box (mm).
constexpr float kTitleRoom = 12;      // a title above or below the figure
constexpr float kTopLabelsRoom = 11;  // the N labels and the axis name above the box
constexpr float kLeftLabelsRoom = 12;
constexpr float kDepthRightRoom = 8;
constexpr float kHeaderRoom = 12;     // the header line at the top of the page
// the footer line: its top stands 4 mm above the bottom margin, and the
// labels of the box's bottom edge keep 5 mm from it
constexpr float kDepthFooterRoom = 9;
constexpr float kNoteRoom = 6;
// The legend: padding, gaps between cells and columns, the marker's cell,
// the sample of a line, and the room kept between it and the data or the
// box. Beyond kLegendColumnRows strata it takes two columns.
constexpr float kLegendPad = 1.5f, kLegendGap = 2.5f, kLegendColumnGap = 4;
constexpr float kLegendMarkerCell = 2 * kMarkerRadius + 2;
constexpr float kLegendSample = 6;
constexpr float kLegendInset = 2;
constexpr float kLegendClearance = 0.5f;
constexpr size_t kLegendColumnRows = 10;
constexpr float kSmallestLegendPoints = 5;
// How far a marker reaches from its centre (the triangles reach furthest).
constexpr float kMarkerReach = kMarkerRadius * 1.2f;

struct Widths {
    int thin = 1, bold = 2;
    int lines = 2;  // the strata's lines
};

// The strata's lines are at least this wide on paper (dots of 1/600 inch:
// a quarter of a millimetre), so that they read beside the markers.
constexpr int kStratumLineDots = 6;

Widths widthsFor(const PageContext& c) {
    return {LineDots(c, std::max(1, c.Settings.ThinLine), 1), LineDots(c, std::max(1, c.Settings.BoldLine), 2),
            LineDots(c, std::max(c.Settings.BoldLine, kStratumLineDots), 2)};
}

// The borings by name, or by their number when more than a line holds.
std::string leftOutNote(const std::vector<std::string>& names) {
    std::string note = "孔口標高のない孔は表示していません:";
    if (names.size() > static_cast<size_t>(kSlotCount)) return note + " " + std::to_string(names.size()) + "孔";
    for (size_t i = 0; i < names.size(); ++i) note += (i == 0 ? " " : "、") + names[i];
    return note;
}

// "N=3.21+1.45z"; "N=3.21−1.45H" in elevation.
std::string fitText(const DepthStratum& s, bool elevation) {
    const double b = s.FitB;
    std::string text = std::string("N=") + (s.FitA < 0 ? "−" : "") + formatNumber(std::fabs(s.FitA), "0.00");
    text += b < 0 ? "−" : "+";
    text += formatNumber(std::fabs(b), "0.00");
    text += elevation ? "H" : "z";
    return text;
}

// A rectangle of the page (mm).
struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    Rect grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A line of the plot as drawn.
struct Segment {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color colour = kBlack;
    int width = 1;
    int style = kSolidLine;
};

// Whether a segment meets a rectangle: cut to its sides (Liang-Barsky).
bool segmentMeets(const Segment& g, const Rect& r) {
    double t0 = 0, t1 = 1;
    const double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
    const std::array<std::pair<double, double>, 4> sides{{{-dx, g.x1 - r.left},
                                                          {dx, r.right - g.x1},
                                                          {-dy, g.y1 - r.top},
                                                          {dy, r.bottom - g.y1}}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q < 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The legend as measured: its rows, the kinds of line, and its size.
struct Legend {
    struct Row {
        int marker = -1;  // -1: the grey dot
        Color fill = kUnnamedColour;
        std::array<std::string, 4> cells;
    };
    struct Key {
        std::string name;
        int style;
        int width;
    };
    std::vector<Row> rows;
    std::vector<Key> keys;
    std::array<float, 4> colW{};
    int columns = 1;
    size_t perColumn = 0;
    float points = 0;  // the size of its texts
    float rowH = 0, textH = 0, columnW = 0;
    float width = 0, height = 0;
};

class Painter {
public:
    Painter(DrawSurface& s, const DepthPlot& plot, const DepthFigureLayout& layout, Widths w)
        : s_(s), plot_(plot), L_(layout), w_(w) {}

    void text(float x, float y, const std::string& t, float points, Color colour = kBlack) {
        s_.PrintTextAt(x, y, t, kDepthChartFace, points, colour);
    }
    float width(const std::string& t, float points) { return s_.TextWidthIn(t, kDepthChartFace, points); }
    float height(const std::string& t, float points) { return s_.TextHeightIn(t, kDepthChartFace, points); }
    void line(float x1, float y1, float x2, float y2, Color colour, int width, int style = kSolidLine) {
        s_.ForeColor = colour;
        s_.DrawWidth = width;
        s_.DrawStyle = style;
        s_.Line(x1, y1, x2, y2);
        s_.DrawStyle = kSolidLine;
    }

    void marker(int index, float x, float y, Color fill) {
        s_.ForeColor = kBlack;
        s_.DrawWidth = w_.thin;
        const float r = kMarkerRadius;
        auto regular = [&](int corners, double turn, float radius) {
            std::vector<SurfacePoint> p;
            for (int k = 0; k < corners; ++k) {
                const double a = turn + 2 * std::numbers::pi * k / corners;
                p.push_back({x + radius * static_cast<float>(std::cos(a)), y - radius * static_cast<float>(std::sin(a))});
            }
            s_.FilledPolygon(p, fill);
        };
        switch (MarkerShapeOf(index)) {
            case MarkerShape::Circle: s_.FilledCircle(x, y, r, fill); break;
            case MarkerShape::Square: {
                const float h = r * 0.88f;
                s_.FilledPolygon({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}}, fill);
                break;
            }
            case MarkerShape::Triangle: regular(3, std::numbers::pi / 2, r * 1.2f); break;
            case MarkerShape::Diamond: regular(4, std::numbers::pi / 2, r * 1.15f); break;
            case MarkerShape::InvertedTriangle: regular(3, -std::numbers::pi / 2, r * 1.2f); break;
            case MarkerShape::Hexagon: regular(6, 0, r * 1.05f); break;
        }
    }

    // The N axis along the top with its grid, the vertical axis along the
    // left, the names of both.
    void axes() {
        const DepthAxis& na = plot_.NAxis;
        const DepthAxis& ya = plot_.YAxis;
        // grid first, under everything
        for (float n = na.From + na.Tick; n < na.To - na.Tick / 1000; n += na.Tick)
            line(L_.xOf(plot_, n), L_.PlotTop, L_.xOf(plot_, n), L_.PlotBottom, kGridColour, w_.thin);
        const float span = std::fabs(ya.To - ya.From);
        const float dir = ya.To > ya.From ? 1.0f : -1.0f;
        // ticks within the span only (an end between two ticks gets none)
        const int ticks = static_cast<int>(std::floor(span / ya.Tick + 1e-3f));
        const int perLabel = std::max(1, static_cast<int>(std::lround(ya.Label / ya.Tick)));
        for (int k = 1; k < ticks; ++k)
            if (k % perLabel == 0) {
                const float y = L_.yOf(plot_, ya.From + dir * ya.Tick * static_cast<float>(k));
                line(L_.PlotLeft, y, L_.PlotRight, y, kGridColour, w_.thin);
            }

        // N: labels above the box
        const float labelH = height("0", kLabelPoints);
        for (float n = na.From; n <= na.To + na.Tick / 1000; n += na.Tick) {
            const float x = L_.xOf(plot_, n);
            line(x, L_.PlotTop, x, L_.PlotTop - 1.5f, kBlack, w_.bold);
            const std::string t = formatNumber(n, "0");
            text(x - width(t, kLabelPoints) / 2, L_.PlotTop - 2 - labelH, t, kLabelPoints);
        }
        const std::string nName = "Ｎ値";
        text((L_.PlotLeft + L_.PlotRight) / 2 - width(nName, kLabelPoints) / 2, L_.PlotTop - 3 - 2 * labelH, nName,
             kLabelPoints);

        // depth or elevation: ticks every Tick, labels every Label
        for (int k = 0; k <= ticks; ++k) {
            const float v = ya.From + dir * ya.Tick * static_cast<float>(k);
            const float y = L_.yOf(plot_, v);
            const bool labelled = k % perLabel == 0;
            line(L_.PlotLeft, y, L_.PlotLeft + (labelled ? 2.0f : 1.2f), y, kBlack, labelled ? w_.bold : w_.thin);
            if (!labelled) continue;
            const std::string t = formatNumber(v + 0.0f, "0");
            text(L_.PlotLeft - 1.5f - width(t, kLabelPoints), y - labelH / 2, t, kLabelPoints);
        }
        const std::string yName = plot_.Elevation ? "標高 (m)" : "深度 (m)";
        text(L_.PlotLeft - kLeftLabelsRoom, L_.PlotTop - 3 - 2 * labelH, yName, kLabelPoints);
    }

    void box() {
        line(L_.PlotLeft, L_.PlotTop, L_.PlotRight, L_.PlotTop, kBlack, w_.bold);
        line(L_.PlotRight, L_.PlotTop, L_.PlotRight, L_.PlotBottom, kBlack, w_.bold);
        line(L_.PlotRight, L_.PlotBottom, L_.PlotLeft, L_.PlotBottom, kBlack, w_.bold);
        line(L_.PlotLeft, L_.PlotBottom, L_.PlotLeft, L_.PlotTop, kBlack, w_.bold);
    }

    // A point's place on the page, kept within the box (an N beyond the
    // axis sits on its end).
    bool place(const DepthPoint& p, float& x, float& y) const {
        x = std::clamp(L_.xOf(plot_, p.N), L_.PlotLeft, L_.PlotRight);
        y = L_.yOf(plot_, p.Y);
        return std::isfinite(x) && std::isfinite(y) && y >= L_.PlotTop - 0.01f && y <= L_.PlotBottom + 0.01f;
    }

    // Draws each place once.
    template <class Draw>
    void points(const std::vector<DepthPoint>& pts, Draw&& draw) {
        const double same = std::max(static_cast<double>(kSamePlaceMm), s_.dotMm());
        std::unordered_set<std::uint64_t> drawn;
        drawn.reserve(std::min<size_t>(pts.size(), 1u << 16));
        for (const DepthPoint& p : pts) {
            float x = 0, y = 0;
            if (!place(p, x, y)) continue;
            const auto qx = static_cast<std::uint32_t>(std::lround(x / same));
            const auto qy = static_cast<std::uint32_t>(std::lround(y / same));
            if (!drawn.insert((std::uint64_t{qx} << 32) | qy).second) continue;
            draw(x, y);
        }
    }

    // The segment of N = a + b Y between two Ys, cut to the N axis; none
    // when the line lies beyond the axis.
    std::optional<Segment> fitSegment(const DepthStratum& s, Color colour) const {
        double y1 = s.YMin, y2 = s.YMax;
        auto nAt = [&](double y) { return s.FitA + s.FitB * y; };
        const double lo = plot_.NAxis.From, hi = plot_.NAxis.To;
        // cut where N leaves lo..hi
        double t0 = 0, t1 = 1;
        const double n1 = nAt(y1), n2 = nAt(y2);
        const double dn = n2 - n1;
        for (const auto& [bound, below] : {std::pair{lo, true}, std::pair{hi, false}}) {
            if (dn == 0) {
                if (below ? n1 < bound : n1 > bound) return std::nullopt;
                continue;
            }
            const double t = (bound - n1) / dn;
            const bool entering = below ? dn > 0 : dn < 0;
            if (entering)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1) return std::nullopt;
        const double ya = y1 + (y2 - y1) * t0, yb = y1 + (y2 - y1) * t1;
        return Segment{L_.xOf(plot_, static_cast<float>(nAt(ya))), L_.yOf(plot_, static_cast<float>(ya)),
                       L_.xOf(plot_, static_cast<float>(nAt(yb))), L_.yOf(plot_, static_cast<float>(yb)), colour,
                       std::max(1, w_.lines / 2), kSolidLine};
    }

    // The strata's lines: mean, mean - s/2 and fit, as the switches ask.
    std::vector<Segment> strataSegments(const NchiProject& project, const DepthFigureSwitches& sw) const {
        std::vector<Segment> out;
        for (const DepthStratum& s : plot_.Strata) {
            if (s.Points.empty()) continue;
            const Color colour = LineColourOf(ColourOf(project.Strata[static_cast<size_t>(s.Stratum)].BarColor));
            float top = L_.yOf(plot_, s.YMin), bottom = L_.yOf(plot_, s.YMax);
            if (top > bottom) std::swap(top, bottom);
            if (bottom - top < 2 * kMarkerRadius) {
                top -= kMarkerRadius;
                bottom += kMarkerRadius;
            }
            auto vertical = [&](float n, int style, int width) {
                if (!(n >= plot_.NAxis.From && n <= plot_.NAxis.To)) return;
                const float x = L_.xOf(plot_, n);
                out.push_back({x, top, x, bottom, colour, width, style});
            };
            if (SwitchOn(sw.Mean)) vertical(s.Mean, kSolidLine, w_.lines);
            if (SwitchOn(sw.Half)) vertical(std::max(0.0f, s.Mean - s.StDev / 2), kDashedLine, w_.lines);
            if (SwitchOn(sw.Fit) && s.HasFit)
                if (const auto fit = fitSegment(s, colour)) out.push_back(*fit);
        }
        return out;
    }

    void strataLines(const std::vector<Segment>& segments) {
        for (const Segment& g : segments) line(g.x1, g.y1, g.x2, g.y2, g.colour, g.width, g.style);
    }

    // Whether a rectangle (mm) is clear of every marker and line of the plot.
    bool clearOfData(const Rect& r, const std::vector<Segment>& segments) const {
        for (const Segment& g : segments)
            if (segmentMeets(g, r.grown(kLegendClearance))) return false;
        auto pointsClear = [&](const std::vector<DepthPoint>& pts, float radius) {
            const Rect around = r.grown(kLegendClearance + radius);
            for (const DepthPoint& p : pts) {
                float x = 0, y = 0;
                if (place(p, x, y) && around.holds(x, y)) return false;
            }
            return true;
        };
        for (const DepthStratum& s : plot_.Strata)
            if (!pointsClear(s.Points, kMarkerReach)) return false;
        return pointsClear(plot_.Unnamed, kUnnamedRadius);
    }

    // The legend's rows (one for each stratum drawn, one for the tests of
    // no named stratum), the kinds of line below them, and its size: in two
    // columns beyond kLegendColumnRows strata.
    Legend measureLegend(const NchiProject& project, const AppSettings& settings, const DepthFigureSwitches& sw,
                         float points = kLegendPoints) {
        Legend g;
        g.points = points;
        const int decimals = std::clamp(settings.FigDcml, 0, 8);
        for (const DepthStratum& s : plot_.Strata) {
            if (s.Points.empty()) continue;
            Legend::Row r;
            r.marker = s.Marker;
            r.fill = ColourOf(project.Strata[static_cast<size_t>(s.Stratum)].BarColor);
            r.cells = {s.Name, "n=" + std::to_string(s.Count), "平均 " + formatDecimals(s.Mean, decimals),
                       SwitchOn(sw.Fit) && s.HasFit ? fitText(s, plot_.Elevation) : std::string()};
            g.rows.push_back(std::move(r));
        }
        const size_t strata = g.rows.size();
        if (!plot_.Unnamed.empty()) {
            Legend::Row r;
            r.cells = {plot_.UnnamedName, "n=" + std::to_string(plot_.Unnamed.size()), "", ""};
            g.rows.push_back(std::move(r));
        }
        if (SwitchOn(sw.Mean)) g.keys.push_back({"平均値", kSolidLine, w_.lines});
        if (SwitchOn(sw.Half)) g.keys.push_back({"平均−ｓ/２", kDashedLine, w_.lines});
        if (SwitchOn(sw.Fit)) g.keys.push_back({"回帰直線", kSolidLine, std::max(1, w_.lines / 2)});
        if (g.rows.empty()) return g;

        g.columns = strata > kLegendColumnRows ? 2 : 1;
        g.perColumn = (g.rows.size() + static_cast<size_t>(g.columns) - 1) / static_cast<size_t>(g.columns);
        g.rowH = std::max(height("N", g.points), 2 * kMarkerRadius) + 0.8f;
        g.textH = height("N", g.points);
        for (const Legend::Row& r : g.rows)
            for (size_t c = 0; c < 4; ++c) g.colW[c] = std::max(g.colW[c], width(r.cells[c], g.points));
        g.columnW = kLegendMarkerCell;
        for (float w : g.colW) g.columnW += w > 0 ? w + kLegendGap : 0;
        float keysW = 0;
        for (const Legend::Key& k : g.keys) keysW += kLegendSample + 1 + width(k.name, g.points) + kLegendGap;
        const float cellsW = g.columnW * static_cast<float>(g.columns) + kLegendColumnGap * static_cast<float>(g.columns - 1);
        g.width = std::max(cellsW, keysW) - kLegendGap + 2 * kLegendPad;
        g.height = g.rowH * static_cast<float>(g.perColumn + (g.keys.empty() ? 0 : 1)) + 2 * kLegendPad;
        return g;
    }

    void drawLegend(const Legend& g, const Rect& at) {
        if (g.rows.empty()) return;
        s_.DrawWidth = w_.thin;
        s_.FilledBox(at.left, at.top, at.right, at.bottom, kWhite);
        line(at.left, at.top, at.right, at.top, kBlack, w_.thin);
        line(at.right, at.top, at.right, at.bottom, kBlack, w_.thin);
        line(at.right, at.bottom, at.left, at.bottom, kBlack, w_.thin);
        line(at.left, at.bottom, at.left, at.top, kBlack, w_.thin);

        for (size_t i = 0; i < g.rows.size(); ++i) {
            const Legend::Row& r = g.rows[i];
            const size_t column = i / g.perColumn, place = i % g.perColumn;
            const float left = at.left + kLegendPad + static_cast<float>(column) * (g.columnW + kLegendColumnGap);
            const float mid = at.top + kLegendPad + g.rowH * static_cast<float>(place) + g.rowH / 2;
            if (r.marker >= 0) {
                marker(r.marker, left + kMarkerRadius + 0.5f, mid, r.fill);
            } else {
                s_.ForeColor = kUnnamedColour;
                s_.DrawWidth = 1;
                s_.FilledCircle(left + kMarkerRadius + 0.5f, mid, kUnnamedRadius, kUnnamedColour);
            }
            float x = left + kLegendMarkerCell;
            for (size_t c = 0; c < 4; ++c) {
                if (g.colW[c] <= 0) continue;
                // the counts and means stand right-aligned in their columns
                const float w = width(r.cells[c], g.points);
                const float x0 = (c == 1 || c == 2) ? x + g.colW[c] - w : x;
                text(x0, mid - g.textH / 2, r.cells[c], g.points);
                x += g.colW[c] + kLegendGap;
            }
        }
        if (!g.keys.empty()) {
            const float mid = at.top + kLegendPad + g.rowH * static_cast<float>(g.perColumn) + g.rowH / 2;
            float x = at.left + kLegendPad;
            for (const Legend::Key& k : g.keys) {
                line(x, mid, x + kLegendSample, mid, kBlack, k.width, k.style);
                x += kLegendSample + 1;
                text(x, mid - g.textH / 2, k.name, g.points);
                x += width(k.name, g.points) + kLegendGap;
            }
        }
    }

private:
    DrawSurface& s_;
    const DepthPlot& plot_;
    const DepthFigureLayout& L_;
    Widths w_;
};

}  // namespace

MarkerShape MarkerShapeOf(int marker) {
    const int k = ((marker % kMarkerShapeCount) + kMarkerShapeCount) % kMarkerShapeCount;
    return static_cast<MarkerShape>(k);
}

Color LineColourOf(Color bar) {
    const int r = bar & 0xFF, g = (bar >> 8) & 0xFF, b = (bar >> 16) & 0xFF;
    const double lum = 0.299 * r + 0.587 * g + 0.114 * b;
    constexpr double kPalest = 140;
    if (lum <= kPalest) return bar & 0xFFFFFF;
    const double f = kPalest / lum;
    auto dim = [f](int c) { return static_cast<int>(std::lround(c * f)); };
    return rgb(dim(r), dim(g), dim(b));
}

float DepthFigureLayout::xOf(const DepthPlot& plot, float n) const {
    const float span = plot.NAxis.To - plot.NAxis.From;
    return PlotLeft + (n - plot.NAxis.From) / span * (PlotRight - PlotLeft);
}

float DepthFigureLayout::yOf(const DepthPlot& plot, float y) const {
    const float span = plot.YAxis.To - plot.YAxis.From;
    return PlotTop + (y - plot.YAxis.From) / span * (PlotBottom - PlotTop);
}

DepthFigureLayout LayoutDepthFigure(const NchiProject& project, const DepthPlot& plot, float printableWidthMm,
                                    float printableHeightMm, float legendRoom) {
    const bool title = !project.FigName.empty();
    const bool titleOnTop = ChoiceOf(project.FigNamePos, 5) < 3;
    DepthFigureLayout L;
    L.PlotLeft = project.PageMargin[0] + kLeftLabelsRoom;
    L.PlotRight = printableWidthMm - kDepthRightRoom;
    L.PlotTop = std::max(project.PageMargin[1] + 3, kHeaderRoom) + kTopLabelsRoom + (title && titleOnTop ? kTitleRoom : 0);
    L.PlotBottom = printableHeightMm - std::max(project.PageMargin[1] + kDepthFooterRoom, 12.0f) -
                   (title && !titleOnTop ? kTitleRoom : 0) - (plot.LeftOut.empty() ? 0 : kNoteRoom) - legendRoom;
    // a page too small for the margins still gets a box of some size
    if (L.PlotRight - L.PlotLeft < 20) L.PlotRight = L.PlotLeft + 20;
    if (L.PlotBottom - L.PlotTop < 20) L.PlotBottom = L.PlotTop + 20;
    return L;
}

std::string DepthFigureOutput::emptyText() const { return kNoStrataText; }

PageOutcome DepthFigureOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page != 1) return PageOutcome::Empty;
    if (context.ClearFirst) surface.Cls();
    const DepthFigureSwitches& sw = context.Settings.DepthFigure;
    DepthPlot made;
    const DepthPlot& plot = plot_ ? *plot_ : (made = MakeDepthPlot(context.Project, context.Stats, sw));
    if (plot.NamedStrata == 0) return PageOutcome::Empty;

    const float W = PrintableWidthMm(page_), H = PrintableHeightMm(page_);
    const Widths widths = widthsFor(context);
    surface.SetScaleMode(kScaleMillimetres);

    // The legend goes in a corner of the box that no marker or line comes
    // near (lower right, upper right, lower left, upper left); when there is
    // none, below the box, which shrinks to make room for it.
    // the figure's own title (図名), not the histogram's
    NchiProject titled = context.Project;
    titled.FigName = context.Settings.DepthFigure.Title;
    DepthFigureLayout L = LayoutDepthFigure(titled, plot, W, H);
    const float noteRoom = plot.LeftOut.empty() ? 0.0f : kNoteRoom;
    Legend legend;
    std::optional<Rect> legendAt;
    {
        Painter measuring(surface, plot, L, widths);
        legend = measuring.measureLegend(context.Project, context.Settings, sw);
        // a legend wider than the box and its labels takes smaller letters
        const float room = L.PlotRight - L.PlotLeft + kLeftLabelsRoom;
        for (int i = 0; i < 2 && legend.width > room && legend.points > kSmallestLegendPoints; ++i)
            legend = measuring.measureLegend(
                context.Project, context.Settings, sw,
                std::max(kSmallestLegendPoints, legend.points * room / legend.width - 0.25f));
        const std::vector<Segment> lines = measuring.strataSegments(context.Project, sw);
        const float w = legend.width, h = legend.height;
        const float l = L.PlotLeft + kLegendInset, r = L.PlotRight - kLegendInset;
        const float t = L.PlotTop + kLegendInset, b = L.PlotBottom - kLegendInset;
        for (const Rect& corner : {Rect{r - w, b - h, r, b}, Rect{r - w, t, r, t + h}, Rect{l, b - h, l + w, b},
                                   Rect{l, t, l + w, t + h}}) {
            if (legend.rows.empty()) break;
            if (corner.left < l || corner.top < t) break;  // larger than the box
            if (measuring.clearOfData(corner, lines)) {
                legendAt = corner;
                break;
            }
        }
    }
    const bool legendBelow = !legend.rows.empty() && !legendAt;
    if (legendBelow) {
        L = LayoutDepthFigure(titled, plot, W, H, legend.height + kLegendInset);
        const float top = L.PlotBottom + noteRoom + kLegendInset;
        const float left = std::max(L.PlotLeft - kLeftLabelsRoom, L.PlotRight - legend.width);
        legendAt = Rect{left, top, left + legend.width, top + legend.height};
    }

    Painter p(surface, plot, L, widths);
    p.axes();

    if (!plot.Unnamed.empty()) {
        surface.ForeColor = kUnnamedColour;
        surface.DrawWidth = 1;
        p.points(plot.Unnamed, [&](float x, float y) { surface.FilledCircle(x, y, kUnnamedRadius, kUnnamedColour); });
    }
    for (const DepthStratum& s : plot.Strata) {
        const Color fill = ColourOf(context.Project.Strata[static_cast<size_t>(s.Stratum)].BarColor);
        p.points(s.Points, [&](float x, float y) { p.marker(s.Marker, x, y, fill); });
    }
    p.strataLines(p.strataSegments(context.Project, sw));
    p.box();
    if (legendAt) p.drawLegend(legend, *legendAt);

    if (!plot.LeftOut.empty())
        p.text(L.PlotLeft, L.PlotBottom + 1.5f, leftOutNote(plot.LeftOut), kLegendPoints);

    // title, owner caption, header and footer as on the histogram page; the
    // title stands above or below the plot and its labels
    FigureFrame frame = PlainPageFrame(titled, context.Settings, W, H);
    const float labelsTop = L.PlotTop - kTopLabelsRoom + 1;
    const float bottom = legendBelow ? legendAt->bottom + 1.0f : L.PlotBottom + (plot.LeftOut.empty() ? 1.0f : kNoteRoom);
    frame.Extents.Left = L.PlotLeft - kLeftLabelsRoom - frame.OriginX;
    frame.Extents.Right = L.PlotRight - frame.OriginX;
    frame.Extents.Top = frame.PageTopY - labelsTop;
    frame.Extents.Bottom = frame.PageTopY - bottom;
    DrawPageFurniture(surface, titled, frame);
    return PageOutcome::Drawn;
}

}  // namespace nchi
