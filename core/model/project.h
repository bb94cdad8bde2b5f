// The project: everything a histogram settings file holds plus the
// bookkeeping of the main window, and the fixed tables shared by the outputs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nchi {

inline constexpr int kSlotCount = 20;     // boring slots and stratum settings
inline constexpr int kPresetCount = 51;   // free pitch presets
inline constexpr int kSectionCount = 20;  // named geological sections a project keeps
inline constexpr int32_t kDefaultBarColor = 8421504;  // grey, red in the lowest byte
inline constexpr const char* kNewProjectTitle = "新規データ";
inline constexpr const char* kDefaultFigName = "図　　　地層別のＮ値分布";
inline constexpr const char* kDefaultOwnerCaption = "Ｎ値統計処理システム";

struct BoringSlot {
    std::string NFile;    // N-value data file (.NCH) or boring log (.BOR/.GAN)
    std::string ClmFile;  // stratum classification file (.CLM) or boring log
    // groundwater depth below the ground surface (m); empty when not known
    std::optional<double> WaterDepth{};
    // the groundwater depth when the tests were made (m); empty: the
    // design depth above
    std::optional<double> SurveyWaterDepth{};
    // the laboratory list of the boring's samples (TEST/STBnnnn.XML or a
    // whole survey's STLIST.XML) and, for a whole survey's list, the folder
    // name (BRGnnnn) its samples of this boring carry; empty when none
    std::string LabFile{};
    std::string LabFolder{};

    bool operator==(const BoringSlot&) const = default;
};

struct StratumSetting {
    std::string Name;          // empty = setting not in use
    int PitchMode = 0;         // 0 equal width, 1 free list
    float ClassWidth = 5;      // equal division: class width in N
    float ClassMax = 50;       // equal division: upper end in N
    int BarWidthMode = 0;      // 0 equal widths, 1 widths by N-value
    std::string FreePitch;     // "0,4,10,30,50"
    float NMaxConv = 50;       // N above this is replaced by it
    int IgnoreZeroPen = 1;     // 1 = a test with no penetration is not counted
    int32_t BarColor = kDefaultBarColor;
    int RelDensityScale = 0;   // draw the relative density scale
    int ConsistencyScale = 0;  // draw the consistency scale
    // further layer names this stratum takes, beside its own name
    std::vector<std::string> Members{};
    // unit weights above and below the groundwater (kN/m3), fines content
    // (%) and mean grain size D50 (mm); empty when not given
    std::optional<double> GammaT{}, GammaSat{}, Fc{}, D50{};
    // grain size D10 (mm) and plasticity index Ip; IpNonPlastic 1: NP
    // (non-plastic, an Ip of no number)
    std::optional<double> D10{}, Ip{};
    int IpNonPlastic = 0;
    // diluvial, left out of the liquefaction check: -1 as its name says
    // (a stratum symbol of age D), 0 no, 1 yes
    int Diluvial = -1;

    bool operator==(const StratumSetting&) const = default;
};

struct NchiProject {
    // figure settings
    std::string FigName = kDefaultFigName;
    int FigNamePos = 4;   // 0..5: top left/centre/right, bottom left/centre/right
    int DrawDir = 0;      // 0 downwards first, 1 to the right first
    std::array<float, 2> HistPitch{5, 10};   // [0] vertical, [1] horizontal, mm
    std::array<float, 2> PageMargin{30, 10}; // [0] left, [1] top, mm
    int FigReserved = 0;
    int YAxisMode = 0;    // 0 percent, 1 count (own scale), 2 count (common scale)
    int StDevMode = 1;    // 0 population sigma, 1 sample s
    int TypicalN = 0;     // 1 = show N - s/2

    // header and footer
    std::string HeaderText, FooterText;
    int HeaderPos = 2, FooterPos = 1;  // 0 left, 1 centre, 2 right
    std::string HeaderFont = "ＭＳ Ｐ明朝", FooterFont = "ＭＳ 明朝";
    float HeaderSize = 10, FooterSize = 10;
    float HeaderVtune = 0, FooterVtune = 0;  // mm, kept in NCHISET.INI only

