#include "ui/page_preview_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/base/fileio.h"
#include "core/analysis/grouping.h"
#include "core/base/number_format.h"
#include "render/fonts.h"
#include "render/output_files.h"
#include "render/printing.h"
#include "render/qt_surface.h"
#include "ui/chooser.h"
#include "ui/document_watcher.h"
#include "ui/field_binder.h"
#include "ui/print_support.h"
#include "ui/progress_runner.h"
#include "ui/window_commands.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

constexpr const char* kButtonFace = "ＭＳ ゴシック";
constexpr double kButtonPoints = 9;
constexpr double kTwipsPerInch = 1440;
constexpr double kWindowShareOfScreen = 0.9;
// Pictures saved from the window.
constexpr int kSavedPictureDpi = 150;

// Place and size of a button along the top edge, in twips.
struct ButtonPlace {
    int index;
    const char* caption;
    int x, width;
};
constexpr int kButtonHeight = 330;
// In the order they stand from the left.
constexpr std::array<ButtonPlace, 5> kButtons = {{
    {PagePreviewWindow::CmdClose, "閉じる(&C)", 0, 1020},
    {PagePreviewWindow::CmdPrevious, "前ページ(&B)", 1020, 1245},
    {PagePreviewWindow::CmdNext, "次ページ(&N)", 2265, 1245},
    {PagePreviewWindow::CmdPrintShown, "表示頁印刷(&P)", 3510, 1350},
    {PagePreviewWindow::CmdPrintAll, "全頁印刷(&A)", 4860, 1245},
}};
constexpr int kSaveButtonX = 6105, kSaveButtonWidth = 1245;


}  // namespace

PagePreviewWindow::PagePreviewWindow(AppState& state, Chooser& chooser, const OutputKind& kind, QWidget* parent)
    : QWidget(parent),
      st_(state),
      chooser_(chooser),
      kind_(kind),
      preview_(PreviewOf(kind)) {
    setObjectName(qs(preview_.ObjectName));
    setWindowTitle(qs(preview_.WindowTitle));
    stats_ = [this]() -> const StatisticsResult& { return st_.doc.statistics(); };
    if (kind_.Preview.Adjustable)
        openAdjusted();
    else
        openSheet();
    addShortcuts();
    showUnclassified();
}

QLabel* PagePreviewWindow::makeUnclassifiedNote() {
    if (!preview_.NotesUnclassified) return nullptr;
    c_.Unclassified = new QLabel(this);
    c_.Unclassified->setObjectName(QStringLiteral("Unclassified"));
    c_.Unclassified->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    c_.Unclassified->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    c_.Unclassified->setToolTip(QStringLiteral("どの地層にも入らない層名です。［層別設定］の「地層名のまとめ」で地層に入れられます。"));
    return c_.Unclassified;
}

void PagePreviewWindow::showUnclassified() {
    if (!c_.Unclassified) return;
    Guarded(this, QStringLiteral("層別されない試験の表示"), [this] {
        c_.Unclassified->setText(qs(UnclassifiedText(UnclassifiedOf(st_.project(), stats_()))));
    });
}

void PagePreviewWindow::openSheet() {
    buildButtons();
    buildViewControls();
    buildSwitches();
    buildBoringLogLinks();

    // The output is laid out on the current printer's page as it is now; a
    // later change of printer or paper does not re-lay it. The picture shows
    // the paper of the output's first page (an output may have a paper of
    // its own).
    paper_ = MakePrinterOf(st_.printers)->pageLayout();
    makeOutput();
    const QPageLayout shown = output_->pageLayout(1).isValid() ? output_->pageLayout(1) : paper_;
    const QRectF sheet = shown.fullRect(QPageLayout::Millimeter);
    const double paperWidthTwips = sheet.width() * kTwipsPerInch / kMmPerInch;
    const double paperHeightTwips = sheet.height() * kTwipsPerInch / kMmPerInch;
    sheetWidthMm_ = paperWidthTwips * kMmPerInch / kTwipsPerInch;
    sheetHeightMm_ = paperHeightTwips * kMmPerInch / kTwipsPerInch;
    sizeToPaper(paperWidthTwips, paperHeightTwips);

    if (pageCount() == 0) {
        chooser_.message(this, QMessageBox::Information, qs(preview_.EmptyTitle), qs(preview_.EmptyText),
                         QMessageBox::Ok);
        return;
    }
    showPage(1);
}

