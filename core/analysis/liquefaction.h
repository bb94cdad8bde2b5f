// The vertical stresses at every test and what follows from them: the
// friction angle of the road-bridge code of 2002 (H14) at each test of a
// sandy layer, and the liquefaction check of the road-bridge code's seismic
// design part, in the edition chosen (2017, 平成29年, or 2012, 平成24年): the
// resistance FL and the reduction factor DE at each test and the
// liquefaction potential PL of each boring (岩崎・龍岡・常田・安田 1980).
// Reference calculations; double precision. The code's table values live in
// core/analysis/seismic_code_tables.h.
//
// Inputs (the windows and nchi-batch edit them in the project):
//   StratumSetting::GammaT, GammaSat (blank: 18.0, 19.0 kN/m3), Fc (%), D50,
//     D10 (mm), Ip (or IpNonPlastic), Diluvial
//   BoringSlot::WaterDepth (GL-m, the design level; blank: everything above
//     water), SurveyWaterDepth (the level when the tests were made; blank:
//     the design level)
//   NchiProject::EarthquakeType (1 type I, 2 type II), CodeEdition,
//     RegionClass, Khg (typed: every boring; else each boring's own from its
//     ground type and the region class)
// A missing or impossible input never gives a verdict: the boring's class
// says 判定不能 and why.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/project.h"
#include "core/analysis/seismic_code_tables.h"
#include "core/analysis/soil_kind.h"
#include "core/analysis/statistics.h"
#include "core/base/table_columns.h"

namespace nchi {

inline constexpr double kDefaultGammaT = 18.0;    // kN/m3, above the groundwater
inline constexpr double kDefaultGammaSat = 19.0;  // kN/m3, below it
inline constexpr double kWaterGamma = 9.8;        // kN/m3

// The reasons a test is not assessed, in the order they are looked at (a
// layer of no Fc that is not sandy gives its kind's text in place of Fc未入力).
inline constexpr const char* kRockLayer = "岩";
inline constexpr const char* kDiluvialLayer = "洪積層";
inline constexpr const char* kNoWaterLevel = "地下水位なし";
inline constexpr const char* kWaterTooDeep = "地下水位10m以深";
inline constexpr const char* kTooDeep = "20m以深";
inline constexpr const char* kAboveWater = "地下水位以浅";
inline constexpr const char* kNoFc = "Fc未入力";
inline constexpr const char* kFcTooHigh = "Fc>35";
inline constexpr const char* kD50TooLarge = "D50>10";
inline constexpr const char* kD10TooLarge = "D10>1";
inline constexpr const char* kBadInput = "入力値不正";
inline constexpr const char* kNoKhg = "khgL未入力";
// The class of a boring that cannot be judged: "判定不能（khgL未入力）".
inline constexpr const char* kUnjudgeable = "判定不能";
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
    std::optional<double> Fc{}, D50{}, D10{}, Ip{};
    bool IpNonPlastic = false;
    bool GammaTTyped = false, GammaSatTyped = false;  // else the defaults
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
// N1 = 170·N / (σ'vb + 70), σ'vb the effective stress when the test was made.
double NormalisedN(double n, double sigmaV1);
// φ = 4.8·ln(N1') + 21 with N1' = 170·N / (max(σ'v, 50) + 70), degrees
// (road-bridge code 2002, for sandy soil with N > 5; the caller asks only then).
double FrictionAngleH14(double n, double sigmaV1);
// 2017: cFc: 1 (Fc < 10), (Fc + 20)/30 (10 ≦ Fc < 40), (Fc − 16)/12 (Fc ≧ 40).
double FinesFactor(double fc);
// 2012: c1 = 1 (Fc < 10), (Fc + 40)/50 (10 ≦ Fc < 60), Fc/20 − 1 (Fc ≧ 60);
// c2 = 0 (Fc < 10), (Fc − 10)/18 (Fc ≧ 10).
double FinesFactorC1(double fc);
double FinesFactorC2(double fc);
// Na: gravel (D50 ≧ 2 mm) (1 − 0.36·log10(D50/2))·N1 in both editions;
// else 2017 cFc·(N1 + 2.47) − 2.47, 2012 c1·N1 + c2.
double CorrectedN(int edition, double n1, double fc, std::optional<double> d50);
// RL for Na ≧ 14: 0.0882·√(Na/1.7) + 1.6·10⁻⁶·(Na − 14)^4.5 in both;
// below 14: 2017 0.0882·√((0.85·Na + 2.1)/1.7), 2012 0.0882·√(Na/1.7).
double CyclicResistance(int edition, double na);
// cw: 1 for type I; for type II 1 (RL ≦ 0.1), 3.3·RL + 0.67 (0.1 < RL ≦ 0.4),
// 2 (RL > 0.4).
double EarthquakeFactor(int earthquakeType, double rl);
// rd = 1 − 0.015·x.
double StressReduction(double x);
// The class of PL (PLRiskClass of the code tables).
const char* RiskClassOf(double pl);
// Depths to the millimetre, as the data give them (cm, a mid-depth to 5 mm):
// a depth kept in single precision is taken at the decimal it stands for.
double DepthOf(double metres);

// --- one test, one boring --------------------------------------------------------

// Where an input of a test came from.
enum class InputSource { None, Typed, Default, Sample, Mean };
// "入力", "既定値", "試料", "平均"; empty for None.
const char* InputSourceText(InputSource source);

struct SourcedValue {
    std::optional<double> Value{};
    InputSource Source = InputSource::None;
};

// The soil values the check reads at one test, each with its source: the
// stratum's typed values unless a rule gives the test its own (a
// laboratory sample of the test's depth, say).
struct TestInputs {
    SourcedValue Fc, D50, D10, Ip;
    bool IpNonPlastic = false;  // NP: counts as Ip ≦ 15
    std::string Sample;         // the laboratory sample the values come from (土質試験)
};

struct LiquefactionTest {
    // what the test is
    int Row = 0;            // its row in the boring (1 for the first)
    double Depth = 0;       // x: the mid-depth of its penetration, m
    double N = 0;           // as the statistics take it (capped by its stratum)
    bool Capped = false;    // N is the stratum's maximum N (the cap)
    std::string Layer;      // its layer's name; empty when in no layer
    int LayerRow = -1;      // its layer in the boring; -1 none
    double LayerTop = 0, LayerBottom = 0;  // m, of its layer
    int Stratum = -1;       // the first named stratum that takes the layer; -1 none
    std::uint32_t Strata = 0;  // every named stratum that takes it, as bits
    SoilKind SoilType = SoilKind::Unknown;
    std::string Kind;       // its kind's text ("砂質土", "粘性土", …)
    bool Sandy = false;
    bool Diluvial = false;  // its stratum is left out as diluvial
    std::string KindNote;   // the layer's own name says another kind than its stratum
    std::string BadInput;   // an impossible input (a value a field refuses); empty: none
    TestInputs In;
    // what follows
    double SigmaV = 0, SigmaV1 = 0;  // σv, σ'v (kN/m2) at the design groundwater level
    double SigmaV1b = 0;             // σ'vb at the level when the test was made
    double N1 = 0;
    std::optional<double> Phi;       // φ (2002), sandy with N > 5
    bool Assessed = false;
    std::string Reason;  // why it is not assessed (Assessed false)
    double Na = 0, RL = 0, Cw = 0, R = 0, Rd = 0, L = 0, FL = 0, DE = 0;
    double Dx = 0;     // its thickness in PL (m), assessed tests only
    double Share = 0;  // its term of PL: (1 − FL)·(10 − 0.5·x)·Δx when FL < 1, else 0

