/*
 * Holds the list of paged outputs and the built-in entries it starts with. Each entry is plain
 * data plus small functions that make the output from an OutputInput, so nothing is laid out until
 * a caller runs Make or Adjustable. Outputs, FindOutput, RegisterOutput and UnregisterOutput share
 * the one list behind registry(). Pointers and iterators into it go stale when an output is added
 * or removed. PreviewOf works on a copy of an entry's preview and leaves the list alone.
 */
#include "render/output_registry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/number_format.h"
#include "render/boring_log_page.h"
#include "render/depth_figure.h"
#include "render/figure_output.h"
#include "render/ground_constants_page.h"
#include "render/lab_table_page.h"
#include "render/liquefaction_page.h"
#include "render/section_page.h"
#include "render/sheet_output.h"

namespace nchi {

namespace {

// The order here is the one users see, and it differs from the order of the definitions below: the
// laboratory table comes before the boring log and the section.
std::vector<OutputKind> BuiltInOutputs() {
    return {FigureOutputKind(), SheetOutputKind(), DepthFigureOutputKind(), GroundConstantsOutputKind(),
            LiquefactionOutputKind(), LabTableOutputKind(), BoringLogOutputKind(), SectionOutputKind()};
}

// Built on the first call, so an output registered from another file's static initializer still
// finds the built-in ones in place. BuiltInOutputs must not call back into this function, because
// the list is still being initialized then.
std::vector<OutputKind>& registry() {
    static std::vector<OutputKind> outputs = BuiltInOutputs();
    return outputs;
}

// Each entry ends with a bar so that entries can simply be joined: Pdf and Png give "PDFファイル
// (*.pdf)|*.pdf|PNGファイル (*.png)|*.png|".
const char* filterOf(FileFormat format) {
    switch (format) {
        case FileFormat::Pdf: return "PDFファイル (*.pdf)|*.pdf|";
        case FileFormat::Svg: return "SVGファイル (*.svg)|*.svg|";
        case FileFormat::Png: return "PNGファイル (*.png)|*.png|";
        case FileFormat::Bmp: return "ビットマップファイル (*.bmp)|*.bmp|";
    }
    return "";
}

// A whole number of digits only, at most a million.
std::optional<int> wholeNumber(const std::string& text) {
    // Empty text has to be refused here, as the loop would otherwise pass it as 0.
    if (text.empty()) return std::nullopt;
    long v = 0;
    for (const char c : text) {
        // Signs, blanks and decimal points are refused too: "+5" and "1.5" give nothing, while
        // "007" gives 7.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked after every digit, so the value never grows beyond 10,000,009 and cannot
        // overflow a 32-bit long, however long the text is.
        if (v > 1000000) return std::nullopt;
    }
    return static_cast<int>(v);
}

// The option belongs to the histogram figure alone, the only built-in output that is given the
// input's Zoom.
OutputOption ZoomOption() {
    return OutputOption{
        .BatchName = "zoom",
        .ValueName = "PCT",
        .BatchHelp = "図の倍率 (%、既定 100)",
        .Take = [](OutputTuning& tuning, const std::string& v) -> std::string {
            // Written as !(zoom > 0) so that NaN is refused along with zero and negative numbers.
            // The last test refuses empty or blank text whatever parseNumber makes of it.
            const std::optional<double> zoom = parseNumber(v);
            if (!zoom || !(*zoom > 0) || !std::isfinite(*zoom) || v.find_first_not_of(" \t") == std::string::npos)
                return "--zoom には正の数を指定してください: " + v;
            // Stored in percent, so "50" is kept as 50, whereas OutputInput::Zoom counts 100 % as
            // 1.
            tuning.ZoomPercent = *zoom;
            return {};
        },
    };
}

}  // namespace

// Both ends of the range are allowed: "1" and "600" pass, "0", "601" and "150.5" do not. A refused
// value leaves the tuning as it was, and the returned message quotes it.
OutputOption PictureDpiOption() {
    return OutputOption{
        .BatchName = "dpi",
        .ValueName = "N",
        .BatchHelp = "画像の解像度 (1〜600、既定 150)",
        .Take = [](OutputTuning& tuning, const std::string& v) -> std::string {
            const std::optional<int> dpi = wholeNumber(v);
            if (!dpi || *dpi < 1 || *dpi > 600) return "--dpi には 1 から 600 までの整数を指定してください: " + v;
            tuning.PictureDpi = *dpi;
            return {};
        },
    };
}

// Fills only what the registration left empty. The formats must be settled first, because the save
// filter and the suggested name are made from them.
OutputPreview PreviewOf(const OutputKind& kind) {
    OutputPreview p = kind.Preview;
    // Falls back from the preview's own formats to the output's and then to PDF, so the list is
    // never empty and front() below has an element.
    if (p.SaveFormats.empty()) p.SaveFormats = kind.Formats.empty() ? std::vector<FileFormat>{FileFormat::Pdf} : kind.Formats;
    if (p.ObjectName.empty()) p.ObjectName = "Preview_" + kind.Id;
    if (p.WindowTitle.empty()) p.WindowTitle = "プレビュー (" + kind.Title + ")";
    if (p.EmptyTitle.empty()) p.EmptyTitle = kind.Title;
    if (p.EmptyText.empty()) p.EmptyText = "データがありません。";
    if (p.SaveCaption.empty()) p.SaveCaption = "ファイル出力";
    // A filter given by the registration is kept whole, even when its entries go beyond
    // SaveFormats.
    if (p.SaveFilter.empty())
        for (FileFormat f : p.SaveFormats) p.SaveFilter += filterOf(f);
    // For the laboratory table, whose first format is Pdf, this makes "土質試験一覧.pdf".
    if (p.SaveSuggested.empty()) p.SaveSuggested = kind.Title + ExtensionOf(p.SaveFormats.front());
    return p;
}

// The preview and the batch option differ in formats. The preview starts with BMP and has no SVG,
// so a name ending in .svg typed under "すべてのファイル" falls to the first format, BMP, while nchi-batch
// does write SVG. Of the preview's texts only the object name is left to PreviewOf, which makes
// "Preview_figure".
OutputKind FigureOutputKind() {
    return OutputKind{
        .Id = "figure",
        .Title = "Ｎ値分布図",
        .MenuCaption = "Ｎ値分布図(&H)",
        .MenuName = "mnuHisto",
        .ToolKey = "ヒストグラム",
        .ToolTip = "[印刷]-[ヒストグラム]",
        .ToolIcon = ":/icons/histogram.svg",
        .BatchOption = "figure",
        .BatchHelp = "Ｎ値分布図 (拡張子 .pdf .svg .png .bmp)",
        .Options = {ZoomOption(), PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Svg, FileFormat::Png, FileFormat::Bmp},
        .Switches = {},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            // The statistics of the input are not handed on to this output.
            return std::make_unique<FigureOutput>(in.Project, in.Settings, in.Page, in.Zoom);
        },
        .Preview =
            {
                .ObjectName = "",
                .WindowTitle = "プレビュー",
                // the program's title, as the message of a page without strata has always been
                .EmptyTitle = "Ｎ値統計",
                .EmptyText = kNoStrataText,
                .SaveCaption = "bmp出力(&B)",
                .SaveFilter = "ビットマップファイル (*.bmp)|*.bmp|"
                              "PNGファイル (*.png)|*.png|"
                              "PDFファイル (*.pdf)|*.pdf|"
                              "すべてのファイル (*.*)|*.*|",
                .SaveSuggested = "Bitmap.bmp",
                .SaveFormats = {FileFormat::Bmp, FileFormat::Png, FileFormat::Pdf},
                .Adjustable = [](const OutputInput& in, float pictureToPaper) -> std::unique_ptr<AdjustablePage> {
                    // The scale from picture to paper is passed here in place of the input's zoom.
                    return FigureOutput::Preview(in.Project, in.Settings, in.Page, pictureToPaper);
                },
                .NotesUnclassified = true,
            },
    };
}

