#include "batch/batch.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

#include "core/app_settings.h"
#include "core/file_kind.h"
#include "core/fileio.h"
#include "core/list_columns.h"
#include "core/moved_files.h"
#include "core/project.h"
#include "core/settings_file.h"
#include "core/statistics.h"
#include "desktop/desktop.h"
#include "core/text.h"
#include "render/data_sheet.h"
#include "render/figure.h"
#include "render/list_text.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "render/printing.h"
#include "render/qt_surface.h"

namespace nchi {

namespace {

constexpr const char* kNoStrata = "層別設定を行ってください｡";
constexpr const char* kNoData = "データがありません。";
constexpr const char* kNotSettingsFile = "ヒストグラム設定ファイルとして読めません";
constexpr double kMmPerInch = 25.4;
constexpr int kPaperDotsPerInch = 600;

// --- paper -----------------------------------------------------------------

// The page every output is laid out on: the sheet and its printable area,
// in millimetres from the sheet's top-left corner.
struct PageSetup {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;  // mm
    int paperCode = 9;
    double sheetWidth = 210, sheetHeight = 297;
    QRectF printable;

    QPageLayout layout() const { return QPageLayout(size, orientation, margins, QPageLayout::Millimeter); }
};

PageSetup makePageSetup(const QPageSize& size, QPageLayout::Orientation orientation, const QMarginsF& margins) {
    PageSetup s;
    s.size = size;
    s.orientation = orientation;
    s.margins = margins;
    const QPageLayout layout = s.layout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    s.sheetWidth = full.width();
    s.sheetHeight = full.height();
    s.printable = QRectF(margins.left(), margins.top(), s.sheetWidth - margins.left() - margins.right(),
                         s.sheetHeight - margins.top() - margins.bottom());
    return s;
}

// --- messages ----------------------------------------------------------------

void reportRead(std::ostream& err, const FileError& e) {
    err << "読み込めません: " << e.path << "（" << FileErrorMessage(e) << "）\n";
}

void reportWrite(std::ostream& err, const std::string& path, const std::string& why) {
    err << "書き込めません: " << path << "（" << why << "）\n";
}

std::string extensionOf(const std::string& path) {
    std::string ext = ExtensionOf(path);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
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

}  // namespace

namespace {

// --- the options ---------------------------------------------------------------

// Where the help lists an option.
enum class Place {
    Output,
    List,    // an option of --list, indented under it
    ListOr,  // an alternative of the --list option before, on its line: "--a | --b", "help a / help b"
    Paper,
    Other,
};

// What an option does with its value (empty for a switch): the reason
// when the value is wrong, otherwise an empty text.
using TakeOption = std::string (*)(BatchRequest&, const std::string&);

// An option of the command, in the order the help lists them.
struct BatchOption {
    const char* name;   // --name
    const char* value;  // the name of its value in the help; nullptr for a switch
    std::string help;   // lines after the first are indented to the description
    Place place;
    TakeOption take;
};

// --columns: the default columns as the example, then every column.
const std::string& columnsExample() {
    static const std::string example = ListColumnsText(DefaultListColumns());
    return example;
}

std::string columnsHelp() {
    std::string help = "記述データ (";
    for (const ListColumnInfo& c : kListColumns)
        help += (c.id == 0 ? "" : ", ") + std::to_string(c.id) + " " + c.name;
    return help + ")";
}

std::string takeColumns(BatchRequest& r, const std::string& v) {
    r.columns = ParseListColumns(v);
    if (r.columns) return std::string();
    return "--columns には 0 から " + std::to_string(kListColumnCount - 1) +
           " までの列番号をカンマで区切って指定してください: " + v;
}

const std::vector<BatchOption>& batchOptions() {
    using R = BatchRequest&;
    using V = const std::string&;
    static const std::vector<BatchOption> options = {
        {"figure", "FILE", "Ｎ値分布図 (拡張子 .pdf .svg .png .bmp)", Place::Output,
         [](R r, V v) -> std::string {
             r.figurePath = v;
             const std::string ext = extensionOf(v);
             if (ext != "pdf" && ext != "svg" && ext != "png" && ext != "bmp")
                 return "--figure のファイルの拡張子は .pdf .svg .png .bmp のいずれかです: " + v;
             return {};
         }},
        {"zoom", "PCT", "図の倍率 (%、既定 100)", Place::Output,
         [](R r, V v) -> std::string {
             if (!parsePositive(v, r.zoom)) return "--zoom には正の数を指定してください: " + v;
             return {};
         }},
        {"dpi", "N", "画像の解像度 (1〜600、既定 150)", Place::Output,
         [](R r, V v) -> std::string {
             if (!parseInt(v, r.dpi) || r.dpi < 1 || r.dpi > 600)
                 return "--dpi には 1 から 600 までの整数を指定してください: " + v;
             return {};
         }},
        {"sheet", "FILE", "Ｎ値一覧表 (.pdf は全ページを1ファイル、.png はページごとに FILE-1.png, FILE-2.png …)",
         Place::Output,
         [](R r, V v) -> std::string {
             r.sheetPath = v;
             const std::string ext = extensionOf(v);
             if (ext != "pdf" && ext != "png") return "--sheet のファイルの拡張子は .pdf か .png です: " + v;
             return {};
         }},
        {"list", "FILE", "一覧表のテキストファイル (NCHISET.INI に記憶された出力設定)", Place::Output,
         [](R r, V v) -> std::string {
             r.listPath = v;
             return {};
         }},
        {"by-stratum", nullptr, "地層別", Place::List,
         [](R r, V) -> std::string {
             r.sortType = 0;
             return {};
         }},
        {"by-boring", nullptr, "調査孔別", Place::ListOr,
         [](R r, V) -> std::string {
             r.sortType = 1;
             return {};
         }},
        {"csv", nullptr, "カンマ区切り", Place::List,
         [](R r, V) -> std::string {
             r.style = 0;
             return {};
         }},
        {"space", nullptr, "スペース区切り", Place::ListOr,
         [](R r, V) -> std::string {
             r.style = 1;
             return {};
         }},
        {"n-format", "0|1|2", "N値の表示形式 (0 \"25/30\", 1 \"25\" \"/\" \"30\", 2 30cm換算)", Place::List,
         [](R r, V v) -> std::string {
             int n = 0;
             if (!parseInt(v, n) || n > 2) return "--n-format には 0, 1, 2 のいずれかを指定してください: " + v;
             r.nType = n;
             return {};
         }},
        {"columns", columnsExample().c_str(), columnsHelp(), Place::List, takeColumns},
        {"title", "TEXT", "表題", Place::List,
         [](R r, V v) -> std::string {
             r.title = v;
             return {};
         }},
        {"paper", "NAME",
         "A3 A4 A5 B4 B5 Letter Legal Tabloid Ledger Statement Executive Folio Quarto\n"
         "(既定: 記憶されたプリンタ設定の用紙、なければ A4 縦)",
         Place::Paper,
         [](R r, V v) -> std::string {
             r.paper = v;
             if (!PaperByName(v)) return "用紙の名前が正しくありません: " + v;
             return {};
         }},
        {"landscape", nullptr, "横向き", Place::Paper,
         [](R r, V) -> std::string {
             r.landscape = true;
             return {};
         }},
        {"portrait", nullptr, "縦向き", Place::Paper,
         [](R r, V) -> std::string {
             r.landscape = false;
             return {};
         }},
        {"printer", "NAME", "プリンタ (CUPS のキュー名)。その印刷可能領域に配置します (既定: 用紙全体)", Place::Paper,
         [](R r, V v) -> std::string {
             r.printer = v;
             if (v.empty()) return "--printer にプリンタ名を指定してください";
             return {};
         }},
        {"print", nullptr, "図と一覧表を --printer のプリンタで印刷します", Place::Paper,
         [](R r, V) -> std::string {
             r.print = true;
             return {};
         }},
        {"settings", "FILE", "NCHISET.INI の代わりに読む設定ファイル", Place::Other,
         [](R r, V v) -> std::string {
             r.settingsPath = v;
             return {};
         }},
        {"help", nullptr, "この説明", Place::Other,
         [](R r, V) -> std::string {
             r.help = true;
             return {};
         }},
    };
    return options;
}

const BatchOption* findBatchOption(std::string_view name) {
    for (const BatchOption& o : batchOptions())
        if (name == o.name) return &o;
    return nullptr;
}

// Qt's parser tells only in English what it refused. The message names the
// first argument it refuses: an unknown option (every word after one dash
// too: the command has no short options), a switch given a value, or an
// option whose value is missing.
std::string batchRefusal(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") break;
        if (a.size() < 2 || a[0] != '-') continue;
        const size_t eq = a.find('=');
        const std::string_view name = std::string_view(a).substr(2, eq == std::string::npos ? eq : eq - 2);
        const BatchOption* o = a[1] == '-' ? findBatchOption(name) : nullptr;
        if (!o || (eq != std::string::npos && !o->value)) return "不明なオプションです: " + a;
        if (o->value && eq == std::string::npos) {
            if (i + 1 == args.size()) return a + " に値がありません";
            ++i;
        }
    }
    return "不明なオプションです";
}

bool underList(Place place) { return place == Place::List || place == Place::ListOr; }

// One entry of the help: "  --name VALUE" padded to the description column.
std::string helpEntry(const std::vector<const BatchOption*>& alternatives) {
    const bool ofList = underList(alternatives.front()->place);
    std::string label(ofList ? 4 : 2, ' '), help;
    for (const BatchOption* o : alternatives) {
        if (o != alternatives.front()) {
            label += " | ";
            help += " / ";
        }
        label += std::string("--") + o->name;
        if (o->value) label += std::string(" ") + o->value;
        help += o->help;
    }
    // the descriptions start in column 24, those of the list options in 34
    label.resize(std::max<size_t>(label.size(), ofList ? 33 : 23), ' ');
    std::string entry;
    for (const std::string& line : splitText(help, '\n'))
        entry += (entry.empty() ? label : std::string(label.size(), ' ')) + line + "\n";
    return entry;
}

const char* sectionHeading(Place place) {
    switch (place) {
    case Place::Paper: return "用紙:";
    case Place::Other: return "その他:";
    default: return "出力:";
    }
}

}  // namespace

std::string BatchUsageText() {
    std::string text =
        "使い方: nchi-batch 設定ファイル.TVG [オプション]\n"
        "ヒストグラム設定ファイルと NCHISET.INI の設定から、指定された出力を書き出して終了します。\n";
    const std::vector<BatchOption>& options = batchOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        const char* heading = sectionHeading(options[i].place);
        if (i == 0 || heading != sectionHeading(options[i - 1].place)) text += std::string("\n") + heading + "\n";
        std::vector<const BatchOption*> alternatives{&options[i]};
        while (i + 1 < options.size() && options[i + 1].place == Place::ListOr) alternatives.push_back(&options[++i]);
        text += helpEntry(alternatives);
    }
    text += "\n終了コード: 0 すべて出力, 1 入力または出力の失敗あり (他の出力は書き出します), 2 使い方の誤り\n";
    return text;
}

