/*
 * Turns a soil reading into one of a fixed set of patterns and draws that pattern's marks clipped
 * to a polygon. The marks come from row, column or diagonal numbers multiplied by a spacing, so
 * their places depend on the surface's origin and not on the polygon. Lines are cut by
 * SegmentInsidePolygon, while dots and circles are kept or dropped whole by circleFits; both rest
 * on the even-odd test of PointInPolygon. DrawSoilPattern borrows the surface's pen settings and
 * puts them back at the end.
 */
#include "render/soil_pattern.h"

#include <algorithm>
#include <cmath>

namespace nchi {

SoilPattern PatternOfSoil(const SoilReading& soil) {
    if (soil.Fill) return SoilPattern::Fill;
    switch (soil.Main) {
    case MainSoil::Gravel: return SoilPattern::Gravel;
    case MainSoil::Sand: return SoilPattern::Sand;
    // The silt flag counts only for cohesive soil; a sand or gravel with the flag set keeps its
    // own pattern.
    case MainSoil::Cohesive: return soil.Silt ? SoilPattern::Silt : SoilPattern::Clay;
    case MainSoil::Rock: return SoilPattern::Rock;
    case MainSoil::None: break;
    }
    return SoilPattern::Blank;
}

SoilPattern PatternOfLayer(std::string_view name, std::string_view symbol) {
    return PatternOfSoil(ReadLayerSoil(name, symbol));
}

const char* SoilPatternName(SoilPattern pattern) {
    switch (pattern) {
    case SoilPattern::Sand: return "砂";
    case SoilPattern::Gravel: return "礫";
    case SoilPattern::Clay: return "粘土";
    case SoilPattern::Silt: return "シルト";
    case SoilPattern::Fill: return "盛土";
    case SoilPattern::Rock: return "岩";
    case SoilPattern::Blank: break;
    }
    return "";
}

// Each channel moves from 255 towards its own value by the clamped strength, so the result stays
// within 0 to 255. At strength 0.35 a channel of 0 becomes 255 - 89.25, rounded to 166, and one of
// 255 stays 255.
Color LightTint(Color color, float strength) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    auto mix = [s](int c) { return static_cast<int>(std::lround(255.0f - (255.0f - static_cast<float>(c)) * s)); };
    return rgb(mix(color & 0xFF), mix((color >> 8) & 0xFF), mix((color >> 16) & 0xFF));
}

// Counts the edges crossed by a ray going from the point towards greater x; an odd count means
// inside. An empty polygon gives false, since the loop never runs.
bool PointInPolygon(SurfacePoint p, const std::vector<SurfacePoint>& polygon) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const SurfacePoint& a = polygon[i];
        const SurfacePoint& b = polygon[j];
        // One end must be strictly below the ray's y and the other not, so a corner shared by two
        // edges is not counted twice by mistake. Level edges fail the test too, which keeps the
        // divisor below from being zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (b.x - a.x) / (static_cast<double>(b.y) - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

std::vector<std::pair<SurfacePoint, SurfacePoint>> SegmentInsidePolygon(SurfacePoint a, SurfacePoint b,
                                                                        const std::vector<SurfacePoint>& polygon) {
    // Cuts the segment wherever it meets an edge and keeps the stretches that lie inside. For a
    // square from 0 to 10 and a segment from (-5, 5) to (15, 5) the cuts are 0, 0.25, 0.75 and 1;
    // only the middle stretch is inside, giving (0, 5) to (10, 5).
    std::vector<std::pair<SurfacePoint, SurfacePoint>> out;
    if (polygon.size() < 3) return out;
    // where the segment crosses the polygon's edges, as fractions of a-b
    std::vector<double> cuts{0.0, 1.0};
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ex = static_cast<double>(polygon[i].x) - polygon[j].x;
        const double ey = static_cast<double>(polygon[i].y) - polygon[j].y;
        const double den = dx * ey - dy * ex;
        // An edge parallel to the segment has no single crossing; its neighbours supply the cuts
        // at its ends.
        if (std::fabs(den) < 1e-12) continue;
        const double qx = static_cast<double>(polygon[j].x) - a.x, qy = static_cast<double>(polygon[j].y) - a.y;
        const double t = (qx * ey - qy * ex) / den;
        const double u = (qx * dy - qy * dx) / den;
        // t is the place along the segment and u the place along the edge. The ends 0 and 1 are in
        // the list already, so t leaves them out, while u takes in both corners.
        if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    auto at = [&](double t) {
        return SurfacePoint{static_cast<float>(a.x + dx * t), static_cast<float>(a.y + dy * t)};
    };
    double lastEnd = -1;  // where the last piece kept ends
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        // A crossing at a corner can be found on both edges that meet there, which leaves a
        // stretch of no length.
        if (cuts[k + 1] - cuts[k] < 1e-9) continue;
        // No edge is crossed between two neighbouring cuts, so the midpoint answers for the whole
        // stretch.
        if (!PointInPolygon(at((cuts[k] + cuts[k + 1]) / 2), polygon)) continue;
        // Exact comparison works here because lastEnd is copied from an element of cuts.
        if (!out.empty() && lastEnd == cuts[k]) {
            // a piece that goes on where the last one stopped (through a corner)
            out.back().second = at(cuts[k + 1]);
        } else {
            out.emplace_back(at(cuts[k]), at(cuts[k + 1]));
        }
        lastEnd = cuts[k + 1];
    }
    return out;
}

