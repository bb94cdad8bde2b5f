#include "ui/data_sheet_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/fileio.h"
#include "render/fonts.h"
#include "render/printing.h"
#include "render/qt_surface.h"
#include "ui/chooser.h"
#include "ui/print_support.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

constexpr const char* kWindowTitle = "プレビュー (データシート)";
constexpr const char* kNoRowsTitle = "データシートの作成";
constexpr const char* kNoRowsText = "データがありません。";
constexpr const char* kButtonFace = "ＭＳ ゴシック";
constexpr double kButtonPoints = 9;
constexpr double kTwipsPerInch = 1440;
constexpr double kMmPerInch = 25.4;
constexpr double kWindowShareOfScreen = 0.9;

// Place and size of a button along the top edge, in twips.
struct ButtonPlace {
    int index;
    const char* caption;
    int x, width;
};
constexpr int kButtonHeight = 330;
// In the order they stand from the left.
constexpr std::array<ButtonPlace, 5> kButtons = {{
    {DataSheetWindow::CmdClose, "閉じる(&C)", 0, 1020},
    {DataSheetWindow::CmdPrevious, "前ページ(&B)", 1020, 1245},
    {DataSheetWindow::CmdNext, "次ページ(&N)", 2265, 1245},
    {DataSheetWindow::CmdPrintShown, "表示頁印刷(&P)", 3510, 1350},
    {DataSheetWindow::CmdPrintAll, "全頁印刷(&A)", 4860, 1245},
}};
constexpr ButtonPlace kPdfButton = {-1, "PDF出力", 6105, 1245};

}  // namespace

DataSheetWindow::DataSheetWindow(AppState& state, Chooser& chooser, QWidget* parent)
    : QWidget(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("DataSheet"));
    setWindowTitle(qs(kWindowTitle));
    buildButtons();

    // The sheet is laid out on the current printer's page as it is now; a
    // later change of printer or paper does not re-lay it.
    const PrinterPage page = [this] {
        const std::unique_ptr<QPrinter> printer = MakePrinterOf(st_.printers);
        return PageOf(*printer);
    }();
    sheetWidthMm_ = page.PaperWidthTwips * kMmPerInch / kTwipsPerInch;
    sizeToPaper(page.PaperWidthTwips, page.PaperHeightTwips);

    DataSheet sheet = BuildSheet(st_.project(), st_.settings(), page.PrintableWidthMm, page.PrintableHeightMm);
    if (sheet.Rows.empty()) {
        chooser_.message(this, QMessageBox::Information, qs(kNoRowsTitle), qs(kNoRowsText), QMessageBox::Ok);
        return;
    }
    sheet_ = std::move(sheet);
    showPage(1);
}

DataSheetWindow::~DataSheetWindow() = default;

void DataSheetWindow::buildButtons() {
    const QFont font = fontFor(kButtonFace, kButtonPoints);
    const double dotsPerTwip = logicalDpiX() / kTwipsPerInch;
    auto px = [dotsPerTwip](int twips) { return static_cast<int>(std::lround(twips * dotsPerTwip)); };
    auto make = [&](const ButtonPlace& place) {
        auto* b = new QPushButton(qs(place.caption), this);
        b->setFont(font);
        b->setGeometry(px(place.x), 0, px(place.width), px(kButtonHeight));
        return b;
    };
    for (const ButtonPlace& place : kButtons) {
        QPushButton* b = make(place);
        b->setObjectName(QStringLiteral("Command1_%1").arg(place.index));
        c_.Command1[static_cast<size_t>(place.index)] = b;
        const int index = place.index;
        connect(b, &QPushButton::clicked, this, [this, index] { command1Click(index); });
    }
    c_.CmdPdf = make(kPdfButton);
    c_.CmdPdf->setObjectName(QStringLiteral("CmdPdf"));
    connect(c_.CmdPdf, &QPushButton::clicked, this, [this] {
        try {
            savePdf();
        } catch (const std::exception&) {
            // the command ends; the window stays as it was
        }
    });
}

