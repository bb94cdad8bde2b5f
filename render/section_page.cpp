/*
 * Draws a geological section over one or more landscape pages. When the output is built, the plot
 * frame follows from the paper and the scales from the frame and the section's extent. Each page
 * then shows its own stretch of metres: drawPage makes a painter for it, which cuts lines and
 * areas to that stretch, maps metres to millimetres and paints in layers from the grid up to the
 * frame and legend. The painter's steps share the surface's pen and font, so each sets what it
 * needs, and dashed lines are set back to solid.
 */
#include "render/section_page.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/analysis/geodesy.h"
#include "core/base/number_format.h"
#include "render/sheet_output.h"  // LineDots
#include "render/soil_pattern.h"

namespace nchi {

namespace {

constexpr const char* kSecFace = "ＭＳ Ｐゴシック";
constexpr const char* kSecTitleFace = "ＭＳ ゴシック";
constexpr float kSecTitlePoints = 16;
constexpr float kSecNamePoints = 8;
constexpr float kSecSmallPoints = 6.5f;
constexpr float kSecNPoints = 6;
constexpr float kColumnWidth = 4;      // mm
constexpr float kPadLeft = 16;         // mm kept left of the first boring
constexpr float kPadRight = 24;        // mm kept right of the last (its N values)
constexpr Color kSecGrid = rgb(200, 200, 200);
constexpr Color kSecWater = rgb(0, 90, 200);
constexpr Color kUnnamedFill = rgb(245, 245, 245);

// With no decimals, -0.4 would read "-0"; a text made only of sign, zeros and point loses its
// sign.
std::string sectionFixed(double v, int decimals) {
    // halves away from zero on the decimal shown, as every picture of the program
    std::string s = formatNumber(v, decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0");
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0"
    return s;
}

// A polygon of the section (metres) cut to the stretch x0..x1.
std::vector<SectionPoint> clipped(const std::vector<SectionPoint>& poly, double x0, double x1) {
    // Cuts against one vertical edge: walks round the corners, keeps those inside and adds a point
    // where a side crosses. With edge 10, the side from (8, 2) to (12, 4) gives t = 0.5 and the
    // point (10, 3).
    const auto cut = [](const std::vector<SectionPoint>& in, double edge, bool keepAbove) {
        std::vector<SectionPoint> out;
        const auto inside = [&](const SectionPoint& p) { return keepAbove ? p.X >= edge : p.X <= edge; };
        for (size_t i = 0; i < in.size(); ++i) {
            const SectionPoint& a = in[i];
            // The modulo joins the last corner to the first, so the polygon comes without a
            // repeated corner.
            const SectionPoint& b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) {
                // Cannot divide by zero: the two ends lie on different sides of the edge, so their
                // X differ.
                const double t = (edge - a.X) / (b.X - a.X);
                out.push_back(SectionPoint{edge, a.Y + t * (b.Y - a.Y)});
            }
        }
        return out;
    };
    std::vector<SectionPoint> p = cut(poly, x0, true);
    // Fewer than three corners enclose nothing; the empty result tells area() to draw nothing.
    if (p.size() < 3) return {};
    p = cut(p, x1, false);
    return p.size() < 3 ? std::vector<SectionPoint>{} : p;
}

// A line cut to the stretch; false when nothing of it is left.
bool clipLine(SectionPoint& a, SectionPoint& b, double x0, double x1) {
    // Puts the left end first, in the caller's variables, so that a can only need cutting at x0
    // and b only at x1.
    if (a.X > b.X) std::swap(a, b);
    if (b.X < x0 || a.X > x1) return false;
    const auto at = [&](double x) { return b.X == a.X ? a.Y : a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X); };
    if (a.X < x0) a = SectionPoint{x0, at(x0)};
    if (b.X > x1) b = SectionPoint{x1, at(x1)};
    return true;
}

// The smallest round step whose marks lie at least leastMm apart on paper. At 1:200 with 8 mm
// wanted, 1 m gives 5 mm and is too tight, 2 m gives 10 mm and is taken.
double tickStep(double scale, double leastMm) {
    for (double step : {0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0})
        if (step * 1000.0 / scale >= leastMm) return step;
    return 10000;
}

// A stratum's colour as the page fills it: a tint, so that the soil
// pattern drawn over it can be read.
Color stratumColour(const NchiProject& p, int stratum) {
    // Also covers the -1 of a unit without a stratum, which would otherwise index outside the
    // table.
    if (stratum < 0 || stratum >= kSlotCount) return kUnnamedFill;
    return LightTint(ColourOf(p.Strata[static_cast<size_t>(stratum)].BarColor), 0.55f);
}

// Draws one page.
class SectionPainter {
public:
    SectionPainter(DrawSurface& s, const PageContext& c, const CrossSection& sec, const SectionScales& sc,
                   const SectionFrame& f, int page)
        : s_(s), p_(c.Project), sec_(sec), sc_(sc), f_(f) {
        // The pages' stretches join without gap or overlap: page 2 starts at the distance where
        // page 1 ends.
        x0_ = sc.FirstX + (page - 1) * sc.MetresPerPage;
        x1_ = x0_ + sc.MetresPerPage;
        thin_ = LineDots(c, std::max(1, c.Settings.ThinLine), 1);
        bold_ = LineDots(c, std::max(1, c.Settings.BoldLine), 2);
        // the section's own lines keep a width on paper that reads at a glance
        const auto dotsOf = [&](double mm, int least) {
            return std::max(least, static_cast<int>(std::lround(mm / std::max(1e-6, s.dotMm()))));
        };
        // At 600 dots per inch these are 6, 11 and 9 dots; on a coarse screen the bold width is
        // the lower limit.
        boundary_ = dotsOf(0.25, bold_);
        ground_ = dotsOf(0.45, bold_);
        water_ = dotsOf(0.4, bold_);
        // Wider than the water line by 0.5 mm, which leaves a white rim of about 0.25 mm on either
        // side.
        waterEdge_ = water_ + dotsOf(0.5, 2);
    }

