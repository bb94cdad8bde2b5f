// The registry of paged outputs: one registration per output says how the
// main window offers it (menu item, toolbar button), how its preview window
// shows it, how nchi-batch writes it (options, file formats) and how to make
// it. The menus, the toolbar, the preview windows and the batch options
// follow from this list, in its order.
//
// Adding an output: a class implementing PagedOutput and one OutputKind,
// either in BuiltInOutputs() (output_registry.cpp) or given to
// RegisterOutput before the main window is built.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/project_document.h"
#include "render/output_files.h"
#include "render/paged_output.h"

namespace nchi {

// What an output is made from.
struct OutputInput {
    const NchiProject& Project;
    const AppSettings& Settings;
    const StatisticsResult& Stats;
    QPageLayout Page;  // the paper it is laid out on
    float Zoom = 1;    // for outputs that zoom: 1 = 100 %
};

// A switch of an output: a check box above its preview and an option of
// nchi-batch, its value a field of the document (remembered where the field
// table says). The output reads it from the settings it is drawn with.
struct OutputSwitch {
    FieldId Field;
    std::string Caption;     // the check box: "標高で表示"
    // nchi-batch: a switch of its own (--BatchName), or, with a group, the
    // item BatchName of the list --BatchGroup a,b,c (the items not listed
    // are turned off).
    std::string BatchName;   // "elevation", or the item "mean"
    std::string BatchGroup;  // "depth-lines"; empty: an option of its own
    std::string BatchHelp;   // the option's help; a group's from its first switch
    // A choice instead of a switch: radio buttons of these captions (the
    // field's values 0, 1, ...) after the caption, and --BatchName VALUE
    // with the values' names.
    std::vector<std::string> Choices = {};
    std::vector<std::string> BatchValues = {};
};

// What nchi-batch's output options set besides the files.
struct OutputTuning {
    double ZoomPercent = 100;  // --zoom: the figure's zoom
    int PictureDpi = 150;      // --dpi: picture files
};

// An option of nchi-batch an output declares besides its file ("--zoom
// PCT"). Several outputs may declare the same option: it is one option,
// listed with the first of them.
struct OutputOption {
    std::string BatchName;  // "zoom"
    std::string ValueName;  // "PCT"
    std::string BatchHelp;  // "図の倍率 (%、既定 100)"
    // Takes the value given; the reason when it is wrong, else empty.
    std::function<std::string(OutputTuning&, const std::string& value)> Take;
};

// The resolution of picture files, declared by every output that writes
// them.
OutputOption PictureDpiOption();

// How an output's preview window shows it. An empty text is made from the
// output's registration (PreviewOf).
struct OutputPreview {
    std::string ObjectName;     // "Preview_ID"
    std::string WindowTitle;    // "プレビュー (TITLE)"
    std::string EmptyTitle;     // TITLE: the title of the messages that nothing can be shown
    std::string EmptyText;      // "データがありません。": the output has no page
    std::string SaveCaption;    // "ファイル出力": the save button
    std::string SaveFilter;     // the save dialog's "description|pattern|" entries of SaveFormats
    std::string SaveSuggested;  // TITLE with the extension of the first format
    // What the save button writes: the format of the name's extension when
    // it is one of these, else the first (empty: the output's Formats).
    std::vector<FileFormat> SaveFormats = {};
    // An output whose preview draws the page itself at a zoom typed in
    // percent and moves it in millimetre steps (AdjustablePage): its print
    // button prints the page exactly as shown, its BMP and PNG files are the
    // picture shown and its PDF the page as shown. Null: the preview
    // magnifies and moves a picture of the whole sheet, pages through the
    // output and prints and saves whole pages.
    std::function<std::unique_ptr<AdjustablePage>(const OutputInput&, float pictureToPaper)> Adjustable = {};
    // The preview says in a line of its own how many layer names and tests
    // no named stratum takes ("未分類の地層: N 名、M 試験"), when there are any.
    bool NotesUnclassified = false;
    // The preview lists the project's borings, each opening its boring log
    // (柱状図) in a window of its own.
    bool OffersBoringLogs = false;
};

struct OutputKind {
    std::string Id;            // "figure"
    std::string Title;         // "Ｎ値分布図": the preview window's title, messages
    // The main window: the item of the "印刷" menu and its toolbar button.
    std::string MenuCaption;   // "Ｎ値分布図(&H)"
    std::string MenuName;      // object name "mnuHisto"
    std::string ToolKey;       // button text and object name "ヒストグラム"
    std::string ToolTip;       // "[印刷]-[ヒストグラム]"
    std::string ToolIcon;      // ":/icons/histogram.svg"
    // nchi-batch: --Option FILE with its line of the help text, and the
    // options that set how it is made and written.
    std::string BatchOption;   // "figure"
    std::string BatchHelp;     // "Ｎ値分布図 (拡張子 .pdf .svg .png .bmp)"
    std::vector<OutputOption> Options;
    std::vector<FileFormat> Formats;  // the first one is what a preview saves by default
    std::vector<OutputSwitch> Switches;
    // A title of the output's own (a text field): its preview shows a 図名
    // box for it before the switches.
    std::optional<FieldId> TitleField = std::nullopt;
    std::function<std::unique_ptr<PagedOutput>(const OutputInput&)> Make;
    OutputPreview Preview = {};
};

// The preview of an output with every empty text made from its
// registration.
OutputPreview PreviewOf(const OutputKind& kind);

// Every output in the order of the menu, the toolbar and the batch options.
const std::vector<OutputKind>& Outputs();
// Null when no output has the id.
const OutputKind* FindOutput(std::string_view id);
// Adds an output after the others; an output of the same id is replaced.
void RegisterOutput(OutputKind kind);
// Takes an output off the list (tests).
void UnregisterOutput(std::string_view id);

// The registrations of the histogram figure, the data sheet, the depth
// figure, the ground constants, the liquefaction check, the laboratory
// samples and the boring logs.
OutputKind FigureOutputKind();
OutputKind SheetOutputKind();
OutputKind DepthFigureOutputKind();
OutputKind GroundConstantsOutputKind();
OutputKind LiquefactionOutputKind();
// The geological section of the project's current section.
OutputKind SectionOutputKind();
OutputKind BoringLogOutputKind();
OutputKind LabTableOutputKind();

}  // namespace nchi
