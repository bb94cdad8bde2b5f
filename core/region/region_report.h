// The texts of a region's results: the table per stratum, the list of its
// files, and the notes the command prints.
#pragma once

#include <string>

#include "core/model/project.h"
#include "core/region/region.h"
#include "core/region/region_statistics.h"

namespace nchi {

// The heading of the table per stratum.
inline constexpr const char* kRegionStatsHeader =
    "地層名,孔数,試験数,最小,最大,平均,標準偏差,平均-s/2,上端深度,下端深度,上端標高,下端標高";
// The heading of the list of files.
inline constexpr const char* kRegionListHeader = "ファイル,孔名,緯度,経度,測地系,試験数,状態,理由";

// 読込, 除外, 失敗.
const char* RegionStateText(RegionState state);

// The name a report gives a layer name: "（層名なし）" for the empty name
// (tests in no layer, or in a layer without a name).
std::string LayerNameText(const std::string& name);

// The table per stratum (CSV, CR LF): the heading, one row per named
// stratum in the order of the settings, then 未分類. Counts as whole
// numbers, the rest with two decimals; the standard deviation is the
// sample s; what a stratum cannot give (no test, s below two tests, no
// elevation) is left empty.
std::string RegionStatsCsv(const NchiProject& strata, const RegionStatistics& stats);

// One row per file of the region: path, boring name, latitude and longitude
// (decimal degrees), datum, tests taken, state and reason.
std::string RegionListCsv(const Region& region);

// "未分類の地層: 3 名、120 試験" when tests lie in layer names no stratum
// takes; empty otherwise.
std::string UnclassifiedNote(const RegionStatistics& stats);

// A text as a CP932 file can hold it: characters CP932 cannot represent
// become "?".
std::string Cp932Safe(std::string_view utf8);

}  // namespace nchi
