// The preview window of an output that adjusts its page itself (the
// histogram figure): one row of controls above a framed picture of the
// printable area, the zoom typed in percent and moves by a pitch in
// millimetres, printing and saving of the page as shown.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <optional>

#include "render/fonts.h"
#include "render/printing.h"
#include "render/qt_surface.h"
#include "ui/chooser.h"
#include "ui/key_chains.h"
#include "ui/page_preview_window.h"
#include "ui/print_support.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// The picture has the screen's 96 pixels to the inch (kTwipsPerPixel).
constexpr double kPictureDpi = 96;
// Width on each side, so twice this lies between the size of a box and the size of its interior.
// The frame's line width, placeAdjusted, viewScale and showAdjustedView have to agree on it;
// otherwise the interior would miss the image's size and the picture would be rescaled.
constexpr int kPictureBorder = 2;
// A4 portrait, for a printer that reports no sheet.
constexpr double kA4WidthTwips = 210 / 25.4 * 1440, kA4HeightTwips = 297 / 25.4 * 1440;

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

// Shows the persistent image inside a sunken border, scaled to the box.
class PictureBox : public QFrame {
public:
    // Holds a reference, not a copy: the image that placeAdjusted assigns later and what redraw
    // paints into it show at the next paint event, with no call to hand them over. The image must
    // therefore outlive the painting of this box.
    PictureBox(const QImage& image, QWidget* parent) : QFrame(parent), image_(image) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(kPictureBorder);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect inside = contentsRect();
        // At equal size the image is drawn unscaled, which keeps thin lines and small text sharp;
        // other sizes go through the smooth scaling below.
        if (inside.size() == image_.size()) {
            painter.drawImage(inside.topLeft(), image_);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(inside, image_);
    }

private:
    const QImage& image_;
};

constexpr const char* kViewWhole = "ページ全体";
constexpr const char* kViewWidth = "幅に合わせる";