    // Distance in metres to page millimetres. At 1:500 the first page starts at -8 m, so a boring
    // at 12 m lies 40 mm right of the frame's left edge.
    float X(double x) const { return f_.Left + static_cast<float>((x - x0_) * 1000.0 / sc_.Horizontal); }
    // Elevation grows upwards and page y downwards, hence the subtraction from the top elevation.
    float Y(double e) const { return f_.Top + static_cast<float>((sc_.TopElevation - e) * 1000.0 / sc_.Vertical); }
    // The tolerance absorbs rounding; a boring exactly where two pages meet is drawn on both.
    bool onPage(double x) const { return x >= x0_ - 1e-9 && x <= x1_ + 1e-9; }

    // Takes section metres, unlike the direct s_.Line calls, which take page millimetres. The cut
    // is in x only; heights rely on the scales having room for the whole section.
    void line(double xa, double ya, double xb, double yb, Color c, int width, bool dashed = false) {
        SectionPoint a{xa, ya}, b{xb, yb};
        if (!clipLine(a, b, x0_, x1_)) return;
        s_.ForeColor = c;
        s_.DrawWidth = width;
        s_.DrawStyle = dashed ? kDashedLine : kSolidLine;
        s_.Line(X(a.X), Y(a.Y), X(b.X), Y(b.Y));
        s_.DrawStyle = kSolidLine;
    }

    void area(const std::vector<SectionPoint>& corners, Color fill, SoilPattern pattern) {
        // Cut before the conversion, so that fill and soil pattern share the same outline and both
        // stop at the page's edge.
        const std::vector<SectionPoint> poly = clipped(corners, x0_, x1_);
        if (poly.empty()) return;
        std::vector<SurfacePoint> pts;
        for (const SectionPoint& q : poly) pts.push_back(SurfacePoint{X(q.X), Y(q.Y)});
        s_.ForeColor = fill;  // no outline of its own: the boundaries are drawn over it
        s_.DrawWidth = 1;
        s_.FilledPolygon(pts, fill);
        DrawSoilPattern(s_, pattern, pts, patternStyle());
    }
    PatternStyle patternStyle() const { return PatternStyle{0.8f, thin_, rgb(60, 60, 60)}; }

    void text(float x, float y, const std::string& t, float points, Color c = kBlack, const char* face = kSecFace) {
        s_.PrintTextAt(x, y, t, face, points, c);
    }
    float width(const std::string& t, float points, const char* face = kSecFace) {
        return s_.TextWidthIn(t, face, points);
    }
    float height(float points) { return s_.TextHeightIn("0", kSecFace, points); }

