/*
 * Sets up the shared page preview for the data sheet: DataSheetWindow adds no behaviour to
 * PagePreviewWindow and only hands it the output kind and the texts, with PDF as the single save
 * format.
 */
#include "ui/data_sheet_window.h"

namespace nchi {

namespace {

PreviewTexts sheetTexts() {
    return PreviewTexts{
        .ObjectName = "DataSheet",
        .WindowTitle = "プレビュー (データシート)",
        .EmptyTitle = "データシートの作成",
        .EmptyText = "データがありません。",
        .SaveCaption = "PDF出力",
        .SaveFilter = DataSheetWindow::kPdfFilter,
        .SaveSuggested = DataSheetWindow::kPdfSuggested,
        .SaveFormats = {FileFormat::Pdf},
    };
}

}  // namespace

DataSheetWindow::DataSheetWindow(AppState& state, Chooser& chooser, QWidget* parent)
    : PagePreviewWindow(state, chooser, SheetOutputKind(), sheetTexts(), parent) {}

DataSheetWindow::~DataSheetWindow() = default;

}  // namespace nchi
