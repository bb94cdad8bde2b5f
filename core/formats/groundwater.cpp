/*
 * Turns the water levels of an exchange file into a slot's missing depths, going from file to
 * BoringWater to slot; a depth already set is kept.
 */
#include "core/formats/groundwater.h"

namespace nchi {

std::optional<BoringWater> WaterOfFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string bytes;
    if (!readBytesFile(path, bytes, kMaxBoringXmlBytes) || !IsBoringXmlCandidate(path, bytes)) return std::nullopt;
    BoringXml xml;
    if (!ParseBoringXml(bytes, path, xml)) return std::nullopt;
    BoringWater w;
    // Must come before the move below, which leaves xml.WaterLevels unspecified.
    w.Shallowest = ShallowestWaterLevel(xml.WaterLevels);
    w.Levels = std::move(xml.WaterLevels);
    return w;
}

std::optional<BoringWater> WaterOfBoring(const BoringSlot& slot) {
    // A file that parses but records no level still ends the search here; the stratum file is not
    // asked.
    if (auto w = WaterOfFile(slot.NFile)) return w;
    if (slot.ClmFile != slot.NFile) return WaterOfFile(slot.ClmFile);
    return std::nullopt;
}

std::vector<int> FillBlankWaterDepths(NchiProject& project) {
    std::vector<int> filled;
    for (size_t f = 0; f < kSlotCount; ++f) {
        BoringSlot& slot = project.Borings[f];
        if (slot.WaterDepth && slot.SurveyWaterDepth) continue;
        // the level measured fills the design level and the level of the tests
        if (const auto w = WaterOfBoring(slot); w && w->Shallowest) {
            // Tested before WaterDepth is set; a slot gaining SurveyWaterDepth alone is not
            // reported.
            if (!slot.WaterDepth) filled.push_back(static_cast<int>(f));
            if (!slot.WaterDepth) slot.WaterDepth = w->Shallowest;
            if (!slot.SurveyWaterDepth) slot.SurveyWaterDepth = w->Shallowest;
        }
    }
    return filled;
}

}  // namespace nchi