PagePreviewWindow::~PagePreviewWindow() = default;

void PagePreviewWindow::buildButtons() {
    const QFont font = fontFor(kButtonFace, kButtonPoints);
    const double dotsPerTwip = logicalDpiX() / kTwipsPerInch;
    auto px = [dotsPerTwip](int twips) { return static_cast<int>(std::lround(twips * dotsPerTwip)); };
    auto make = [&](const QString& caption, int x, int width) {
        auto* b = new QPushButton(caption, this);
        b->setFont(font);
        b->setGeometry(px(x), 0, px(width), px(kButtonHeight));
        return b;
    };
    for (const ButtonPlace& place : kButtons) {
        QPushButton* b = make(qs(place.caption), place.x, place.width);
        b->setObjectName(QStringLiteral("commandButtons_%1").arg(place.index));
        c_.commandButtons[static_cast<size_t>(place.index)] = b;
        const int index = place.index;
        connect(b, &QPushButton::clicked, this, [this, index] { commandClicked(index); });
    }
    c_.saveButton = make(qs(preview_.SaveCaption), kSaveButtonX, kSaveButtonWidth);
    c_.saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(c_.saveButton, &QPushButton::clicked, this, [this] {
        Guarded(this, CommandName(c_.saveButton->text()), [this] { save(); });
    });
}

// The row under the buttons: the magnification and the buttons that move
// the picture, as in the histogram preview.
void PagePreviewWindow::buildViewControls() {
    const QFont font = fontFor(kButtonFace, kButtonPoints);
    const int rowTop = c_.saveButton->geometry().bottom() + 1;
    const int height = c_.saveButton->height();
    int x = 6;
    auto* label = new QLabel(QStringLiteral("倍率"), this);
    label->setFont(font);
    label->adjustSize();
    label->move(x, rowTop + (height - label->height()) / 2);
    x += label->width() + 4;
    c_.zoomBox = new QLineEdit(QStringLiteral("100"), this);
    c_.zoomBox->setObjectName(QStringLiteral("zoomBox"));
    c_.zoomBox->setFont(font);
    c_.zoomBox->setAlignment(Qt::AlignRight);
    c_.zoomBox->setGeometry(x, rowTop + 1, 48, height - 2);
    x += 50;
    c_.percentLabel = new QLabel(QStringLiteral("％"), this);
    c_.percentLabel->setFont(font);
    c_.percentLabel->adjustSize();
    c_.percentLabel->move(x, rowTop + (height - c_.percentLabel->height()) / 2);
    x += c_.percentLabel->width() + 6;
    connect(c_.zoomBox, &QLineEdit::editingFinished, this, [this] {
        Guarded(this, QStringLiteral("倍率の変更"), [this] {
            const double v = leadingNumber(ss(c_.zoomBox->text()));
            if (!(v > 0 && std::isfinite(v))) {
                c_.zoomBox->setText(QString::number(zoom_));  // a wrong entry keeps the magnification
                return;
            }
            setZoom(static_cast<int>(std::lround(std::clamp(v, 25.0, 400.0))));
        });
    });
    // the two fits: the magnification then follows the window's size
    auto fitButton = [&](const char* name, const char* caption, const char* tip, Fit fit) {
        auto* b = new QPushButton(qs(caption), this);
        b->setObjectName(qs(name));
        b->setFont(font);
        b->setToolTip(qs(tip));
        b->setCheckable(true);
        b->setAutoDefault(false);
        const int w = b->fontMetrics().horizontalAdvance(b->text()) + 16;
        b->setGeometry(x, rowTop, w, height);
        x += w + 2;
        connect(b, &QPushButton::clicked, this, [this, fit] {
            Guarded(this, QStringLiteral("表示の大きさ"), [this, fit] {
                fitView(fit);
                // the sheet from its top, as it is read
                offset_ = QPoint();
                clampOffset();
                update();
            });
        });
        return b;
    };
    c_.fitWidthButton = fitButton("fitWidthButton", "幅に合わせる(&W)", "用紙の幅をウィンドウの幅に合わせます", Fit::Width);
    c_.fitPageButton = fitButton("fitPageButton", "ページ全体(&F)", "用紙全体をウィンドウに収めます", Fit::Page);
    x += 8;
    constexpr std::array<const char*, 5> kArrows = {"←", "↓", "↑", "→", "◎"};
    for (size_t i = 0; i < kArrows.size(); ++i) {
        auto* b = new QPushButton(qs(kArrows[i]), this);
        b->setFont(font);
        b->setObjectName(QStringLiteral("Move_%1").arg(i));
        b->setGeometry(x, rowTop, height + 4, height);
        x += height + 4;
        const int index = static_cast<int>(i);
        connect(b, &QPushButton::clicked, this, [this, index] {
            Guarded(this, QStringLiteral("表示位置の移動"), [this, index] { moveView(index); });
        });
        c_.moveButtons[i] = b;
    }
    if (QLabel* note = makeUnclassifiedNote()) {
        note->setFont(font);
        note->setGeometry(x + 12, rowTop, 420, height);
    }
    pictureTop_ = rowTop + height + 2;
}

