// The data sheet window: the list of N-values by stratum shown one page at a
// time on a picture of the whole sheet of paper, with paging, printing of
// the page shown or of every page, and saving all pages as one PDF file.
#pragma once

#include "ui/page_preview_window.h"

namespace nchi {

class DataSheetWindow : public PagePreviewWindow {
    Q_OBJECT
public:
    DataSheetWindow(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~DataSheetWindow() override;

    // The file-save filter and suggested name of "PDF出力".
    static constexpr const char* kPdfFilter = "PDFファイル (*.pdf)|*.pdf|";
    static constexpr const char* kPdfSuggested = "Ｎ値一覧表.pdf";
};

}  // namespace nchi
