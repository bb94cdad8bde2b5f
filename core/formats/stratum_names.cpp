/*
 * Gathers the distinct stratum names from the borings' layer files in order of first appearance,
 * and gives them to the strata of a project that has none named yet.
 */
#include "core/formats/stratum_names.h"

#include <algorithm>

#include "core/base/fileio.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"

namespace nchi {

std::vector<std::string> CollectStratumNames(const NchiProject& p) {
    std::vector<std::string> names;
    for (const BoringSlot& slot : p.Borings) {
        if (slot.ClmFile.empty() || !fileExists(slot.ClmFile)) continue;
        LayerTable table;
        if (!ReadStratumFile(slot.ClmFile, table).ok()) continue;
        for (size_t k = 0; k < table.rows(); ++k) {
            const std::string name = standardText(table.LayerName[k]);
            // The first blank name ends this boring's list, so names below a gap are not
            // collected.
            if (name.empty()) break;
            if (std::find(names.begin(), names.end(), name) != names.end()) continue;
            if (static_cast<int>(names.size()) < kFoundNamesMax) names.push_back(name);
        }
    }
    return names;
}

void AutoNameStrata(NchiProject& p, const std::vector<std::string>& names) {
    // One named stratum is enough to leave all of them alone.
    if (NamedStrataCount(p) != 0) return;
    for (size_t s = 0; s < p.Strata.size() && s < names.size(); ++s) p.Strata[s].Name = names[s];
}

}  // namespace nchi
