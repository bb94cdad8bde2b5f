// The texts of a region's results: the table per stratum, the list of its
// files, and the notes the command prints.
#pragma once

#include <string>

#include "core/model/project.h"
#include "core/region/region.h"
#include "core/region/region_statistics.h"
#include "core/base/table_columns.h"

namespace nchi {

// 読込, 除外, 失敗, 重複, その他.
const char* RegionStateText(RegionState state);

// The name a report gives a layer name: "（層名なし）" for the empty name
// (tests in no layer, or in a layer without a name).
std::string LayerNameText(const std::string& name);

// A row of the table per stratum: a named stratum, or 未分類, with its figures.
struct RegionStatsRow {
    std::string Name;
    const RegionStratumStats* Stats;
};
// One row per named stratum in the order of the settings, then 未分類.
std::vector<RegionStatsRow> RegionStatsRows(const NchiProject& strata, const RegionStatistics& stats);

// The table per stratum as the CSV file and the workbook's まとめ show it.
// The file: counts as whole numbers, the rest with two decimals; the
// standard deviation is the sample s; what a stratum cannot give (no test,
// s below two tests, no elevation) is left empty. The sheet: its own
// headings with their units, N with one decimal, the statistics with
// `decimals` and the coefficient of variation besides, depths and
// elevations with two.
TableSpec<RegionStatsRow> RegionStatsTable(int decimals);
// The list of files: path, boring name, latitude and longitude (decimal
// degrees), datum, tests taken, state and reason.
TableSpec<RegionBoring> RegionListTable();

// The table per stratum as a CSV file (CR LF), of the table given or the program's.
std::string RegionStatsCsv(const NchiProject& strata, const RegionStatistics& stats,
                           const TableSpec<RegionStatsRow>& table);
std::string RegionStatsCsv(const NchiProject& strata, const RegionStatistics& stats);

// One row per file of the region (CSV, CR LF).
std::string RegionListCsv(const Region& region, const TableSpec<RegionBoring>& table);
std::string RegionListCsv(const Region& region);

// "未分類の地層: 3 名、120 試験" when tests lie in layer names no stratum
// takes; empty otherwise.
std::string UnclassifiedNote(const RegionStatistics& stats);

// A text as a CP932 file can hold it: characters CP932 cannot represent
// become "?".
std::string Cp932Safe(std::string_view utf8);

}  // namespace nchi
