// Face names used by the printed pages and the fonts that stand in for them
// on this platform, with the text measurements every back end shares.
#pragma once

#include <QFont>
#include <string>

namespace nchi {

// The font for a face name at a size in points. Known faces map to the
// installed IPA and Liberation fonts; any other name is asked for as it is.
// A leading "@" (the vertical-writing variant) gives the same face.
QFont fontFor(const std::string& name, double sizePt);

// Maps the same face names to the installed fonts for QFont, so that widgets
// showing a face of the settings use its stand-in.
void InstallFontSubstitutions();

// True for a vertical-writing face name ("@ＭＳ ゴシック"): its texts show
// each character turned a quarter turn anticlockwise.
bool isVerticalFace(const std::string& name);

// Width (advance), line height and ascent of a text in millimetres. A
// vertical face measures the turned characters: width = characters × line
// height, height = the widest character. Sizes of 0 or less (or not finite)
// measure 0. The extents are exactly proportional to the size, so every back
// end measures alike.
struct TextExtentMm {
    double width = 0;
    double height = 0;
    double ascent = 0;
};
TextExtentMm measureText(const std::string& text, const std::string& face, double sizePt);

// Sizes that can be drawn: above 0 and finite.
bool drawableSize(double sizePt);

}  // namespace nchi
