// The results as an Excel workbook (.xlsx, written with libxlsxwriter):
// the listed tests (一覧), the summary (まとめ), each stratum's class table
// with a native column chart (度数分布), the ground constants (地盤定数), the
// liquefaction check of every test and boring (液状化), the laboratory
// samples (土質試験) and every test read
// (データ). Numbers are written as numbers with the
// program's decimals as their number formats; texts are always texts,
// never formulas. Each sheet is laid out for the screen and the printer:
// columns as wide as their cells, A4 pages one page wide with the heading
// row on every page, the project's header and footer, a stratum's table
// and chart kept on one page.
#pragma once

#include <string>

#include "core/model/app_settings.h"
#include "core/base/fileio.h"
#include "core/model/list_options.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/region/region.h"
#include "core/region/region_statistics.h"
#include "core/analysis/statistics.h"

namespace nchi {

// The names of the sheets, in their order.
inline constexpr const char* kSheetList = "一覧";
inline constexpr const char* kSheetSummary = "まとめ";
inline constexpr const char* kSheetClasses = "度数分布";
inline constexpr const char* kSheetGround = "地盤定数";
inline constexpr const char* kSheetLiquefaction = "液状化";
inline constexpr const char* kSheetLab = "土質試験";
inline constexpr const char* kSheetData = "データ";
// The progress step of writing 一覧 and データ, which are written side by
// side; the packing of the file follows as the step "保存".
inline constexpr const char* kStepSheets = "一覧・データ";

// Writes the workbook through a temporary file in the same folder that
// replaces `path` only when it is complete: a failure leaves nothing
// half-written (and an earlier file as it was). The progress (optional)
// hears the rows of 一覧 and データ together, from the threads writing them
// (one call at a time); when it stops the work, nothing is written and the
// status is cancelled. Of the options it reads the order of 一覧 (SortType),
// how Ｎ値表示 shows the N (NType: 0 and 1 "25/30", 2 converted to 30 cm),
// the decimals of the statistics and the rows read of each N-value file
// for データ (MaxData).
Status WriteWorkbook(const std::string& path, const ListOptions& options, const NchiProject& project,
                     const AppSettings& settings, const StatisticsResult& stats, Progress* progress = nullptr);

// --- a region (nchi-batch --region) ---------------------------------------------------

// The most tests on one sheet of データ; further tests go on "データ (2)", ...
inline constexpr std::int64_t kRegionDataRowsPerSheet = 1000000;

// A region's results: まとめ (each stratum, 未分類, the region's files and
// the layer names counted as 未分類), 度数分布 (each stratum's classes with
// a native column chart, as for a project) and データ (every test with its
// boring, file and position). Written as WriteWorkbook writes; the progress
// hears the tests of データ and may stop it.
Status WriteRegionWorkbook(const std::string& path, const Region& region, const RegionStatistics& stats,
                           const NchiProject& strata, const AppSettings& settings, Progress* progress = nullptr);

}  // namespace nchi