// The zoom percentage of a text: its leading number when above 0 (and
// within the range of the frame's numbers).
std::optional<float> zoomOf(const QString& text) {
    // Written as !(v > 0) so that NaN is refused too. The product is tested because a value can
    // fit a float and still overflow once multiplied by 100: 1e37 passes alone, but 1e39 is beyond
    // the float limit of about 3.4e38.
    const double v = BoxValue(text);
    if (!(v > 0) || !std::isfinite(static_cast<float>(v) * 100)) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace

// The controls come first because placeAdjusted resizes the picture frame and reads the view box's
// position for the window width. Until output_ is set at the end, redraw returns without drawing.
void PagePreviewWindow::openAdjusted() {
    buildAdjustedControls();
    Guarded(this, QStringLiteral("ページの配置"), [this] {
        const std::unique_ptr<QPrinter> printer = MakePrinterOf(st_.printers);
        const PrinterPage page = PageOf(*printer);
        paper_ = printer->pageLayout();
        // Both sides must be positive, since placeAdjusted divides by the height and by the width.
        // Otherwise A4 stands in, about 11906 by 16838 twips.
        const bool sheet = page.PaperWidthTwips > 0 && page.PaperHeightTwips > 0;
        placeAdjusted(sheet ? page.PaperWidthTwips : kA4WidthTwips, sheet ? page.PaperHeightTwips : kA4HeightTwips);
        c_.zoomBox->setText(QStringLiteral("100"));
        c_.stepBox->setText(QStringLiteral("10"));
        shownZoom_ = 100;
        // Has to follow placeAdjusted, which computes the pictureToPaper_ passed here.
        std::unique_ptr<AdjustablePage> made = kind_.Preview.Adjustable(
            OutputInput{.Project = st_.project(), .Settings = st_.settings(), .Stats = stats_(), .Page = paper_},
            pictureToPaper_);
        // A second, non-owning pointer to the object that output_ owns, taken before the move
        // empties `made`. It is valid as long as output_ keeps that object.
        adjusted_ = made.get();
        output_ = std::move(made);
        // Lays the page out for the first time; no clearing is asked for, as placeAdjusted has
        // just filled the picture with white.
        redraw(true, false);
    });
}

// Places are given in twips. What lies right of the zoom box is shifted by kBoxWiden once, what
// lies right of the pitch box twice: the zoom box runs from 1830 to 2265 + 150 = 2415, exactly
// where the percent label begins.
void PagePreviewWindow::buildAdjustedControls() {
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
    c_.controlBand = new QFrame(this);
    c_.controlBand->setObjectName(QStringLiteral("controlBand"));
    c_.controlBand->setGeometry(designed(1740, 0, 3690 + 2 * kBoxWiden, 360));
    // A plain QFrame leaves its background unpainted. The automatic fill uses the Window role, so
    // that role is given the button colour below.
    c_.controlBand->setAutoFillBackground(true);
    QPalette band = c_.controlBand->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Button));
    c_.controlBand->setPalette(band);

    c_.commandButtons[CmdPrintShown] = button(QStringLiteral("commandButtons_%1").arg(CmdPrintShown), QStringLiteral("印刷(&P)"),
                                        designed(30, 0, 795, 345), face(9.75));
    c_.commandButtons[CmdClose] = button(QStringLiteral("commandButtons_%1").arg(CmdClose), QStringLiteral("閉じる(&C)"),
                                   designed(825, 0, 915, 345), face(9.75));
    c_.zoomBox = box(QStringLiteral("zoomBox"), designed(1830, 15, 435 + kBoxWiden, 285));
    c_.percentLabel = label(QStringLiteral("percentLabel"), QStringLiteral("％"), designed(2265 + kBoxWiden, 0, 225, 345),
                        face(9.75), Qt::AlignLeft);
    struct Arrow {
        Move index;
        int left;
        const char* caption;
    };
    constexpr Arrow arrows[] = {
        {MoveLeft, 2490, "←"}, {MoveDown, 2835, "↓"}, {MoveHome, 3180, "◎"}, {MoveUp, 3525, "↑"}, {MoveRight, 3870, "→"}};
    // Buttons are stored by their Move value, not by their place from left to right. The
    // connecting loop further down passes the array index to moveAdjusted as that same value, so
    // the two must stay in step.
    for (const Arrow& a : arrows)
        c_.moveButtons[static_cast<size_t>(a.index)] =
            button(QStringLiteral("Move_%1").arg(a.index), QString::fromUtf8(a.caption),
                   designed(a.left + kBoxWiden, 0, 345, 345), a.index == MoveHome ? face(9, true) : face(8.25, true));
    c_.stepLabel = label(QStringLiteral("stepLabel"), QStringLiteral("ピッチ"),
                            designed(4215 + kBoxWiden, 0, 435, 345), face(8.25), Qt::AlignRight);
    c_.stepBox = box(QStringLiteral("stepBox"), designed(4650 + kBoxWiden, 15, 435 + kBoxWiden, 285));
    c_.stepUnitLabel = label(QStringLiteral("stepUnitLabel"), QStringLiteral("mm"), designed(5100 + 2 * kBoxWiden, 0, 330, 345),
                         face(8.25), Qt::AlignLeft);
    c_.saveButton = button(QStringLiteral("saveButton"), qs(preview_.SaveCaption), designed(5520 + 2 * kBoxWiden, 0, 1125, 345),
                       face(9.75));

    if (QLabel* note = makeUnclassifiedNote()) note->setFont(face(9));

    // how large the picture is shown: apart from the zoom it is printed at
    c_.viewBox = new QComboBox(this);
    c_.viewBox->setObjectName(QStringLiteral("viewBox"));
    c_.viewBox->setFont(face(9.75));
    c_.viewBox->setEditable(true);
    // Typed percentages take effect without being added to the list.
    c_.viewBox->setInsertPolicy(QComboBox::NoInsert);
    // The first item becomes current, so the window opens on the whole page. The signal is
    // connected afterwards, when this initial change has already passed.
    c_.viewBox->addItems({qs(kViewWhole), qs(kViewWidth), QStringLiteral("50%"), QStringLiteral("100%"),
                          QStringLiteral("150%"), QStringLiteral("200%")});
    c_.viewBox->setToolTip(QStringLiteral("画面での表示の大きさ（印刷の倍率は左の欄）。100% は用紙の実寸です"));
    const QRect saveAt = c_.saveButton->geometry();
    // Measured without the ampersand, which is shown as an underline and takes no width.
    const int labelWidth = QFontMetrics(face(9.75)).horizontalAdvance(QStringLiteral("表示(V)")) + 4;
    auto* viewLabel = label(QStringLiteral("viewLabel"), QStringLiteral("表示(&V)"),
                            QRect(saveAt.right() + px(120), 0, labelWidth, saveAt.height()), face(9.75), Qt::AlignRight);
    // Without a buddy the label would show the ampersand literally and Alt+V would lead nowhere.
    viewLabel->setBuddy(c_.viewBox);
    c_.viewBox->setGeometry(viewLabel->geometry().right() + px(45), px(15), px(1500), px(315));
    // Fires on each keystroke as well as on a choice from the list: typing 150 shows the picture
    // at 10 % (1, raised to the lower limit), then 15 %, then 150 %.
    connect(c_.viewBox, &QComboBox::currentTextChanged, this, [this] {
        Guarded(this, QStringLiteral("表示の大きさ"), [this] { showAdjustedView(); });
    });

    c_.pictureArea = new QScrollArea(this);
    c_.pictureArea->setObjectName(QStringLiteral("pictureArea"));
    c_.pictureArea->setFrameShape(QFrame::NoFrame);
    c_.pictureArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* picture = new PictureBox(picture_, c_.pictureArea);
    picture->setObjectName(QStringLiteral("pictureFrame"));
    // The area does not resize its widget by default, so the picture keeps the size
    // showAdjustedView gives it and scroll bars appear when it is larger than the area.
    c_.pictureArea->setWidget(picture);
    c_.pictureFrame = picture;

    connect(c_.commandButtons[CmdPrintShown], &QPushButton::clicked, this, [this] { commandClicked(CmdPrintShown); });
    connect(c_.commandButtons[CmdClose], &QPushButton::clicked, this, [this] { commandClicked(CmdClose); });
    for (int i = 0; i < 5; ++i)
        connect(c_.moveButtons[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Guarded(this, QStringLiteral("表示位置の移動"), [this, i] { moveAdjusted(i); }); });
    connect(c_.saveButton, &QPushButton::clicked, this, [this] {
        Guarded(this, CommandName(c_.saveButton->text()), [this] { save(); });
    });

    keys_ = new KeyChains(this);
    // A typed zoom is applied on Enter, not while typing; the move buttons and printing also read
    // the box, so text not yet confirmed counts there.
    keys_->add(c_.zoomBox, nchi::Move::Enter, KeyChains::Target([this]() -> QWidget* {
                   Guarded(this, QStringLiteral("倍率の変更"), [this] { zoomEntered(); });
                   return nullptr;
               }));
    // Enter has nothing to apply here, since the pitch is read at the moment of a move.
    keys_->consumeEnter(c_.stepBox);
    keys_->setFocusBehaviour(c_.zoomBox, KeyChains::OnFocus::SelectAll);
    keys_->setFocusBehaviour(c_.stepBox, KeyChains::OnFocus::SelectAll);
}

