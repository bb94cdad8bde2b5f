// The laboratory samples of a project's borings where they lie: each
// sample in the layer at its mid-depth (the rule a test's layer follows)
// and in the named strata that take that layer; per stratum the count,
// mean and range of its samples' values; the table of every sample; and
// the rule that gives each test its fines content, grain sizes and
// plasticity from its own sample, else from its stratum.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/statistics.h"
#include "core/base/table_columns.h"
#include "core/formats/lab_tests.h"
#include "core/model/project.h"

namespace nchi {

// g/cm3 to kN/m3: γt = ρt·g with g = 9.81 m/s2.
inline constexpr double kGravity = 9.81;

// One sample placed in its boring.
struct PlacedSample {
    int Slot = 0;                       // the boring slot (0..19)
    const LabSample* Sample = nullptr;  // in the statistics result
    int LayerRow = -1;                  // the layer at its mid-depth; -1 in none
    std::string Layer;                  // that layer's name; empty in none
    std::uint32_t Strata = 0;           // the named strata that take the layer, as bits
    int Stratum = -1;                   // the first of them; -1 none
};

// The layer of a sample (its mid-depth among the layer bottoms, as a test's
// mid-depth is placed), and that layer's strata.
PlacedSample PlaceSample(const LabSample& sample, int slot, const LayerTable& layers,
                         std::span<const std::uint32_t> layerStrata);
// Every sample of every boring the statistics read, borings in slot order,
// samples in their file's order.
std::vector<PlacedSample> PlaceSamples(const StatisticsResult& stats);

// --- per stratum -------------------------------------------------------------------

// The count, mean and range of one value over a stratum's samples.
struct LabSpread {
    int Count = 0;
    double Mean = 0, Min = 0, Max = 0;
};
// A stratum's laboratory values (every stratum that takes a sample's layer
// counts it): Fc, D50, D10, Ip (NP samples are not counted), γt = ρt·9.81
// (kN/m3) and qu (kN/m2); `Samples` all its samples.
struct StratumLabValues {
    int Samples = 0;
    int NonPlastic = 0;
    LabSpread Fc, D50, D10, Ip, GammaT, Qu;
};
std::array<StratumLabValues, kSlotCount> StratumLabValuesOf(const std::vector<PlacedSample>& placed);

// The means of a stratum's values as its inputs take them: Fc to 0.1 %,
// D50 and D10 to 0.001 mm as their boxes show them (D10 none where that is
// 0), Ip to 0.1, γt to 0.1 kN/m3; none without samples. NP when its
// samples that tell the plasticity are all non-plastic.
struct LabMeansAsInputs {
    std::optional<double> Fc, D50, D10, Ip, GammaT;
    bool NonPlastic = false;

    bool any() const { return Fc || D50 || D10 || Ip || GammaT || NonPlastic; }
};
LabMeansAsInputs LabMeansAsInputsOf(const StratumLabValues& v);

// --- the table of the samples ------------------------------------------------------------

struct LabTableRow {
    std::string BoringFile;  // the boring's file name (BEDnnnn.XML)
    std::string Boring;      // its boring name
    std::string StratumName; // the first named stratum of the sample's layer
    PlacedSample Placed;
};
// A row per sample, in PlaceSamples' order.
std::vector<LabTableRow> LabTableRows(const NchiProject& project, const StatisticsResult& stats);
// ボーリングファイル, 孔名, 試料番号, depths, 層名, 湿潤密度, the fractions, Fc,
// D50, D10, 塑性指数 (NP), 一軸圧縮強さ: numbers as the file gives them, Fc
// to one decimal; the page leaves out the boring and adds the stratum.
const TableSpec<LabTableRow>& LabTableOf();
std::string LabTableCsv(const std::vector<LabTableRow>& rows);

// --- the inputs of one test ------------------------------------------------------------------

// Where a test's value comes from.
enum class LabSource { None, Sample, Typed, StratumMean };

struct LabInput {
    std::optional<double> Value;
    LabSource Source = LabSource::None;
    // the sample's number (Sample), "平均(n)" (StratumMean), "入力値" (Typed); empty (None)
    std::string Label;
    // Ip of a non-plastic sample (NP): Value is 0
    bool NonPlastic = false;
};

// What a stratum's settings give as typed values (D10 and Ip where the
// project keeps them).
struct TypedSoilValues {
    std::optional<double> Fc, D50, D10, Ip;
};

struct TestLabInputs {
    LabInput Fc, D50, D10, Ip;
};

// The rule of one test at mid-depth `x` (m): each value from the first of
// its boring's samples whose depth range (ends included, to the millimetre)
// holds x and that gives the value (an NP sample gives Ip 0); else the
// stratum's typed value; else the mean of the stratum's samples that give
// it ("平均(n)"; NP samples give no Ip to a mean); else none. `typed` and `stratum` are null for a test in
// no named stratum.
TestLabInputs LabInputsOfTest(double x, std::span<const LabSample> boringSamples, const TypedSoilValues* typed,
                              const StratumLabValues* stratum);

}  // namespace nchi
