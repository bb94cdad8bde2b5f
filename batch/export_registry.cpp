#include "batch/export_registry.h"

#include <algorithm>

#include "batch/batch_run.h"
#include "batch/option_values.h"
#include "core/base/fileio.h"
#include "core/analysis/ground_constants.h"
#include "core/analysis/grouping.h"
#include "core/analysis/lab_samples.h"
#include "core/analysis/liquefaction.h"
#include "core/analysis/section_input.h"
#include "core/formats/soil_inputs.h"
#include "core/model/list_columns.h"
#include "core/model/list_options.h"
#include "render/list_text.h"
#include "render/section_dxf.h"
#include "render/workbook.h"

namespace nchi {

namespace {

constexpr const char* kNoListData = "データがありません。";

// The options of the list and the workbook: as remembered, with what the
// command line chooses.
ListOptions listOptionsOf(const ProjectExportInput& in) {
    const BatchRequest& r = in.Request;
    ListOptions o = ListOptionsFrom(in.Settings, in.Project);
    if (r.sortType) o.SortType = *r.sortType;
    if (r.style) o.Style = *r.style;
    if (r.nType) o.NType = *r.nType;
    if (r.columns) o.Columns = *r.columns;
    if (r.title) o.Title = *r.title;
    return o;
}

// A failed write said on Err: false.
bool written(const ProjectExportInput& in, const Status& st) {
    if (!st) ReportWrite(in.Err, st.error.path, st.error.description);
    return st.ok;
}

// --- the exports of a project ----------------------------------------------------

// The ground constants of the named strata and the ground type of every
// boring, as the page shows them.
ExportKind designValuesExport() {
    return ExportKind{
        .Option = "design-values",
        .Help = "地盤定数と地盤種別の CSV ファイル (地層の表、空行、孔の表)",
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            GoOn(in.Steps, "書き込み", 0, 1);
            const GroundConstants g =
                ComputeGroundConstants(in.Project, in.Stats, in.Settings.GroundConstants.DesignN);
            return written(in, writeTextFile(path, GroundConstantsCsv(g, std::clamp(in.Settings.TabDcml, 0, 8))));
        },
    };
}

// The liquefaction check of every test and boring.
ExportKind liquefactionExport() {
    return ExportKind{
        .Option = "liquefaction",
        .Help = "液状化判定の CSV ファイル (試験ごとの σv, σ'v, N1, φ, FL と判定、空行、孔ごとの PL と危険度)",
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            GoOn(in.Steps, "書き込み", 0, 1);
            return written(in, writeTextFile(path, LiquefactionCsv(ComputeLiquefaction(in.Project, in.Stats))));
        },
    };
}

// The inputs of the liquefaction check as the tables --soil-table and
// --groundwater read, from the project (with the tables and values of the
// command line over it).
ExportKind writeSoilTableExport() {
    return ExportKind{
        .Option = "write-soil-table",
        .Help = "層別設定の γt・γsat・Fc・D50・D10・Ip・洪積層を --soil-table の表として書き出します",
        .WithoutStrata = true,
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            GoOn(in.Steps, "書き込み", 0, 1);
            return written(in, writeTextFile(path, SoilTableText(in.Project)));
        },
    };
}

ExportKind writeGroundwaterExport() {
    return ExportKind{
        .Option = "write-groundwater",
        .Help = "孔ごとの地下水位・調査時水位を --groundwater の表として書き出します",
        .WithoutStrata = true,
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            GoOn(in.Steps, "書き込み", 0, 1);
            return written(in, writeTextFile(path, GroundwaterTableText(in.Project)));
        },
    };
}

// The laboratory samples of every boring.
ExportKind labTableExport() {
    return ExportKind{
        .Option = "lab-table",
        .Help = "土質試験の CSV ファイル (試料ごとの深度、層名、湿潤密度、粒度、Fc、D50、D10、塑性指数、一軸圧縮強さ)",
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            GoOn(in.Steps, "書き込み", 0, 1);
            return written(in, writeTextFile(path, LabTableCsv(LabTableRows(in.Project, in.Stats))));
        },
    };
}

// The workbook: the list part ordered and its N written as --by-stratum,
// --by-boring and --n-format say, else as remembered. A region run writes
// the region's.
ExportKind workbookExport() {
    return ExportKind{
        .Option = "xlsx",
        .Help = "結果の Excel ブック (.xlsx: 一覧、まとめ、度数分布とグラフ、地盤定数、データ)",
        .Kind = ExportFile::Workbook,
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            return written(in, WriteWorkbook(path, listOptionsOf(in), in.Project, in.Settings, in.Stats, in.Steps));
        },
        .Region = WriteRegionWorkbookExport,
    };
}

// --columns: the default columns as the example, then every column.
std::string columnsHelp() {
    std::string help = "記述データ (";
    for (const ListColumnInfo& c : kListColumns)
        help += (c.id == 0 ? "" : ", ") + std::to_string(c.id) + " " + c.name;
    return help + ")";
}

