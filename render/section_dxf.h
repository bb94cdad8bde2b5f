// The geological section as a DXF drawing for CAD (written with dxflib):
// model units metres, x along the section from the first boring, y the
// elevation at true scale. The boring columns as vertical lines (with a
// tick at each layer's bottom) and the ground line on the layer
// "ボーリング", each stratum's boundaries as lines on a layer of its own
// ("地層_NAME"; dashed where not reached), the groundwater as a polyline
// on "地下水位", the names, collar elevations and N values on "文字".
// Texts and layer names are written in CP932 ($DWGCODEPAGE ANSI_932).
#pragma once

#include <string>

#include "core/analysis/section.h"
#include "core/base/fileio.h"
#include "core/model/project.h"

namespace nchi {

inline constexpr const char* kDxfBoringLayer = "ボーリング";
inline constexpr const char* kDxfWaterLayer = "地下水位";
inline constexpr const char* kDxfTextLayer = "文字";

// The DXF layer of a stratum: "地層_" and its name, with the characters a
// layer name cannot hold (<>/\":;?*|=,`) replaced by "_".
std::string DxfStratumLayer(const std::string& stratumName);

// Writes the drawing as `path` (through a temporary file beside it).
Status WriteSectionDxf(const std::string& path, const CrossSection& section, const NchiProject& project,
                       const std::string& title);

}  // namespace nchi
