// The drawing surface: every printed and previewed page is drawn through it,
// so one drawing routine gives the same page on the printer, in a preview
// picture, in a PDF or SVG file, or in a recording for the tests.
//
// Coordinates are in the current unit (ScaleMode 6 = millimetres, 1 =
// twips) from a movable origin: a point (X, Y) lies (X - ScaleLeft) units
// right of and (Y - ScaleTop) units below the target's top-left corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nchi {

// A colour as red + 256 * green + 65536 * blue (red in the lowest byte).
using Color = int32_t;
inline constexpr Color kBlack = 0;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// DrawStyle values.
inline constexpr int kSolidLine = 0;
inline constexpr int kDashedLine = 1;

// A point in the surface's unit (the polygons' corners).
struct SurfacePoint {
    float x = 0, y = 0;
};

inline constexpr int kScaleTwips = 1;
inline constexpr int kScaleMillimetres = 6;

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // --- state -----------------------------------------------------------
    int ScaleMode() const { return scaleMode_; }
    // Changing the unit resets ScaleLeft and ScaleTop to 0.
    void SetScaleMode(int mode);
    float ScaleLeft = 0;
    float ScaleTop = 0;
    // Size of the drawable area in the current unit (the printable area on a
    // printer).
    float ScaleWidth() const;
    float ScaleHeight() const;
    float CurrentX = 0;
    float CurrentY = 0;
    std::string FontName = "ＭＳ Ｐゴシック";
    float FontSize = 10;  // points, fractional sizes allowed
    int DrawWidth = 1;    // device dots (screen pixels, or 1/600 inch on paper)
    int DrawStyle = kSolidLine;  // lines: kSolidLine or kDashedLine
    Color ForeColor = kBlack;

    // --- operations ------------------------------------------------------
    // A straight line in ForeColor, DrawWidth wide.
    void Line(float x1, float y1, float x2, float y2);
    // An axis-parallel box filled and outlined in the colour (the outline
    // DrawWidth wide); a box of zero height still leaves a line of that colour.
    void FilledBox(float x1, float y1, float x2, float y2, Color color);
    // A closed polygon filled in `fill` and outlined in ForeColor, DrawWidth
    // wide (solid).
    void FilledPolygon(const std::vector<SurfacePoint>& corners, Color fill);
    // A circle of the radius (in the current unit) about (x, y), filled and
    // outlined as a polygon.
    void FilledCircle(float x, float y, float radius, Color fill);
    // Width and line height of a text in the current font, in the current unit
    // (0 for a font size of 0 or less).
    float TextWidth(const std::string& text);
    float TextHeight(const std::string& text);
    // Draws the text with the top-left corner of its cell at (CurrentX,
    // CurrentY). A face name starting with "@" turns each character a
    // quarter turn anticlockwise. Lines, boxes and texts with a coordinate
    // that is not a finite number are left out.
    void PrintText(const std::string& text);
    // Sets the font and the colour and draws the text with the top-left
    // corner of its cell at (x, y).
    void PrintTextAt(float x, float y, const std::string& text, const std::string& face, float points,
                     Color color = kBlack);
    // Sets the font and gives the width or line height of the text in it.
    float TextWidthIn(const std::string& text, const std::string& face, float points);
    float TextHeightIn(const std::string& text, const std::string& face, float points);
    // Clears the target to its background.
    void Cls() { clear(); }
    // Ends the document (printer); other targets ignore it.
    void EndDoc() { endDocument(); }

    // Size of one device dot in millimetres (for DrawWidth).
    virtual double dotMm() const = 0;

protected:
    // Back ends work in millimetres from the top-left corner of the target.
    virtual double widthMm() const = 0;
    virtual double heightMm() const = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, Color color, int widthDots, int style) = 0;
    virtual void fillBox(double x1, double y1, double x2, double y2, Color color, int widthDots) = 0;
    // Corners as x, y pairs in millimetres.
    virtual void fillPolygon(const std::vector<double>& corners, Color fill, Color outline, int widthDots) = 0;
    virtual void fillCircle(double x, double y, double radius, Color fill, Color outline, int widthDots) = 0;
    virtual void drawText(double x, double y, const std::string& text, const std::string& font, double sizePt,
                          Color color) = 0;
    // Advance width and line height of a text in millimetres.
    virtual double measureWidth(const std::string& text, const std::string& font, double sizePt) = 0;
    virtual double measureHeight(const std::string& text, const std::string& font, double sizePt) = 0;
    virtual void clear() = 0;
    virtual void endDocument() {}

private:
    double unitMm() const;  // millimetres per unit
    double toMmX(float x) const;
    double toMmY(float y) const;
    int scaleMode_ = kScaleMillimetres;
};

}  // namespace nchi
