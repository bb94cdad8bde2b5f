/*
 * Turns drawing calls in the current unit into back-end calls in millimetres. Lines and shapes
 * have their coordinates converted by toMmX and toMmY, are dropped when a value is not finite, and
 * get a line width of at least one dot before the virtual back end draws them. Text measurement
 * runs the other way, from back-end millimetres to the current unit. Font, colour, origin and
 * position are shared state that lasts from one call to the next.
 */
#include "render/draw_surface.h"

#include <cmath>

namespace nchi {

double DrawSurface::unitMm() const { return scaleMode_ == kScaleTwips ? 25.4 / 1440.0 : 1.0; }

// A mode other than kScaleTwips becomes millimetres. Because the origin is reset, ScaleLeft and
// ScaleTop must be set after this call, not before.
void DrawSurface::SetScaleMode(int mode) {
    scaleMode_ = mode == kScaleTwips ? kScaleTwips : kScaleMillimetres;
    ScaleLeft = 0;
    ScaleTop = 0;
}

float DrawSurface::ScaleWidth() const { return static_cast<float>(widthMm() / unitMm()); }
float DrawSurface::ScaleHeight() const { return static_cast<float>(heightMm() / unitMm()); }

// In twips with ScaleLeft 1440, an x of 2880 gives (2880 - 1440) * 25.4 / 1440 = 25.4 mm.
double DrawSurface::toMmX(float x) const { return (static_cast<double>(x) - ScaleLeft) * unitMm(); }
double DrawSurface::toMmY(float y) const { return (static_cast<double>(y) - ScaleTop) * unitMm(); }

namespace {
bool finite(double a, double b, double c = 0, double d = 0) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}
}  // namespace

void DrawSurface::Line(float x1, float y1, float x2, float y2) {
    if (!finite(toMmX(x1), toMmY(y1), toMmX(x2), toMmY(y2))) return;
    drawLine(toMmX(x1), toMmY(y1), toMmX(x2), toMmY(y2), ForeColor, DrawWidth < 1 ? 1 : DrawWidth,
             DrawStyle == kDashedLine ? kDashedLine : kSolidLine);
}

void DrawSurface::FilledPolygon(const std::vector<SurfacePoint>& corners, Color fill) {
    std::vector<double> mm;
    mm.reserve(corners.size() * 2);
    for (const SurfacePoint& p : corners) {
        mm.push_back(toMmX(p.x));
        mm.push_back(toMmY(p.y));
        // One bad corner drops the whole polygon, not just that corner.
        if (!finite(mm[mm.size() - 2], mm.back())) return;
    }
    if (corners.size() < 3) return;
    fillPolygon(mm, fill, ForeColor, DrawWidth < 1 ? 1 : DrawWidth);
}

void DrawSurface::FilledCircle(float x, float y, float radius, Color fill) {
    const double r = radius * unitMm();
    // A radius of zero or less draws nothing, not even an outline.
    if (!finite(toMmX(x), toMmY(y), r) || !(r > 0)) return;
    fillCircle(toMmX(x), toMmY(y), r, fill, ForeColor, DrawWidth < 1 ? 1 : DrawWidth);
}

void DrawSurface::FilledBox(float x1, float y1, float x2, float y2, Color color) {
    if (!finite(toMmX(x1), toMmY(y1), toMmX(x2), toMmY(y2))) return;
    fillBox(toMmX(x1), toMmY(y1), toMmX(x2), toMmY(y2), color, DrawWidth < 1 ? 1 : DrawWidth);
}

float DrawSurface::TextWidth(const std::string& text) {
    return static_cast<float>(measureWidth(text, FontName, FontSize) / unitMm());
}

float DrawSurface::TextHeight(const std::string& text) {
    return static_cast<float>(measureHeight(text, FontName, FontSize) / unitMm());
}

void DrawSurface::PrintText(const std::string& text) {
    if (!finite(toMmX(CurrentX), toMmY(CurrentY))) return;
    drawText(toMmX(CurrentX), toMmY(CurrentY), text, FontName, FontSize, ForeColor);
}

void DrawSurface::PrintTextAt(float x, float y, const std::string& text, const std::string& face, float points,
                              Color color) {
    // Font, colour and position stay set afterwards, so a later Line takes this colour too.
    FontName = face;
    FontSize = points;
    ForeColor = color;
    CurrentX = x;
    CurrentY = y;
    PrintText(text);
}

float DrawSurface::TextWidthIn(const std::string& text, const std::string& face, float points) {
    FontName = face;
    FontSize = points;
    return TextWidth(text);
}

float DrawSurface::TextHeightIn(const std::string& text, const std::string& face, float points) {
    FontName = face;
    FontSize = points;
    return TextHeight(text);
}

}  // namespace nchi