// The list text file with the remembered options of NCHISET.INI, each
// overridden by its option. Written without a named stratum too.
ExportKind listExport() {
    using R = BatchRequest&;
    using V = const std::string&;
    return ExportKind{
        .Option = "list",
        .Help = "一覧表のテキストファイル (NCHISET.INI に記憶された出力設定)",
        .NeedsName = false,
        .Field = &BatchRequest::listPath,
        .Options =
            {
                {"by-stratum", "", "地層別", false,
                 [](R r, V) -> std::string {
                     r.sortType = 0;
                     return {};
                 }},
                {"by-boring", "", "調査孔別", true,
                 [](R r, V) -> std::string {
                     r.sortType = 1;
                     return {};
                 }},
                {"csv", "", "カンマ区切り", false,
                 [](R r, V) -> std::string {
                     r.style = 0;
                     return {};
                 }},
                {"space", "", "スペース区切り", true,
                 [](R r, V) -> std::string {
                     r.style = 1;
                     return {};
                 }},
                {"n-format", "0|1|2", "N値の表示形式 (0 \"25/30\", 1 \"25\" \"/\" \"30\", 2 30cm換算)", false,
                 [](R r, V v) -> std::string {
                     int n = 0;
                     if (!ParseOptionCount(v, n) || n > 2)
                         return "--n-format には 0, 1, 2 のいずれかを指定してください: " + v;
                     r.nType = n;
                     return {};
                 }},
                {"columns", ListColumnsText(DefaultListColumns()), columnsHelp(), false,
                 [](R r, V v) -> std::string {
                     r.columns = ParseListColumns(v);
                     if (r.columns) return std::string();
                     return "--columns には 0 から " + std::to_string(kListColumnCount - 1) +
                            " までの列番号をカンマで区切って指定してください: " + v;
                 }},
                {"title", "TEXT", "表題", false,
                 [](R r, V v) -> std::string {
                     r.title = v;
                     return {};
                 }},
            },
        .WithoutStrata = true,
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            std::string lastListLine;
            if (!written(in, WriteListFile(path, listOptionsOf(in), in.Project, in.Stats, &lastListLine, in.Steps)))
                return false;
            if (!lastListLine.empty()) return true;
            // the file stays as written, as the export window leaves it
            in.Err << kNoListData << "\n";
            return false;
        },
    };
}

// The project's table of layer names and strata, as soon as the strata
// are settled.
ExportKind writeGroupsExport() {
    return ExportKind{
        .Option = "write-groups",
        .Help = "設定の層名と地層名の表を書き出します (地層ごとに地層名だけの行、続いて含む層名の行;\n"
                "--groups でそのまま読めます)",
        .Section = ExportSection::Groups,
        .Stage = ExportStage::Strata,
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            return written(in, WriteGroupsFile(path, in.Project));
        },
    };
}

// The geological section (--section, else the project's current one) as a
// DXF drawing. Written without a named stratum too: its layers are then
// drawn in their columns only.
ExportKind sectionDxfExport() {
    return ExportKind{
        .Option = "section-dxf",
        .Help = "推定地質断面図の DXF ファイル (CAD 用; 単位 m、x は最初の孔からの距離、y は標高、縦横同じ縮尺)",
        .WithoutStrata = true,
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            GoOn(in.Steps, "書き込み", 0, 1);
            const ProjectSection section = MakeProjectSection(in.Project);
            if (!section.Drawn) {
                in.Err << "断面図を描けません: " << section.Problem << "\n";
                return false;
            }
            return written(in, WriteSectionDxf(path, *section.Drawn, in.Project, section.Name));
        },
    };
}

std::vector<ExportKind> BuiltInExports() {
    return {designValuesExport(), liquefactionExport(), writeSoilTableExport(), writeGroundwaterExport(),
            labTableExport(),     workbookExport(),      listExport(),           sectionDxfExport(),
            writeGroupsExport(),
            RegionStatsExport(),  RegionListExport(),    RegionMapExport()};
}

std::vector<ExportKind>& registry() {
    static std::vector<ExportKind> exports = BuiltInExports();
    return exports;
}

}  // namespace

const std::vector<ExportKind>& Exports() { return registry(); }

const ExportKind* FindExport(std::string_view option) {
    for (const ExportKind& kind : registry())
        if (kind.Option == option) return &kind;
    return nullptr;
}

void RegisterExport(ExportKind kind) {
    std::vector<ExportKind>& exports = registry();
    for (ExportKind& k : exports)
        if (k.Option == kind.Option) {
            k = std::move(kind);
            return;
        }
    exports.push_back(std::move(kind));
}

void UnregisterExport(std::string_view option) {
    std::erase_if(registry(), [&](const ExportKind& k) { return k.Option == option; });
}

const std::string& ExportFileOf(const BatchRequest& request, const ExportKind& kind) {
    if (kind.Field) return request.*kind.Field;
    static const std::string none;
    const auto file = request.exportFiles.find(kind.Option);
    return file == request.exportFiles.end() ? none : file->second;
}

std::string& ExportFileOf(BatchRequest& request, const ExportKind& kind) {
    return kind.Field ? request.*kind.Field : request.exportFiles[kind.Option];
}

std::string ExportFileOf(const BatchRequest& request, std::string_view option) {
    const ExportKind* kind = FindExport(option);
    return kind ? ExportFileOf(request, *kind) : std::string();
}

}  // namespace nchi
