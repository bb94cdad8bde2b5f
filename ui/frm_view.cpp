/*
 * Shows one figure page in a picture, with zoom, shift, printing and saving. figure_ holds the
 * page's frame and picture_ the image drawn from it: the handlers change the frame, redraw()
 * paints it into the image, and PictureBox shows that image. Print and PDF work on copies of
 * figure_, while a bitmap is the image itself. The constructor must build the controls first, then
 * call placeWindow, which makes the image and sets ratio_, and only then set up the frame, which
 * needs ratio_. The frame's origin at opening is kept as the reference for the shift.
 */
#include "ui/frm_view.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <exception>

#include "render/fonts.h"
#include "render/printer_service.h"
#include "render/output_files.h"
#include "render/printing.h"
#include "render/qt_surface.h"
#include "ui/chooser.h"
#include "ui/frm_nmain.h"
#include "ui/key_chains.h"
#include "ui/print_support.h"
#include "ui/ui_text.h"

namespace nchi {

// Pairs of a text and a pattern, each closed by a bar. save() goes by the suffix of the path it
// gets back, not by the entry chosen here.
const char* const FrmView::kSaveFilter =
    "ビットマップファイル (*.bmp)|*.bmp|"
    "PNGファイル (*.png)|*.png|"
    "PDFファイル (*.pdf)|*.pdf|"
    "すべてのファイル (*.*)|*.*|";

namespace {

// The picture has the screen's 96 pixels to the inch (kTwipsPerPixel).
constexpr double kPictureDpi = 96;
// Counted twice over: as the frame's line width, and in placeWindow, which adds it on each side so
// that the area inside the border has exactly the size of the image.
constexpr int kPictureBorder = 2;
// A4 portrait, for a printer that reports no sheet.
constexpr double kA4WidthTwips = 210 / 25.4 * 1440, kA4HeightTwips = 297 / 25.4 * 1440;

// Turns a place in twips into pixels, 15 twips each: (30, 0, 795, 345) becomes x 2, y 0, 53 wide
// and 23 high.
QRect designed(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }
// The two number boxes are wider than designed so that four digits ("1000",
// "12.5") show whole; what follows each moves right by as much.
constexpr int kBoxWiden = 150;

const char* const kFace = "ＭＳ Ｐゴシック";
QFont face(double sizePt, bool bold = false) {
    QFont f = fontFor(kFace, sizePt);
    f.setBold(bold);
    return f;
}

// Shows the persistent image inside a sunken border.
class PictureBox : public QFrame {
public:
    PictureBox(const QImage& image, QWidget* parent) : QFrame(parent), image_(image) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(kPictureBorder);
    }

protected:
    // The image is drawn unscaled from the inner corner of the border; it fits because placeWindow
    // derives both sizes from the same numbers.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), image_);
    }

private:
    // A reference, not a copy: the box is built while the image is still null, and shows whatever
    // picture_ holds at the time of each paint. The image must therefore outlive the painting.
    const QImage& image_;
};

