// The data sheet window: the list of N-values by stratum shown one page at a
// time on a picture of the whole sheet of paper, with paging, printing of
// the page shown or of every page, and saving all pages as one PDF file.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

#include "ui/app_state.h"
#include "render/data_sheet.h"

class QPushButton;

namespace nchi {

class Chooser;

class DataSheetWindow : public QWidget {
    Q_OBJECT
public:
    // Indexes of the button array Command1.
    enum Command { CmdPrevious = 0, CmdNext = 1, CmdPrintShown = 2, CmdPrintAll = 3, CmdClose = 4 };

    struct Controls {
        std::array<QPushButton*, 5> Command1{};
        QPushButton* CmdPdf = nullptr;  // "PDF出力"
    };

    DataSheetWindow(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~DataSheetWindow() override;

    const Controls& controls() const { return c_; }
    // The page shown (from 1); 0 when the sheet has no rows.
    int currentPage() const { return sheet_ ? sheet_->Layout.CurrentPage : 0; }
    // 0 when the sheet has no rows.
    int pageCount() const { return sheet_ ? sheet_->Layout.PageCount : 0; }
    // The picture of the whole sheet the client area shows.
    const QImage& picture() const { return picture_; }

    // The file-save filter and suggested name of "PDF出力".
    static constexpr const char* kPdfFilter = "PDFファイル (*.pdf)|*.pdf|";
    static constexpr const char* kPdfSuggested = "Ｎ値一覧表.pdf";

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildButtons();
    void sizeToPaper(double paperWidthTwips, double paperHeightTwips);
    void command1Click(int index);
    void showPage(int page);
    void printShown();
    void printAll();
    void savePdf();

    AppState& st_;
    Chooser& chooser_;
    Controls c_;
    QImage picture_;
    double sheetWidthMm_ = 210;  // the whole sheet of paper the picture shows
    std::optional<DataSheet> sheet_;  // empty when there are no rows
};

}  // namespace nchi
