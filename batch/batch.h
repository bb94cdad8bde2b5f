// nchi-batch: writes the figure, the data sheet and the list text file of a
// histogram settings file without opening a window.
//
// Its parts: the option table and the help built from it
// (batch/options.cpp), the run on a project (batch/project_run.cpp), the
// paged outputs written and printed (batch/paper_outputs.h), the exports
// (batch/export_registry.h) and the run on a region (batch/region_batch.h).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/region_batch.h"
#include "core/model/list_columns.h"
#include "core/document/project_document.h"
#include "render/output_registry.h"

namespace nchi {

// Exit statuses.
inline constexpr int kBatchOk = 0;
inline constexpr int kBatchFailed = 1;  // an input or output failed (the others were still written)
inline constexpr int kBatchUsage = 2;   // the command line was wrong

// What the command line asks for.
struct BatchRequest {
    std::string projectPath;
    // --from-delivery: the project is made of a delivered boring folder and
    // saved as --save-project instead of read from projectPath
    std::string deliveryPath;
    std::string saveProjectPath;
    // --groups: a table of layer names and strata applied to the project
    // before any output
    std::string groupsPath;
    std::string settingsPath;  // empty: NCHISET.INI of the program's folder
    // The files of the paged outputs asked for (--figure, --sheet, ...), by
    // output id; each in a format its registration allows.
    std::map<std::string, std::string> outputFiles;
    // The outputs' switches given (--elevation, --depth-lines ...): 1 on, 0 off.
    std::map<FieldId, int> switches;
    // what the options the outputs declare set (--zoom, --dpi)
    OutputTuning tuning;
    // The files of the exports asked for (--design-values, --xlsx, ...; see
    // batch/export_registry.h), by option, but for the list's.
    std::map<std::string, std::string> exportFiles;
    // the inputs of the liquefaction check, over the project's for this run
    std::string soilTablePath;     // --soil-table: 地層名,γt,γsat,Fc,D50,D10,Ip,洪積層
    std::string groundwaterPath;   // --groundwater: 番号,地下水位,調査時水位
    std::optional<int> earthquakeType;  // --earthquake 1|2
    std::optional<double> khg;          // --khg
    // --section: the borings of a geological section by name, in order
    // ("名1,名2,名3"); drawn by --section-page and --section-dxf instead of
    // the project's current section
    std::string sectionNames;
    std::optional<std::string> regionClass;  // --region-class
    std::optional<int> edition;              // --edition 2012|2017
    std::string listPath;  // --list: the list file, its options beside it
    // overrides of the remembered list options
    std::optional<int> sortType, style, nType;
    std::optional<ListColumnFlags> columns;
    std::optional<std::string> title;
    // page
    std::string paper;                 // empty: the remembered paper
    std::optional<bool> landscape;     // empty: the remembered orientation
    std::string printer;               // a CUPS queue
    bool print = false;
    RegionRequest region;   // --region: the statistics of every boring under a folder
    bool progress = false;  // a line for each step of long work on standard error
    bool help = false;
    bool version = false;
};

// Reads the arguments (without the program name). Returns an empty text when
// they are sound, otherwise the reason (in Japanese).
std::string ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& request);

// The --help text.
std::string BatchUsageText();

// Runs the command: the help goes to `out`, every message to `err`. Needs a
// QGuiApplication for the fonts, pictures and PDF files. `programDir` is the
// folder whose NCHISET.INI is read when no --settings is given (ends with
// '/'; empty: the settings folder of the windows program, ~/.config/nchi/,
// or the program's own folder when it holds an NCHISET.INI and is writable).
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programDir = std::string());

}  // namespace nchi