void PagePreviewWindow::buildSwitches() {
    if (kind_.Switches.empty() && !kind_.TitleField) return;
    binder_ = new FieldBinder(this, &st_.doc);
    const QFont font = fontFor(kButtonFace, kButtonPoints);
    const int rowTop = pictureTop_;
    int x = 6;
    int rowHeight = 0;
    auto place = [&](QWidget* w) {
        w->setFont(font);
        w->adjustSize();
        w->move(x, rowTop + 2);
        x += w->width() + 14;
        rowHeight = std::max(rowHeight, w->height());
    };
    if (kind_.TitleField) {
        auto* caption = new QLabel(QStringLiteral("図名(&T)"), this);
        place(caption);
        x -= 10;
        c_.titleBox = new QLineEdit(this);
        c_.titleBox->setObjectName(QStringLiteral("titleBox"));
        c_.titleBox->setFont(font);
        c_.titleBox->setFixedWidth(c_.titleBox->fontMetrics().horizontalAdvance(QStringLiteral("Ｎ値深度分布図　Ｎ値深度")));
        caption->setBuddy(c_.titleBox);
        place(c_.titleBox);
        binder_->text(c_.titleBox, *kind_.TitleField);
    }
    for (const OutputSwitch& sw : kind_.Switches) {
        if (!sw.Choices.empty()) {
            place(new QLabel(qs(sw.Caption), this));
            x -= 8;
            auto* group = new QButtonGroup(this);
            for (size_t i = 0; i < sw.Choices.size(); ++i) {
                auto* button = new QRadioButton(qs(sw.Choices[i]), this);
                button->setObjectName(QStringLiteral("Choice_%1").arg(static_cast<int>(c_.choiceButtons.size())));
                group->addButton(button, static_cast<int>(i));
                place(button);
                x -= 6;
                c_.choiceButtons.push_back(button);
            }
            x += 6;
            binder_->radios(group, sw.Field, static_cast<int>(sw.Choices.size()) - 1);
            continue;
        }
        auto* box = new QCheckBox(qs(sw.Caption), this);
        box->setObjectName(QStringLiteral("Switch_%1").arg(static_cast<int>(c_.switchBoxes.size())));
        place(box);
        binder_->check(box, sw.Field);
        c_.switchBoxes.push_back(box);
    }
    pictureTop_ = rowTop + rowHeight + 4;
    binder_->refresh();
    // the boxes show the document's values also when they change elsewhere
    auto* watcher = new DocumentWatcher(st_.doc, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, [this](unsigned aspects) { binder_->refresh(aspects); });
}

// The window is 90 % of the screen high and its client area has the
// proportions of the sheet of paper; the picture in it shows the whole sheet.
void PagePreviewWindow::sizeToPaper(double paperWidthTwips, double paperHeightTwips) {
    const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = scr ? scr->geometry() : QRect(0, 0, 1024, 768);
    // The frame the window manager adds is not known before the window is
    // shown: the title bar's height stands for it.
    const int frameHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int windowHeight = static_cast<int>(std::lround(kWindowShareOfScreen * screenRect.height()));
    const int clientHeight = std::max(1, windowHeight - frameHeight);
    const int pictureHeight = std::max(1, clientHeight - pictureTop_);
    const double shape = paperHeightTwips > 0 ? paperWidthTwips / paperHeightTwips : 210.0 / 297.0;
    const int clientWidth = std::max(1, static_cast<int>(std::lround(pictureHeight * shape)));
    // On a small screen a portrait sheet is narrower than the row of
    // buttons: the window is widened so that none is cut off, and the
    // picture keeps the paper's proportions.
    int widest = c_.saveButton->geometry().right() + 1;
    for (const QCheckBox* box : c_.switchBoxes) widest = std::max(widest, box->geometry().right() + 1);
    for (const QRadioButton* b : c_.choiceButtons) widest = std::max(widest, b->geometry().right() + 1);
    if (c_.fitPageButton) widest = std::max(widest, c_.fitPageButton->geometry().right() + 1);
    const int windowWidth = std::max(clientWidth, widest);
    resize(windowWidth, clientHeight);
    const QRect area = scr ? scr->availableGeometry() : screenRect;
    move(area.center().x() - windowWidth / 2, std::max(area.top(), area.center().y() - windowHeight / 2));

    // the whole sheet in the window, which may be resized
    view_ = QSize(windowWidth, pictureHeight);
    fitView(Fit::Page);
}