    void grid() {
        const double step = tickStep(sc_.Vertical, 8);
        // The elevation at the lower edge of the plot. With top 15, a height of 100 mm and 1:200
        // it is -5, and with a 2 m step the first grid line is at -4.
        const double bottomElevation = sc_.TopElevation - (f_.Bottom - f_.Top) * sc_.Vertical / 1000.0;
        const float h = height(kSecSmallPoints);
        for (double e = std::ceil(bottomElevation / step) * step; e <= sc_.TopElevation + 1e-9; e += step) {
            s_.ForeColor = kSecGrid;
            s_.DrawWidth = thin_;
            s_.Line(f_.Left, Y(e), f_.Right, Y(e));
            // Only the 0.5 m step needs a decimal; the larger steps give whole metres.
            const std::string t = sectionFixed(e, step < 1 ? 1 : 0);
            text(f_.Left - 1.5f - width(t, kSecSmallPoints), Y(e) - h / 2, t, kSecSmallPoints);
            text(f_.Right + 1.0f, Y(e) - h / 2, t, kSecSmallPoints);
        }
        text(f_.Left - 14, f_.Top - 2 * h - 1, "標高", kSecSmallPoints);
        text(f_.Left - 14, f_.Top - h - 1, "T.P.(m)", kSecSmallPoints);
        // distances along the bottom
        const double dstep = tickStep(sc_.Horizontal, 15);
        for (double x = std::ceil(x0_ / dstep) * dstep; x <= x1_ + 1e-9; x += dstep) {
            // The plot is wider than the section by the padding on both sides; distances before
            // the first boring or past the last get no mark.
            if (x < -1e-9 || x > sec_.Length + 1e-9) continue;
            s_.ForeColor = kBlack;
            s_.DrawWidth = thin_;
            s_.Line(X(x), f_.Bottom, X(x), f_.Bottom + 1.5f);
            const std::string t = sectionFixed(x, 0);
            text(X(x) - width(t, kSecSmallPoints) / 2, f_.Bottom + 2, t, kSecSmallPoints);
        }
        text(f_.Left - 14, f_.Bottom + 2, "距離(m)", kSecSmallPoints);
    }

    void areas() {
        for (const SectionGap& g : sec_.Gaps)
            for (const SectionArea& a : g.Areas)
                area(a.Corners, stratumColour(p_, a.Stratum), PatternOfLayer(a.Name, a.Symbol));
    }

    void boundaries() {
        for (const SectionGap& g : sec_.Gaps)
            for (const SectionLine& l : g.Lines)
                line(l.From.X, l.From.Y, l.To.X, l.To.Y, kBlack, boundary_, l.Dashed);
        // the ground
        for (size_t i = 0; i + 1 < sec_.Borings.size(); ++i) {
            // Straight from collar to collar. Pairs with one boring on another page are included
            // too, and line() cuts them, so the ground runs on across the page break.
            const SectionBoring &a = sec_.Borings[i], &b = sec_.Borings[i + 1];
            line(a.Distance, a.Collar, b.Distance, b.Collar, kBlack, ground_);
        }
        // the groundwater, on a white edge to be seen over any colour
        for (const SectionGap& g : sec_.Gaps)
            if (g.Water.size() == 2) {
                // The white edge has to come first, or it would cover the blue line.
                line(g.Water[0].X, g.Water[0].Y, g.Water[1].X, g.Water[1].Y, kWhite, waterEdge_);
                line(g.Water[0].X, g.Water[0].Y, g.Water[1].X, g.Water[1].Y, kSecWater, water_);
            }
    }

