// A region's results as an Excel workbook: まとめ (the table per stratum
// and 未分類), 度数分布 (each stratum's classes with a native column chart)
// and データ (every test with its boring, file and position).
#pragma once

#include <string>

#include "core/app_settings.h"
#include "core/fileio.h"
#include "core/progress.h"
#include "core/project.h"
#include "core/region.h"
#include "core/region_statistics.h"

namespace nchi {

// The most rows of データ on one sheet; further tests go on "データ (2)", ...
inline constexpr std::int64_t kRegionDataRowsPerSheet = 1000000;

// Writes the workbook through a temporary file that replaces `path` only
// when complete; the progress hears the rows of データ and may stop it.
Status WriteRegionWorkbook(const std::string& path, const Region& region, const RegionStatistics& stats,
                           const NchiProject& strata, const AppSettings& settings, Progress* progress = nullptr);

}  // namespace nchi