namespace {

struct PatternBounds {
    double left, top, right, bottom;
};

PatternBounds patternBoundsOf(const std::vector<SurfacePoint>& polygon) {
    // Reads the first corner unchecked, so the polygon must not be empty; DrawSoilPattern has
    // turned away fewer than three corners by then.
    PatternBounds b{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
    for (const SurfacePoint& p : polygon) {
        b.left = std::min<double>(b.left, p.x);
        b.right = std::max<double>(b.right, p.x);
        b.top = std::min<double>(b.top, p.y);
        b.bottom = std::max<double>(b.bottom, p.y);
    }
    return b;
}

// Draws the part of a line inside the polygon.
void patternLine(DrawSurface& s, const std::vector<SurfacePoint>& polygon, double x1, double y1, double x2,
                 double y2) {
    const SurfacePoint a{static_cast<float>(x1), static_cast<float>(y1)};
    const SurfacePoint b{static_cast<float>(x2), static_cast<float>(y2)};
    for (const auto& [p, q] : SegmentInsidePolygon(a, b, polygon)) s.Line(p.x, p.y, q.x, q.y);
}

// Whether a circle lies wholly inside the polygon: its centre inside and
// no edge nearer than the radius.
bool circleFits(double x, double y, double r, const std::vector<SurfacePoint>& polygon) {
    if (!PointInPolygon({static_cast<float>(x), static_cast<float>(y)}, polygon)) return false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = polygon[j].x, ay = polygon[j].y;
        const double ex = polygon[i].x - ax, ey = polygon[i].y - ay;
        const double len2 = ex * ex + ey * ey;
        // The nearest point of the edge to the centre, as a fraction held to the edge's ends. An
        // edge of no length falls back to its corner instead of dividing by zero.
        double t = len2 > 0 ? ((x - ax) * ex + (y - ay) * ey) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = ax + ex * t - x, py = ay + ey * t - y;
        if (px * px + py * py < r * r) return false;
    }
    return true;
}

// Rows of marks on a staggered grid: every `dy` down, every `dx` across,
// odd rows moved by half of `dx`.
template <typename Mark>
void patternStaggered(const PatternBounds& b, double dx, double dy, Mark mark) {
    // Rounding down starts at or above the top edge: with dy 3 and a top of 7 the first row is 2,
    // at y 6. Marks that reach downwards from their row, as the rock joints do, need that row.
    const long firstRow = static_cast<long>(std::floor(b.top / dy));
    const long lastRow = static_cast<long>(std::ceil(b.bottom / dy));
    for (long row = firstRow; row <= lastRow; ++row) {
        const double y = row * dy;
        // Comparing with zero, not one, also catches negative odd rows, whose remainder is -1.
        const double shift = (row % 2 != 0) ? dx / 2 : 0;
        // One more column on each side lets in marks centred outside the bounds that still reach
        // into them.
        const long first = static_cast<long>(std::floor((b.left - shift) / dx)) - 1;
        const long last = static_cast<long>(std::ceil((b.right - shift) / dx)) + 1;
        for (long col = first; col <= last; ++col) mark(col * dx + shift, y, row);
    }
}

}  // namespace

