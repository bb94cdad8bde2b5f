#include "render/recording_surface.h"

#include "render/fonts.h"

namespace nchi {

RecordingSurface::RecordingSurface(double widthMm, double heightMm, double dotMm)
    : widthMm_(widthMm), heightMm_(heightMm), dotMm_(dotMm) {}

std::vector<Primitive> RecordingSurface::texts(const std::string& text) const {
    std::vector<Primitive> out;
    for (const Primitive& p : primitives)
        if (p.kind == PrimitiveKind::Text && p.text == text) out.push_back(p);
    return out;
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, Color color, int widthDots) {
    primitives.push_back(Primitive{PrimitiveKind::Line, x1, y1, x2, y2, FontName, FontSize, widthDots, color, {}});
}

void RecordingSurface::fillBox(double x1, double y1, double x2, double y2, Color color, int widthDots) {
    primitives.push_back(Primitive{PrimitiveKind::Box, x1, y1, x2, y2, FontName, FontSize, widthDots, color, {}});
}

void RecordingSurface::drawText(double x, double y, const std::string& text, const std::string& font,
                                double sizePt, Color color) {
    const TextExtentMm e = measureText(text, font, sizePt);
    primitives.push_back(
        Primitive{PrimitiveKind::Text, x, y, x + e.width, y + e.height, font, sizePt, DrawWidth, color, text});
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