    // design earthquake: 1 type I (plate boundary), 2 type II (inland)
    int EarthquakeType = 1;
    // design horizontal seismic coefficient at the ground surface; empty
    // when not given
    std::optional<double> Khg{};
    // the edition of the road-bridge code's seismic part the liquefaction
    // check follows (2017 or 2012) and the region class of its seismic
    // coefficient ("A1".."C" of 2017, "A".."C" of 2012; empty: not given)
    int CodeEdition = 2017;
    std::string RegionClass{};

    std::array<BoringSlot, kSlotCount> Borings;
    std::array<StratumSetting, kSlotCount> Strata;

    // geological sections: each its name, then the names of its borings in
    // order (empty: not in use); the one the section page draws (0..19)
    std::array<std::vector<std::string>, kSectionCount> Sections{};
    int CurrentSection = 0;

    // bookkeeping, not stored in the settings file
    int ProjectDirty = 0;
    std::string ProjectPath;
    std::string ProjectTitle = kNewProjectTitle;
    std::string ProjectExt = "TVG";
    int BoringPage = 0, StratumPage = 0;      // 0: rows 1..10, 1: rows 11..20
    int CurBoringRow = 0, CurStratumRow = 0;  // 0..9 on the shown page
    std::string OwnerCaption = kDefaultOwnerCaption;
    std::string ProgramDir;  // ends with '/'
};

// A settings file keeps its values as read, in range or not, so that a file
// read and written again is unchanged. Where a value is used it is taken
// through these:
// a choice of 0..last (a value beyond either end counts as that end),
inline int ChoiceOf(int value, int last) { return value < 0 ? 0 : value > last ? last : value; }
// a switch, on only when exactly 1,
inline bool SwitchOn(int value) { return value == 1; }
// a colour, red-green-blue in the low three bytes.
inline int32_t ColourOf(int32_t value) { return value & 0xFFFFFF; }

// Resets the figure settings and the design earthquake, and empties the
// boring slots. Keeps YAxisMode, StDevMode and the header and footer
// settings. The fields each reset takes are marked in the field table.
void ResetFigure(NchiProject& p);
// Resets all stratum settings to their defaults.
void ResetStrata(NchiProject& p);
// Number of stratum settings with a name.
int NamedStrataCount(const NchiProject& p);

// One soil-state scale drawn beside a histogram: bounds and labels; label k
// covers N from bound k to bound k+1, the last label upwards from its bound.
struct SoilScale {
    std::array<float, 6> Bounds{};
    std::array<const char*, 6> Labels{};
    int LastBound = 0;  // index of the last bound
};

// Tables built at start-up and shared by the figure, data sheet and export.
struct FixedTables {
    std::array<const char*, 12> DecimalFormats{
        "0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "0.0000000", "0.00000000",
        "0E-00", "0.0E-00", "0.00E-00"};
    std::array<const char*, 2> SdSymbol{"σ", "ｓ"};
    const char* MarkUp = "△";
    const char* MarkDown = "▽";
    const char* MarkNone = "－";
    std::array<const char*, 20> RowKeyLabels{
        "(&1)", "(&2)", "(&3)", "(&4)", "(&5)", "(&6)", "(&7)", "(&8)", "(&9)", "(1&0)",
        "(1&1)", "(1&2)", "(1&3)", "(1&4)", "(1&5)", "(1&6)", "(1&7)", "(1&8)", "(1&9)", "(2&0)"};
    // [0] relative density, [1] consistency
    std::array<SoilScale, 2> Scales{
        SoilScale{{0, 4, 10, 30, 50, 0}, {"VL", "L", "M", "D", "VD", ""}, 4},
        SoilScale{{0, 2, 4, 8, 15, 30}, {"VS", "S", "M", "H", "VH", "C"}, 5}};
};

const FixedTables& fixedTables();

// The labels of the summary of results [0..18]; 16..18 depend on the
// standard deviation mode.
std::array<std::string, 19> SummaryLabels(int stDevMode);
// Standard deviation symbol of a mode ("σ" for 0 and below, "ｓ" otherwise).
std::string SdSymbolOf(int stDevMode);
// The number pattern of a decimals setting (index into DecimalFormats,
// clamped to 0..11).
std::string DecimalFormatOf(int index);

}  // namespace nchi