// The window is 90 % of the screen high; the picture's interior has the
// paper's proportions, one pixel a dot at 96 to the inch.
void PagePreviewWindow::placeAdjusted(double paperWidthTwips, double paperHeightTwips) {
    // For A4 on a screen 1080 pixels high: 16200 twips, a window of 14580, a picture box of (14580
    // - 900) / 15 = 912 pixels, an interior of 908 by 642, and pictureToPaper_ = 642 * 15 / 11906,
    // about 0.81.
    const QScreen* screen = QApplication::primaryScreen();
    const double screenTwips = (screen ? screen->geometry().height() : 768) * kTwipsPerPixel;
    const double paperRatio = paperWidthTwips / paperHeightTwips;
    const double windowHeight = 0.9 * screenTwips;
    const double windowWidth = std::max((windowHeight - 500) * paperRatio, 6800.0);

    // The picture's interior has the paper's proportions; its border comes
    // on top.
    const int pictureHeight = std::max(px(windowHeight - 900), 2 * kPictureBorder + 1);
    const int innerHeight = pictureHeight - 2 * kPictureBorder;
    const int innerWidth = std::max(static_cast<int>(std::lround(innerHeight * paperRatio)), 1);
    const QPoint at(px(30), px(360));
    c_.pictureArea->setGeometry(at.x(), at.y(), innerWidth + 2 * kPictureBorder, pictureHeight);
    c_.pictureFrame->resize(c_.pictureArea->size());
    paperWidthTwips_ = paperWidthTwips;

    picture_ = QImage(innerWidth, innerHeight, QImage::Format_RGB32);
    // 96 / 0.0254 rounds to 3780 dots per metre. Qt sizes fonts given in points by the resolution
    // of the device, so text in the picture does not depend on the screen's own setting.
    const int dpm = static_cast<int>(std::lround(kPictureDpi / 0.0254));
    picture_.setDotsPerMeterX(dpm);
    picture_.setDotsPerMeterY(dpm);
    // A new QImage has undefined contents until it is filled.
    picture_.fill(Qt::white);
    pictureToPaper_ = static_cast<float>(innerWidth * kTwipsPerPixel / paperWidthTwips);

    // Wide enough for the picture and for the view box, the rightmost control, whichever needs
    // more. QRect::right() is the last pixel inside, hence the + 1.
    const int width = std::max({px(windowWidth), c_.pictureArea->geometry().right() + 1 + at.x(),
                                c_.viewBox->geometry().right() + 1 + at.x()});
    int height = c_.pictureArea->geometry().bottom() + 1 + at.x();
    if (c_.Unclassified) {
        // a line under the picture
        const int line = c_.Unclassified->fontMetrics().height() + 4;
        c_.Unclassified->setGeometry(at.x(), height, width - 2 * at.x(), line);
        height += line;
    }
    resize(width, height);
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width / 2, height / 2));
    }
}