std::string ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& r) {
    QCommandLineParser parser;
    for (const BatchOption& o : batchOptions())
        parser.addOption(QCommandLineOption(QString::fromUtf8(o.name), QString::fromStdString(o.help),
                                            QString::fromUtf8(o.value ? o.value : "")));
    QStringList arguments{QStringLiteral("nchi-batch")};
    // each byte one character, so that names and titles come back with the
    // bytes they were given, also when they are not UTF-8
    for (const std::string& a : args) arguments << QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size()));
    if (!parser.parse(arguments)) return batchRefusal(args);

    // The options in the order given, each with its value: the first
    // wrong value is the one reported, the last of a repeated option counts.
    std::map<QString, qsizetype> taken;
    for (const QString& name : parser.optionNames()) {
        const QStringList values = parser.values(name);
        const qsizetype index = taken[name]++;
        const std::string value = index < values.size() ? values[index].toLatin1().toStdString() : std::string();
        if (const std::string problem = findBatchOption(name.toStdString())->take(r, value); !problem.empty())
            return problem;
    }
    if (r.help) return std::string();
    const QStringList positional = parser.positionalArguments();
    if (positional.empty()) return "ヒストグラム設定ファイルを指定してください";
    if (positional.size() > 1)
        return "ヒストグラム設定ファイルは一つだけ指定してください: " + positional[1].toLatin1().toStdString();
    r.projectPath = positional[0].toLatin1().toStdString();
    if (r.print && r.printer.empty()) return "--print には --printer でプリンタを指定してください";
    if (r.figurePath.empty() && r.sheetPath.empty() && r.listPath.empty() && !r.print)
        return "出力を指定してください (--figure, --sheet, --list, --print)";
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