void DrawSoilPattern(DrawSurface& s, SoilPattern pattern, const std::vector<SurfacePoint>& polygon,
                     const PatternStyle& style) {
    if (polygon.size() < 3 || pattern == SoilPattern::Blank) return;
    // Infinite or undefined coordinates would make the row and column numbers below meaningless,
    // so nothing is drawn.
    for (const SurfacePoint& p : polygon)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const PatternBounds b = patternBoundsOf(polygon);
    if (b.right - b.left <= 0 || b.bottom - b.top <= 0) return;
    // spacing in the surface's unit: millimetres times the pattern's size
    const double unit = (s.ScaleMode() == kScaleTwips ? 1440.0 / 25.4 : 1.0) * std::max(0.1f, style.size);
    // All early returns come before this point, so the settings saved here are restored on every
    // path that changes them.
    const Color oldColor = s.ForeColor;
    const int oldWidth = s.DrawWidth;
    const int oldStyle = s.DrawStyle;
    s.ForeColor = style.ink;
    s.DrawWidth = std::max(1, style.lineDots);
    s.DrawStyle = kSolidLine;
    switch (pattern) {
    case SoilPattern::Sand: {
        // dots 0.5 mm across, 2 mm apart
        const double r = 0.25 * unit;
        // On a surface in twips at size 1 a unit is about 56.7, so the dots stand about 113 twips
        // apart. The size is held to at least 0.1, which keeps every step above zero and the loops
        // finite.
        patternStaggered(b, 2.0 * unit, 1.6 * unit, [&](double x, double y, long) {
            if (circleFits(x, y, r, polygon))
                s.FilledCircle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), style.ink);
        });
        break;
    }
    case SoilPattern::Gravel: {
        // open circles 1.8 mm across
        const double r = 0.9 * unit;
        patternStaggered(b, 4.0 * unit, 3.0 * unit, [&](double x, double y, long) {
            if (circleFits(x, y, r, polygon))
                s.FilledCircle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), kWhite);
        });
        break;
    }
    case SoilPattern::Clay: {
        const double dy = 1.5 * unit;
        // The lines start and end one unit outside the bounds, so the clipping sets both ends on
        // the polygon's edges.
        for (long row = static_cast<long>(std::floor(b.top / dy)); row * dy <= b.bottom; ++row)
            patternLine(s, polygon, b.left - 1, row * dy, b.right + 1, row * dy);
        break;
    }
    case SoilPattern::Silt: {
        // dashes 2 mm long with 1 mm gaps, each row moved by half a step
        const double dash = 2.0 * unit;
        patternStaggered(b, 3.0 * unit, 1.5 * unit, [&](double x, double y, long) {
            patternLine(s, polygon, x - dash / 2, y, x + dash / 2, y);
        });
        break;
    }
    case SoilPattern::Fill: {
        // lines at 45 degrees both ways, 2.5 mm apart across the lines
        const double step = 2.5 * unit * std::sqrt(2.0);
        const double h = b.bottom - b.top;
        // down-right lines x - y = c, up-right lines x + y = c
        for (long k = static_cast<long>(std::floor((b.left - b.bottom) / step)); k * step <= b.right - b.top; ++k) {
            const double c = k * step;
            patternLine(s, polygon, c + b.top, b.top, c + b.top + h, b.bottom);
        }
        // Over the bounds x + y runs from left + top to right + bottom; for a box from 0 to 10
        // that is 0 to 20, where x - y ran from -10 to 10.
        for (long k = static_cast<long>(std::floor((b.left + b.top) / step)); k * step <= b.right + b.bottom; ++k) {
            const double c = k * step;
            patternLine(s, polygon, c - b.top, b.top, c - b.top - h, b.bottom);
        }
        break;
    }
    case SoilPattern::Rock: {
        // blocks: horizontal joints 3 mm apart, upright joints 4 mm apart
        // moved by half a block on every other course
        const double dy = 3.0 * unit;
        for (long row = static_cast<long>(std::floor(b.top / dy)); row * dy <= b.bottom; ++row)
            patternLine(s, polygon, b.left - 1, row * dy, b.right + 1, row * dy);
        // Uses the same dy as the level joints, so each upright joint spans exactly one course.
        patternStaggered(b, 4.0 * unit, dy, [&](double x, double y, long) {
            patternLine(s, polygon, x, y, x, y + dy);
        });
        break;
    }
    case SoilPattern::Blank: break;
    }
    s.ForeColor = oldColor;
    s.DrawWidth = oldWidth;
    s.DrawStyle = oldStyle;
}

void DrawSoilPatternBox(DrawSurface& s, SoilPattern pattern, float x1, float y1, float x2, float y2,
                        const PatternStyle& style) {
    // Sorting the corners lets a box be given from any corner; one without width or height draws
    // nothing.
    const float l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    DrawSoilPattern(s, pattern, {{l, t}, {r, t}, {r, b}, {l, b}}, style);
}

void DrawSoilArea(DrawSurface& s, SoilPattern pattern, const std::vector<SurfacePoint>& polygon, Color background,
                  const PatternStyle& style) {
    if (polygon.size() < 3) return;
    // The background goes first, as it would cover the marks; a Blank pattern still gets it.
    s.FilledPolygon(polygon, background);
    DrawSoilPattern(s, pattern, polygon, style);
}

}  // namespace nchi
