// The histogram preview: the figure page in a picture with the paper's
// proportions, zoomed by a percentage and shifted in millimetre steps,
// printed as shown and saved as a bitmap (or PNG, or a PDF of the page).
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QWidget>
#include <array>
#include <optional>

#include "ui/app_state.h"
#include "core/statistics.h"
#include "render/figure_output.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nchi {

class Chooser;
class KeyChains;

class FrmView : public QWidget {
    Q_OBJECT
public:
    FrmView(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~FrmView() override;

    struct Controls {
        std::array<QPushButton*, 2> Command1{};  // print, close
        QLineEdit* Resize1 = nullptr;            // zoom percentage
        QLabel* Label1 = nullptr;                // "％"
        std::array<QPushButton*, 5> CmdIdou{};   // ←, ↓, ↑, →, ◎ (by index)
        QLabel* Label2 = nullptr;                // "ピッチ"
        QLineEdit* TxtPitch = nullptr;           // pan step, mm
        QLabel* Label3 = nullptr;                // "mm"
        QPushButton* CmdBMP = nullptr;
        QFrame* Shape1 = nullptr;                // band behind the zoom and pan controls
        QWidget* Picture1 = nullptr;             // shows picture()
    };
    const Controls& controls() const { return c_; }

    // The frame of the page as the picture shows it.
    const FigureFrame& frame() const { return figure_.view(); }
    // The figure shown, as a paged output.
    const FigureOutput& output() const { return figure_; }
    // The persistent image the picture shows and the bitmap is saved from.
    const QImage& picture() const { return picture_; }
    // Width of the picture's interior ÷ width of the paper.
    float pictureToPaper() const { return ratio_; }
    // The zoom percentage of the page shown.
    float shownZoom() const { return zoom_; }

    // The file dialog's filter of the save command.
    static const char* const kSaveFilter;
    static constexpr const char* kSaveSuggested = "Bitmap.bmp";
    static constexpr const char* kNoStrataText = nchi::kNoStrataText;

    // The zoom percentage of a text: its leading number when above 0 (and
    // within the range of the frame's numbers).
    static std::optional<float> ZoomOf(const QString& text);

    // Where the statistics drawn come from; by default the project
    // document's (computed again when the project or its files change).
    void setStatisticsSource(StatisticsSource source);
    // Takes the current project, settings and statistics again and redraws
    // the page at the zoom and shift shown. Quiet: a page without strata is
    // left blank without a message.
    void refresh();

private:
    void buildControls();
    void placeWindow(double paperWidthTwips, double paperHeightTwips);
    // One page pass on the picture; tells the user when no block was drawn
    // (unless quiet).
    void redraw(bool recomputeGrid, bool clearFirst, bool quiet = false);
    PageContext context() const;
    // The zoom in Resize1, or the zoom shown when the box holds none.
    float enteredZoom() const;
    void zoomEntered();
    void pan(int button);
    void print();
    void save();
    bool savePdf(const QString& path);

    AppState& st_;
    Chooser& chooser_;
    Controls c_;
    KeyChains* keys_ = nullptr;
    FigureOutput figure_{QPageLayout(), FigureFrame(), 1};
    StatisticsSource stats_;
    QImage picture_;
    QPageLayout page_;  // the printer's page as measured on opening
    float ratio_ = 1;
    float zoom_ = 100;
    float openOriginX_ = 0;
    float openPageTopY_ = 0;
};

}  // namespace nchi
