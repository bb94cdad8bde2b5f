// The statistics of a region by stratum: the layer names grouped into the
// strata of a project (a stratum takes its own name and its members), and
// per stratum the count, extremes and sums of N in double precision, which
// add up: the figures of two parts of a region merged are those of the
// whole, so parts could be worked out apart and combined.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/analysis/grouping.h"
#include "core/model/project.h"
#include "core/region/region.h"
#include "core/analysis/statistics.h"

namespace nchi {

struct RegionStratumStats {
    std::int64_t Tests = 0;
    std::int64_t Borings = 0;  // borings with at least one test counted
    double Sum = 0, SumSquares = 0;
    double Min = 0, Max = 0;
    // the shallowest and deepest mid-depth (m)
    double DepthTop = 0, DepthBottom = 0;
    // the highest and lowest elevation (m) of the tests whose boring has a
    // ground height
    std::int64_t WithElevation = 0;
    double ElevationTop = 0, ElevationBottom = 0;

    // One test more (the caller counts the borings).
    void add(double n, double depth, std::optional<double> elevation);
    // The figures of this part and another together.
    void merge(const RegionStratumStats& other);

    double mean() const { return Tests > 0 ? Sum / static_cast<double>(Tests) : 0.0; }
    // The sample standard deviation s; nothing below two tests.
    std::optional<double> stDev() const;
    // N − s/2; nothing below two tests.
    std::optional<double> typicalN() const;
};

struct RegionStatistics {
    // per layer name of the region: the stratum (0..19) that takes it, -1 for none
    std::vector<int> StratumOfLayer;
    std::array<RegionStratumStats, kSlotCount> Strata;
    // each stratum's classes as its setting divides them (bounds, counts,
    // frequencies, mode), for the histogram tables
    std::array<StratumStats, kSlotCount> Classes;
    // the tests of layer names no stratum takes (capped and counted by the
    // default settings), and those names with their tests counted there
    RegionStratumStats Unclassified;
    std::vector<std::pair<std::uint32_t, std::int64_t>> UnclassifiedLayers;  // layer, tests
};

// The first named stratum that takes each layer name (its own name or one
// of its members, compared as the statistics compare stratum names); -1
// where none does.
std::vector<int> StrataOfLayers(const NchiProject& strata, const std::vector<RegionLayer>& layers);

// Counts every test of the region into its stratum as the statistics of a
// project count it: a test without penetration is left out or taken as the
// maximum N by the stratum's setting, an N above that maximum is taken as
// it. The sums run in the order of the region's tests, so equal regions
// give equal figures to the last bit.
RegionStatistics ComputeRegionStatistics(const Region& region, const NchiProject& strata);

}  // namespace nchi