double PagePreviewWindow::pixelsPerMmAt100() const { return logicalDpiX() / kMmPerInch; }

double PagePreviewWindow::fittingPercent(Fit fit) const {
    const double perMm = pixelsPerMmAt100();
    const double byWidth = view_.width() / (sheetWidthMm_ * perMm) * 100;
    const double byHeight = view_.height() / (sheetHeightMm_ * perMm) * 100;
    const double percent = fit == Fit::Width ? byWidth : std::min(byWidth, byHeight);
    return std::clamp(percent, 5.0, 400.0);
}

void PagePreviewWindow::fitView(Fit fit) {
    fit_ = fit;
    if (c_.fitWidthButton) c_.fitWidthButton->setChecked(fit == Fit::Width);
    if (c_.fitPageButton) c_.fitPageButton->setChecked(fit == Fit::Page);
    if (fit == Fit::Page) offset_ = QPoint();
    if (fit != Fit::None) zoomTo(fittingPercent(fit));
}

void PagePreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (c_.pictureArea) {
        layoutAdjusted();
        return;
    }
    if (view_.isEmpty()) return;
    view_ = QSize(std::max(1, width()), std::max(1, height() - pictureTop_));
    if (fit_ != Fit::None)
        zoomTo(fittingPercent(fit_));
    else
        clampOffset();
    update();
}

// A blank picture of the whole sheet at the magnification: millimetres of
// the picture are millimetres of the sheet.
// One dot of the picture is one pixel of the screen, also where the screen
// has more pixels than the window's coordinates.
void PagePreviewWindow::makePicture() {
    const double ratio = devicePixelRatioF();
    const double pixelsPerMm = pixelsPerMmAt100() * zoomExact_ / 100.0;
    picture_ = QImage(std::max(1, static_cast<int>(std::lround(sheetWidthMm_ * pixelsPerMm * ratio))),
                      std::max(1, static_cast<int>(std::lround(sheetHeightMm_ * pixelsPerMm * ratio))),
                      QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(pixelsPerMm * ratio * 1000));
    picture_.setDotsPerMeterX(dotsPerMetre);
    picture_.setDotsPerMeterY(dotsPerMetre);
    clampOffset();
}

// A magnification typed or stepped: the picture no longer follows the
// window's size.
void PagePreviewWindow::setZoom(int percent) {
    fit_ = Fit::None;
    if (c_.fitWidthButton) c_.fitWidthButton->setChecked(false);
    if (c_.fitPageButton) c_.fitPageButton->setChecked(false);
    zoomTo(std::clamp(percent, 25, 400));
}

// Magnifies the picture about the centre of the view.
void PagePreviewWindow::zoomTo(double percent) {
    zoom_ = static_cast<int>(std::lround(percent));
    c_.zoomBox->setText(QString::number(zoom_));
    if (percent == zoomExact_ && !picture_.isNull()) {
        clampOffset();
        return;
    }
    const QPointF centre = (QPointF(offset_) + QPointF(view_.width() / 2.0, view_.height() / 2.0)) / zoomExact_;
    zoomExact_ = percent;
    offset_ = (centre * zoomExact_ - QPointF(view_.width() / 2.0, view_.height() / 2.0)).toPoint();
    makePicture();
    if (pageCount() > 0) showPage(page_);
    update();
}