// Every text of the preview is given, so PreviewOf changes nothing here; the object name stays
// "DataSheet" instead of "Preview_sheet". The preview saves PDF only, while nchi-batch can also
// write a PNG file for each page.
OutputKind SheetOutputKind() {
    return OutputKind{
        .Id = "sheet",
        .Title = "Ｎ値一覧表",
        .MenuCaption = "Ｎ値一覧表(&T)",
        .MenuName = "mnuTable",
        .ToolKey = "一覧表",
        .ToolTip = "[印刷]-[一覧表]",
        .ToolIcon = ":/icons/table.svg",
        .BatchOption = "sheet",
        .BatchHelp = "Ｎ値一覧表 (.pdf は全ページを1ファイル、.png はページごとに FILE-1.png, FILE-2.png …)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Png},
        .Switches = {},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            return std::make_unique<SheetOutput>(in.Project, in.Settings, in.Stats, in.Page);
        },
        .Preview =
            {
                .ObjectName = "DataSheet",
                .WindowTitle = "プレビュー (データシート)",
                .EmptyTitle = "データシートの作成",
                .EmptyText = "データがありません。",
                .SaveCaption = "PDF出力",
                .SaveFilter = "PDFファイル (*.pdf)|*.pdf|",
                .SaveSuggested = "Ｎ値一覧表.pdf",
                .SaveFormats = {FileFormat::Pdf},
                .NotesUnclassified = true,
            },
    };
}

