// Ground constants estimated from N: per named stratum the design N and the
// usual reference values (friction angle, unconfined strength, cohesion,
// deformation modulus, shear-wave velocity), and per boring the seismic
// ground type from the characteristic period of its layers. Reference
// values only; the formulas and their sources are listed with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/app_settings.h"
#include "core/analysis/grouping.h"  // SoilKindOf, SoilKindLabel
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "core/base/table_columns.h"

namespace nchi {

// DesignNSwitches::Choice values.
inline constexpr int kDesignNHalf = 0;  // mean - s/2
inline constexpr int kDesignNMean = 1;  // mean

// A stratum of fewer tests than this has its design values (Nd and what is
// worked out from it) marked with kFewTestsMark: their spread is not known.
inline constexpr int kFewTests = 3;
inline constexpr const char* kFewTestsMark = "（n<3）";

struct StratumConstants {
    int Stratum = 0;
    std::string Name;
    SoilKindOfStratum Kind;
    int Count = 0;
    double Mean = 0, StDev = 0, DesignN = 0;
    std::optional<double> PhiRoad, PhiOsaki, Qu, C, E0, Vs;
    // φ of the road-bridge code of 2002: the mean of the φ of the stratum's
    // tests (sandy, N > 5) from the effective stress at each (core/liquefaction.h)
    std::optional<double> PhiH14;

    bool fewTests() const { return Count < kFewTests; }
    // the unconfined compression strength of the laboratory (kN/m2): the
    // mean over the stratum's samples with a qu, and their number (cohesive
    // strata), beside the qu from N
    std::optional<double> LabQu;
    int LabQuCount = 0;
};

struct BoringGroundType {
    int Slot = 0;
    std::string Boring;
    bool HasResult = false;
    std::optional<double> BaseDepth;  // m; none when no layer qualifies
    double TG = 0;                    // s
    std::string Type;                 // "I", "II", "III", "I以上", "II以上"; empty without result
    std::string Note;                 // "基盤未確認", or why there is no result
};

struct GroundConstants {
    std::vector<StratumConstants> Strata;  // named strata with at least one test, in their order
    std::vector<BoringGroundType> Borings;  // the borings read, in the table's order
};

// Vs of a layer or stratum of N: 100 N^(1/3) for cohesive soil with N
// within 1..25, 80 N^(1/3) for any other (sandy, rock, unknown) with N
// within 1..50 (m/s).
double ShearWaveVelocity(SoilKind kind, double n);
// I, II or III by the characteristic period TG (s).
const char* GroundTypeOf(double tg);

// The ground type of every boring the statistics read, in the table's order.
std::vector<BoringGroundType> ComputeGroundTypes(const NchiProject& project, const StatisticsResult& stats);

GroundConstants ComputeGroundConstants(const NchiProject& project, const StatisticsResult& stats, int designN);

// The two tables as the CSV file, the sheet and the page show them: the
// strata (N, s and Nd with `decimals`, the others with their own; φ H14
// after the columns of earlier versions in the files, and beside φ H8 on
// the page; then the laboratory qu, beside qu on the page; last 備考,
// kFewTestsMark for a stratum of few tests) and the borings. A value that
// does not apply is empty.
struct GroundConstantsTables {
    TableSpec<StratumConstants> strata;
    TableSpec<BoringGroundType> borings;
};
GroundConstantsTables GroundConstantsTablesOf(int decimals);

// The two blocks of the CSV file (CP932 is the writer's business): the
// strata, an empty line, the borings.
std::string GroundConstantsCsv(const GroundConstants& g, const GroundConstantsTables& tables);
std::string GroundConstantsCsv(const GroundConstants& g, int decimals);

// The texts of one stratum row and one boring row as the CSV shows them.
std::vector<std::string> StratumRowTexts(const StratumConstants& s, int decimals);
std::vector<std::string> BoringRowTexts(const BoringGroundType& b);

}  // namespace nchi
