/*
 * Prepares the strata a region is counted into. ProposeRegionStrata replaces what `strata` held
 * with a grouping worked out from the layer names, and TakeStratumSettings can then lay a
 * project's settings over the strata so named.
 */
#include "core/region/region_strata.h"

#include <algorithm>
#include <cstdint>

#include "core/analysis/grouping.h"
#include "core/analysis/soil_kind.h"
#include "core/base/cp932.h"

namespace nchi {

void ProposeRegionStrata(const std::vector<RegionLayer>& layers, NchiProject& strata) {
    ResetStrata(strata);
    std::vector<LayerNameInfo> names;
    names.reserve(layers.size());
    for (const RegionLayer& layer : layers) {
        LayerNameInfo info;
        info.Name = standardText(layer.Name);
        // Read from the name as the file wrote it, while the grouping gets the standardised form.
        info.Soil = ReadSoilName(layer.Name);
        // over a region a stratum symbol names no stratum of its own
        info.Soil.Symbol = false;
        info.Borings = static_cast<int>(layer.Borings);
        // Held at INT32_MAX before the cast, since the region counts in 64 bits.
        info.Tests = static_cast<int>(std::min<std::uint64_t>(layer.Tests, INT32_MAX));
        names.push_back(std::move(info));
    }
    ApplyGrouping(strata, ProposeGrouping(names));
}

void TakeStratumSettings(const NchiProject& from, NchiProject& strata) {
    for (StratumSetting& s : strata.Strata) {
        if (s.Name.empty()) continue;
        const std::string shown = standardText(s.Name);
        const auto same = std::find_if(from.Strata.begin(), from.Strata.end(), [&](const StratumSetting& f) {
            return !f.Name.empty() && standardText(f.Name) == shown;
        });
        if (same == from.Strata.end()) continue;
        // The whole setting is copied, then name and members are put back, so a field later added
        // to StratumSetting is taken over too.
        StratumSetting taken = *same;
        taken.Name = std::move(s.Name);
        taken.Members = std::move(s.Members);
        s = std::move(taken);
    }
}

}  // namespace nchi
