// Application settings (NCHISET.INI) and the free pitch presets
// (PICHITEM.TXT) kept in the program's folder.
#pragma once

#include <array>
#include <string>

#include "core/base/fileio.h"
#include "core/model/list_columns.h"
#include "core/model/project.h"

namespace nchi {

// The switches of the N-value depth figure (section [DepthFigure]): 1 on.
struct DepthFigureSwitches {
    int Unnamed = 0;    // tests in layers of no named stratum as grey dots
    int Elevation = 0;  // the vertical axis in elevation instead of depth
    int Mean = 1;       // each stratum's mean N as a line
    int Half = 1;       // each stratum's mean - s/2 as a dashed line
    int Fit = 1;        // each stratum's least-squares line
    std::string Title = "Ｎ値深度分布図";  // the figure's title (図名)
};

// Recovery copies of unsaved work (section [AutoSave]).
struct AutoSaveChoices {
    int IntervalSeconds = 60;  // between copies; 0 writes none
};

// The list export window's choice of a workbook (section [ListExport]); the
// text file's style stays in TFStyle, which other readers of the file know.
struct ListExportChoices {
    int Workbook = 0;  // 1: the export window writes an Excel workbook
};

// The projects last opened or saved, newest first (section [RecentFiles]).
inline constexpr size_t kRecentFileCount = 8;
using RecentFiles = std::array<std::string, kRecentFileCount>;

// The ground constants' choices (section [GroundConstants]).
struct GroundConstantsChoices {
    int DesignN = 0;  // 0 mean - s/2, 1 mean
};

// The geological section page's choices (section [SectionPage]).
struct SectionPageChoices {
    int Paper = 0;  // 0 A3, 1 A4 (landscape both)
};

// The boring logs' choices (section [BoringLog]).
struct BoringLogChoices {
    int Scale = 0;  // 0 1:100, 1 1:50, 2 1:200
};

struct AppSettings {
    int MaxData = 200;
    int ThinLine = 1;
    int BoldLine = 2;
    int FrameLine = 3;
    int ReduceMode = 0;
    // StDevMode, header and footer position, font, size and vertical
    // adjustment live in NchiProject and are stored here too.
    std::string TxtFileHL = "表　標準貫入試験結果一覧";
    int TFSortType = 0;  // 0 by stratum, 1 by boring
    int TFStyle = 0;     // 0 comma-separated, 1 space-separated
    int TFNType = 2;     // 0 "25/30", 1 "25","/","30", 2 converted to 30 cm
    ListColumnFlags ListColumns = DefaultListColumns();   // chosen columns (keys TFWD...)
    ListColumnOrder OrderLayer = DefaultOrderByStratum();  // column order by stratum
    ListColumnOrder OrderHole = DefaultOrderByBoring();    // column order by boring
    int FigDcml = 1;
    int TabDcml = 2;
    int ExpMaxMin = 0;
    int ExpVcoef = 0;
    int ExpSummary = 1;
    // printer
    std::string ApliPrinter;
    int ApliPSize = 9;   // A4
    int ApliPBin = 0;
    int ApliPOrient = 1;  // portrait
    int PrintCopies = 1;  // not remembered: 1 at every start
    // ApplyPrinterSettings acts only while this is 1: 0 after start-up until
    // the printer settings dialog has been left once.
    int PrinterApplyFlag = 0;
    std::string FallbackPrinter;
    int FallbackBin = 0;
    int PrinterSetupEnabled = 1;
    // Preferences of later outputs, each in a section of its own after the
    // keys above (an empty line before the first section, so readers of the
    // keys alone stop there).
    DepthFigureSwitches DepthFigure;
    GroundConstantsChoices GroundConstants;
    SectionPageChoices SectionPage;
    ListExportChoices ListExport;
    AutoSaveChoices AutoSave;
    BoringLogChoices BoringLog;
    RecentFiles Recent;
};

using PitchPresets = std::array<std::string, kPresetCount>;
PitchPresets DefaultPitchPresets();

inline constexpr const char* kSettingsFileName = "NCHISET.INI";
inline constexpr const char* kPresetsFileName = "PICHITEM.TXT";

// Puts a project first among the recent ones (once; the eighth before drops
// off). A path the settings file cannot hold (a character outside CP932, a
// line break) is not remembered.
void AddRecentFile(RecentFiles& recent, const std::string& path);

// Sets every default of the settings (the printer values excepted) and the
// shared project fields: header and footer texts empty, TypicalN and the
// scale flags of every stratum 0.
void SetDefaults(AppSettings& s, NchiProject& p);

// Reads NCHISET.INI when it exists. Unknown keys and lines without "=" are
// ignored; the keys are read up to the first empty line or for 101 lines,
// then the sections ("[Name]" and its key=value lines) after them.
Status ReadAppSettings(const std::string& path, AppSettings& s, NchiProject& p);
// Applies the key=value lines of a text (the reading rules above).
void ApplyAppSettingsText(std::string_view text, AppSettings& s, NchiProject& p);
Status WriteAppSettings(const std::string& path, const AppSettings& s, const NchiProject& p);
std::string AppSettingsText(const AppSettings& s, const NchiProject& p);

// PICHITEM.TXT: created with the default lists when missing, then read.
Status ReadPitchPresets(const std::string& path, PitchPresets& presets);
// Rewrites the file with the non-empty presets; leaves it alone when all are
// empty.
Status WritePitchPresets(const std::string& path, const PitchPresets& presets);

}  // namespace nchi