QImage blankPicture(double widthMm, double heightMm, int dpi) {
    const int w = std::max(1, static_cast<int>(std::lround(widthMm / kMmPerInch * dpi)));
    const int h = std::max(1, static_cast<int>(std::lround(heightMm / kMmPerInch * dpi)));
    QImage image(w, h, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

// Line widths in picture pixels for widths given in printer dots.
int pictureDots(int printerDots, int dpi) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(printerDots) * dpi / kPaperDotsPerInch)));
}

// Draws on the printable area of a whole-sheet picture.
template <typename Draw>
QImage drawPicture(const PageSetup& page, int dpi, Draw draw) {
    QImage sheet = blankPicture(page.sheetWidth, page.sheetHeight, dpi);
    QImage area = blankPicture(page.printable.width(), page.printable.height(), dpi);
    {
        QtPainterSurface surface(area);
        draw(surface);
    }
    QPainter painter(&sheet);
    painter.drawImage(QPointF(page.printable.left() / kMmPerInch * dpi, page.printable.top() / kMmPerInch * dpi),
                      area);
    return sheet;
}

bool savePicture(const QImage& image, const std::string& path, const char* format, std::string& why) {
    if (!image.save(QString::fromStdString(path), format)) {
        why = msg::kCannotCreate;
        return false;
    }
    return true;
}

