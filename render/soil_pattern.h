// The soil patterns of boring logs and geological sections: each kind of
// soil drawn as black marks in its area, so a page prints and copies in
// black and white (dots for sand, circles for gravel, horizontal lines for
// clay, dashes for silt, a cross-hatch for fill, a block pattern for rock).
// The kind of a layer is read by core/analysis/soil_kind.h; this file only
// says how each kind looks.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "core/analysis/soil_kind.h"
#include "render/draw_surface.h"

namespace nchi {

enum class SoilPattern { Blank, Sand, Gravel, Clay, Silt, Fill, Rock };

// The pattern of a soil as read: fill first (whatever it is made of), then
// the main soil; silt apart from the other cohesive soils; nothing for a
// soil the name does not tell.
SoilPattern PatternOfSoil(const SoilReading& soil);
// The pattern of a layer of the exchange data by its name and soil symbol
// (ReadLayerSoil).
SoilPattern PatternOfLayer(std::string_view name, std::string_view symbol = {});
// The pattern's name for a legend: "砂", "礫", "粘土", "シルト", "盛土", "岩",
// "" for Blank.
const char* SoilPatternName(SoilPattern pattern);

struct PatternStyle {
    // Multiplies the marks' spacing and size (1: marks about 2 mm apart).
    float size = 1.0f;
    // Width of the marks' lines in device dots.
    int lineDots = 1;
    Color ink = kBlack;
};

// Draws the pattern's marks inside a polygon given in the surface's current
// unit and origin, nothing outside it (a mark crossing the edge is cut
// there, a dot or circle that does not fit is left out). The marks lie on a
// grid fixed to the surface's origin, so areas of one pattern side by side
// join without a seam. The polygon may be concave; it is not outlined.
void DrawSoilPattern(DrawSurface& surface, SoilPattern pattern, const std::vector<SurfacePoint>& polygon,
                     const PatternStyle& style = {});
// The same in an axis-parallel box (corners in any order).
void DrawSoilPatternBox(DrawSurface& surface, SoilPattern pattern, float x1, float y1, float x2, float y2,
                        const PatternStyle& style = {});
// A whole area: filled in `background` and outlined in ForeColor, DrawWidth
// wide, then the pattern on it.
void DrawSoilArea(DrawSurface& surface, SoilPattern pattern, const std::vector<SurfacePoint>& polygon,
                  Color background = kWhite, const PatternStyle& style = {});

// The parts of the segment a-b inside the polygon (even-odd rule), in order
// from a.
std::vector<std::pair<SurfacePoint, SurfacePoint>> SegmentInsidePolygon(SurfacePoint a, SurfacePoint b,
                                                                        const std::vector<SurfacePoint>& polygon);
bool PointInPolygon(SurfacePoint p, const std::vector<SurfacePoint>& polygon);

// A light tint of a colour, for a stratum's colour under a pattern:
// `strength` of the colour on white (0: white, 1: the colour).
Color LightTint(Color color, float strength = 0.35f);

}  // namespace nchi