// The window is 90 % of the screen high and its client area has the
// proportions of the sheet of paper; the picture in it shows the whole sheet.
void DataSheetWindow::sizeToPaper(double paperWidthTwips, double paperHeightTwips) {
    const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = scr ? scr->geometry() : QRect(0, 0, 1024, 768);
    // The frame the window manager adds is not known before the window is
    // shown: the title bar's height stands for it.
    const int frameHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int windowHeight = static_cast<int>(std::lround(kWindowShareOfScreen * screenRect.height()));
    const int clientHeight = std::max(1, windowHeight - frameHeight);
    const double shape = paperHeightTwips > 0 ? paperWidthTwips / paperHeightTwips : 210.0 / 297.0;
    const int clientWidth = std::max(1, static_cast<int>(std::lround(clientHeight * shape)));
    // On a small screen a portrait sheet is narrower than the row of
    // buttons: the window is widened so that none is cut off, and the
    // picture keeps the paper's proportions.
    const int windowWidth = std::max(clientWidth, c_.CmdPdf->geometry().right() + 1);
    resize(windowWidth, clientHeight);
    const QRect area = scr ? scr->availableGeometry() : screenRect;
    move(area.center().x() - windowWidth / 2, std::max(area.top(), area.center().y() - windowHeight / 2));

    // one dot of the picture is one pixel of the screen, also where the
    // screen has more pixels than the window's coordinates
    const double ratio = devicePixelRatioF();
    const int dotsWide = static_cast<int>(std::lround(clientWidth * ratio));
    picture_ = QImage(dotsWide, static_cast<int>(std::lround(clientHeight * ratio)), QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    // millimetres of the picture are millimetres of the whole sheet
    const int dotsPerMetre = static_cast<int>(std::lround(dotsWide / (sheetWidthMm_ / 1000.0)));
    picture_.setDotsPerMeterX(dotsPerMetre);
    picture_.setDotsPerMeterY(dotsPerMetre);
}

void DataSheetWindow::command1Click(int index) {
    if (index == CmdClose) {
        close();
        return;
    }
    if (!sheet_) return;  // a blank window has no page to show or print
    try {
        switch (index) {
            case CmdPrevious:
                if (sheet_->Layout.CurrentPage >= 2) showPage(sheet_->Layout.CurrentPage - 1);
                break;
            case CmdNext:
                if (sheet_->Layout.CurrentPage < sheet_->Layout.PageCount) showPage(sheet_->Layout.CurrentPage + 1);
                break;
            case CmdPrintShown: printShown(); break;
            case CmdPrintAll: printAll(); break;
            default: break;
        }
    } catch (const std::exception&) {
        // the command ends; the window stays as it was
    }
}

// Clears the picture and draws the page on it, with one-pixel lines. The
// fonts need no screen scale: the picture's millimetres are those of the
// sheet, so its texts shrink with it.
void DataSheetWindow::showPage(int page) {
    SheetLayout& L = sheet_->Layout;
    L.SheetFontScale = 1;
    L.ThinWidth = 1;
    L.ThickWidth = 1;
    L.CurrentPage = page;
    L.PageLabel = PageLabelOf(page, L.PageCount);
    // the surface draws in dots of the picture, whatever the screen's ratio
    const double ratio = picture_.devicePixelRatio();
    picture_.setDevicePixelRatio(1);
    {
        QtPainterSurface surface(picture_);
        surface.Cls();
        DrawSheetPageWithSummary(surface, *sheet_, page);
    }
    picture_.setDevicePixelRatio(ratio);
    update();
}

void DataSheetWindow::printShown() {
    if (!st_.printers) {
        ReportPrintOutcome(chooser_, this, PrintOutcome::NoPrinter);
        return;
    }
    const PrintOutcome outcome = PrintSheetPage(*st_.printers, st_.settings(), *sheet_, sheet_->Layout.CurrentPage);
    ReportPrintOutcome(chooser_, this, outcome);
}

// Every page is its own print job; the page shown stays current.
void DataSheetWindow::printAll() {
    if (!st_.printers) {
        ReportPrintOutcome(chooser_, this, PrintOutcome::NoPrinter);
        return;
    }
    for (int p = 1; p <= sheet_->Layout.PageCount; ++p) {
        const PrintOutcome outcome = PrintSheetPage(*st_.printers, st_.settings(), *sheet_, p);
        if (outcome != PrintOutcome::Printed) {
            ReportPrintOutcome(chooser_, this, outcome);
            return;
        }
    }
}

// All pages as one PDF file on the current printer's page, drawn as on paper.
void DataSheetWindow::savePdf() {
    if (!sheet_) return;
    const std::optional<QString> path = chooser_.saveFile(this, qs(kPdfFilter), qs(kPdfSuggested));
    if (!path) return;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(*path);
    {
        const std::unique_ptr<QPrinter> current = MakePrinterOf(st_.printers);
        pdf.setPageLayout(current->pageLayout());
    }
    DataSheet onPaper = *sheet_;
    onPaper.Layout.SheetFontScale = 1;
    onPaper.Layout.ThinWidth = st_.settings().ThinLine;
    onPaper.Layout.ThickWidth = st_.settings().FrameLine;
    bool written = false;
    {
        QtPainterSurface surface(pdf);
        if (surface.isActive()) {
            written = true;
            for (int p = 1; p <= onPaper.Layout.PageCount && written; ++p) {
                if (p > 1 && !pdf.newPage()) {
                    written = false;
                    break;
                }
                onPaper.Layout.CurrentPage = p;
                onPaper.Layout.PageLabel = PageLabelOf(p, onPaper.Layout.PageCount);
                DrawSheetPageWithSummary(surface, onPaper, p);
            }
            surface.EndDoc();
            written = written && pdf.printerState() != QPrinter::Error;
        }
    }
    if (!written) ShowFileError(chooser_, this, ss(*path), msg::kCannotCreate);
}

void DataSheetWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace nchi