void preparePrinter(QPrinter& printer, const PageSetup& page) {
    printer.setFullPage(false);
    printer.setPageLayout(page.layout());
}

// --- outputs -----------------------------------------------------------------

DataSheet buildSheet(Job& job, bool onPaper, int dpi) {
    DataSheet sheet = BuildSheet(job.project, job.stats, SheetOptionsFrom(job.settings, job.project),
                                 static_cast<float>(job.page.printable.width()),
                                 static_cast<float>(job.page.printable.height()));
    sheet.Layout.SheetFontScale = 1;
    sheet.Layout.ThinWidth = onPaper ? job.settings.ThinLine : pictureDots(job.settings.ThinLine, dpi);
    sheet.Layout.ThickWidth = onPaper ? job.settings.FrameLine : pictureDots(job.settings.FrameLine, dpi);
    return sheet;
}

// All pages on one printer (a PDF file or a CUPS queue). False when the
// printer could not be opened or a page could not be started.
bool printSheet(QPrinter& printer, const DataSheet& sheet) {
    QtPainterSurface surface(printer);
    if (!surface.isActive()) return false;
    for (int p = 1; p <= sheet.Layout.PageCount; ++p) {
        if (p > 1 && !printer.newPage()) return false;
        DrawSheetPageWithSummary(surface, sheet, p);
    }
    surface.EndDoc();
    return printer.printerState() != QPrinter::Error;
}

