/*
 * Checks that the options of a region run fit together, then carries the run out. RunRegionBatch
 * prepares the strata, finds and reads the files, computes the statistics and hands one shared
 * RegionExportInput to every output. The export kinds built here only describe an output and carry
 * a callback, which RunRegionBatch finds through the registry and calls. Failures while preparing
 * or reading the folder end the run at once, whereas a failed output only marks the run as failed
 * and the remaining outputs are still written.
 */
#include "batch/region_batch.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "batch/batch.h"
#include "batch/batch_run.h"
#include "batch/export_registry.h"
#include "batch/option_values.h"
#include "core/region/region_depth_plot.h"
#include "core/base/file_kind.h"
#include "core/analysis/grouping.h"
#include "core/region/region_report.h"
#include "core/region/region_statistics.h"
#include "core/region/region_strata.h"
#include "core/formats/settings_file.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "render/depth_figure.h"
#include "render/output_files.h"
#include "render/output_registry.h"
#include "render/region_map.h"
#include "render/workbook.h"

namespace nchi {

namespace {

// The depth figure is not one of the registry's export kinds: its path is looked up under this key
// in the request's outputFiles, so checking and writing both treat it apart from Exports().
constexpr const char* kDepthOutput = "depth";

void reportRead(std::ostream& err, const std::string& path, const std::string& why) {
    err << "読み込めません: " << path << "（" << why << "）\n";
}

void reportRegionWrite(std::ostream& err, const std::string& path, const std::string& why) {
    err << "書き込めません: " << path << "（" << why << "）\n";
}

// The files read so far and their total, each step a line of its own:
// "読み込み 1200 / 10000 ファイル".
class FileCount final : public Progress {
public:
    explicit FileCount(Progress* to) : to_(to) {}
    bool report(std::string_view step, std::int64_t done, std::int64_t total) override {
        return GoOn(to_, std::string(step) + " " + std::to_string(done) + " / " + std::to_string(total) + " ファイル",
                    done, total);
    }

private:
    // Borrowed, so the receiver must outlive this wrapper.
    Progress* to_;
};

// The steps of writing a file, each named with the file: "D.pdf: 1ページ".
class FileSteps final : public Progress {
public:
    FileSteps(Progress* to, std::string file) : to_(to), file_(std::move(file)) {}
    bool report(std::string_view step, std::int64_t done, std::int64_t total) override {
        return GoOn(to_, file_ + ": " + std::string(step), done, total);
    }

private:
    Progress* to_;
    std::string file_;
};

// The region's folder as a title names it: its last part.
std::string folderName(const std::string& folder) {
    // Trailing slashes go first, so "/data/north/" gives "north". The size test keeps a lone "/",
    // and when no last part is left the path itself is the name.
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    const std::string name(FileNameOf(f));
    return name.empty() ? f : name;
}

// A text file of the region.
bool writeRegionText(const RegionExportInput& in, const std::string& path, const std::string& text) {
    GoOn(in.Steps, path, 0, 0);
    if (const Status st = writeTextFile(path, text); !st) {
        reportRegionWrite(in.Err, st.error.path, st.error.description);
        return false;
    }
    return true;
}

// The pages of an output of the region, drawn with its strata.
bool writeRegionPages(const RegionExportInput& in, PagedOutput& output, const std::string& path) {
    // The project statistics are left empty because what a region's pages draw is already held by
    // `output`; the context only adds the strata and the settings.
    const StatisticsResult none;
    const PageContext context{.Project = in.Strata, .Settings = in.Settings, .Stats = none};
    FileSteps steps(in.Steps, path);
    // The format is taken from the file name and dereferenced without a test, so the path must
    // have a known extension by now. For the map, CheckRegionRequest has compared it with the
    // kind's Formats.
    const FileResult result = WriteOutputFile(output, context,
                                              FileRequest{.Path = path,
                                                          .Format = *FileFormatOf(path),
                                                          .Dpi = in.Request.tuning.PictureDpi,
                                                          .Page = std::nullopt,
                                                          .progress = in.Steps ? &steps : nullptr});
    bool ok = true;
    // An output with nothing to draw counts as a failure even when it has no text to explain why.
    if (result.Drawn == PageOutcome::Empty) {
        if (const std::string why = output.emptyText(); !why.empty()) in.Err << path << ": " << why << "\n";
        ok = false;
    }
    // One request can fail on several files, so each is named and the loop goes on to the end.
    for (const std::string& file : result.Failed) {
        reportRegionWrite(in.Err, file, msg::kCannotCreate);
        ok = false;
    }
    return ok;
}

}  // namespace

// Having a Region callback and no Project one is what makes CheckRegionRequest refuse this export
// without --region, and what makes the project run pass it by.
ExportKind RegionStatsExport() {
    return ExportKind{
        .Option = "region-stats",
        .Help = "地層別の孔数、試験数、最小、最大、平均、標準偏差、平均-s/2、深度と標高の範囲 (CSV)",
        .Section = ExportSection::Region,
        .Region = [](const RegionExportInput& in, const std::string& path) {
            return writeRegionText(in, path, RegionStatsCsv(in.Strata, in.Stats));
        },
    };
}

ExportKind RegionListExport() {
    return ExportKind{
        .Option = "region-list",
        .Help = "ファイルごとのパス、孔名、位置、試験数、状態、理由 (CSV)",
        .Section = ExportSection::Region,
        .Region = [](const RegionExportInput& in, const std::string& path) {
            return writeRegionText(in, path, RegionListCsv(in.Found));
        },
    };
}

// Kind puts the map in the pass of paged outputs, after the depth figure, and Formats is the list
// CheckRegionRequest tests the file name against before anything is read.
ExportKind RegionMapExport() {
    return ExportKind{
        .Option = "map",
        .Help = "ボーリング位置図 (.pdf .png .svg: 読込、除外、失敗を色分け)",
        .Section = ExportSection::Region,
        .Kind = ExportFile::Pages,
        .Formats = {FileFormat::Pdf, FileFormat::Png, FileFormat::Svg},
        .Region = [](const RegionExportInput& in, const std::string& path) {
            RegionMapOutput output(in.Found, in.Page, "ボーリング位置図　" + in.FolderName);
            return writeRegionPages(in, output, path);
        },
    };
}

bool WriteRegionWorkbookExport(const RegionExportInput& in, const std::string& path) {
    // The wrapper is handed on only when there is a receiver; otherwise the workbook writer gets a
    // null pointer instead of a FileSteps around one.
    FileSteps steps(in.Steps, path);
    if (const Status st =
            WriteRegionWorkbook(path, in.Found, in.Stats, in.Strata, in.Settings, in.Steps ? &steps : nullptr);
        !st) {
        reportRegionWrite(in.Err, st.error.path, st.error.description);
        return false;
    }
    return true;
}

// Succeeds only with exactly three finite numbers: "35.5,139.7,500" gives a 500 m circle, while
// "35.5,139.7" is refused. `circle` is assigned last, so it is unchanged on failure.
bool ParseRegionCircle(const std::string& text, RegionCircle& circle) {
    const std::vector<std::string> parts = splitText(text, ',');
    if (parts.size() != 3) return false;
    std::array<double, 3> v{};
    for (size_t k = 0; k < 3; ++k) {
        const auto n = parseNumber(parts[k]);
        if (!n || !std::isfinite(*n)) return false;
        v[k] = *n;
    }
    // Latitude may reach 90 and longitude 180 on either side of zero, limits included; a radius of
    // zero or less is refused.
    if (std::fabs(v[0]) > 90 || std::fabs(v[1]) > 180 || !(v[2] > 0)) return false;
    circle = {v[0], v[1], v[2]};
    return true;
}

// Answers with the first conflict found, so the order of the tests decides which message the user
// sees. Without --region only the options that belong to a region are refused; with it, the
// project's inputs and outputs are refused, then a run without output, then wrong file formats.
std::string CheckRegionRequest(const BatchRequest& r, const std::string& otherOutputs) {
    const RegionRequest& g = r.region;
    if (!g.asked()) {
        // the exports of a region alone, then its options
        for (const ExportKind& kind : Exports())
            if (kind.Region && !kind.Project && !ExportFileOf(r, kind).empty())
                return "--" + kind.Option + " は --region と一緒に指定してください";
        // Pairs whether an option was given with its name. Threads has no separate state for "not
        // given", so its default of 0 passes here.
        for (const auto& [given, name] :
             {std::pair{g.Within.has_value(), "--within"}, {g.DepthMax.has_value(), "--depth-max"},
              {!g.StrataPath.empty(), "--strata"}, {g.Threads != 0, "--threads"}})
            if (given) return std::string(name) + " は --region と一緒に指定してください";
        return {};
    }
    if (!r.projectPath.empty()) return "--region と設定ファイルは一緒に指定できません: " + r.projectPath;
    if (!r.deliveryPath.empty() || !r.saveProjectPath.empty())
        return "--region と --from-delivery は一緒に指定できません";
    if (!otherOutputs.empty()) return "--region では使えない出力です: " + otherOutputs;
    // Tested by name so that it is refused whatever callbacks its kind has; the loop below catches
    // only kinds without a Region callback.
    if (!ExportFileOf(r, "write-groups").empty()) return "--region では使えない出力です: --write-groups";
    // any other export a region does not write
    for (const ExportKind& kind : Exports())
        if (!kind.Region && !ExportFileOf(r, kind).empty()) return "--region では使えない出力です: --" + kind.Option;
    // Two places must be searched, since the depth figure sits in outputFiles and the other
    // outputs in the registry.
    const bool asked = r.outputFiles.count(kDepthOutput) > 0 ||
                       std::any_of(Exports().begin(), Exports().end(), [&](const ExportKind& kind) {
                           return kind.Region && !ExportFileOf(r, kind).empty();
                       });
    if (!asked) return "出力を指定してください (--region-stats, --region-list, --xlsx, --depth-figure, --map)";
    for (const ExportKind& kind : Exports())
        if (const std::string& file = ExportFileOf(r, kind);
            kind.Region && !file.empty() && !kind.Formats.empty() && !AllowsFormat(kind.Formats, file))
            return FormatRefusal("--" + kind.Option, kind.Formats, file);
    return {};
}

int RunRegionBatch(const BatchRequest& request, const AppSettings& settings, const NchiProject& defaults,
                   const QPageLayout& page, std::ostream& err, Progress* progress) {
    const RegionRequest& g = request.region;
    bool failed = false;

    // the strata: from the grouping table (read before the files), else by
    // the kinds of the names found; their settings from --strata
    NchiProject strata = defaults;
    // Works on a copy of the defaults, with the strata reset before the grouping table or the
    // later proposal names them.
    ResetStrata(strata);
    if (!g.GroupsPath.empty()) {
        if (const Status st = ApplyGroupsFile(strata, g.GroupsPath); !st) {
            reportRead(err, st.error.path, FileErrorMessage(st.error));
            return kBatchFailed;
        }
    }
    // Read before the folder is searched, so an unusable settings file ends the run before the
    // long reading starts. The settings themselves are applied later, once the strata have names.
    NchiProject settingsOf;
    if (!g.StrataPath.empty()) {
        int version = 0;
        const Status st = ReadSettingsFile(g.StrataPath, settingsOf, &version);
        // A read can succeed and still leave version 0, which means the file is not a settings
        // file; the message depends on which of the two happened.
        if (!st || version == 0) {
            reportRead(err, g.StrataPath, st ? "ヒストグラム設定ファイルとして読めません" : FileErrorMessage(st.error));
            return kBatchFailed;
        }
    }

    std::vector<std::string> files;
    if (const Status st = FindRegionFiles(g.Folder, files); !st) {
        reportRead(err, g.Folder, st.error.description);
        return kBatchFailed;
    }
    RegionOptions options;
    options.Threads = g.Threads;
    options.Within = g.Within;
    options.DepthMax = g.DepthMax;
    Region region;
    FileCount counting(progress);
    if (progress) GoOn(progress, "検索 " + std::to_string(files.size()) + " ファイル", 0, 0);
    // The counter wraps `progress` even when that is null, so it is passed on only when there is a
    // receiver.
    if (const Status st = ReadRegion(g.Folder, files, options, region, progress ? &counting : nullptr); !st) {
        reportRead(err, g.Folder, st.error.description);
        return kBatchFailed;
    }
    for (const std::string& note : region.Notes) err << "索引を読めないため DATA のファイルを個別に読みます: " << note << "\n";
    // An unreadable boring file is named but does not set `failed`; one bad file among many leaves
    // the exit status alone as long as some boring was read.
    for (const RegionBoring& b : region.Borings)
        if (b.State == RegionState::Failed) reportRead(err, b.Path, b.Reason);
    if (const size_t repeats = region.count(RegionState::Duplicate); repeats > 0)
        err << "重複: " << repeats << " ファイルは他のファイルと同じボーリングのため一度だけ数えました\n";

    // The order matters: a proposal needs the layers just read, the settings from --strata need
    // strata that are already named, and the statistics below need both.
    if (g.GroupsPath.empty()) ProposeRegionStrata(region.Layers, strata);
    if (!g.StrataPath.empty()) TakeStratumSettings(settingsOf, strata);
    strata.FigName = "Ｎ値深度分布図　" + folderName(g.Folder);
    GoOn(progress, "集計", 0, 0);
    const RegionStatistics stats = ComputeRegionStatistics(region, strata);
    if (const std::string note = UnclassifiedNote(stats); !note.empty()) err << note << "\n";

    const size_t read = region.count(RegionState::Read);
    // With no boring read the run is marked failed, yet the outputs are still written, so the file
    // list can show why. Borings read without a matching test only bring a message and leave the
    // status as it is.
    if (read == 0) {
        err << (files.empty() ? "ファイルがありません: " : "読み込めたボーリングがありません: ") << g.Folder << "\n";
        failed = true;
    } else if (region.Tests.empty()) {
        err << "条件に合う試験がありません: " << g.Folder << "\n";
    }

    const std::string folder = folderName(g.Folder);
    const RegionExportInput in{request, settings, region, stats, strata, page, folder, err, progress};
    // the tables, the pages (the depth figure first), the workbook
    const auto writeExports = [&](ExportFile file) {
        for (const ExportKind& kind : Exports())
            if (const std::string& path = ExportFileOf(request, kind); kind.Region && kind.Kind == file && !path.empty())
                if (!WriteGuarded(err, path, [&] { return kind.Region(in, path); })) failed = true;
    };
    writeExports(ExportFile::Table);
    if (const auto depth = request.outputFiles.find(kDepthOutput); depth != request.outputFiles.end()) {
        // Built only when the figure is asked for, from the same statistics and strata as the
        // tables, so that the outputs agree.
        auto plot = std::make_shared<const DepthPlot>(MakeRegionDepthPlot(region, stats, strata, settings.DepthFigure));
        DepthFigureOutput output(page, plot);
        if (!WriteGuarded(err, depth->second, [&] { return writeRegionPages(in, output, depth->second); }))
            failed = true;
    }
    writeExports(ExportFile::Pages);
    writeExports(ExportFile::Workbook);
    return failed ? kBatchFailed : kBatchOk;
}

}  // namespace nchi
