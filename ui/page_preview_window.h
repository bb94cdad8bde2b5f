// The preview of every paged output, with the texts and abilities its
// registration declares (OutputKind::Preview).
//
// An output's pages are shown one at a time on a picture of the whole sheet
// of paper, with paging, printing of the page shown or of every page (each
// page its own print job), and saving to a file. The picture fits the
// window's width or the whole sheet in it (and follows the window's size),
// or is magnified 25 to 400 % of the paper's own size on the screen, and
// moved in the window; the page printed and saved is always the whole page. The switches of the output stand as check
// boxes in a row under the buttons; they edit the document, so the picture
// follows them and they are remembered.
//
// An output that adjusts its page itself (the histogram figure) is shown in
// one row of controls above a framed picture of the printable area: the
// zoom typed in percent (Enter, or the next move) and the moves by the pitch
// in millimetres draw the page again; printing and saving take the page
// exactly as shown, and a BMP or PNG file is the picture shown.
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

#include "core/analysis/statistics.h"
#include "render/output_registry.h"
#include "ui/app_state.h"

class QCheckBox;
class QComboBox;
class QScrollArea;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nchi {

class Chooser;
class FieldBinder;
class KeyChains;

class PagePreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Indexes of the button array commandButtons.
    enum Command { CmdPrevious = 0, CmdNext = 1, CmdPrintShown = 2, CmdPrintAll = 3, CmdClose = 4 };
    // Indexes of the button array Moves.
    enum Move { MoveLeft = 0, MoveDown = 1, MoveUp = 2, MoveRight = 3, MoveHome = 4 };

    struct Controls {
        // By Command; an adjusted page has only CmdPrintShown ("印刷") and
        // CmdClose, the others are null.
        std::array<QPushButton*, 5> commandButtons{};
        QPushButton* saveButton = nullptr;  // the save button ("PDF出力" on the data sheet)
        QLineEdit* zoomBox = nullptr;      // magnification, % (a sheet: 100 is the paper's own size)
        // A sheet only: the view as wide as the window, or the whole sheet
        // in it (the magnification follows the window's size).
        QPushButton* fitWidthButton = nullptr;
        QPushButton* fitPageButton = nullptr;
        QLabel* percentLabel = nullptr;     // "％"
        std::array<QPushButton*, 5> moveButtons{};  // ←, ↓, ↑, →, ◎ (by Move)
        // An adjusted page only: the step of a move in millimetres with its
        // caption and unit, the band behind the zoom and the moves, and the
        // frame of the picture.
        QLineEdit* stepBox = nullptr;
        QLabel* stepLabel = nullptr;  // "ピッチ"
        QLabel* stepUnitLabel = nullptr;     // "mm"
        QFrame* controlBand = nullptr;
        QFrame* pictureFrame = nullptr;
        // An adjusted page only: how large the picture is shown, apart from
        // the zoom it is printed at ("ページ全体", "幅に合わせる" or a
        // percentage of the paper's own size on the screen), and the area
        // that scrolls it.
        QComboBox* viewBox = nullptr;
        QScrollArea* pictureArea = nullptr;
        QLineEdit* titleBox = nullptr;        // the output's own title (図名), when it has one
        std::vector<QCheckBox*> switchBoxes;  // the output's switches, in the order registered
        std::vector<QRadioButton*> choiceButtons;  // the buttons of the output's choices, in order
        // "未分類の地層: N 名、M 試験" (an output that notes it, else null);
        // empty when every layer name belongs to a named stratum.
        QLabel* Unclassified = nullptr;
        // An output that offers its borings' logs: the list of borings,
        // each opening its log (null for other outputs).
        QComboBox* BoringLogs = nullptr;
    };

    PagePreviewWindow(AppState& state, Chooser& chooser, const OutputKind& kind, QWidget* parent = nullptr);
    ~PagePreviewWindow() override;

    const Controls& controls() const { return c_; }
    const OutputPreview& preview() const { return preview_; }
    // The page shown (from 1); 0 when the output has no page.
    int currentPage() const { return output_ && output_->pageCount() > 0 ? page_ : 0; }
    // 0 when the output has no page.
    int pageCount() const { return output_ ? output_->pageCount() : 0; }
    // The picture of the whole sheet, magnified; the client area shows the
    // part of it from offset() on. An adjusted page: the picture of the
    // printable area inside the frame, which its BMP and PNG files are.
    const QImage& picture() const { return picture_; }
    int zoomPercent() const { return zoom_; }
    // How the picture of a sheet follows the window.
    enum class Fit { None, Width, Page };
    Fit fit() const { return fit_; }
    // The picture's pixels to a millimetre of the sheet at 100 %: the
    // screen's own (its logical dots per inch).
    double pixelsPerMmAt100() const;
    // Where the picture starts in the client area, below the controls.
    int pictureTop() const { return pictureTop_; }
    QPoint offset() const { return offset_; }
    // The output shown (null before it is made).
    const PagedOutput* output() const { return output_.get(); }