// A quarter of the view at a time; ◎ shows the whole sheet again (and
// follows the window's size).
void PagePreviewWindow::moveView(int button) {
    const int dx = view_.width() / 4, dy = view_.height() / 4;
    switch (button) {
        case MoveLeft: offset_.rx() -= dx; break;
        case MoveRight: offset_.rx() += dx; break;
        case MoveUp: offset_.ry() -= dy; break;
        case MoveDown: offset_.ry() += dy; break;
        case MoveHome:
            fitView(Fit::Page);
            break;
        default: break;
    }
    clampOffset();
    update();
}

// The view stays on the picture; a picture smaller than the view stands at
// its top-left corner.
void PagePreviewWindow::clampOffset() {
    const QSize shown = picture_.deviceIndependentSize().toSize();
    offset_.setX(std::clamp(offset_.x(), 0, std::max(0, shown.width() - view_.width())));
    offset_.setY(std::clamp(offset_.y(), 0, std::max(0, shown.height() - view_.height())));
}

void PagePreviewWindow::makeOutput() {
    output_ = kind_.Make(OutputInput{
        .Project = st_.project(), .Settings = st_.settings(), .Stats = stats_(), .Page = paper_, .Zoom = 1});
}

std::unique_ptr<PagePreviewWindow::Still> PagePreviewWindow::still() const {
    auto s = std::make_unique<Still>(Still{.project = st_.project(), .settings = st_.settings(), .stats = stats_(), .output = {}});
    s->output = kind_.Make(
        OutputInput{.Project = s->project, .Settings = s->settings, .Stats = s->stats, .Page = paper_, .Zoom = 1});
    return s;
}

PageContext PagePreviewWindow::context() const {
    return PageContext{.Project = st_.project(), .Settings = st_.settings(), .Stats = stats_()};
}

void PagePreviewWindow::setStatisticsSource(StatisticsSource source) {
    if (source)
        stats_ = std::move(source);
    else
        stats_ = [this]() -> const StatisticsResult& { return st_.doc.statistics(); };
}

void PagePreviewWindow::refresh() {
    showUnclassified();
    fillBoringLogLinks();
    Guarded(this, QStringLiteral("ページの表示"), [this] {
        if (adjusted_) {
            adjusted_->relayout(st_.project(), st_.settings());
            redraw(true, true, true);
            return;
        }
        const int shown = page_;
        makeOutput();
        if (pageCount() == 0) {
            clearPicture();
            return;
        }
        page_ = std::clamp(shown, 1, pageCount());
        showPage(page_);
    });
}

void PagePreviewWindow::commandClicked(int index) {
    if (index == CmdClose) {
        close();
        return;
    }
    if (pageCount() == 0) return;  // a blank window has no page to show or print
    Guarded(this, CommandName(c_.commandButtons[static_cast<size_t>(index)]->text()), [this, index] {
        switch (index) {
            case CmdPrevious:
                if (page_ >= 2) showPage(page_ - 1);
                break;
            case CmdNext:
                if (page_ < pageCount()) showPage(page_ + 1);
                break;
            case CmdPrintShown: printShown(); break;
            case CmdPrintAll: printAll(); break;
            default: break;
        }
    });
}

// Clears the picture and draws the page on it for the screen. The fonts
// need no screen scale: the picture's millimetres are those of the sheet,
// so its texts shrink with it.
void PagePreviewWindow::showPage(int page) {
    page_ = page;
    // the surface draws in dots of the picture, whatever the screen's ratio
    const double ratio = picture_.devicePixelRatio();
    picture_.setDevicePixelRatio(1);
    {
        QtPainterSurface surface(picture_);
        PageContext screen = context();
        screen.Target = PageTarget::Screen;
        screen.ClearFirst = true;
        output_->drawPage(surface, page, screen);
    }
    picture_.setDevicePixelRatio(ratio);
    update();
}

void PagePreviewWindow::clearPicture() {
    picture_.fill(Qt::white);
    update();
}

// The page shown; an adjusted page as it is shown, at the zoom typed.
void PagePreviewWindow::printShown() {
    if (!st_.printers) {
        ReportPrintOutcome(chooser_, this, PrintOutcome::NoPrinter);
        return;
    }
    if (adjusted_) {
        printAdjusted();
        return;
    }
    ReportPrintOutcome(chooser_, this, PrintPage(*st_.printers, *output_, context(), page_));
}