// The picture's area fills the window below the controls (and above the
// note of unclassified layers).
void PagePreviewWindow::layoutAdjusted() {
    // Nothing to lay out before buildAdjustedControls has made the area. A new window size changes
    // just the scale of the view: picture_ keeps its pixels and the page is not drawn again.
    if (!c_.pictureArea) return;
    const int margin = px(30);
    const int top = px(360);
    int bottom = height() - margin;
    if (c_.Unclassified) {
        const int line = c_.Unclassified->fontMetrics().height() + 4;
        bottom = height() - line - margin;
        c_.Unclassified->setGeometry(margin, height() - line, width() - 2 * margin, line);
    }
    c_.pictureArea->setGeometry(margin, top, std::max(1, width() - 2 * margin), std::max(1, bottom - top));
    showAdjustedView();
}

// The picture's pixels shown to one of its own: the whole picture in the
// area, its width across it, or a percentage of the paper's own size (the
// picture holds the paper at pictureToPaper_ of 96 pixels to the inch).
double PagePreviewWindow::viewScale() const {
    if (!c_.viewBox || !c_.pictureArea || picture_.isNull()) return 1;
    const QSize area = c_.pictureArea->size() - QSize(2 * kPictureBorder, 2 * kPictureBorder);
    const double byWidth = static_cast<double>(area.width()) / picture_.width();
    const double byHeight = static_cast<double>(area.height()) / picture_.height();
    const QString view = c_.viewBox->currentText();
    double scale = std::min(byWidth, byHeight);
    if (view == qs(kViewWidth)) {
        // the scroll bar takes its share when the picture is higher than the area
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Fitted to the width, a 642 by 908 picture in an area 1000 by 700 would be about 1414
        // high, so a vertical scroll bar appears. Leaving out its width keeps a horizontal one
        // from appearing too.
        scale = picture_.height() * byWidth > area.height() ? double(area.width() - bar) / picture_.width() : byWidth;
    } else if (view != qs(kViewWhole)) {
        // 100 % gives the paper's own size: with pictureToPaper_ at 0.81 and 96 logical dots per
        // inch the scale is about 1.24, and 642 pixels become 794, the width of A4. Text without a
        // positive finite number keeps the whole-page scale.
        const double percent = BoxValue(view);
        if (percent > 0 && std::isfinite(percent))
            scale = std::clamp(percent, 10.0, 400.0) / 100 * logicalDpiX() / kPictureDpi / pictureToPaper_;
    }
    // Also catches the zero or negative scale of an area no larger than the border.
    return std::max(scale, 0.05);
}

