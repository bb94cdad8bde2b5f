// The groundwater of a boring from its exchange data: every level measured
// in the hole (孔内水位), and the shallowest of them as the boring's
// groundwater depth where the project has none.
//
// The windows call WaterOfFile when a boring's file is named (and show the
// measurements beside the depth); nchi-batch fills every blank depth with
// FillBlankWaterDepths before its outputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/formats/boring_xml.h"
#include "core/base/fileio.h"
#include "core/model/project.h"

namespace nchi {

struct BoringWater {
    std::vector<BoringXml::WaterLevel> Levels;  // in file order
    std::optional<double> Shallowest;           // ShallowestWaterLevel of them
};

// The levels of one file when it is exchange data; nothing when it is not
// (or cannot be read as such: the statistics report that file).
std::optional<BoringWater> WaterOfFile(const std::string& path);

// The levels of a boring slot: its N-value file, else its stratum file.
std::optional<BoringWater> WaterOfBoring(const BoringSlot& slot);

// Fills the blank WaterDepth and SurveyWaterDepth of every slot whose
// exchange file records a level with its shallowest; the slots whose
// WaterDepth was filled (0..19).
std::vector<int> FillBlankWaterDepths(NchiProject& project);

}  // namespace nchi
