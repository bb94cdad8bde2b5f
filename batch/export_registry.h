// The registry of exports: the files nchi-batch writes besides the paged
// outputs (the CSV tables, the workbook, the list, the table of layer
// names, the region's tables and map). One registration per export says its
// option and help line, where the help lists it, the kind of file it
// writes and how the project run and the region run write it. The options,
// the help, the check that an output is asked for and the order of writing
// follow from this list, in its order.
//
// Adding an export: one ExportKind in BuiltInExports()
// (batch/export_registry.cpp; the region's own in batch/region_batch.cpp),
// or given to RegisterExport before the command line is read.
#pragma once

#include <QPageLayout>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "core/model/app_settings.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/region/region.h"
#include "core/region/region_statistics.h"
#include "core/analysis/statistics.h"
#include "render/output_files.h"

namespace nchi {

// Where the help lists an export.
enum class ExportSection {
    Groups,   // "地層名のまとめ:", after --groups
    Region,   // under --region, indented as its options
    Outputs,  // "出力:", after the paged outputs
};

// The kind of file an export writes. The region run writes its tables
// first, then the pages (the paged outputs before the exports of pages),
// then the workbooks.
enum class ExportFile {
    Table,     // a text file (CSV, the list)
    Pages,     // a page or pages (PDF, pictures)
    Workbook,  // an Excel workbook
};

// When the project run writes an export.
enum class ExportStage {
    // as soon as the project's strata are settled, before the liquefaction
    // inputs and the statistics; a project made of a delivered folder needs
    // nothing more for it
    Strata,
    // after the statistics and the paged outputs
    Results,
};

// An option of an export besides its file, listed under it in the help
// (--by-stratum under --list).
struct ExportOption {
    std::string Name;       // "by-stratum"
    std::string ValueName;  // "0|1|2"; empty: a switch
    std::string Help;
    // An alternative of the option before, listed on its line:
    // "--by-stratum | --by-boring   地層別 / 調査孔別".
    bool Or = false;
    // Takes the value given (empty for a switch); the reason when it is
    // wrong, else an empty text.
    std::function<std::string(BatchRequest&, const std::string& value)> Take;
};

// What the project run gives an export.
struct ProjectExportInput {
    const BatchRequest& Request;
    const AppSettings& Settings;
    const NchiProject& Project;
    const StatisticsResult& Stats;  // empty at ExportStage::Strata
    std::ostream& Err;
    Progress* Steps;                // --progress; null without it
};

// What the region run gives an export.
struct RegionExportInput {
    const BatchRequest& Request;
    const AppSettings& Settings;
    const Region& Found;             // the files found and read
    const RegionStatistics& Stats;
    const NchiProject& Strata;       // the strata counted, with their settings
    const QPageLayout& Page;
    const std::string& FolderName;   // the region's folder as a title names it
    std::ostream& Err;
    Progress* Steps;                 // --progress; null without it
};

// Writes the export as `path`; false when it failed, said on Err.
using WriteProjectExport = std::function<bool(const ProjectExportInput&, const std::string& path)>;
using WriteRegionExport = std::function<bool(const RegionExportInput&, const std::string& path)>;

struct ExportKind {
    // --Option FILE and its line of the help text
    std::string Option;  // "design-values"
    std::string Help;    // "地盤定数と地盤種別の CSV ファイル (...)"
    ExportSection Section = ExportSection::Outputs;
    ExportFile Kind = ExportFile::Table;
    // The extensions the file may have; empty: any name.
    std::vector<FileFormat> Formats = {};
    // An empty name is refused ("--OPTION にファイルを指定してください");
    // false: an empty name asks for nothing.
    bool NeedsName = true;
    // Where the request keeps the file (empty: not asked for); null: in
    // BatchRequest::exportFiles under the option.
    std::string BatchRequest::*Field = nullptr;
    // its options, listed under it in the help
    std::vector<ExportOption> Options = {};
    ExportStage Stage = ExportStage::Results;
    // Written also when the project has no named stratum (the paged outputs
    // need one).
    bool WithoutStrata = false;
    // How the project run writes it; null: not an export of a project.
    WriteProjectExport Project = {};
    // How the region run writes it; null: not an export of a region.
    WriteRegionExport Region = {};
};

// Every export in the order of the help and of writing.
const std::vector<ExportKind>& Exports();
// Null when no export has the option.
const ExportKind* FindExport(std::string_view option);
// Adds an export after the others; an export of the same option is replaced.
void RegisterExport(ExportKind kind);
// Takes an export off the list (tests).
void UnregisterExport(std::string_view option);

// The file the command line names for the export; empty when it asks for none.
const std::string& ExportFileOf(const BatchRequest& request, const ExportKind& kind);
std::string& ExportFileOf(BatchRequest& request, const ExportKind& kind);
// The same by option; empty when no export has it.
std::string ExportFileOf(const BatchRequest& request, std::string_view option);

// The region's exports (batch/region_batch.cpp): the statistics by
// stratum, the list of files and the map of the borings.
ExportKind RegionStatsExport();
ExportKind RegionListExport();
ExportKind RegionMapExport();
// The region's workbook, written by the project's --xlsx in a region run.
bool WriteRegionWorkbookExport(const RegionExportInput& in, const std::string& path);

}  // namespace nchi