// Runs an event handler; nothing it throws leaves the event loop's hands.
template <class F>
void guarded(F&& handler) noexcept {
    // What the handler changed before it threw stays changed, and the user gets no message.
    // Anything that must be reported has to be reported inside the handler.
    try {
        handler();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

}  // namespace

// Written as !(v > 0) so that NaN is refused along with 0 and negative numbers. The second test
// keeps a hundredfold of the zoom within float: 1e37 is a valid float, but times 100 it overflows,
// so it counts as no zoom.
std::optional<float> FrmView::ZoomOf(const QString& text) {
    const double v = BoxValue(text);
    if (!(v > 0) || !std::isfinite(static_cast<float>(v) * 100)) return std::nullopt;
    return static_cast<float>(v);
}

FrmView::FrmView(AppState& state, Chooser& chooser, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      st_(state), chooser_(chooser) {
    // Set before the first redraw, because context() calls the source and an empty one could not
    // be called.
    stats_ = [this]() -> const StatisticsResult& { return st_.doc.statistics(); };
    setObjectName(QStringLiteral("FrmView"));
    setWindowTitle(QStringLiteral("プレビュー"));
    // Outside the guarded part, so the controls exist even if setting up the page throws;
    // placeWindow also reads the geometry of the save button.
    buildControls();
    guarded([this] {
        const NchiProject& p = st_.project();
        const std::unique_ptr<QPrinter> printer = MakePrinterOf(st_.printers);
        const PrinterPage page = PageOf(*printer);
        // The printer object goes away at the end of this block; its layout is kept for the figure
        // and for a later PDF.
        page_ = printer->pageLayout();
        // Both sides must be known, since placeWindow divides by them. Otherwise A4 stands in for
        // the sheet, about 11906 x 16838 twips.
        const bool sheet = page.PaperWidthTwips > 0 && page.PaperHeightTwips > 0;
        placeWindow(sheet ? page.PaperWidthTwips : kA4WidthTwips, sheet ? page.PaperHeightTwips : kA4HeightTwips);
        c_.Resize1->setText(QStringLiteral("100"));
        c_.TxtPitch->setText(QStringLiteral("10"));
        zoom_ = 100;
        figure_ = FigureOutput(page_, PreviewFrame(p, st_.settings(), page.PrintableWidthMm, page.PrintableHeightMm, ratio_),
                               1);
        // Kept as the unshifted position: "◎" goes back to it and refresh() measures the shift
        // from it.
        openOriginX_ = frame().OriginX;
        openPageTopY_ = frame().PageTopY;
        // The image has just been filled with white, so this first pass need not clear it.
        redraw(true, false);
    });
}

FrmView::~FrmView() = default;

void FrmView::buildControls() {
    auto button = [this](const QString& name, const QString& caption, QRect place, const QFont& font) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(place);
        b->setFont(font);
        b->setAutoDefault(false);
        return b;
    };
    auto label = [this](const QString& name, const QString& caption, QRect place, const QFont& font,
                        Qt::Alignment align) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setGeometry(place);
        l->setFont(font);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    auto box = [this](const QString& name, QRect place) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(place);
        e->setFont(face(9.75));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };

    // The band goes first so that the controls lie on it.
    c_.Shape1 = new QFrame(this);
    c_.Shape1->setObjectName(QStringLiteral("Shape1"));
    // The band grows by both widened boxes and ends at 1740 + 3690 + 300 = 5730 twips, short of
    // the save button at 5820.
    c_.Shape1->setGeometry(designed(1740, 0, 3690 + 2 * kBoxWiden, 360));
    c_.Shape1->setAutoFillBackground(true);
    QPalette band = c_.Shape1->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Button));
    c_.Shape1->setPalette(band);

    c_.Command1[0] =
        button(QStringLiteral("Command1_0"), QStringLiteral("印刷(&P)"), designed(30, 0, 795, 345), face(9.75));
    c_.Command1[1] =
        button(QStringLiteral("Command1_1"), QStringLiteral("閉じる(&C)"), designed(825, 0, 915, 345), face(9.75));
    c_.Resize1 = box(QStringLiteral("Resize1"), designed(1830, 15, 435 + kBoxWiden, 285));
    c_.Label1 = label(QStringLiteral("Label1"), QStringLiteral("％"), designed(2265 + kBoxWiden, 0, 225, 345), face(9.75),
                      Qt::AlignLeft);
    struct Arrow {
        int index, left;
        const char* caption;
    };
    // Listed from left to right on the window, 345 twips apart. The index is the code pan()
    // switches on, not the position: "↑" stands fourth but has index 2.
    constexpr Arrow arrows[] = {{0, 2490, "←"}, {1, 2835, "↓"}, {4, 3180, "◎"}, {2, 3525, "↑"}, {3, 3870, "→"}};
    for (const Arrow& a : arrows)
        c_.CmdIdou[static_cast<size_t>(a.index)] =
            button(QStringLiteral("CmdIdou_%1").arg(a.index), QString::fromUtf8(a.caption),
                   designed(a.left + kBoxWiden, 0, 345, 345), a.index == 4 ? face(9, true) : face(8.25, true));
    c_.Label2 = label(QStringLiteral("Label2"), QStringLiteral("ピッチ"), designed(4215 + kBoxWiden, 0, 435, 345), face(8.25),
                      Qt::AlignRight);
    c_.TxtPitch = box(QStringLiteral("TxtPitch"), designed(4650 + kBoxWiden, 15, 435 + kBoxWiden, 285));
    c_.Label3 = label(QStringLiteral("Label3"), QStringLiteral("mm"), designed(5100 + 2 * kBoxWiden, 0, 330, 345), face(8.25),
                      Qt::AlignLeft);
    c_.CmdBMP =
        button(QStringLiteral("CmdBMP"), QStringLiteral("bmp出力(&B)"), designed(5520 + 2 * kBoxWiden, 0, 1125, 345), face(9.75));

    auto* picture = new PictureBox(picture_, this);
    picture->setObjectName(QStringLiteral("Picture1"));
    c_.Picture1 = picture;

    connect(c_.Command1[0], &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(c_.Command1[1], &QPushButton::clicked, this, &QWidget::close);
    for (int i = 0; i < 5; ++i)
        connect(c_.CmdIdou[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { guarded([this, i] { pan(i); }); });
    connect(c_.CmdBMP, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });

    keys_ = new KeyChains(this);
    // Enter applies the zoom; the null target names no control to move to.
    keys_->add(c_.Resize1, Move::Enter, KeyChains::Target([this]() -> QWidget* {
                   guarded([this] { zoomEntered(); });
                   return nullptr;
               }));
    keys_->consumeEnter(c_.TxtPitch);
    keys_->setFocusBehaviour(c_.Resize1, KeyChains::OnFocus::SelectAll);
    keys_->setFocusBehaviour(c_.TxtPitch, KeyChains::OnFocus::SelectAll);
}