// Every page is its own print job; the page shown stays current.
void PagePreviewWindow::printAll() {
    if (!st_.printers) {
        ReportPrintOutcome(chooser_, this, PrintOutcome::NoPrinter);
        return;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    {
        // many pages take a while: the window is drawn between them and
        // "キャンセル" sends no further page
        const std::unique_ptr<Still> run = still();
        ProgressRunner progress(this, windowTitle());
        outcome = PrintPages(*st_.printers, *run->output, run->context(), 1, run->output->pageCount(), nullptr,
                             &progress);
    }
    if (outcome != PrintOutcome::Printed) ReportPrintOutcome(chooser_, this, outcome);
}

// A PDF file holds all pages drawn as on paper, on the current printer's
// page when the output was laid out on the printer's page (as the data sheet
// is), else on the output's own; pictures are written one per page. An
// adjusted page is saved as shown: its BMP or PNG file is the picture, its
// other files the page at the zoom shown on the paper it was laid out on.
void PagePreviewWindow::save() {
    if (pageCount() == 0) return;
    const std::optional<QString> path =
        chooser_.saveFile(this, qs(preview_.SaveFilter), qs(preview_.SaveSuggested));
    if (!path || path->isEmpty()) return;
    const std::string file = ss(*path);
    const std::optional<FileFormat> named = FileFormatOf(file);
    const std::vector<FileFormat>& formats = preview_.SaveFormats;
    const FileFormat format = named && std::find(formats.begin(), formats.end(), *named) != formats.end()
                                  ? *named
                                  : (formats.empty() ? FileFormat::Pdf : formats.front());
    if (adjusted_ && (format == FileFormat::Bmp || format == FileFormat::Png)) {
        if (!picture_.save(*path, format == FileFormat::Png ? "PNG" : "BMP"))
            ShowFileError(chooser_, this, file, msg::kCannotCreate);
        return;
    }
    const std::unique_ptr<PagedOutput> asShown = adjusted_ ? adjusted_->asShown(shownZoom_) : nullptr;
    const std::unique_ptr<Still> run = still();
    PagedOutput& output = asShown ? *asShown : *run->output;
    std::optional<QPageLayout> page;
    if (!adjusted_ && output_->pageLayout(1) == paper_) page = MakePrinterOf(st_.printers)->pageLayout();
    FileResult result;
    {
        ProgressRunner progress(this, windowTitle());
        result = WriteOutputFile(output, run->context(),
                                 FileRequest{.Path = file, .Format = format, .Dpi = kSavedPictureDpi, .Page = page,
                                             .progress = &progress});
    }
    if (!result.Failed.empty()) ShowFileError(chooser_, this, result.Failed.front(), msg::kCannotCreate);
}

// The standard keys of the window's commands: Ctrl+P prints the page shown,
// Ctrl+S and Ctrl+Shift+S save, Ctrl+W closes; the buttons name them in
// their tool tips.
void PagePreviewWindow::addShortcuts() {
    AddShortcut(*this, QKeySequence::Print, c_.commandButtons[CmdPrintShown]);
    AddShortcut(*this, QKeySequence::Save, c_.saveButton);
    AddShortcut(*this, QKeySequence::SaveAs, c_.saveButton);
    AddShortcut(*this, QKeySequence::Close, c_.commandButtons[CmdClose]);
}

void PagePreviewWindow::tellEmptyPage() {
    chooser_.message(this, QMessageBox::Information, qs(preview_.EmptyTitle), qs(output_->emptyText()),
                     QMessageBox::Ok);
}

// The wheel moves the picture up and down (with Shift across); with Ctrl it
// magnifies in steps of 25 %.
void PagePreviewWindow::wheelEvent(QWheelEvent* event) {
    if (adjusted_) {
        QWidget::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    if (event->modifiers() & Qt::ControlModifier) {
        setZoom(zoom_ + 25 * steps);
    } else {
        const int by = -steps * view_.height() / 10;
        if (event->modifiers() & Qt::ShiftModifier)
            offset_.rx() += by;
        else
            offset_.ry() += by;
        clampOffset();
        update();
    }
    event->accept();
}

void PagePreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // an adjusted page's picture is drawn by its frame
    if (picture_.isNull() || c_.pictureFrame) return;
    painter.setClipRect(QRect(QPoint(0, pictureTop_), view_));
    // a sheet narrower than the view stands in its middle
    const int spare = std::max(0, view_.width() - static_cast<int>(picture_.deviceIndependentSize().width()));
    painter.drawImage(QPoint(spare / 2 - offset_.x(), pictureTop_ - offset_.y()), picture_);
}

}  // namespace nchi