    // An adjusted page: the width of the picture ÷ the width of the paper,
    // and the zoom (percent) of the page shown.
    float pictureToPaper() const { return pictureToPaper_; }
    float shownZoom() const { return shownZoom_; }
    // An adjusted page: the picture's pixels shown to one of its own.
    double viewScale() const;

    // Where the statistics drawn come from; by default the project
    // document's (computed again when the project or its files change).
    void setStatisticsSource(StatisticsSource source);
    // Takes the current project, settings and statistics again on the same
    // paper and shows the same page, or the last one when there are fewer
    // now (an adjusted page keeps its zoom and shift). Quiet: an output that
    // has nothing to show leaves the picture blank without a message.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // the pages on a picture of the whole sheet
    void openSheet();
    void buildButtons();
    void buildViewControls();
    void buildSwitches();
    // the list of borings whose logs open from the preview (page_preview_logs.cpp)
    void buildBoringLogLinks();
    void fillBoringLogLinks();
    void makePicture();
    void setZoom(int percent);
    // The sheet's picture at a magnification (percent, unrounded).
    void zoomTo(double percent);
    // The magnification that fits the sheet in the view as `fit` says.
    double fittingPercent(Fit fit) const;
    void fitView(Fit fit);
    void moveView(int button);
    void clampOffset();
    void sizeToPaper(double paperWidthTwips, double paperHeightTwips);
    void makeOutput();
    // What a long run (every page printed, a file written) draws: copies of
    // the project, the settings and the statistics with an output made of
    // them, so that what the window hears of between pages (statistics
    // computed again, files read afresh) cannot take them away mid-run.
    struct Still {
        NchiProject project;
        AppSettings settings;
        StatisticsResult stats;
        std::unique_ptr<PagedOutput> output;
        PageContext context() const { return PageContext{.Project = project, .Settings = settings, .Stats = stats}; }
    };
    std::unique_ptr<Still> still() const;
    void showPage(int page);
    void clearPicture();
    void printAll();

    // an adjusted page (page_preview_adjusted.cpp)
    void openAdjusted();
    QLabel* makeUnclassifiedNote();
    void showUnclassified();
    void buildAdjustedControls();
    void placeAdjusted(double paperWidthTwips, double paperHeightTwips);
    // The picture of an adjusted page shown as the view box says, in the
    // area the window leaves it.
    void layoutAdjusted();
    void showAdjustedView();
    // One page pass on the picture; tells the user when nothing was drawn
    // (unless quiet).
    void redraw(bool relayout, bool clearFirst, bool quiet = false);
    // The zoom in the box, or the zoom shown when the box holds none.
    float enteredZoom() const;
    void zoomEntered();
    void moveAdjusted(int button);
    void printAdjusted();

    PageContext context() const;
    void commandClicked(int index);
    void printShown();
    void save();
    void addShortcuts();
    void tellEmptyPage();

    AppState& st_;
    Chooser& chooser_;
    OutputKind kind_;
    OutputPreview preview_;
    Controls c_;
    QImage picture_;
    int pictureTop_ = 0;         // the picture stands below the rows of controls
    QSize view_;                 // the part of the client area that shows the picture
    int zoom_ = 100;
    QPoint offset_;              // the picture's dot at the view's top-left corner
    FieldBinder* binder_ = nullptr;
    KeyChains* keys_ = nullptr;
    QPageLayout paper_;          // the printer's page when the window opened
    double sheetWidthMm_ = 210;  // the whole sheet of paper the picture shows
    double sheetHeightMm_ = 297;
    double zoomExact_ = 100;     // the magnification of a sheet, unrounded
    Fit fit_ = Fit::Page;
    std::unique_ptr<PagedOutput> output_;
    AdjustablePage* adjusted_ = nullptr;  // output_, when the output adjusts its page
    float pictureToPaper_ = 1;
    double paperWidthTwips_ = 0;
    float shownZoom_ = 100;
    int page_ = 1;
    StatisticsSource stats_;
};

}  // namespace nchi