    void columns() {
        for (size_t i = 0; i < sec_.Borings.size(); ++i) {
            const SectionBoring& b = sec_.Borings[i];
            // A column is drawn whole or not at all, going by its centre line; it is not cut like
            // the lines and areas.
            if (!onPage(b.Distance)) continue;
            const float cx = X(b.Distance), l = cx - kColumnWidth / 2, r = cx + kColumnWidth / 2;
            // Units runs parallel to Borings. The fills go first, then the patterns, then the
            // outlines, as each would hide what lies beneath it.
            for (const SectionUnit& u : sec_.Units[i]) {
                s_.DrawWidth = 1;
                s_.FilledBox(l, Y(u.Top), r, Y(u.Bottom), stratumColour(p_, u.Stratum));
            }
            // each layer's own soil pattern
            double patternTop = 0;
            for (const SectionLayer& layer : b.Layers) {
                // A layer starts at the bottom of the one before, so one that reaches no deeper
                // has no thickness and is passed over without moving the top.
                if (!(layer.Bottom > patternTop)) continue;
                DrawSoilPatternBox(s_, PatternOfLayer(layer.Name, layer.Symbol), l, Y(b.Collar - patternTop), r,
                                   Y(b.Collar - layer.Bottom), patternStyle());
                patternTop = layer.Bottom;
            }
            s_.ForeColor = kBlack;
            s_.DrawWidth = bold_;
            s_.Line(l, Y(b.Collar), l, Y(b.bottom()));
            s_.Line(r, Y(b.Collar), r, Y(b.bottom()));
            s_.Line(l, Y(b.Collar), r, Y(b.Collar));
            // the layers inside a unit
            double top = 0;
            for (const SectionLayer& layer : b.Layers) {
                if (!(layer.Bottom > top)) continue;
                s_.ForeColor = kBlack;
                s_.DrawWidth = thin_;
                s_.Line(l, Y(b.Collar - layer.Bottom), r, Y(b.Collar - layer.Bottom));
                top = layer.Bottom;
            }
            s_.ForeColor = kBlack;
            s_.DrawWidth = bold_;
            // Reaches 1 mm past the column on both sides and is drawn after the layer lines, so
            // the end of the hole stands out from a mere layer boundary.
            s_.Line(l - 1, Y(b.bottom()), r + 1, Y(b.bottom()));
            // the N values
            const float nh = height(kSecNPoints);
            // Far above the page, so that the first value has room. lastY moves only when a value
            // is drawn, so each is compared with the last one visible; the tests need to come from
            // shallow to deep.
            float lastY = -1e9f;
            for (const SectionTest& t : b.Tests) {
                const float y = Y(b.Collar - t.Depth) - nh / 2;
                if (y < lastY + nh * 0.9f) continue;  // no room beside the one above
                // on white, to be read over the patterns
                s_.DrawWidth = 1;
                // The box is a little lower than the text cell, so it hides the pattern behind the
                // digits but not the value above.
                s_.FilledBox(r + 0.5f, y + 0.15f * nh, r + 1.1f + width(t.Text, kSecNPoints), y + 0.9f * nh, kWhite);
                text(r + 0.8f, y, t.Text, kSecNPoints);
                lastY = y;
            }
            // the groundwater mark
            if (b.WaterDepth) {
                const float wy = Y(b.Collar - *b.WaterDepth);
                s_.ForeColor = kSecWater;
                s_.DrawWidth = thin_;
                // A triangle standing on its tip, which touches the water level; it sits left of
                // the column because the N values take the right.
                s_.FilledPolygon({{l - 3.2f, wy - 1.6f}, {l - 0.8f, wy - 1.6f}, {l - 2.0f, wy}}, kSecWater);
                s_.Line(l - 3.4f, wy, l - 0.6f, wy);
            }
        }
    }

    // names, collar elevations and distances above the plot; a label that
    // would overlap its neighbour's goes a row higher (three rows)
    void heads() {
        const float lineName = height(kSecNamePoints), lineSmall = height(kSecSmallPoints);
        const float rowH = lineName + 2 * lineSmall + 0.4f;
        constexpr int kRows = 3;
        // The right edge of the last label in each row; the start value lets the first label go
        // into the lowest row.
        std::vector<float> lastRight(kRows, -1e9f);
        for (const SectionBoring& b : sec_.Borings) {
            if (!onPage(b.Distance)) continue;
            const float cx = X(b.Distance);
            const std::string elev = "孔口 " + sectionFixed(b.Collar, 2) + "m";
            const std::string dist = "距離 " + sectionFixed(b.Distance, 2) + "m";
            const float w = std::max({width(b.Name, kSecNamePoints), width(elev, kSecSmallPoints),
                                      width(dist, kSecSmallPoints)});
            // Labels 20 mm wide centred at 50, 60 and 85 mm: the first ends at 60 in row 0, the
            // second starts at 50 and moves to row 1, the third starts at 75 and fits row 0 again.
            // The top row takes whatever found no room below.
            int row = 0;
            while (row + 1 < kRows && cx - w / 2 < lastRight[static_cast<size_t>(row)] + 1) ++row;
            lastRight[static_cast<size_t>(row)] = cx + w / 2;
            const float top = f_.Top - 1 - (row + 1) * rowH;
            text(cx - width(b.Name, kSecNamePoints) / 2, top, b.Name, kSecNamePoints);
            text(cx - width(elev, kSecSmallPoints) / 2, top + lineName, elev, kSecSmallPoints);
            text(cx - width(dist, kSecSmallPoints) / 2, top + lineName + lineSmall, dist, kSecSmallPoints);
            s_.ForeColor = kSecGrid;
            s_.DrawWidth = thin_;
            s_.DrawStyle = kDashedLine;
            // A dashed leader from the label down to the collar, needed above all when the label
            // sits in a higher row.
            s_.Line(cx, top + lineName + 2 * lineSmall, cx, Y(b.Collar));
            s_.DrawStyle = kSolidLine;
        }
    }

