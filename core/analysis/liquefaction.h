// The vertical stresses at every test and what follows from them: the
// friction angle of the road-bridge code of 2002 (H14) at each test of a
// sandy layer, and the liquefaction check of the road-bridge code's seismic
// design part (2012): the resistance FL at each test and the liquefaction
// potential PL of each boring. Reference calculations; double precision.
//
// Inputs (the windows and nchi-batch edit them in the project):
//   StratumSetting::GammaT, GammaSat (blank: 18.0, 19.0 kN/m3), Fc (%), D50 (mm)
//   BoringSlot::WaterDepth (GL-m; blank: everything above water)
//   NchiProject::EarthquakeType (1 type I, 2 type II), Khg (blank: nothing assessed)
// A layer of no named stratum takes the default unit weights, has no Fc and
// so is never assessed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "core/base/table_spec.h"

namespace nchi {

inline constexpr double kDefaultGammaT = 18.0;    // kN/m3, above the groundwater
inline constexpr double kDefaultGammaSat = 19.0;  // kN/m3, below it
inline constexpr double kWaterGamma = 9.8;        // kN/m3

// The reasons a test is not assessed, in the order they are looked at (the
// kind of a layer that is not sandy comes first, as its kind's text).
inline constexpr const char* kNoWaterLevel = "地下水位なし";
inline constexpr const char* kWaterTooDeep = "地下水位10m以深";
inline constexpr const char* kTooDeep = "20m以深";
inline constexpr const char* kAboveWater = "地下水位以浅";
inline constexpr const char* kNoFc = "Fc未入力";
inline constexpr const char* kFcTooHigh = "Fc>35";
inline constexpr const char* kD50TooLarge = "D50>10";
inline constexpr const char* kNoKhg = "khg未入力";
// The kind of a test in no layer.
inline constexpr const char* kUnknownKind = "不明";
// The class of a boring without a test with penetration.
inline constexpr const char* kNoTests = "試験なし";
inline constexpr const char* kLiquefies = "液状化する";
inline constexpr const char* kDoesNotLiquefy = "液状化しない";

// --- the formulas, one each ----------------------------------------------------

// A layer as the stresses see it: its bottom (m; its top is the bottom of
// the layer above, the first starts at the surface) and its unit weights.
struct StressLayer {
    double Bottom = 0;
    double GammaT = kDefaultGammaT;
    double GammaSat = kDefaultGammaSat;
    // what the layer is, for the page: its name, the named stratum that
    // takes it (-1 none) and that stratum's Fc and D50
    std::string Name{};
    int Stratum = -1;
    std::optional<double> Fc{}, D50{};
};

// The groundwater depth the computation uses: a level above the ground
// surface (negative) counts as the surface.
std::optional<double> WaterDepthUsed(std::optional<double> hw);
// σv (kN/m2) at depth x: Σ γ·thickness from the surface to x over the
// layers, γt above hw and γsat below (a layer crossing hw split there),
// the defaults below the deepest layer. hw blank: everything above water.
double TotalStress(const std::vector<StressLayer>& layers, std::optional<double> hw, double x);
// σ'v = σv − 9.8·max(0, x − hw); σv without hw.
double EffectiveStress(double sigmaV, std::optional<double> hw, double x);
// N1 = 170·N / (σ'v + 70).
double NormalisedN(double n, double sigmaV1);
// φ = 4.8·ln(N1') + 21 with N1' = 170·N / (max(σ'v, 50) + 70), degrees
// (road-bridge code 2002, for sandy soil with N > 5; the caller asks only then).
double FrictionAngleH14(double n, double sigmaV1);
// cFc: 1 (Fc < 10), (Fc + 20)/30 (10 ≦ Fc < 40), (Fc − 16)/12 (Fc ≧ 40).
double FinesFactor(double fc);
// Na: sand (D50 blank or < 2 mm) cFc·(N1 + 2.47) − 2.47; gravel (D50 ≧ 2 mm)
// (1 − 0.36·log10(D50/2))·N1.
double CorrectedN(double n1, double fc, std::optional<double> d50);
// RL = 0.0882·√((0.85·Na + 2.1)/1.7) (Na < 14),
//      0.0882·√(Na/1.7) + 1.6·10⁻⁶·(Na − 14)^4.5 (Na ≧ 14).
double CyclicResistance(double na);
// cw: 1 for type I; for type II 1 (RL ≦ 0.1), 3.3·RL + 0.67 (0.1 < RL ≦ 0.4),
// 2 (RL > 0.4).
double EarthquakeFactor(int earthquakeType, double rl);
// rd = 1 − 0.015·x.
double StressReduction(double x);
// The class of PL: 0 かなり低い, up to 5 低い, up to 15 高い, above 極めて高い.
const char* RiskClassOf(double pl);
// Depths to the millimetre, as the data give them (cm, a mid-depth to 5 mm):
// a depth kept in single precision is taken at the decimal it stands for.
double DepthOf(double metres);

// --- one test, one boring --------------------------------------------------------

struct LiquefactionTest {
    // what the test is
    int Row = 0;            // its row in the boring (1 for the first)
    double Depth = 0;       // x: the mid-depth of its penetration, m
    double N = 0;           // as the statistics take it (capped by its stratum)
    std::string Layer;      // its layer's name; empty when in no layer
    int Stratum = -1;       // the first named stratum that takes the layer; -1 none
    std::uint32_t Strata = 0;  // every named stratum that takes it, as bits
    std::string Kind;       // its layer's kind of soil ("砂質土", "粘性土", …)
    bool Sandy = false;
    std::optional<double> Fc, D50;
    // what follows
    double SigmaV = 0, SigmaV1 = 0, N1 = 0;  // σv, σ'v (kN/m2), N1
    std::optional<double> Phi;               // φ (2002), sandy with N > 5
    bool Assessed = false;
    std::string Reason;  // why it is not assessed (Assessed false)
    double Na = 0, RL = 0, Cw = 0, R = 0, Rd = 0, L = 0, FL = 0;
    double Dx = 0;     // its share of depth in PL (m), assessed tests only
    double Share = 0;  // its term of PL: (1 − FL)·(10 − 0.5·x)·Δx when FL < 1, else 0