// Sizes the picture from the screen height and the paper's proportions, then the window around it.
// For A4 on a screen 1080 pixels high: 90 % is 14580 twips, less 900 leaves 912 pixels, 908 inside
// the border, and 908 x 210 / 297 gives 642 across. ratio_ is then 642 x 15 / 11906, about 0.81.
void FrmView::placeWindow(double paperWidthTwips, double paperHeightTwips) {
    const QScreen* screen = QApplication::primaryScreen();
    const double screenTwips = (screen ? screen->geometry().height() : 768) * kTwipsPerPixel;
    const double paperRatio = paperWidthTwips / paperHeightTwips;
    const double windowHeight = 0.9 * screenTwips;
    const double windowWidth = std::max((windowHeight - 500) * paperRatio, 6800.0);

    // The picture's interior has the paper's proportions; its border comes
    // on top.
    const int pictureHeight = std::max(px(windowHeight - 900), 2 * kPictureBorder + 1);
    // The lower limit above is 5 pixels, so at least 1 remains here; with the same limit on the
    // width the image is never empty.
    const int innerHeight = pictureHeight - 2 * kPictureBorder;
    const int innerWidth = std::max(static_cast<int>(std::lround(innerHeight * paperRatio)), 1);
    const QPoint at(px(30), px(360));
    c_.Picture1->setGeometry(at.x(), at.y(), innerWidth + 2 * kPictureBorder, pictureHeight);

    picture_ = QImage(innerWidth, innerHeight, QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780. Fonts
    // set in points are scaled by it when drawn on the image.
    const int dpm = static_cast<int>(std::lround(kPictureDpi / 0.0254));
    picture_.setDotsPerMeterX(dpm);
    picture_.setDotsPerMeterY(dpm);
    picture_.fill(Qt::white);
    ratio_ = static_cast<float>(innerWidth * kTwipsPerPixel / paperWidthTwips);

    // The widest of three needs wins: the computed width, the picture and the row of buttons, the
    // last two with the left margin repeated on the right. The + 1 is there because QRect::right()
    // is the last pixel inside.
    const int width = std::max({px(windowWidth), c_.Picture1->geometry().right() + 1 + at.x(),
                                c_.CmdBMP->geometry().right() + 1 + at.x()});
    const int height = c_.Picture1->geometry().bottom() + 1 + at.x();
    resize(width, height);
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width / 2, height / 2));
    }
}