    // "液状化する" (FL ≦ 1), "液状化しない", or the reason.
    std::string Verdict() const;
};

// The code the check follows.
struct LiquefactionCode {
    int Edition = kEdition2017;
    int EarthquakeType = 1;
};

struct LiquefactionBoring {
    int Slot = 0;
    std::string Boring;
    std::optional<double> WaterDepth;   // the design level as used (WaterDepthUsed)
    std::optional<double> SurveyWater;  // the level when the tests were made, as used
    std::vector<StressLayer> Layers;
    std::vector<LiquefactionTest> Tests;  // those with penetration, by depth
    std::string GroundType;  // "I", "II", "III", "II以上" …; empty when not known
    std::optional<double> Khg;  // the boring's khgL; none: not known
    std::string KhgSource;      // how khgL was obtained, or why there is none
    bool KhgFromTable = false;  // from the code's table (level 2 earthquake motion)
    std::string KhgMissing = kNoKhg;  // why there is no khgL, for the class
    std::string BadInput;       // an impossible input of the boring's layers; empty: none
    // PL = Σ (1 − FL)·(10 − 0.5·x)·Δx over the assessed tests with FL < 1;
    // none when the boring cannot be judged or has no test.
    std::optional<double> PL;
    std::string Risk;  // the class of PL, or why there is none ("判定不能（…）")
    bool Unjudgeable = false;  // Risk says 判定不能
    // the summary: the least FL of the assessed tests, the thickness of those with FL ≦ 1
    std::optional<double> LeastFL;
    double LiquefiableThickness = 0;
};

// Fills the stresses, φ, the assessment and PL of the boring's tests, which
// hold what the test is (Depth, N, kind, inputs, layer); sorts them by depth.
// The boring's Khg is the khgL used.
void AssessBoring(LiquefactionBoring& boring, const LiquefactionCode& code);

// --- the project -------------------------------------------------------------------

struct LiquefactionResult {
    LiquefactionCode Code;
    int EarthquakeType = 1;
    std::optional<double> Khg;  // typed, for every boring; none: each boring's own
    std::string RegionClass;
    std::vector<LiquefactionBoring> Borings;  // the borings read, in the table's order
};

// A rule that gives a test its own inputs (a laboratory sample's Fc, D50,
// D10, Ip): called with the boring slot and the test as read, the inputs
// holding the stratum's values.
using TestInputRule = std::function<void(int slot, const LiquefactionTest& test, TestInputs& inputs)>;

// Every test with penetration of every boring the statistics read, with the
// project's inputs (and a rule's, where given).
LiquefactionResult ComputeLiquefaction(const NchiProject& project, const StatisticsResult& stats,
                                       const TestInputRule& rule = {});

// Whether a stratum is left out as diluvial: as set, else when its name is a
// stratum symbol of age D (Dg, Ds, Dc1).
bool StratumIsDiluvial(const StratumSetting& stratum);
// The same by a name alone.
bool DiluvialByName(std::string_view name);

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
