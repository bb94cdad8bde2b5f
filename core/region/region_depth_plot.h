// The N-value depth figure of a region: its tests by stratum as the
// region's statistics count them.
#pragma once

#include "core/model/app_settings.h"
#include "core/analysis/depth_plot.h"
#include "core/model/project.h"
#include "core/region/region.h"
#include "core/region/region_statistics.h"

namespace nchi {

// The same figure of a region: its tests by the strata of `strata` as the
// region's statistics count them, with 未分類 for the tests of no stratum.
// Borings without a ground height are left out of an elevation figure.
DepthPlot MakeRegionDepthPlot(const Region& region, const RegionStatistics& stats, const NchiProject& strata,
                              const DepthFigureSwitches& switches);

}  // namespace nchi