    void frame() {
        s_.ForeColor = kBlack;
        s_.DrawWidth = thin_;
        s_.Line(f_.Left, f_.Top, f_.Right, f_.Top);
        s_.Line(f_.Right, f_.Top, f_.Right, f_.Bottom);
        s_.Line(f_.Right, f_.Bottom, f_.Left, f_.Bottom);
        s_.Line(f_.Left, f_.Bottom, f_.Left, f_.Top);
    }

    // The parameters are the page's printable size and hide the methods of the same names, hence
    // this-> for measuring text.
    void legend(float width, float height) {
        float x = f_.Left, y = f_.Bottom + 9;
        const float h = this->height(kSecSmallPoints);
        // Gathered from the whole section and not just this page's stretch, so every page carries
        // the same legend, in slot order.
        std::vector<int> used;
        for (const std::vector<SectionUnit>& us : sec_.Units)
            for (const SectionUnit& u : us)
                if (u.Stratum >= 0 && std::find(used.begin(), used.end(), u.Stratum) == used.end())
                    used.push_back(u.Stratum);
        std::sort(used.begin(), used.end());
        text(x, y, "凡例", kSecSmallPoints);
        x += this->width("凡例", kSecSmallPoints) + 3;
        const auto entry = [&](const std::string& label, auto&& swatch) {
            const float w = 9 + this->width(label, kSecSmallPoints) + 4;
            // An entry that would pass the right edge starts a new row, indented to the first
            // entry so the heading stays alone on the left.
            if (x + w > width) {
                x = f_.Left + this->width("凡例", kSecSmallPoints) + 3;
                y += h + 1.5f;
            }
            swatch(x, y + 0.3f, x + 7, y + h - 0.3f);
            text(x + 8, y, label, kSecSmallPoints);
            x += w;
        };
        for (int st : used)
            entry(p_.Strata[static_cast<size_t>(st)].Name, [&](float l, float t, float r, float b) {
                s_.DrawWidth = 1;
                s_.FilledBox(l, t, r, b, stratumColour(p_, st));
                s_.ForeColor = kBlack;
                s_.DrawWidth = thin_;
                s_.Line(l, t, r, t), s_.Line(r, t, r, b), s_.Line(r, b, l, b), s_.Line(l, b, l, t);
            });
        // the soil patterns drawn
        std::vector<SoilPattern> patterns;
        for (const SectionBoring& b : sec_.Borings)
            for (const SectionLayer& layer : b.Layers) {
                const SoilPattern sp = PatternOfLayer(layer.Name, layer.Symbol);
                // Blank has nothing to show and gets no entry; the others are listed once each,
                // however many layers use them.
                if (sp != SoilPattern::Blank && std::find(patterns.begin(), patterns.end(), sp) == patterns.end())
                    patterns.push_back(sp);
            }
        std::sort(patterns.begin(), patterns.end());
        for (SoilPattern sp : patterns)
            entry(SoilPatternName(sp), [&](float l, float t, float r, float b) {
                s_.DrawWidth = 1;
                s_.FilledBox(l, t, r, b, kWhite);
                DrawSoilPatternBox(s_, sp, l, t, r, b, patternStyle());
                s_.ForeColor = kBlack;
                s_.DrawWidth = thin_;
                s_.Line(l, t, r, t), s_.Line(r, t, r, b), s_.Line(r, b, l, b), s_.Line(l, b, l, t);
            });
        // These three entries explain signs that not every section has, so each appears only when
        // its sign occurs somewhere.
        bool unnamed = false, water = false, dashed = false;
        for (const std::vector<SectionUnit>& us : sec_.Units)
            for (const SectionUnit& u : us) unnamed = unnamed || u.Stratum < 0;
        for (const SectionBoring& b : sec_.Borings) water = water || b.WaterDepth.has_value();
        for (const SectionGap& g : sec_.Gaps)
            for (const SectionLine& l : g.Lines) dashed = dashed || l.Dashed;
        if (unnamed)
            entry("名前のない地層（柱状図のみ）", [&](float l, float t, float r, float b) {
                s_.DrawWidth = 1;
                s_.FilledBox(l, t, r, b, kUnnamedFill);
                s_.ForeColor = kBlack;
                s_.DrawWidth = thin_;
                s_.Line(l, t, r, t), s_.Line(r, t, r, b), s_.Line(r, b, l, b), s_.Line(l, b, l, t);
            });
        if (water)
            entry("地下水位（孔内水位の最も浅いもの）", [&](float l, float t, float r, float b) {
                s_.ForeColor = kSecWater;
                s_.DrawWidth = water_;
                s_.Line(l, (t + b) / 2, r, (t + b) / 2);
            });
        if (dashed)
            entry("未確認の境界（孔が達していない）", [&](float l, float t, float r, float b) {
            s_.ForeColor = kBlack;
            s_.DrawWidth = thin_;
            s_.DrawStyle = kDashedLine;
            s_.Line(l, (t + b) / 2, r, (t + b) / 2);
            s_.DrawStyle = kSolidLine;
        });
        y += h + 1.5f;
        std::string note = "ボーリング間の地層境界は柱状図から推定したものである。Ｎ値は柱状図の右に記す。"
                           "距離は GRS80 楕円体上の測地線距離（JGD2011）。";
        // One boring given in the old Tokyo datum is enough for the sentence on the conversion;
        // its description and accuracy are added only where they are known.
        if (std::any_of(sec_.Borings.begin(), sec_.Borings.end(), [](const SectionBoring& b) { return b.TokyoDatum; })) {
            note += "日本測地系の位置は PROJ で JGD2011 に変換";
            if (const std::optional<DatumShiftInfo> shift = TokyoShiftInfo()) {
                note += "（" + shift->Description;
                if (shift->AccuracyMetres > 0) note += "、精度 約" + sectionFixed(shift->AccuracyMetres, 0) + " m";
                note += "）";
            }
            note += "。";
        }
        // However many rows the legend takes, the note starts no lower than two text heights above
        // the page's end, which leaves the last line to the owner's caption.
        text(f_.Left, std::min(y, height - 2 * h), note, kSecSmallPoints);
    }

private:
    DrawSurface& s_;
    const NchiProject& p_;
    const CrossSection& sec_;
    const SectionScales& sc_;
    const SectionFrame& f_;
    double x0_ = 0, x1_ = 0;
    int thin_ = 1, bold_ = 2;
    int boundary_ = 2, ground_ = 3, water_ = 3, waterEdge_ = 5;  // device dots
};

}  // namespace

