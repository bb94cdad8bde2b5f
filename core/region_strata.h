// The strata a region is counted into: named from a grouping table of layer
// names (層名,地層名), else by the proposal by kind; with the settings of a
// project's strata of the same names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/fileio.h"
#include "core/project.h"
#include "core/region.h"

namespace nchi {

// A grouping table: each row a layer name and the stratum it belongs to,
// in the order of the file.
struct LayerGroups {
    struct Row {
        std::string Layer, Stratum;
        int Line = 0;  // in the file
    };
    std::vector<Row> Rows;
};

// Reads a table with the heading 層名,地層名 (ReadCsvTable: CP932 or UTF-8).
// Fails, naming the line, on a row without both names and on a layer name
// listed twice.
Status ReadLayerGroups(const std::string& path, LayerGroups& groups);

// Names the strata of the table: a stratum named already takes the layer
// names as members, another takes the next empty setting. More than the
// settings hold is a failure naming the first stratum left out; the
// strata are then unchanged.
Status ApplyLayerGroups(const LayerGroups& groups, const std::string& path, NchiProject& strata);

// The strata by kind over the layer names found: 盛土, 粘性土, 砂質土, 礫質土
// and 岩, each taking the names of its kind as members.
void ProposeRegionStrata(const std::vector<RegionLayer>& layers, NchiProject& strata);

// Each named stratum takes the settings (maximum N, the rule for a test
// without penetration, classes, colour) of the first stratum of the same
// name in `from`; its name and members stay.
void TakeStratumSettings(const NchiProject& from, NchiProject& strata);

}  // namespace nchi