    // "液状化する" (FL ≦ 1), "液状化しない", or the reason.
    std::string Verdict() const;
};

struct LiquefactionBoring {
    int Slot = 0;
    std::string Boring;
    std::optional<double> WaterDepth;  // as used (WaterDepthUsed)
    std::vector<StressLayer> Layers;
    std::vector<LiquefactionTest> Tests;  // those with penetration, by depth
    // PL = Σ (1 − FL)·(10 − 0.5·x)·Δx over the assessed tests with FL < 1;
    // none when a test waits only for hw or khgL, or there is no test.
    std::optional<double> PL;
    std::string Risk;  // the class of PL, or why there is none
};

// Fills the stresses, φ, the assessment and PL of the boring's tests, which
// hold what the test is (Depth, N, Kind, Sandy, Fc, D50); sorts them by depth.
void AssessBoring(LiquefactionBoring& boring, int earthquakeType, std::optional<double> khg);

// --- the project -------------------------------------------------------------------

struct LiquefactionResult {
    int EarthquakeType = 1;
    std::optional<double> Khg;
    std::vector<LiquefactionBoring> Borings;  // the borings read, in the table's order
};

// Every test with penetration of every boring the statistics read, with the
// project's inputs.
LiquefactionResult ComputeLiquefaction(const NchiProject& project, const StatisticsResult& stats);

// The mean φ (2002) over the tests with a φ of each named stratum (none
// where no test has one), by stratum number.
std::array<std::optional<double>, kSlotCount> MeanFrictionAnglesH14(const LiquefactionResult& result);

// A row of the tests' table: a test and its boring.
struct LiquefactionTestRow {
    const LiquefactionBoring* boring;
    const LiquefactionTest* test;
};
// Every test of every boring, in the result's order.
std::vector<LiquefactionTestRow> LiquefactionTestRows(const LiquefactionResult& result);

// The two tables as the CSV file, the sheet and the page show them: a row
// per test (the page, a boring's tests, leaves out the boring, Fc and D50
// and adds Δx and ΔPL) and a row per boring (the files only).
struct LiquefactionTables {
    TableSpec<LiquefactionTestRow> tests;
    TableSpec<LiquefactionBoring> borings;
};
const LiquefactionTables& LiquefactionTablesOf();

// The CSV text (CP932 is the writer's business): block 1 a row per test,
// an empty line, block 2 a row per boring.
std::string LiquefactionCsv(const LiquefactionResult& result, const LiquefactionTables& tables);
std::string LiquefactionCsv(const LiquefactionResult& result);
// The texts of one test row and one boring row as the CSV shows them.
std::vector<std::string> LiquefactionTestTexts(const LiquefactionBoring& boring, const LiquefactionTest& t);
std::vector<std::string> LiquefactionBoringTexts(const LiquefactionBoring& boring);

}  // namespace nchi
