// The statistics run: every test of every boring evaluated, assigned to a
// layer by its mid-depth, collected per named stratum, with the statistics
// and class counts of each stratum's histogram.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fileio.h"
#include "core/model/list_columns.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/analysis/spt_rules.h"
#include "core/formats/lab_tests.h"
#include "core/formats/stratum_file.h"

namespace nchi {

// The bound after the last class.
inline constexpr float kOpenBound = 1e32f;
// Most bounds a division may have (the last one, kOpenBound, included).
inline constexpr int kMaxClassBounds = 51;

struct BoringTest {
    float Top = 0;      // start depth, m
    float Bottom = 0;   // Top + PenSum / 100
    float N = 0;        // N-value; the stratum's cap when counted there above it
    float NConv = 0;    // converted N, never capped (kNoPenetrationN without penetration)
    float BlowSum = 0;
    float PenSum = 0;   // cm
    int LayerRow = 0;   // layer row assigned (0 when none)
    bool InLayer = false;  // a layer was assigned
    // its layer's name, or when a stratum takes the layer only as a member
    // (no stratum has the layer's name), that stratum's name; empty when in
    // no layer
    std::string Stratum;
};

struct StratumValue {
    float Top = 0, Bottom = 0, N = 0, BlowSum = 0, PenSum = 0;
    std::string Boring;
    int Slot = 0;  // the boring slot the test is of (0..19)
};

struct StratumStats {
    int Count = 0;
    float Mean = 0, StDev = 0, Min = 0, Max = 0;
    // ClassBound[k] <= N < ClassBound[k+1] is class k, k = 0..LastClass;
    // ClassBound[LastClass + 1] is kOpenBound.
    std::vector<float> ClassBound;
    int LastClass = -1;  // -1: no classes
    std::vector<int> ClassCount;
    std::vector<float> ClassFreq;  // 0..1
    float ModeFreq = 0;
    int ModeClass = 0;
    int MaxClassCount = 0;
    // Why the stratum has no classes although it asked for some (a division
    // that cannot be drawn); empty otherwise.
    std::string DivisionProblem;
};

struct StatisticsResult {
    std::array<std::vector<BoringTest>, kSlotCount> Tests;  // index 1..BoringRows[f]; [0] unused
    std::array<int, kSlotCount> BoringRows{};
    std::array<std::string, kSlotCount> BoringName;
    // The layers of each boring as read (empty when its stratum file could
    // not be read).
    std::array<LayerTable, kSlotCount> Layers;
    // For each layer row of each boring, the named strata that take it
    // (its name is theirs or one of their members), bit i for stratum i.
    std::array<std::vector<std::uint32_t>, kSlotCount> LayerStrata;
    // The laboratory samples of each boring (its slot's LabFile, those of
    // LabFolder in a whole survey's list), in the file's order.
    std::array<std::vector<LabSample>, kSlotCount> Samples;
    // The ground height of each boring read (m), when its file gives one.
    std::array<std::optional<float>, kSlotCount> GroundHeight;
    std::array<std::vector<StratumValue>, kSlotCount> Values;
    std::array<StratumStats, kSlotCount> Stats;
    float CountAxisMax = 10;
    int NamedStrata = 0;
    int BoringNameWidth = 4;
    int StratumNameWidth = 8;
    // Files that could not be read (or were not recognised); the run went on
    // without them.
    std::vector<FileError> Problems;
    // The samples of the laboratory lists left out (a sample without
    // depth), each with its list and why; the run took the others.
    std::vector<FileError> LabLeftOut;
};

// Runs the statistics on the project. Every file is read afresh into the
// run's own buffers.
StatisticsResult RunStatistics(const NchiProject& project, int maxData);
// The same, reporting each file read; nothing when the progress stops it.
std::optional<StatisticsResult> RunStatistics(const NchiProject& project, int maxData, Progress& progress);

// The class bounds of one stratum setting; sets LastClass and ClassBound,
// or DivisionProblem when the division cannot be made.
void ComputeClassBounds(const StratumSetting& s, StratumStats& st);

// Counts the values of a stratum into the classes of `st` (its bounds from
// ComputeClassBounds, its Count the number of values) and sets the class
// frequencies and the mode.
void CountClasses(std::span<const float> values, StratumStats& st);

// A test of a stratum's list: its N as counted in the stratum (at most the
// stratum's limit), always written.
ListedTest ListedTestOf(const StratumValue& value, std::string_view stratum);
// A test of a boring's list: its N as converted, none without penetration.
ListedTest ListedTestOf(const BoringTest& test, std::string_view boring);

}  // namespace nchi
