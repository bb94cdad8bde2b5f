#include "batch/batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/app_settings.h"
#include "core/fileio.h"
#include "core/moved_files.h"
#include "core/project.h"
#include "core/settings_file.h"
#include "core/statistics.h"
#include "desktop/desktop.h"
#include "core/text.h"
#include "render/list_text.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "render/output_registry.h"
#include "render/printing.h"

namespace nchi {

namespace {

constexpr const char* kNoStrata = "層別設定を行ってください｡";
constexpr const char* kNoData = "データがありません。";
constexpr const char* kNotSettingsFile = "ヒストグラム設定ファイルとして読めません";

// --- paper -----------------------------------------------------------------

// The page every output is laid out on: the paper, its orientation and the
// margins (mm) around its printable area.
struct PageSetup {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;  // mm
    int paperCode = 9;

    QPageLayout layout() const { return QPageLayout(size, orientation, margins, QPageLayout::Millimeter); }
};

// --- messages ----------------------------------------------------------------

void reportRead(std::ostream& err, const FileError& e) {
    err << "読み込めません: " << e.path << "（" << e.description << "）\n";
}

void reportWrite(std::ostream& err, const std::string& path, const std::string& why) {
    err << "書き込めません: " << path << "（" << why << "）\n";
}

// --- arguments ---------------------------------------------------------------

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t i = 0;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 1000000) return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool parsePositive(const std::string& text, double& out) {
    const std::optional<double> v = parseNumber(text);
    if (!v || !(*v > 0) || !std::isfinite(*v) || text.find_first_not_of(" \t") == std::string::npos) return false;
    out = *v;
    return true;
}

// The output an option such as "--figure" names.
const OutputKind* outputOfOption(const std::string& arg) {
    for (const OutputKind& kind : Outputs())
        if (arg == "--" + kind.BatchOption) return &kind;
    return nullptr;
}

bool allowsFormat(const OutputKind& kind, const std::string& path) {
    const std::optional<FileFormat> format = FileFormatOf(path);
    return format && std::find(kind.Formats.begin(), kind.Formats.end(), *format) != kind.Formats.end();
}

// "--sheet のファイルの拡張子は .pdf か .png です: F", or with more formats
// "... .pdf .svg .png .bmp のいずれかです: F".
std::string formatError(const std::string& option, const OutputKind& kind, const std::string& path) {
    std::string list;
    for (FileFormat f : kind.Formats) {
        if (!list.empty()) list += kind.Formats.size() == 2 ? " か " : " ";
        list += ExtensionOf(f);
    }
    return option + " のファイルの拡張子は " + list + (kind.Formats.size() <= 2 ? " です: " : " のいずれかです: ") +
           path;
}

}  // namespace

std::string BatchUsageText() {
    std::string outputs;
    for (const OutputKind& kind : Outputs()) {
        std::string option = "  --" + kind.BatchOption + " FILE";
        option.resize(std::max<size_t>(option.size() + 1, 23), ' ');
        outputs += option + kind.BatchHelp + "\n" + kind.BatchMoreHelp;
    }
    return "使い方: nchi-batch 設定ファイル.TVG [オプション]\n"
           "ヒストグラム設定ファイルと NCHISET.INI の設定から、指定された出力を書き出して終了します。\n"
           "\n"
           "出力:\n" +
           outputs +
           "  --list FILE          一覧表のテキストファイル (NCHISET.INI に記憶された出力設定)\n"
           "    --by-stratum | --by-boring   地層別 / 調査孔別\n"
           "    --csv | --space              カンマ区切り / スペース区切り\n"
           "    --n-format 0|1|2             N値の表示形式 (0 \"25/30\", 1 \"25\" \"/\" \"30\", 2 30cm換算)\n"
           "    --columns 0,1,4,5            記述データ (0 孔名, 1 上端深度, 2 下端深度, 3 中央深度, 4 地層区分, 5 N値)\n"
           "    --title TEXT                 表題\n"
           "\n"
           "用紙:\n"
           "  --paper NAME         A3 A4 A5 B4 B5 Letter Legal Tabloid Ledger Statement Executive Folio Quarto\n"
           "                       (既定: 記憶されたプリンタ設定の用紙、なければ A4 縦)\n"
           "  --landscape          横向き\n"
           "  --portrait           縦向き\n"
           "  --printer NAME       プリンタ (CUPS のキュー名)。その印刷可能領域に配置します (既定: 用紙全体)\n"
           "  --print              図と一覧表を --printer のプリンタで印刷します\n"
           "\n"
           "その他:\n"
           "  --settings FILE      NCHISET.INI の代わりに読む設定ファイル\n"
           "  --help               この説明\n"
           "\n"
           "終了コード: 0 すべて出力, 1 入力または出力の失敗あり (他の出力は書き出します), 2 使い方の誤り\n";
}