OutputKind DepthFigureOutputKind() {
    // The three line switches share this group name and so become items of one list:
    // "--depth-lines mean,fit" turns those two on and half off. The group's help is taken from its
    // first switch, which is why the other two leave theirs empty. A switch put in front of mean
    // within the group would have to carry the help.
    constexpr const char* kLines = "depth-lines";
    OutputKind kind{
        .Id = "depth",
        .Title = "Ｎ値深度分布図",
        .MenuCaption = "Ｎ値深度分布図(&D)",
        .MenuName = "mnuDepth",
        .ToolKey = "深度分布",
        .ToolTip = "[印刷]-[Ｎ値深度分布図]",
        .ToolIcon = ":/icons/depth.svg",
        .BatchOption = "depth-figure",
        .BatchHelp = "Ｎ値深度分布図 (拡張子 .pdf .svg .png .bmp)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Svg, FileFormat::Png, FileFormat::Bmp},
        .Switches =
            {
                {FieldId::DepthUnnamed, "名前のない地層も表示", "unnamed", "", "名前のない地層の試験も灰色の点で表示"},
                {FieldId::DepthElevation, "標高で表示", "elevation", "", "縦軸を標高で表示 (孔口標高のない孔は除く)"},
                {FieldId::DepthMean, "平均値", "mean", kLines,
                 "地層ごとの線 (mean 平均値, half 平均−ｓ/２, fit 回帰直線; none で線なし;\n"
                 "既定は NCHISET.INI の記憶)"},
                {FieldId::DepthHalf, "平均−ｓ/２", "half", kLines, ""},
                {FieldId::DepthFit, "回帰直線", "fit", kLines, ""},
            },
        .TitleField = FieldId::DepthTitle,
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            // Made from the paper alone; the project, settings and statistics of the input are not
            // passed.
            return std::make_unique<DepthFigureOutput>(in.Page);
        },
    };
    // the log of a boring beside its N values
    kind.Preview.OffersBoringLogs = true;
    // Only the flag above is set in the preview, so its texts and formats all come from PreviewOf.
    return kind;
}

// The two lists of the design-n switch run in step, and the position is the value stored in the
// field: "half" is 0 and "mean" is 1. They must keep the same length and order, or the radio
// buttons and the batch option would set different values.
OutputKind GroundConstantsOutputKind() {
    return OutputKind{
        .Id = "ground",
        .Title = "地盤定数表",
        .MenuCaption = "地盤定数表(&G)",
        .MenuName = "mnuGround",
        .ToolKey = "地盤定数",
        .ToolTip = "[印刷]-[地盤定数表]",
        .ToolIcon = ":/icons/ground.svg",
        .BatchOption = "design-page",
        .BatchHelp = "地盤定数表 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Png, FileFormat::Svg, FileFormat::Bmp},
        .Switches = {{FieldId::DesignN, "設計用Ｎ値", "design-n", "",
                      "設計用Ｎ値 (half 平均値−ｓ/２, mean 平均値; 既定は NCHISET.INI の記憶)",
                      {"平均値−ｓ/２", "平均値"},
                      {"half", "mean"}}},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            return std::make_unique<GroundConstantsOutput>(in.Project, in.Settings, in.Stats, in.Page);
        },
    };
}

// Built as a variable first so that a single preview field can be set afterwards and the rest keep
// their defaults.
OutputKind LiquefactionOutputKind() {
    OutputKind kind{
        .Id = "liquefaction",
        .Title = "液状化判定表",
        .MenuCaption = "液状化判定表(&L)",
        .MenuName = "mnuLiquefaction",
        .ToolKey = "液状化",
        .ToolTip = "[印刷]-[液状化判定表]",
        .ToolIcon = ":/icons/liquefaction.svg",
        .BatchOption = "liquefaction-page",
        .BatchHelp = "液状化判定表 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Png, FileFormat::Svg, FileFormat::Bmp},
        .Switches = {},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            return std::make_unique<LiquefactionOutput>(in.Project, in.Settings, in.Stats, in.Page);
        },
    };
    // Makes the preview list the borings, as the depth figure's does.
    kind.Preview.OffersBoringLogs = true;
    return kind;
}

