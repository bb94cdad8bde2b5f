// The field table: every field of the project and of NCHISET.INI, one row
// each, with its type, limits, places in the files and what an edit of it
// touches. The windows edit the fields through it, the files store them by
// it, New, Open and the defaults reset them by it.
#pragma once

#include <string>
#include <vector>

#include "core/model/app_settings.h"
#include "core/model/field_value.h"
#include "core/model/project.h"

namespace nchi {

// What an edit touches. Observers redraw what depends on the aspects named.
enum Aspect : unsigned {
    kAspectBorings = 1u << 0,       // the boring table: its files and groundwater depths
    kAspectStrata = 1u << 1,        // the stratum settings
    kAspectFigure = 1u << 2,        // figure layout: title, pitch, margins, axis, deviation
    kAspectHeaderFooter = 1u << 3,  // header and footer
    kAspectOutput = 1u << 4,        // decimals and the list and sheet options
    kAspectPrinter = 1u << 5,       // printer, paper, bin, orientation, copies
    kAspectFile = 1u << 6,          // path, title and changed flag
    kAspectView = 1u << 7,          // the page and row shown in the main window
    kAspectPresets = 1u << 8,       // the free pitch presets
    kAspectData = 1u << 9,          // the named data files may differ on disk
    kAspectDesign = 1u << 10,       // the project's inputs of the design checks
    kAspectSections = 1u << 11,     // the geological sections and the one drawn
    kAspectAll = (1u << 12) - 1,
};
using Aspects = unsigned;

// The aspects a statistics run depends on.
inline constexpr Aspects kStatisticsAspects = kAspectBorings | kAspectStrata | kAspectData;

// The fields of the project and of NCHISET.INI, one row each in the field
// table: the windows edit them one by one, the files store them, New, Open
// and the defaults reset them. Fields of a boring slot or a stratum setting
// take that slot's index (0..19), the list columns' the column number, the
// recent files' their place; the others take index 0.
enum class FieldId {
    FigName, FigNamePos, DrawDir, HistPitchV, HistPitchH, MarginLeft, MarginTop,
    ReduceMode, YAxisMode, StDevMode, TypicalN,
    HeaderText, FooterText, HeaderPos, FooterPos, HeaderFont, FooterFont,
    HeaderSize, FooterSize, HeaderVtune, FooterVtune,
    FigDcml, TabDcml, ExpMaxMin, ExpVcoef, ExpSummary,
    ListTitle, ListSortType, ListStyle, ListNType, ListColumnOn,
    Printer, PaperSize, PaperBin, Orientation, Copies,
    BoringPage, StratumPage, CurBoringRow, CurStratumRow,
    // per boring slot
    BoringNFile, BoringClmFile,
    // per stratum setting
    StratumName, PitchMode, ClassWidth, ClassMax, BarWidthMode, FreePitch, NMaxConv,
    IgnoreZeroPen, BarColor, RelDensityScale, ConsistencyScale,
    // the switches of the N-value depth figure
    DepthUnnamed, DepthElevation, DepthMean, DepthHalf, DepthFit, DepthTitle,
    // the ground constants' design N: 0 mean - s/2, 1 mean
    DesignN,
    // the boring logs' scale: 0 1:100, 1 1:50, 2 1:200
    LogScale,
    // kept in the files, edited in no window
    FigReserved, MaxData, ThinLine, BoldLine, FrameLine, ListOrderByStratum, ListOrderByBoring,
    ListExportWorkbook, AutoSaveInterval, RecentFile, OwnerCaption,
    // the inputs of the design checks: per stratum, per boring slot, and
    // for the project
    StratumMembers, GammaT, GammaSat, Fc, D50, D10, Ip, IpNonPlastic, Diluvial, WaterDepth, SurveyWaterDepth,
    EarthquakeType, Khg, CodeEdition, RegionClass,
    // the laboratory list of a boring slot
    LabFile, LabFolder,
    // the geological sections (per section) and the one drawn; the section page's paper
    Section, CurrentSection, SectionPaper,
    Count  // the number of fields, no field
};

// Where a field is stored (follows from its places in the table).
enum class Store {
    Project,   // the histogram settings file (.TVG)
    Settings,  // NCHISET.INI
    Both,      // both (the settings file's value wins when a project is opened)
    None,      // kept for the run only
};

enum class Range { Single, PerBoring, PerStratum, PerColumn, PerRecentFile, PerSection };

// A field's place in a histogram settings file. The parts of a TVG004 file
// follow each other: its version, the head, the fields of each boring slot,
// those of each stratum setting, the tail; then, in the extension, one
// keyed record a field and slot: `"Key",slot,value` (a list: its texts
// after the slot; a field of the project has no slot).
enum class TvgPart { None, Head, Boring, Stratum, Tail, Extension };
struct TvgPlace {
    TvgPart part = TvgPart::None;
    int line = 0;   // the line of its part (from 1)
    int field = 0;  // its place on the line (from 1)
    int since = 1;  // the first version that holds it (TVG001 = 1)
};

// A field's place in NCHISET.INI: one of the keys at the head of the file
// (by `order`), or a key of a section after them. A field of several
// indices has a key each.
enum class IniForm {
    Plain,       // as the value's text
    OneDecimal,  // a number with one decimal, all its digits when that would not read back
};
struct IniPlace {
    const char* section = nullptr;  // nullptr: not kept there; "": the keys at the head
    int order = 0;                  // the place among the keys at the head
    std::string (*keyOf)(int index) = nullptr;  // the key of each index; else the field's name
    IniForm form = IniForm::Plain;
    bool printer = false;  // written only while the printer settings are kept
};

// What resets a field to its default (the member's initial value).
enum Reset : unsigned {
    kResetNone = 0,
    kResetFigure = 1u << 0,    // ResetFigure (New, Open)
    kResetStrata = 1u << 1,    // ResetStrata (New, Open)
    kResetDefaults = 1u << 2,  // SetDefaults (start-up, before NCHISET.INI is read)
};

struct FieldInfo {
    FieldId id;
    const char* name;  // the settings key, the key in the .TVG extension, or a name for messages
    ValueType type;
    bool marksChanged;  // an edit of the value marks the project changed
    Aspects aspect;     // what an edit touches
    Range range;
    FieldRef (*ref)(NchiProject&, AppSettings&, int index);
    Limits limits;  // the values an edit may set
    IniPlace ini;
    TvgPlace tvg;
    unsigned resets = kResetNone;
    Store store = Store::None;
    const char* label = nullptr;  // the name the user knows it by ("地層名"): undo names its steps by it
    const char* symbol = nullptr;  // its short name in messages ("γsat"); else the label
};

// Every field, one row each.
const std::vector<FieldInfo>& FieldTable();
const FieldInfo& FieldInfoOf(FieldId id);
// How many indices a field has (1, 20, the list columns or the recent files).
int IndexCount(const FieldInfo& info);
// A field's value in a project and settings, and its default.
FieldValue ValueOf(const FieldInfo& info, const NchiProject& p, const AppSettings& s, int index);
FieldValue DefaultOf(const FieldInfo& info, int index);
// Why a number may not be a value of a field (its limits: lo, or above lo
// where it is open, up to hi), as the windows, the project files and the
// CSV tables say it: "γsat 9.5 は 9.8 より大きくしてください"; empty when
// it may. `shown` is the number as the user gave it (empty: its shortest
// decimal).
std::string RefusalOf(const FieldInfo& info, double value, const std::string& shown = {});
// The same for a text typed or read: blank is allowed (not given, where
// the field is optional), a text that is not wholly a number is refused.
std::string RefusalOfText(const FieldInfo& info, const std::string& text);
// The field's short name in messages.
std::string SymbolOf(const FieldInfo& info);
// Sets the fields of the resets named (a Reset mask) to their defaults.
void ResetFields(unsigned which, NchiProject& p, AppSettings& s);

}  // namespace nchi