// The smallest of 1, 2, 2.5 or 5 times a power of ten that is not below v: 184 becomes 200, 305
// becomes 500, 600 becomes 1000. The tiny tolerance keeps a computed 500.0000000001 at 500. Values
// up to 1, and NaN, give 1, which keeps the logarithm valid.
double RoundScaleUp(double v) {
    if (!(v > 1)) return 1;
    double power = std::pow(10.0, std::floor(std::log10(v)));
    for (;;) {
        for (double m : {1.0, 2.0, 2.5, 5.0})
            if (m * power >= v * (1 - 1e-12)) return m * power;
        power *= 10;
    }
}

// The margins hold the elevations on the left, title and labels above, and distances, legend and
// note below. An A3 sheet with 400 by 277 mm printable leaves a plot of 368 by 217 mm.
SectionFrame SectionPlotFrame(float width, float height) {
    return SectionFrame{22, 34, width - 10, height - 26};
}

SectionScales ScalesOf(const CrossSection& section, const SectionFrame& frame) {
    SectionScales sc;
    const double plotW = frame.Right - frame.Left, plotH = frame.Bottom - frame.Top;
    // The 2 m spare is at least 1 m above and below once centred, and rounding the top up moves it
    // by less than 1 m, so the lowest point stays in the plot.
    const double range = std::max(1.0, section.Top - section.Bottom) + 2;
    // From 20 m down to -18 m on 217 mm: 40 m need 1:184, so 1:200. That shows 43.4 m, and the top
    // becomes 22.7 rounded up to 23.
    sc.Vertical = std::max(50.0, RoundScaleUp(range * 1000.0 / plotH));
    const double shown = plotH * sc.Vertical / 1000.0;
    sc.TopElevation = std::ceil(section.Top + (shown - (section.Top - section.Bottom)) / 2);
    const double room = plotW - kPadLeft - kPadRight;
    // A length of 100 m in 328 mm needs 1:305, so 1:500. The horizontal scale is not made larger
    // than the vertical one, so heights are not flattened.
    sc.Horizontal = std::max(sc.Vertical, RoundScaleUp(section.Length * 1000.0 / room));
    // Limits how steep the layers may look. Where this limit applies, the section no longer fits
    // one page and runs on to more.
    sc.Horizontal = std::min(sc.Horizontal, sc.Vertical * kMostExaggeration);
    sc.MetresPerPage = plotW * sc.Horizontal / 1000.0;
    sc.FirstX = -kPadLeft * sc.Horizontal / 1000.0;
    const double whole = section.Length + (kPadLeft + kPadRight) * sc.Horizontal / 1000.0;
    // Without the small deduction, a length that fills its pages exactly could gain an empty page
    // through rounding.
    sc.Pages = std::max(1, static_cast<int>(std::ceil(whole / sc.MetresPerPage - 1e-9)));
    return sc;
}