// The scales are not in numerical order because the position is the stored value: 0 is 1:100, 1 is
// 1:50 and 2 is 1:200. Sorting them would change the meaning of settings already remembered, and
// 1:100 would lose its place as value 0.
OutputKind BoringLogOutputKind() {
    return OutputKind{
        .Id = "log",
        .Title = "柱状図",
        .MenuCaption = "柱状図(&B)",
        .MenuName = "mnuBoringLog",
        .ToolKey = "柱状図",
        .ToolTip = "[印刷]-[柱状図]",
        .ToolIcon = ":/icons/boring_log.svg",
        .BatchOption = "log-page",
        .BatchHelp = "柱状図 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Png, FileFormat::Svg, FileFormat::Bmp},
        .Switches = {{FieldId::LogScale, "縮尺", "log-scale", "",
                      "柱状図の縮尺 (100 1:100, 50 1:50, 200 1:200; 既定は NCHISET.INI の記憶、はじめは 100)",
                      {"1:100", "1:50", "1:200"},
                      {"100", "50", "200"}}},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            return std::make_unique<BoringLogOutput>(in.Project, in.Settings, in.Stats, in.Page);
        },
    };
}

// Only the message for a missing section is set in the preview. The empty strings count as not
// given, so PreviewOf makes "プレビュー (断面図)" and "断面図.pdf" from the title. For the paper switch, A3
// is value 0 and A4 value 1.
OutputKind SectionOutputKind() {
    return OutputKind{
        .Id = "section",
        .Title = "断面図",
        .MenuCaption = "断面図(&S)",
        .MenuName = "mnuSection",
        .ToolKey = "断面図",
        .ToolTip = "[印刷]-[断面図]",
        .ToolIcon = ":/icons/section.svg",
        .BatchOption = "section-page",
        .BatchHelp = "推定地質断面図 (--section の断面、なければプロジェクトの表示する断面;\n"
                     ".pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Png, FileFormat::Svg, FileFormat::Bmp},
        .Switches = {{FieldId::SectionPaper, "用紙", "section-paper", "",
                      "断面図の用紙 (a3 A3横, a4 A4横; 既定は NCHISET.INI の記憶、初めは A3)",
                      {"A3横", "A4横"},
                      {"a3", "a4"}}},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            // The input's page is not passed on; the paper is a choice of this output's own,
            // through its section-paper switch.
            return std::make_unique<SectionOutput>(in.Project, in.Settings);
        },
        .Preview =
            {
                .ObjectName = "",
                .WindowTitle = "",
                .EmptyTitle = "",
                .EmptyText = kNoSectionText,
                .SaveCaption = "",
                .SaveFilter = "",
                .SaveSuggested = "",
            },
    };
}

// Has no switches, and its preview is made wholly by PreviewOf.
OutputKind LabTableOutputKind() {
    return OutputKind{
        .Id = "lab",
        .Title = "土質試験一覧",
        .MenuCaption = "土質試験一覧(&A)",
        .MenuName = "mnuLabTable",
        .ToolKey = "土質試験",
        .ToolTip = "[印刷]-[土質試験一覧]",
        .ToolIcon = ":/icons/lab.svg",
        .BatchOption = "lab-page",
        .BatchHelp = "土質試験一覧 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)",
        .Options = {PictureDpiOption()},
        .Formats = {FileFormat::Pdf, FileFormat::Png, FileFormat::Svg, FileFormat::Bmp},
        .Switches = {},
        .Make = [](const OutputInput& in) -> std::unique_ptr<PagedOutput> {
            // Gets no settings, unlike the other outputs here that are given the project.
            return std::make_unique<LabTableOutput>(in.Project, in.Stats, in.Page);
        },
    };
}

// This is the live list, not a copy: do not register or remove outputs while looping over it.
const std::vector<OutputKind>& Outputs() { return registry(); }

// Ids are compared exactly, including case. The pointer leads into the list, so look it up again
// after an output has been added or removed instead of keeping it.
const OutputKind* FindOutput(std::string_view id) {
    for (const OutputKind& k : registry())
        if (k.Id == id) return &k;
    return nullptr;
}

// A replaced output keeps its place: registering another "sheet" leaves it second in the menu,
// while a new id goes to the end. Replacing rather than adding keeps ids unique, which FindOutput
// relies on, as it stops at the first match.
void RegisterOutput(OutputKind kind) {
    std::vector<OutputKind>& r = registry();
    // The search compares against kind.Id and so has to finish before kind is moved from.
    const auto same = std::find_if(r.begin(), r.end(), [&](const OutputKind& k) { return k.Id == kind.Id; });
    if (same != r.end())
        *same = std::move(kind);
    else
        r.push_back(std::move(kind));
}

// An unknown id leaves the list as it is. The id must not be a view of a listed output's own Id,
// since entries are moved over one another while the comparison is still running.
void UnregisterOutput(std::string_view id) {
    std::vector<OutputKind>& r = registry();
    // remove_if closes the gap with the others in their old order, and erase then drops the
    // leftover tail.
    r.erase(std::remove_if(r.begin(), r.end(), [&](const OutputKind& k) { return k.Id == id; }), r.end());
}

}  // namespace nchi