std::string ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& r) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "不明なオプションです: " + arg;
        } else {
            positional.push_back(arg);
            continue;
        }
        auto takeValue = [&](std::string& out) -> bool {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        const std::string missing = arg + " に値がありません";
        auto flagOnly = [&]() { return !hasInlineValue; };

        if (arg == "--help") {
            r.help = true;
        } else if (arg == "--settings") {
            if (!takeValue(r.settingsPath)) return missing;
        } else if (const OutputKind* kind = outputOfOption(arg)) {
            std::string file;
            if (!takeValue(file)) return missing;
            if (!allowsFormat(*kind, file)) return formatError(arg, *kind, file);
            r.outputFiles[kind->Id] = file;
        } else if (arg == "--zoom") {
            std::string v;
            if (!takeValue(v)) return missing;
            if (!parsePositive(v, r.zoom)) return "--zoom には正の数を指定してください: " + v;
        } else if (arg == "--dpi") {
            std::string v;
            if (!takeValue(v)) return missing;
            if (!parseInt(v, r.dpi) || r.dpi < 1 || r.dpi > 600)
                return "--dpi には 1 から 600 までの整数を指定してください: " + v;
        } else if (arg == "--list") {
            if (!takeValue(r.listPath)) return missing;
        } else if (arg == "--by-stratum" && flagOnly()) {
            r.sortType = 0;
        } else if (arg == "--by-boring" && flagOnly()) {
            r.sortType = 1;
        } else if (arg == "--csv" && flagOnly()) {
            r.style = 0;
        } else if (arg == "--space" && flagOnly()) {
            r.style = 1;
        } else if (arg == "--n-format") {
            std::string v;
            int n = 0;
            if (!takeValue(v)) return missing;
            if (!parseInt(v, n) || n > 2) return "--n-format には 0, 1, 2 のいずれかを指定してください: " + v;
            r.nType = n;
        } else if (arg == "--columns") {
            std::string v;
            if (!takeValue(v)) return missing;
            std::array<int, 6> cols{};
            for (const std::string& piece : splitText(v, ',')) {
                int c = 0;
                if (!parseInt(piece, c) || c > 5)
                    return "--columns には 0 から 5 までの列番号をカンマで区切って指定してください: " + v;
                cols[static_cast<size_t>(c)] = 1;
            }
            r.columns = cols;
        } else if (arg == "--title") {
            std::string v;
            if (!takeValue(v)) return missing;
            r.title = v;
        } else if (arg == "--paper") {
            if (!takeValue(r.paper)) return missing;
            if (!PaperByName(r.paper)) return "用紙の名前が正しくありません: " + r.paper;
        } else if (arg == "--landscape" && flagOnly()) {
            r.landscape = true;
        } else if (arg == "--portrait" && flagOnly()) {
            r.landscape = false;
        } else if (arg == "--printer") {
            if (!takeValue(r.printer)) return missing;
            if (r.printer.empty()) return "--printer にプリンタ名を指定してください";
        } else if (arg == "--print" && flagOnly()) {
            r.print = true;
        } else {
            return "不明なオプションです: " + args[i];
        }
    }
    if (r.help) return std::string();
    if (positional.empty()) return "ヒストグラム設定ファイルを指定してください";
    if (positional.size() > 1) return "ヒストグラム設定ファイルは一つだけ指定してください: " + positional[1];
    r.projectPath = positional[0];
    if (r.print && r.printer.empty()) return "--print には --printer でプリンタを指定してください";
    if (r.outputFiles.empty() && r.listPath.empty() && !r.print) {
        std::string options;
        for (const OutputKind& kind : Outputs()) options += "--" + kind.BatchOption + ", ";
        return "出力を指定してください (" + options + "--list, --print)";
    }
    return std::string();
}

