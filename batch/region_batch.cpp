#include "batch/region_batch.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "batch/batch.h"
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
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    const std::string name(FileNameOf(f));
    return name.empty() ? f : name;
}

}  // namespace

bool ParseRegionCircle(const std::string& text, RegionCircle& circle) {
    const std::vector<std::string> parts = splitText(text, ',');
    if (parts.size() != 3) return false;
    std::array<double, 3> v{};
    for (size_t k = 0; k < 3; ++k) {
        const auto n = parseNumber(parts[k]);
        if (!n || !std::isfinite(*n)) return false;
        v[k] = *n;
    }
    if (std::fabs(v[0]) > 90 || std::fabs(v[1]) > 180 || !(v[2] > 0)) return false;
    circle = {v[0], v[1], v[2]};
    return true;
}

std::string CheckRegionRequest(const BatchRequest& r, const std::string& otherOutputs) {
    const RegionRequest& g = r.region;
    if (!g.asked()) {
        for (const auto& [given, name] :
             {std::pair{!g.StatsPath.empty(), "--region-stats"}, {!g.ListPath.empty(), "--region-list"},
              {!g.MapPath.empty(), "--map"}, {g.Within.has_value(), "--within"}, {g.DepthMax.has_value(), "--depth-max"},
              {!g.StrataPath.empty(), "--strata"}, {g.Threads != 0, "--threads"}})
            if (given) return std::string(name) + " は --region と一緒に指定してください";
        return {};
    }
    if (!r.projectPath.empty()) return "--region と設定ファイルは一緒に指定できません: " + r.projectPath;
    if (!r.deliveryPath.empty() || !r.saveProjectPath.empty())
        return "--region と --from-delivery は一緒に指定できません";
    if (!otherOutputs.empty()) return "--region では使えない出力です: " + otherOutputs;
    if (!r.writeGroupsPath.empty()) return "--region では使えない出力です: --write-groups";
    const bool depth = r.outputFiles.count(kDepthOutput) > 0;
    if (g.StatsPath.empty() && g.ListPath.empty() && g.MapPath.empty() && r.xlsxPath.empty() && !depth)
        return "出力を指定してください (--region-stats, --region-list, --xlsx, --depth-figure, --map)";
    if (!g.MapPath.empty()) {
        const std::optional<FileFormat> format = FileFormatOf(g.MapPath);
        if (!format || (*format != FileFormat::Pdf && *format != FileFormat::Png && *format != FileFormat::Svg))
            return "--map のファイルの拡張子は .pdf .png .svg のいずれかです: " + g.MapPath;
    }
    return {};
}

int RunRegionBatch(const BatchRequest& request, const AppSettings& settings, const NchiProject& defaults,
                   const QPageLayout& page, std::ostream& err, Progress* progress) {
    const RegionRequest& g = request.region;
    bool failed = false;

    // the strata: from the grouping table (read before the files), else by
    // the kinds of the names found; their settings from --strata
    NchiProject strata = defaults;
    ResetStrata(strata);
    if (!g.GroupsPath.empty()) {
        if (const Status st = ApplyGroupsFile(strata, g.GroupsPath); !st) {
            reportRead(err, st.error.path, FileErrorMessage(st.error));
            return kBatchFailed;
        }
    }
    NchiProject settingsOf;
    if (!g.StrataPath.empty()) {
        int version = 0;
        const Status st = ReadSettingsFile(g.StrataPath, settingsOf, &version);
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
    if (const Status st = ReadRegion(g.Folder, files, options, region, progress ? &counting : nullptr); !st) {
        reportRead(err, g.Folder, st.error.description);
        return kBatchFailed;
    }
    for (const std::string& note : region.Notes) err << "索引を読めないため DATA のファイルを個別に読みます: " << note << "\n";
    for (const RegionBoring& b : region.Borings)
        if (b.State == RegionState::Failed) reportRead(err, b.Path, b.Reason);

    if (g.GroupsPath.empty()) ProposeRegionStrata(region.Layers, strata);
    if (!g.StrataPath.empty()) TakeStratumSettings(settingsOf, strata);
    strata.FigName = "Ｎ値深度分布図　" + folderName(g.Folder);
    GoOn(progress, "集計", 0, 0);
    const RegionStatistics stats = ComputeRegionStatistics(region, strata);
    if (const std::string note = UnclassifiedNote(stats); !note.empty()) err << note << "\n";

    const size_t read = region.count(RegionState::Read);
    if (read == 0) {
        err << (files.empty() ? "ファイルがありません: " : "読み込めたボーリングがありません: ") << g.Folder << "\n";
        failed = true;
    } else if (region.Tests.empty()) {
        err << "条件に合う試験がありません: " << g.Folder << "\n";
    }

    auto writeText = [&](const std::string& path, const std::string& text) {
        GoOn(progress, path, 0, 0);
        if (const Status st = writeTextFile(path, text); !st) {
            reportRegionWrite(err, st.error.path, st.error.description);
            failed = true;
        }
    };
    if (!g.StatsPath.empty()) writeText(g.StatsPath, RegionStatsCsv(strata, stats));
    if (!g.ListPath.empty()) writeText(g.ListPath, RegionListCsv(region));

    const StatisticsResult none;
    PageContext context{.Project = strata, .Settings = settings, .Stats = none};
    auto writePages = [&](PagedOutput& output, const std::string& path) {
        FileSteps steps(progress, path);
        const FileResult result = WriteOutputFile(output, context,
                                                  FileRequest{.Path = path,
                                                              .Format = *FileFormatOf(path),
                                                              .Dpi = request.tuning.PictureDpi,
                                                              .Page = std::nullopt,
                                                              .progress = progress ? &steps : nullptr});
        if (result.Drawn == PageOutcome::Empty) {
            if (const std::string why = output.emptyText(); !why.empty()) err << path << ": " << why << "\n";
            failed = true;
        }
        for (const std::string& file : result.Failed) {
            reportRegionWrite(err, file, msg::kCannotCreate);
            failed = true;
        }
    };
    if (const auto depth = request.outputFiles.find(kDepthOutput); depth != request.outputFiles.end()) {
        auto plot = std::make_shared<const DepthPlot>(MakeRegionDepthPlot(region, stats, strata, settings.DepthFigure));
        DepthFigureOutput output(page, plot);
        writePages(output, depth->second);
    }
    if (!g.MapPath.empty()) {
        RegionMapOutput output(region, page, "ボーリング位置図　" + folderName(g.Folder));
        writePages(output, g.MapPath);
    }
    if (!request.xlsxPath.empty()) {
        FileSteps steps(progress, request.xlsxPath);
        if (const Status st = WriteRegionWorkbook(request.xlsxPath, region, stats, strata, settings,
                                                  progress ? &steps : nullptr);
            !st) {
            reportRegionWrite(err, st.error.path, st.error.description);
            failed = true;
        }
    }
    return failed ? kBatchFailed : kBatchOk;
}

}  // namespace nchi
