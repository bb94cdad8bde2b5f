// The preview of any paged output: one page at a time on a picture of the
// whole sheet of paper, with paging, printing of the page shown or of every
// page (each page its own print job), and saving to a file. The picture can
// be magnified (25 to 400 %) and moved in the window; the page printed and
// saved is always the whole page. The switches of
// the output stand as check boxes in a row under the buttons; they edit the
// document, so the picture follows them and they are remembered. The data sheet
// window is this window with its own texts; an output registered without a
// window of its own is previewed in it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QPageLayout>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/statistics.h"
#include "render/output_registry.h"
#include "ui/app_state.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nchi {

class Chooser;
class FieldBinder;

// The texts of a preview window.
struct PreviewTexts {
    std::string ObjectName;
    std::string WindowTitle;
    std::string EmptyTitle;  // the message when there is nothing to show
    std::string EmptyText;
    std::string SaveCaption;
    std::string SaveFilter;  // "description|pattern|" entries
    std::string SaveSuggested;
    // What the save button writes: the format of the name's extension when
    // it is one of these, else the first.
    std::vector<FileFormat> SaveFormats;
};

// The texts of the window of an output without a window of its own, made
// from its registration: "プレビュー (TITLE)", a save button "ファイル出力"
// offering the output's file formats.
PreviewTexts GenericPreviewTexts(const OutputKind& kind);

class PagePreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Indexes of the button array Command1.
    enum Command { CmdPrevious = 0, CmdNext = 1, CmdPrintShown = 2, CmdPrintAll = 3, CmdClose = 4 };
    // Indexes of the button array Move: as the histogram preview's.
    enum Move { MoveLeft = 0, MoveDown = 1, MoveUp = 2, MoveRight = 3, MoveHome = 4 };

    struct Controls {
        std::array<QPushButton*, 5> Command1{};
        QPushButton* CmdPdf = nullptr;  // the save button ("PDF出力" on the data sheet)
        QLineEdit* Zoom = nullptr;      // magnification, %
        std::array<QPushButton*, 5> Moves{};  // ←, ↓, ↑, →, ◎ (by Move)
        std::vector<QCheckBox*> Switches;  // the output's switches, in the order registered
        std::vector<QRadioButton*> Choices;  // the buttons of the output's choices, in order
    };

    PagePreviewWindow(AppState& state, Chooser& chooser, const OutputKind& kind, QWidget* parent = nullptr);
    PagePreviewWindow(AppState& state, Chooser& chooser, const OutputKind& kind, const PreviewTexts& texts,
                      QWidget* parent = nullptr);
    ~PagePreviewWindow() override;

    const Controls& controls() const { return c_; }
    const PreviewTexts& texts() const { return texts_; }
    // The page shown (from 1); 0 when the output has no page.
    int currentPage() const { return output_ && output_->pageCount() > 0 ? page_ : 0; }
    // 0 when the output has no page.
    int pageCount() const { return output_ ? output_->pageCount() : 0; }
    // The picture of the whole sheet, magnified; the client area shows the
    // part of it from offset() on.
    const QImage& picture() const { return picture_; }
    int zoomPercent() const { return zoom_; }
    // Where the picture starts in the client area, below the controls.
    int pictureTop() const { return pictureTop_; }
    QPoint offset() const { return offset_; }
    // The output shown (null before it is made).
    const PagedOutput* output() const { return output_.get(); }

    // Where the statistics drawn come from; by default the project
    // document's (computed again when the project or its files change).
    void setStatisticsSource(StatisticsSource source);
    // Makes the output again from the current project, settings and
    // statistics on the same paper and shows the same page, or the last one
    // when there are fewer now. Quiet: an output that has nothing to show
    // leaves the picture blank without a message.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void buildButtons();
    void buildViewControls();
    void buildSwitches();
    void makePicture();
    void setZoom(int percent);
    void moveView(int button);
    void clampOffset();
    void sizeToPaper(double paperWidthTwips, double paperHeightTwips);
    void makeOutput();
    PageContext context() const;
    void command1Click(int index);
    void showPage(int page);
    void clearPicture();
    void printShown();
    void printAll();
    void save();

    AppState& st_;
    Chooser& chooser_;
    OutputKind kind_;
    PreviewTexts texts_;
    Controls c_;
    QImage picture_;
    int pictureTop_ = 0;         // the picture stands below the rows of controls
    QSize view_;                 // the part of the client area that shows the picture
    double viewDotsPerMetre_ = 0;  // the picture's dots per metre of the sheet at 100 %
    int zoom_ = 100;
    QPoint offset_;              // the picture's dot at the view's top-left corner
    FieldBinder* binder_ = nullptr;
    QPageLayout paper_;          // the printer's page when the window opened
    double sheetWidthMm_ = 210;  // the whole sheet of paper the picture shows
    std::unique_ptr<PagedOutput> output_;
    int page_ = 1;
    StatisticsSource stats_;
};

}  // namespace nchi