// Asks the source for the statistics on every call, so each drawing, print or PDF works with what
// the source returns at that moment.
PageContext FrmView::context() const {
    return PageContext{.Project = st_.project(), .Settings = st_.settings(), .Stats = stats_()};
}

// An empty source restores the default one. Nothing is drawn here; the picture follows at the next
// refresh() or other redraw.
void FrmView::setStatisticsSource(StatisticsSource source) {
    if (source)
        stats_ = std::move(source);
    else
        stats_ = [this]() -> const StatisticsResult& { return st_.doc.statistics(); };
}

// The page is set up again from the project (its block height and margins
// may have changed); the zoom and the shift from the page as it opened stay.
void FrmView::refresh() {
    guarded([this] {
        const NchiProject& p = st_.project();
        // A reference into figure_, so everything needed from the old frame has to be read before
        // view() is overwritten below. The printable size is taken from it too; the printer is not
        // measured again.
        const FigureFrame& old = frame();
        FigureFrame f = PreviewFrame(p, st_.settings(), old.PrintableWidthMm, old.PrintableHeightMm, ratio_);
        // Must come before the opening values are replaced. Opened at 20 and shifted to 50, the
        // shift is 30; if the new margins put the origin at 25, the page is shown at 55 and "◎"
        // now returns to 25.
        const float shiftX = old.OriginX - openOriginX_, shiftTop = old.PageTopY - openPageTopY_;
        openOriginX_ = f.OriginX;
        openPageTopY_ = f.PageTopY;
        f.OriginX += shiftX;
        f.PageTopY += shiftTop;
        // Copied as it is, since PanY counts from 0 and has no opening value to be measured from.
        f.PanY = old.PanY;
        f.FigureScale = old.FigureScale;
        f.FitZoom = old.FitZoom;
        figure_.view() = f;
        redraw(true, true, true);
    });
}

void FrmView::redraw(bool recomputeGrid, bool clearFirst, bool quiet) {
    PageOutcome outcome = PageOutcome::Drawn;
    {
        // The inner block ends the painting on picture_ before the widget is asked to show it and
        // before a message box can let paint events through.
        QtPainterSurface surface(picture_);
        // There is no image to paint on if the constructor failed before placeWindow made one.
        if (!surface.isActive()) return;
        PageContext screen = context();
        screen.Target = PageTarget::Screen;
        screen.Relayout = recomputeGrid;
        screen.ClearFirst = clearFirst;
        outcome = figure_.drawPage(surface, 1, screen);
    }
    c_.Picture1->update();
    if (outcome == PageOutcome::Empty && !quiet)
        chooser_.message(this, QMessageBox::Information, qs(kAppTitle), qs(kNoStrataText), QMessageBox::Ok);
}

float FrmView::enteredZoom() const { return ZoomOf(c_.Resize1->text()).value_or(zoom_); }

// Text that holds no zoom leaves the page and zoom_ as they were. Otherwise 50 with a ratio_ of
// 0.8 gives FigureScale 0.4 and FitZoom 0.5, and the grid is laid out again for it.
void FrmView::zoomEntered() {
    const std::optional<float> zoom = ZoomOf(c_.Resize1->text());
    if (!zoom) return;
    zoom_ = *zoom;
    FigureFrame& f = figure_.view();
    f.FigureScale = ratio_ * zoom_ / 100;
    f.FitZoom = zoom_ / 100;
    // After the scales, because the widths are set on the frame that already carries them.
    SetLineWidths(f, st_.settings(), FrameTarget::Preview);
    redraw(true, true);
}