void PagePreviewWindow::showAdjustedView() {
    if (!c_.pictureFrame || picture_.isNull()) return;
    const double scale = viewScale();
    // Stretches the finished picture through the size of its box; the zoom of the page itself and
    // the printout are not affected.
    const QSize shown(std::max(1, static_cast<int>(std::lround(picture_.width() * scale))),
                      std::max(1, static_cast<int>(std::lround(picture_.height() * scale))));
    c_.pictureFrame->resize(shown + QSize(2 * kPictureBorder, 2 * kPictureBorder));
    c_.pictureFrame->update();
}

void PagePreviewWindow::redraw(bool relayout, bool clearFirst, bool quiet) {
    if (!output_) return;
    PageOutcome outcome = PageOutcome::Drawn;
    {
        // The surface lives in this block alone, so it is gone before the frame is repainted and
        // before a message can appear.
        QtPainterSurface surface(picture_);
        if (!surface.isActive()) return;
        PageContext screen = context();
        screen.Target = PageTarget::Screen;
        screen.Relayout = relayout;
        screen.ClearFirst = clearFirst;
        outcome = output_->drawPage(surface, 1, screen);
    }
    c_.pictureFrame->update();
    if (outcome == PageOutcome::Empty && !quiet) tellEmptyPage();
}

// When the box holds no usable zoom, the last one accepted counts, so a move or a printout still
// has a valid value.
float PagePreviewWindow::enteredZoom() const { return zoomOf(c_.zoomBox->text()).value_or(shownZoom_); }

void PagePreviewWindow::zoomEntered() {
    const std::optional<float> zoom = zoomOf(c_.zoomBox->text());
    // An unusable entry changes nothing: the page stays as it is and the text stays in the box.
    if (!zoom || !adjusted_) return;
    shownZoom_ = *zoom;
    adjusted_->setZoom(shownZoom_);
    redraw(true, true);
}

// A move takes the zoom typed first; "◎" brings back the page as it opened,
// the grid of 100 % included.
void PagePreviewWindow::moveAdjusted(int button) {
    if (!adjusted_) return;
    shownZoom_ = enteredZoom();
    adjusted_->setZoom(shownZoom_);
    double pitch = BoxValue(c_.stepBox->text());
    // A pitch that is not finite counts as 0, so an arrow redraws the page without shifting it. A
    // negative pitch reverses the arrows.
    if (!std::isfinite(pitch)) pitch = 0;
    const auto s = static_cast<float>(pitch);
    switch (button) {
    // Shifts count positive to the right and upwards, unlike the picture's pixels, whose rows run
    // downwards.
    case MoveLeft: adjusted_->shift(-s, 0); break;
    case MoveRight: adjusted_->shift(s, 0); break;
    case MoveDown: adjusted_->shift(0, -s); break;
    case MoveUp: adjusted_->shift(0, s); break;
    case MoveHome:
        // The typed zoom was already taken above, so the box and shownZoom_ are set back here to
        // agree with the page after home().
        c_.zoomBox->setText(QStringLiteral("100"));
        shownZoom_ = 100;
        adjusted_->home();
        break;
    default: return;
    }
    // The arrows keep the present layout and draw it at its new place; "◎" asks for a new one.
    redraw(button == MoveHome, true);
}

// The page as shown, on paper: the drawing at the zoom typed, laid out
// again for it.
void PagePreviewWindow::printAdjusted() {
    // Printing goes through an output of its own, at the zoom in the box even if Enter was not
    // pressed; shownZoom_ and the picture on screen are not changed here.
    const std::unique_ptr<PagedOutput> onPaper = adjusted_->asShown(enteredZoom());
    PageContext paper = context();
    paper.Relayout = true;
    PageOutcome drawn = PageOutcome::Drawn;
    const PrintOutcome outcome = PrintPage(*st_.printers, *onPaper, paper, 1, &drawn);
    ReportPrintOutcome(chooser_, this, outcome);
    // Printing can succeed with nothing on the page, so the two results are kept apart. The empty
    // page is mentioned after a real printout, not after one that was not carried out.
    if (outcome == PrintOutcome::Printed && drawn == PageOutcome::Empty) tellEmptyPage();
}

}  // namespace nchi