// Choice 1 is A4 and every other value A3.
QPageLayout SectionPageLayout(int paper) {
    return QPageLayout(QPageSize(paper == 1 ? QPageSize::A4 : QPageSize::A3), QPageLayout::Landscape,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

SectionOutput::SectionOutput(const NchiProject& project, const AppSettings& settings)
    : SectionOutput(MakeProjectSection(project), settings) {}

SectionOutput::SectionOutput(ProjectSection section, const AppSettings& settings)
    : section_(std::move(section)), page_(SectionPageLayout(ChoiceOf(settings.SectionPage.Paper, 1))) {
    frame_ = SectionPlotFrame(PrintableWidthMm(page_), PrintableHeightMm(page_));
    // Without a drawable section the scales keep their defaults; drawPage returns Empty before it
    // would use them.
    if (section_.Drawn) scales_ = ScalesOf(*section_.Drawn, frame_);
}

QString SectionOutput::jobName(int page) const {
    return NumberedJobName(kSectionJobName, page, pageCount());
}

PageOutcome SectionOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (!section_.Drawn || page < 1 || page > pageCount()) return PageOutcome::Empty;
    if (context.ClearFirst) surface.Cls();
    surface.SetScaleMode(kScaleMillimetres);
    const float width = PrintableWidthMm(page_), height = PrintableHeightMm(page_);
    // Holds references to the scales, the frame and the context, so it is made anew for each page
    // and ends with this call.
    SectionPainter painter(surface, context, *section_.Drawn, scales_, frame_, page);

    std::string title = std::string(kSectionTitle);
    if (!section_.Name.empty()) title += "　" + section_.Name;
    painter.text(frame_.Left, 0, title, kSecTitlePoints, kBlack, kSecTitleFace);
    char ratio[32];
    // %g drops needless zeros, giving "2.5" but "2" and not "2.0".
    std::snprintf(ratio, sizeof ratio, "%g", scales_.exaggeration());
    std::string scales = "縮尺　水平 1:" + sectionFixed(scales_.Horizontal, 0) + "　鉛直 1:" + sectionFixed(scales_.Vertical, 0) +
                         "（鉛直倍率 " + ratio + " 倍）";
    if (pageCount() > 1) scales += "　" + std::to_string(page) + "/" + std::to_string(pageCount());
    painter.text(frame_.Right - painter.width(scales, 9), 2, scales, 9);

    // The order decides what stays visible: the areas cover the grid lines, boundaries go over the
    // fills, and the columns over both. The frame comes late so that its edges are not painted
    // over.
    painter.grid();
    painter.areas();
    painter.boundaries();
    painter.columns();
    painter.heads();
    painter.frame();
    painter.legend(width, height);
    const std::string& owner = context.Project.OwnerCaption;
    if (!owner.empty())
        painter.text(width - painter.width(owner, kSecSmallPoints), height - painter.height(kSecSmallPoints), owner,
                     kSecSmallPoints);
    return PageOutcome::Drawn;
}

}  // namespace nchi
