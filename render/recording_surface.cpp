/*
 * Appends each drawing call to a public list of primitives, in call order, so that a caller can
 * inspect what would have been drawn. The drawing methods share one helper that fills the common
 * fields and then add what is special to their kind. Clearing empties the list but keeps a count
 * of the clears.
 */
#include "render/recording_surface.h"

#include "render/fonts.h"

namespace nchi {

RecordingSurface::RecordingSurface(double widthMm, double heightMm, double dotMm)
    : widthMm_(widthMm), heightMm_(heightMm), dotMm_(dotMm) {}

// Matches the whole text exactly and returns copies, which outlive a later clear.
std::vector<Primitive> RecordingSurface::texts(const std::string& text) const {
    std::vector<Primitive> out;
    for (const Primitive& p : primitives)
        if (p.kind == PrimitiveKind::Text && p.text == text) out.push_back(p);
    return out;
}

namespace {
// Takes font name and size from the surface's current state for every kind; drawText then
// overwrites both with its own arguments.
Primitive primitive(PrimitiveKind kind, double x1, double y1, double x2, double y2, const DrawSurface& s,
                    int widthDots, Color color) {
    Primitive p;
    p.kind = kind;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.font = s.FontName;
    p.sizePt = s.FontSize;
    p.widthDots = widthDots;
    p.color = color;
    return p;
}
}  // namespace

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, Color color, int widthDots, int style) {
    Primitive p = primitive(PrimitiveKind::Line, x1, y1, x2, y2, *this, widthDots, color);
    p.style = style;
    primitives.push_back(std::move(p));
}

// `corners` must hold at least one x, y pair, as the first is read unchecked. The outline goes to
// `color` and the inside to `fill`.
void RecordingSurface::fillPolygon(const std::vector<double>& corners, Color fill, Color outline, int widthDots) {
    Primitive p = primitive(PrimitiveKind::Polygon, corners[0], corners[1], corners[0], corners[1], *this, widthDots,
                            outline);
    p.fill = fill;
    p.corners = corners;
    primitives.push_back(std::move(p));
}

void RecordingSurface::fillCircle(double x, double y, double radius, Color fill, Color outline, int widthDots) {
    // The radius fills both x2 and y2; neither is a coordinate here.
    Primitive p = primitive(PrimitiveKind::Circle, x, y, radius, radius, *this, widthDots, outline);
    p.fill = fill;
    primitives.push_back(std::move(p));
}

// Corners are kept in the order given: a box from (30, 20) to (10, 5) is not normalized.
void RecordingSurface::fillBox(double x1, double y1, double x2, double y2, Color color, int widthDots) {
    primitives.push_back(primitive(PrimitiveKind::Box, x1, y1, x2, y2, *this, widthDots, color));
}

void RecordingSurface::drawText(double x, double y, const std::string& text, const std::string& font,
                                double sizePt, Color color) {
    // The cell comes from the measured extent: a text at x = 10 that is 24.5 mm wide gets x2 =
    // 34.5. The string itself is stored as passed, which is what texts() compares.
    const TextExtentMm e = measureText(text, font, sizePt);
    Primitive p = primitive(PrimitiveKind::Text, x, y, x + e.width, y + e.height, *this, DrawWidth, color);
    p.font = font;
    p.sizePt = sizePt;
    p.text = text;
    primitives.push_back(std::move(p));
}

double RecordingSurface::measureWidth(const std::string& text, const std::string& font, double sizePt) {
    return measureText(text, font, sizePt).width;
}

double RecordingSurface::measureHeight(const std::string& text, const std::string& font, double sizePt) {
    return measureText(text, font, sizePt).height;
}

void RecordingSurface::clear() {
    primitives.clear();
    ++clearCount;
}

}  // namespace nchi
