// The print buttons of the histogram preview and the data sheet window on
// a real CUPS queue (scripts/print-queue sets it up): the dialogs answered
// by the test, the printing real. The queue turns every job into a PDF file,
// whose pages, size and ink are checked.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/analysis/statistics.h"
#include "render/data_sheet.h"
#include "render/figure.h"
#include "render/printer_service.h"
#include "render/printing.h"
#include "render/recording_surface.h"
#include "tests/core/large_project.h"
#include "tests/print/cups_queue.h"
#include "tests/render/list_fixture.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

// Prints from two preview windows to a real queue and compares the PDF files that come out with
// the same page drawn again on a RecordingSurface. init reads the queue from the environment and
// notes the files already in its folder, and cleanup removes the files that came later. Each test
// notes the files again just before it clicks print, so that waitForNew counts the output of that
// click. Recorded lines start at the printable area, so the printer's margins are added before ink
// is looked for on the rendered page.
class TestPrintWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewPrintsThePageAsShown();
    void sheetPrintsEveryPageAsAJobAndKeepsThePageShown();

private:
    CupsQueue queue_;
    QSet<QString> initial_;
};

namespace {

constexpr int kDpi = 100;
// 72 points to the inch of 25.4 mm: 210 mm of A4 width gives about 595.3 pt, 297 mm of height
// about 841.9 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// A session printing on the real queue, A4 portrait.
struct RealSession : Session {
    SystemPrinterService real;
    explicit RealSession(const CupsQueue& q) {
        state.printers = &real;
        // The chain stops at the first refusal, so size and orientation are set only once the
        // queue is selected; 9 is A4 and 1 is portrait.
        ready = real.Select(q.name.toStdString()) && real.SetPaperSize(9) && real.SetOrientation(1);
    }
    bool ready = false;
};


}  // namespace

void TestPrintWindows::init() {
    queue_ = CupsQueue::fromEnvironment();
    if (!queue_.skipReason.isEmpty()) QSKIP(qPrintable(queue_.skipReason));
    initial_ = queue_.files();
}

void TestPrintWindows::cleanup() {
    if (queue_.dir.isEmpty()) return;
    // Files noted in init are kept, since the queue's folder may hold output that does not belong
    // to the test.
    for (const QString& f : queue_.files())
        if (!initial_.contains(f)) QFile::remove(QDir(queue_.dir).filePath(f));
}

void TestPrintWindows::previewPrintsThePageAsShown() {
    RealSession s(queue_);
    QVERIFY2(s.ready, "the system does not list the queue");
    const NchiProject f = listFixtureProject();
    s.useBoringsAndStrata(f);
    s.window->menuItem(QStringLiteral("mnuHisto"))->trigger();
    PagePreviewWindow* v = figurePreview(s);
    QVERIFY(v);
    // shifted 20 mm to the right in the preview
    v->controls().stepBox->setText(QStringLiteral("10"));
    v->controls().moveButtons[PagePreviewWindow::MoveRight]->click();
    v->controls().moveButtons[PagePreviewWindow::MoveRight]->click();
    // Two clicks of 10 mm each, counted from the left page margin.
    QCOMPARE(frameOf(v).OriginX, s.p().PageMargin[0] + 20);

    const auto before = queue_.files();
    v->controls().commandButtons[PagePreviewWindow::CmdPrintShown]->click();
    const QStringList pdfs = queue_.waitForNew(before, 1);
    QCOMPARE(pdfs.size(), 1);
    const PdfInfo info = pdfInfo(pdfs[0]);
    QCOMPARE(info.pages, 1);
    // The tolerance of 3 pt is about 1 mm of paper.
    QVERIFY(std::abs(info.widthPt - 210 * kPtPerMm) < 3);
    QVERIFY(std::abs(info.heightPt - 297 * kPtPerMm) < 3);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);

    // where the page pass puts the axes on paper
    const PrinterPage pg = PageOf(*s.real.MakePrinter());
    FigureFrame frame = frameOf(v);
    // The frame is a copy, so the window keeps its zoom. With the scales at 1 the recorded
    // coordinates are millimetres on paper, while the 20 mm shift stays in the origin.
    frame.FigureScale = frame.FitZoom = frame.PageScale = 1;
    // The axes are picked out by their line width below, so the print widths must be set before
    // the page is drawn.
    SetLineWidths(frame, s.state.settings(), FrameTarget::Print);
    RecordingSurface rec(pg.PrintableWidthMm, pg.PrintableHeightMm);
    const StatisticsResult stats = RunStatistics(s.p(), s.state.settings().MaxData);
    QCOMPARE(DrawFigurePage(rec, FigureContext{
            .Project = s.p(), .Settings = s.state.settings(), .Stats = stats, .Frame = frame, .RecomputeGrid = true}),
        FigureOutcome::Drawn);
    const QImage image = renderPage(pdfs[0], 1, kDpi);
    QVERIFY(!image.isNull());
    const auto axes = longestLines(rec, s.state.settings().BoldLine, 6);
    // Without this an empty list would skip the loop and the test would pass with no ink checked.
    QVERIFY(!axes.empty());
    for (const Primitive& l : axes) {
        // The middle of the line, moved from the printable area to the sheet: with a left margin
        // of 5 mm, a line from 0 to 100 mm is looked for at 55 mm.
        const double x = pg.LeftMarginMm + (l.x1 + l.x2) / 2, y = pg.TopMarginMm + (l.y1 + l.y2) / 2;
        QVERIFY2(inkNear(image, x, y, kDpi), qPrintable(QStringLiteral("no ink at %1, %2 mm").arg(x).arg(y)));
    }
}

