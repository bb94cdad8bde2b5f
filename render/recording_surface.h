// A drawing surface that keeps every primitive instead of drawing it, for
// tests and measurements. Texts are measured through the real fonts, so a
// QGuiApplication must exist (tests run it on the offscreen platform:
// QT_QPA_PLATFORM=offscreen; tests/render/main.cpp creates one).
#pragma once

#include <string>
#include <vector>

#include "render/draw_surface.h"

namespace nchi {

enum class PrimitiveKind { Line, Box, Text, Polygon, Circle };

// One recorded primitive. Coordinates are millimetres from the target's
// top-left corner, whatever unit and origin the surface had when it was drawn.
// Line: (x1, y1) to (x2, y2). Box: opposite corners as given. Text: (x1, y1)
// is the top-left corner of the text cell, (x2, y2) its bottom-right corner
// as measured. Polygon: its corners in `corners` (x, y pairs), (x1, y1) the
// first. Circle: (x1, y1) its centre, x2 its radius.
struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string font;
    double sizePt = 0;
    int widthDots = 1;
    Color color = kBlack;  // lines, texts, outlines; the fill of a box
    std::string text;
    Color fill = kWhite;  // polygons and circles
    int style = kSolidLine;
    std::vector<double> corners;
};

class RecordingSurface : public DrawSurface {
public:
    // A target of the given size; one dot is 1/600 inch unless told.
    RecordingSurface(double widthMm, double heightMm, double dotMm = 25.4 / 600.0);

    std::vector<Primitive> primitives;
    int clearCount = 0;
    int endDocCount = 0;

    double dotMm() const override { return dotMm_; }

    // The recorded texts equal to a text, in drawing order.
    std::vector<Primitive> texts(const std::string& text) const;

protected:
    double widthMm() const override { return widthMm_; }
    double heightMm() const override { return heightMm_; }
    void drawLine(double x1, double y1, double x2, double y2, Color color, int widthDots, int style) override;
    void fillBox(double x1, double y1, double x2, double y2, Color color, int widthDots) override;
    void fillPolygon(const std::vector<double>& corners, Color fill, Color outline, int widthDots) override;
    void fillCircle(double x, double y, double radius, Color fill, Color outline, int widthDots) override;
    void drawText(double x, double y, const std::string& text, const std::string& font, double sizePt,
                  Color color) override;
    double measureWidth(const std::string& text, const std::string& font, double sizePt) override;
    double measureHeight(const std::string& text, const std::string& font, double sizePt) override;
    void clear() override;
    void endDocument() override { ++endDocCount; }

private:
    double widthMm_, heightMm_, dotMm_;
};

}  // namespace nchi
