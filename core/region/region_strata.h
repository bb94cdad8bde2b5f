// The strata a region is counted into when no grouping table names them:
// the proposal by kind; with the settings of a project's strata of the
// same names.
#pragma once

#include <vector>

#include "core/model/project.h"
#include "core/region/region.h"

namespace nchi {

// The strata by kind over the layer names found (the grouping proposal,
// with a stratum symbol such as Ac1 joining the stratum of its kind): 盛土,
// 粘性土, 砂質土, 礫質土 and 岩, each taking the names of its kind as members;
// names of no known kind stay out (未分類).
void ProposeRegionStrata(const std::vector<RegionLayer>& layers, NchiProject& strata);

// Each named stratum takes the settings (maximum N, the rule for a test
// without penetration, classes, colour) of the first stratum of the same
// name in `from`; its name and members stay.
void TakeStratumSettings(const NchiProject& from, NchiProject& strata);

}  // namespace nchi
