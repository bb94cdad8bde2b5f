// The stratum names a project's borings offer: those of their stratum
// files, and the naming of a new project's strata from them.
#pragma once

#include <string>
#include <vector>

#include "core/model/project.h"

namespace nchi {

// The distinct stratum names of the borings' stratum files, in order of
// first appearance (boring by boring, top layer down), at most 31. Slots
// without a file, missing files and files that cannot be read are skipped.
std::vector<std::string> CollectStratumNames(const NchiProject& p);
inline constexpr int kFoundNamesMax = 31;

// Names the strata from the found names when none has a name yet.
void AutoNameStrata(NchiProject& p, const std::vector<std::string>& names);

}  // namespace nchi