void writeSheet(Job& job) {
    const std::string& path = job.request.sheetPath;
    const std::string ext = extensionOf(path);
    if (ext == "pdf") {
        const DataSheet sheet = buildSheet(job, true, 0);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        preparePrinter(printer, job.page);
        if (!printSheet(printer, sheet)) {
            reportWrite(job.err, path, msg::kCannotCreate);
            job.fail();
        }
        return;
    }
    const int dpi = job.request.dpi;
    const DataSheet sheet = buildSheet(job, false, dpi);
    const QFileInfo info(QString::fromStdString(path));
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (int p = 1; p <= sheet.Layout.PageCount; ++p) {
        const std::string file = (stem + QStringLiteral("-%1.png").arg(p)).toStdString();
        const QImage image =
            drawPicture(job.page, dpi, [&](DrawSurface& s) { DrawSheetPageWithSummary(s, sheet, p); });
        std::string why;
        if (!savePicture(image, file, "PNG", why)) {
            reportWrite(job.err, file, why);
            job.fail();
        }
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

// The figure page on a surface of the printable area. False (with the
// message) when no block could be drawn.
bool drawFigure(Job& job, DrawSurface& surface, FrameTarget target) {
    FigureFrame frame = PlainPageFrame(job.project, job.settings, static_cast<float>(job.page.printable.width()),
                                       static_cast<float>(job.page.printable.height()),
                                       static_cast<float>(job.request.zoom / 100.0), target);
    if (DrawFigurePage(surface, job.project, job.settings, job.stats, frame, false, false) ==
        FigureOutcome::NoBlock) {
        job.err << kNoStrata << "\n";
        return false;
    }
    return true;
}

bool printFigure(Job& job, QPrinter& printer) {
    QtPainterSurface surface(printer);
    if (!surface.isActive()) return false;
    if (!drawFigure(job, surface, FrameTarget::Print)) job.fail();
    surface.EndDoc();
    return printer.printerState() != QPrinter::Error;
}

void writeFigure(Job& job) {
    const std::string& path = job.request.figurePath;
    const std::string ext = extensionOf(path);
    bool written = true;
    std::string why = msg::kCannotCreate;
    if (ext == "pdf") {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        preparePrinter(printer, job.page);
        written = printFigure(job, printer);
    } else if (ext == "svg") {
        // the SVG picture covers the printable area
        QtPainterSurface surface(QString::fromStdString(path), job.page.printable.width(),
                                 job.page.printable.height());
        written = surface.isActive();
        if (written && !drawFigure(job, surface, FrameTarget::Print)) job.fail();
        surface.EndDoc();
        written = written && QFileInfo(QString::fromStdString(path)).size() > 0;
    } else {
        bool drawn = true;
        const QImage image = drawPicture(job.page, job.request.dpi, [&](DrawSurface& s) {
            drawn = drawFigure(job, s, FrameTarget::Preview);
        });
        if (!drawn) job.fail();
        written = savePicture(image, path, ext == "bmp" ? "BMP" : "PNG", why);
    }
    if (!written) {
        reportWrite(job.err, path, why);
        job.fail();
    }
}

// Sends the figure and every page of the sheet to the --printer queue
// through the same print jobs as the windows: the figure as one job, each
// page of the sheet as a job of its own, laid out on the queue's printable
// area for the chosen paper and orientation.
void printAll(Job& job) {
    SystemPrinterService printers;
    if (!printers.Select(job.request.printer)) return;  // reported when the page was set up
    printers.SetPaperSize(job.page.paperCode);
    printers.SetOrientation(job.page.orientation == QPageLayout::Landscape ? kOrientLandscape : kOrientPortrait);
    // the remembered printer settings are not applied after the jobs here
    AppSettings settings = job.settings;
    settings.PrinterApplyFlag = 0;
    const PrinterPage page = PageOf(*printers.MakePrinter());
    const FigureFrame frame =
        PlainPageFrame(job.project, settings, page.PrintableWidthMm, page.PrintableHeightMm,
                       static_cast<float>(job.request.zoom / 100.0), FrameTarget::Print);
    FigureOutcome drawn = FigureOutcome::Drawn;
    bool printed = PrintFigurePage(printers, settings, job.project, job.stats, frame,
                                   static_cast<float>(job.request.zoom), &drawn) == PrintOutcome::Printed;
    if (drawn == FigureOutcome::NoBlock) {
        job.err << kNoStrata << "\n";
        job.fail();
    }
    const DataSheet sheet = BuildSheet(job.project, job.stats, SheetOptionsFrom(settings, job.project),
                                       page.PrintableWidthMm, page.PrintableHeightMm);
    for (int p = 1; printed && p <= sheet.Layout.PageCount; ++p)
        printed = PrintSheetPage(printers, settings, sheet, p) == PrintOutcome::Printed;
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
    PageSetup s = makePageSetup(size, orientation, margins);
    s.paperCode = paper.code;
    return s;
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
    const bool needsStrata = !request.figurePath.empty() || !request.sheetPath.empty() || request.print;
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

    if (drawable && !request.figurePath.empty()) writeFigure(job);
    if (drawable && !request.sheetPath.empty()) writeSheet(job);
    if (!request.listPath.empty()) writeList(job);
    if (drawable && request.print) printAll(job);
    return job.failed ? kBatchFailed : kBatchOk;
}

}  // namespace nchi
