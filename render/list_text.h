// The list text file: the N-values by stratum or by boring with the
// statistics of every stratum and an optional summary, comma- or
// space-separated, written in CP932 with CR LF line ends.
#pragma once

#include <array>
#include <string>

#include "core/base/fileio.h"
#include "core/model/list_options.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"

namespace nchi {

struct ListText {
    std::string Text;          // the whole file, UTF-8, lines ended by CR LF
    std::string LastListLine;  // the last line of the list part (before the summary); empty when nothing was listed
};

// Builds the text of the list file from a statistics run of the project.
ListText BuildListText(const ListOptions& options, const NchiProject& project, const StatisticsResult& stats);

// Writes the list file. `lastListLine` (optional) receives the last line of
// the list part, which is empty when nothing was listed. When the progress
// (optional) stops the work, nothing is written and the status is cancelled.
Status WriteListFile(const std::string& path, const ListOptions& options, const NchiProject& project,
                     const StatisticsResult& stats, std::string* lastListLine = nullptr,
                     Progress* progress = nullptr);

}  // namespace nchi