namespace {

// Reads the histogram settings file; an unknown first field is a failure too.
Status readProject(const std::string& path, NchiProject& project) {
    int version = 0;
    Status st = ReadSettingsFile(path, project, &version);
    project.ProjectPath = path;
    if (st && version == 0) return Status::failure(path, kNotSettingsFile);
    return st;
}

// Everything one run works with.
struct Job {
    const BatchRequest& request;
    std::ostream& err;
    AppSettings settings;
    NchiProject project;
    StatisticsResult stats;
    PageSetup page;
    bool failed = false;

    void fail() { failed = true; }
};

// --- outputs -----------------------------------------------------------------

PageContext contextOf(const Job& job, const AppSettings& settings) {
    return PageContext{.Project = job.project, .Settings = settings, .Stats = job.stats};
}

// One paged output in the file the command line names for it.
void writeOutput(Job& job, const OutputKind& kind, const std::string& path) {
    const std::unique_ptr<PagedOutput> output =
        kind.Make(OutputInput{.Project = job.project,
                              .Settings = job.settings,
                              .Stats = job.stats,
                              .Page = job.page.layout(),
                              .Zoom = static_cast<float>(job.request.zoom / 100.0)});
    const FileResult result = WriteOutputFile(
        *output, contextOf(job, job.settings),
        FileRequest{.Path = path, .Format = *FileFormatOf(path), .Dpi = job.request.dpi, .Page = std::nullopt});
    if (result.Drawn == PageOutcome::Empty) {
        if (const std::string why = output->emptyText(); !why.empty()) job.err << why << "\n";
        job.fail();
    }
    for (const std::string& file : result.Failed) {
        reportWrite(job.err, file, msg::kCannotCreate);
        job.fail();
    }
}

void writeList(Job& job) {
    const BatchRequest& r = job.request;
    ListOptions o = ListOptionsFrom(job.settings, job.project);
    if (r.sortType) o.SortType = *r.sortType;
    if (r.style) o.Style = *r.style;
    if (r.nType) o.NType = *r.nType;
    if (r.columns) o.Columns = *r.columns;
    if (r.title) o.Title = *r.title;
    std::string lastListLine;
    const Status st = WriteListFile(r.listPath, o, job.project, job.stats, &lastListLine);
    if (!st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    } else if (lastListLine.empty()) {
        // the file stays as written, as the export window leaves it
        job.err << kNoData << "\n";
        job.fail();
    }
}

// Sends every page of every output to the --printer queue through the same
// print jobs as the windows, each page a job of its own, laid out on the
// queue's printable area for the chosen paper and orientation.
void printAll(Job& job) {
    SystemPrinterService printers;
    if (!printers.Select(job.request.printer)) return;  // reported when the page was set up
    printers.SetPaperSize(job.page.paperCode);
    printers.SetOrientation(job.page.orientation == QPageLayout::Landscape ? kOrientLandscape : kOrientPortrait);
    // the remembered printer settings are not applied after the jobs here
    AppSettings settings = job.settings;
    settings.PrinterApplyFlag = 0;
    const QPageLayout page = printers.MakePrinter()->pageLayout();
    bool printed = true;
    for (const OutputKind& kind : Outputs()) {
        if (!printed) break;
        const std::unique_ptr<PagedOutput> output =
            kind.Make(OutputInput{.Project = job.project,
                                  .Settings = settings,
                                  .Stats = job.stats,
                                  .Page = page,
                                  .Zoom = static_cast<float>(job.request.zoom) / 100.0f});
        PageContext context = contextOf(job, settings);
        context.Relayout = true;
        PageOutcome drawn = PageOutcome::Drawn;
        printed = PrintPages(printers, *output, context, 1, output->pageCount(), &drawn) == PrintOutcome::Printed;
        if (drawn == PageOutcome::Empty) {
            if (const std::string why = output->emptyText(); !why.empty()) job.err << why << "\n";
            job.fail();
        }
    }
    if (!printed) {
        job.err << "印刷できません: " << job.request.printer << "\n";
        job.fail();
    }
}

// The paper and its printable area: --paper and --landscape, else the
// remembered printer settings; the whole sheet unless --printer names a
// queue.
PageSetup choosePage(Job& job) {
    const BatchRequest& r = job.request;
    const Paper& paper = r.paper.empty() ? PaperByCode(job.settings.ApliPSize) : *PaperByName(r.paper);
    bool landscape = r.paper.empty() && job.settings.ApliPOrient == kOrientLandscape;
    if (r.landscape) landscape = *r.landscape;
    const QPageSize size = PageSizeOf(paper);
    const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    QMarginsF margins;
    if (!r.printer.empty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(r.printer));
        if (info.isNull()) {
            job.err << "プリンタが見つかりません: " << r.printer << "\n";
            job.fail();
        } else {
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setPageSize(size);
            printer.setPageOrientation(orientation);
            margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        }
    }
    return PageSetup{size, orientation, margins, paper.code};
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programDir) {
    BatchRequest request;
    const std::string usage = ParseBatchArgs(args, request);
    if (!usage.empty()) {
        err << "nchi-batch: " << usage << "\n" << "使い方は nchi-batch --help で表示します。\n";
        return kBatchUsage;
    }
    if (request.help) {
        out << BatchUsageText();
        return kBatchOk;
    }

    Job job{request, err, {}, {}, {}, {}, false};
    SetDefaults(job.settings, job.project);
    job.project.ProgramDir = programDir.empty() ? SettingsFolder(false) : programDir;
    const std::string iniPath =
        request.settingsPath.empty() ? job.project.ProgramDir + kSettingsFileName : request.settingsPath;
    if (!request.settingsPath.empty() || fileExists(iniPath)) {
        const Status st = ReadAppSettings(iniPath, job.settings, job.project);
        if (!st.ok || !fileExists(iniPath)) {
            reportRead(err, st.ok ? FileError{iniPath, msg::kNoSuchFile} : st.error);
            job.fail();
        }
    }
    if (const Status st = readProject(request.projectPath, job.project); !st) {
        reportRead(err, st.error);
        return kBatchFailed;
    }
    // Files named as on the machine the project was made on are looked for
    // beside the settings file; each replacement is named.
    const std::string folder = QFileInfo(QString::fromStdString(request.projectPath)).absolutePath().toStdString();
    for (const MovedFile& m : FindMovedProjectFiles(job.project, folder))
        err << "見つからないため同じ名前のファイルを使います: " << m.named << " → " << m.found << "\n";
    // The figure and the sheet need a named stratum; the list is written
    // without one.
    const bool needsStrata = !request.outputFiles.empty() || request.print;
    if (needsStrata && NamedStrataCount(job.project) == 0) {
        err << kNoStrata << "\n";
        if (request.listPath.empty()) return kBatchFailed;
        job.fail();
    }
    const bool drawable = NamedStrataCount(job.project) > 0;

    job.stats = RunStatistics(job.project, job.settings.MaxData);
    for (const FileError& e : job.stats.Problems) {
        reportRead(err, e);
        job.fail();
    }
    job.page = choosePage(job);

    for (const OutputKind& kind : Outputs())
        if (const auto file = request.outputFiles.find(kind.Id); drawable && file != request.outputFiles.end())
            writeOutput(job, kind, file->second);
    if (!request.listPath.empty()) writeList(job);
    if (drawable && request.print) printAll(job);
    return job.failed ? kBatchFailed : kBatchOk;
}

}  // namespace nchi