void FrmView::pan(int button) {
    // A zoom typed without Enter takes effect here as well, but the arrows redraw without
    // computing the grid again.
    zoom_ = enteredZoom();
    FigureFrame& f = figure_.view();
    f.FigureScale = ratio_ * zoom_ / 100;
    f.FitZoom = zoom_ / 100;
    double pitch = BoxValue(c_.TxtPitch->text());
    if (!std::isfinite(pitch)) pitch = 0;
    const auto s = static_cast<float>(pitch);
    // Left and right move OriginX, down and up move PanY, by the pitch in millimetres: two presses
    // of "→" at 10 add 20. A negative pitch reverses the direction.
    switch (button) {
    case 0: f.OriginX -= s; break;
    case 3: f.OriginX += s; break;
    case 1: f.PanY -= s; break;
    case 2: f.PanY += s; break;
    case 4:
        // The box has to be reset with the zoom, or the next arrow would read the old percentage
        // back through enteredZoom().
        c_.Resize1->setText(QStringLiteral("100"));
        zoom_ = 100;
        f.FigureScale = ratio_;
        f.FitZoom = 1;
        f.OriginX = openOriginX_;
        f.PageTopY = openPageTopY_;
        f.PanY = 0;
        break;
    default: return;
    }
    SetLineWidths(f, st_.settings(), FrameTarget::Preview);
    // "◎" brings back the page as it opened, the grid of 100 % included.
    redraw(button == 4, true);
}

void FrmView::print() {
    if (!st_.printers) {
        ReportPrintOutcome(chooser_, this, PrintOutcome::NoPrinter);
        return;
    }
    // The page as shown, on paper: the histograms at the zoom typed, laid
    // out again for it.
    FigureOutput onPaper = figure_;
    // Set on the copy, so the preview keeps its own scale. 150 in the box gives 1.5; a box without
    // a usable number gives the zoom shown.
    onPaper.setPaperScale(enteredZoom() / 100.0f);
    PageContext paper = context();
    paper.Relayout = true;
    PageOutcome drawn = PageOutcome::Drawn;
    const PrintOutcome outcome = PrintPage(*st_.printers, onPaper, paper, 1, &drawn);
    ReportPrintOutcome(chooser_, this, outcome);
    // Whether the page was empty only matters once it has been printed; the other outcomes have
    // been reported just above.
    if (outcome == PrintOutcome::Printed && drawn == PageOutcome::Empty)
        chooser_.message(this, QMessageBox::Information, qs(kAppTitle), qs(kNoStrataText), QMessageBox::Ok);
}

// PDF is drawn anew from the figure, while the bitmap formats write the image just as shown. The
// suffix is compared in lower case, so "A.PDF" is a PDF too; a name with another suffix, or with
// none, gets BMP data.
void FrmView::save() {
    const std::optional<QString> path = chooser_.saveFile(this, qs(kSaveFilter), qs(kSaveSuggested));
    if (!path || path->isEmpty()) return;
    const QString suffix = QFileInfo(*path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        savePdf(*path);
    else
        picture_.save(*path, suffix == QLatin1String("png") ? "PNG" : "BMP");
}

bool FrmView::savePdf(const QString& path) {
    // The page as the picture shows it, on paper: the figure at the zoom
    // shown with the picture's grid, the furniture at full size, the
    // printer's line widths; on the printer's page as measured on opening.
    FigureOutput onPaper = figure_;
    // Uses the zoom of the page shown, where print() reads the box: a percentage typed but not yet
    // applied does not reach the PDF.
    onPaper.setPaperScale(zoom_ / 100);
    return WriteOutputFile(onPaper, context(),
                           FileRequest{.Path = ss(path), .Format = FileFormat::Pdf, .Dpi = 0, .Page = page_})
        .ok();
}

}  // namespace nchi