void TestPrintWindows::sheetPrintsEveryPageAsAJobAndKeepsThePageShown() {
    RealSession s(queue_);
    QVERIFY2(s.ready, "the system does not list the queue");
    const PrinterPage pg = PageOf(*s.real.MakePrinter());
    const QString folder = s.path(QStringLiteral("big"));
    QDir().mkpath(folder);
    // the fewest rows that fill three pages of this printer
    NchiProject big;
    int pages = 0;
    // Stops as soon as the sheet has three pages, with big holding that project; if no row count
    // up to 198 gives three, the comparison after the loop fails.
    for (int rows = 4; rows < 200 && pages != 3; rows += 2) {
        big = writeLargeProject(folder.toStdString(), rows);
        pages = BuildSheet(big, s.state.settings(), pg.PrintableWidthMm, pg.PrintableHeightMm).Layout.PageCount;
    }
    QCOMPARE(pages, 3);
    s.useBoringsAndStrata(big);
    s.window->menuItem(QStringLiteral("mnuTable"))->trigger();
    PagePreviewWindow* w = sheetPreview(s);
    QVERIFY(w);
    QCOMPARE(w->pageCount(), 3);
    // Leaves the first page, so that the check after printing can tell a kept page from a return
    // to the start.
    w->controls().commandButtons[PagePreviewWindow::CmdNext]->click();
    QCOMPARE(w->currentPage(), 2);

    const auto before = queue_.files();
    w->controls().commandButtons[PagePreviewWindow::CmdPrintAll]->click();
    const QStringList pdfs = queue_.waitForNew(before, 3);
    QCOMPARE(pdfs.size(), 3);
    for (const QString& pdf : pdfs) {
        const PdfInfo info = pdfInfo(pdf);
        // Three files of one page each show that every page went out as its own job.
        QCOMPARE(info.pages, 1);
        QVERIFY(std::abs(info.widthPt - 210 * kPtPerMm) < 3);
    }
    QCOMPARE(w->currentPage(), 2);
    // One more step reaches page 3, so the window still counts from page 2 after printing.
    w->controls().commandButtons[PagePreviewWindow::CmdNext]->click();
    QCOMPARE(w->currentPage(), 3);

    // the frame of page 2 where the drawing puts it
    DataSheet sheet = BuildSheet(s.p(), s.state.settings(), pg.PrintableWidthMm, pg.PrintableHeightMm);
    // The widths go into the layout before drawing, because the frame is found by its FrameLine
    // width afterwards.
    sheet.Layout.ThinWidth = s.state.settings().ThinLine;
    sheet.Layout.ThickWidth = s.state.settings().FrameLine;
    RecordingSurface rec(pg.PrintableWidthMm, pg.PrintableHeightMm);
    DrawSheetPageWithSummary(rec, sheet, 2);
    // The second new file is taken as page 2, which relies on waitForNew listing the files in the
    // order of the jobs.
    const QImage image = renderPage(pdfs[1], 1, kDpi);
    QVERIFY(!image.isNull());
    for (const Primitive& l : longestLines(rec, s.state.settings().FrameLine, 4)) {
        const double x = pg.LeftMarginMm + (l.x1 + l.x2) / 2, y = pg.TopMarginMm + (l.y1 + l.y2) / 2;
        QVERIFY2(inkNear(image, x, y, kDpi), qPrintable(QStringLiteral("no ink at %1, %2 mm").arg(x).arg(y)));
    }
}

QTEST_MAIN(TestPrintWindows)
#include "test_print_windows.moc"
