// Printing on a real CUPS queue: the printer service sees the queue, the
// remembered settings reach it, and the figure and sheet pages arrive as the
// PDF files the queue writes, with the page size, orientation and ink where
// the page drawing puts it.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "batch/batch.h"
#include "core/formats/settings_file.h"
#include "core/analysis/statistics.h"
#include "render/data_sheet.h"
#include "render/figure.h"
#include "render/ground_constants_page.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "render/output_registry.h"
#include "render/printing.h"
#include "render/recording_surface.h"
#include "tests/core/large_project.h"
#include "tests/print/cups_queue.h"
#include "tests/render/list_fixture.h"

using namespace nchi;
using nchi::test::CupsQueue;

namespace {

// At 100 dots per inch one pixel is 0.254 mm, so the default radius of 3 pixels in inkNear lets a
// line sit about 0.76 mm off before a check fails.
constexpr int kDpi = 100;
// A point is 1/72 inch. A4 is 210 x 297 mm, which gives about 595.3 x 841.9 points.
constexpr double kPtPerMm = 72.0 / 25.4;

// Holds one printer service and one set of settings, both pointed at the test queue, so a paper
// change made by a test counts for every later call in it. SetUp notes which PDF files were there
// before and TearDown removes the difference.
class PrintTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here and the test body does not run, but TearDown still does. The
    // queue must be selected before a test changes paper or orientation.
    void SetUp() override {
        queue = CupsQueue::fromEnvironment();
        if (!queue.skipReason.isEmpty()) GTEST_SKIP() << queue.skipReason.toStdString();
        ASSERT_TRUE(printers.Select(queue.name.toStdString())) << "the system does not list the queue";
        settings.ApliPrinter = queue.name.toStdString();
        // Taken before the test prints, because TearDown treats each file missing from this set as
        // made by the test.
        initial = queue.files();
    }

    // The files this test made go again.
    void TearDown() override {
        // A QDir made from an empty path stands for the working directory, so without this return
        // the loop would delete PDF files there.
        if (queue.dir.isEmpty()) return;
        for (const QString& f : queue.files())
            if (!initial.contains(f)) QFile::remove(QDir(queue.dir).filePath(f));
    }

    // Call this before page(), which reads the service's values at that moment. The assertions
    // return from this helper only: a refused size leaves the orientation unset and marks the test
    // as failed, yet the caller goes on.
    void setPaper(int code, int orientation) {
        ASSERT_TRUE(printers.SetPaperSize(code));
        ASSERT_TRUE(printers.SetOrientation(orientation));
    }

    // Makes a new printer for each call, so the returned margins and sizes belong to the paper set
    // last and do not follow later changes.
    PrinterPage page() { return PageOf(*printers.MakePrinter()); }

    CupsQueue queue;
    QSet<QString> initial;
    SystemPrinterService printers;
    AppSettings settings;
};


// Grows each primitive's bounding box by `mm` and asks whether the point is in one of them.
// Endpoints may come in either order, hence min and max: a line from x = 30 to x = 10 with 4 mm
// covers 6 to 34. A sloping line blocks its whole box, which errs towards answering false.
bool nothingRecordedNear(const RecordingSurface& rec, double x, double y, double mm) {
    return std::none_of(rec.primitives.begin(), rec.primitives.end(), [&](const Primitive& p) {
        const double left = std::min(p.x1, p.x2) - mm, right = std::max(p.x1, p.x2) + mm;
        const double top = std::min(p.y1, p.y2) - mm, bottom = std::max(p.y1, p.y2) + mm;
        return x >= left && x <= right && y >= top && y <= bottom;
    });
}

}  // namespace

TEST_F(PrintTest, TheQueueTakesTheRememberedSettings) {
    const auto all = printers.Printers();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const PrinterDevice& d) { return d.Name == queue.name.toStdString(); });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(it, all.end());
    EXPECT_FALSE(it->Driver.empty());

    settings.PrinterApplyFlag = 1;
    settings.ApliPSize = 8;  // A3
    settings.ApliPOrient = kOrientLandscape;
    settings.PrintCopies = 2;
    printers.FollowDefault();
    ApplyPrinterSettings(settings, printers);
    EXPECT_EQ(printers.Current().Name, queue.name.toStdString());
    PrinterValues v = printers.CurrentValues();
    EXPECT_EQ(v.PaperSize, 8);
    EXPECT_EQ(v.Orientation, kOrientLandscape);
    EXPECT_EQ(v.Copies, 2);
    const PrinterPage p = page();
    // There are 1440 twips to the inch. The width is the long side of A3 because the landscape
    // orientation is already part of the page.
    EXPECT_NEAR(p.PaperWidthTwips / 1440.0 * 25.4, 420, 1.5);
    EXPECT_NEAR(p.PaperHeightTwips / 1440.0 * 25.4, 297, 1.5);

    // unsupported values leave the others applied
    settings.ApliPSize = 0;
    settings.ApliPBin = 13;
    // The orientation differs from the one applied above, so the check cannot pass on a value left
    // over from the first round.
    settings.ApliPOrient = kOrientPortrait;
    ApplyPrinterSettings(settings, printers);
    v = printers.CurrentValues();
    EXPECT_EQ(v.Orientation, kOrientPortrait);

    // with the flag down nothing is applied
    settings.PrinterApplyFlag = 0;
    // Asks for the opposite of the current orientation, so a portrait result shows that the call
    // changed nothing.
    settings.ApliPOrient = kOrientLandscape;
    ApplyPrinterSettings(settings, printers);
    EXPECT_EQ(printers.CurrentValues().Orientation, kOrientPortrait);
}

TEST_F(PrintTest, FigurePageArrivesWithItsAxesWhereTheyAreDrawn) {
    setPaper(9, kOrientPortrait);
    NchiProject project = test::listFixtureProject();
    const StatisticsResult stats = RunStatistics(project, settings.MaxData);
    const PrinterPage pg = page();
    FigureFrame frame = PlainPageFrame(project, settings, pg.PrintableWidthMm, pg.PrintableHeightMm, 1);
    // Moves the figure off its default place, so the print must honour the frame it is given. It
    // also opens the blank strip checked at the end.
    frame.OriginX += 20;  // panned 20 mm to the right in the preview

    // what the page pass draws, in mm of the printable area
    RecordingSurface rec(pg.PrintableWidthMm, pg.PrintableHeightMm);
    // The recording pass works on a copy, so the print below starts from the panned frame exactly
    // as it stands here.
    FigureFrame recorded = frame;
    ASSERT_EQ(DrawFigurePage(rec, FigureContext{
            .Project = project, .Settings = settings, .Stats = stats, .Frame = recorded, .RecomputeGrid = true}),
        FigureOutcome::Drawn);

    // Must come before the print call. A file already in this set would not count as new, and
    // waitForNew would run into its two-minute limit.
    const auto before = queue.files();
    // Starts as something other than Drawn, so the check below passes only if the print call
    // stores its outcome here.
    FigureOutcome drawn = FigureOutcome::NoBlock;
    ASSERT_EQ(PrintFigurePage(printers, settings, project, stats, frame, 100, &drawn), PrintOutcome::Printed);
    EXPECT_EQ(drawn, FigureOutcome::Drawn);
    const QStringList pdfs = queue.waitForNew(before, 1);
    ASSERT_EQ(pdfs.size(), 1);

    const test::PdfInfo info = test::pdfInfo(pdfs[0]);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.widthPt, 210 * kPtPerMm, 3);
    EXPECT_NEAR(info.heightPt, 297 * kPtPerMm, 3);

    const QImage image = test::renderPage(pdfs[0], 1, kDpi);
    ASSERT_FALSE(image.isNull());
    const auto axes = test::longestLines(rec, settings.BoldLine, 6);
    ASSERT_FALSE(axes.empty());
    for (const Primitive& l : axes) {
        // The recording measures from the corner of the printable area and the picture from the
        // corner of the sheet, so the margins are added. The middle of the line is tested: with a
        // 5 mm margin, a midpoint at 100 mm is looked for at 105 mm, pixel 413.
        const double x = pg.LeftMarginMm + (l.x1 + l.x2) / 2, y = pg.TopMarginMm + (l.y1 + l.y2) / 2;
        SCOPED_TRACE(testing::Message() << "line at " << x << ", " << y << " mm");
        EXPECT_TRUE(test::inkNear(image, x, y, kDpi));
    }
    // the strip between the printable edge and the panned figure stays white
    const double blankX = frame.OriginX / 2, blankY = pg.PrintableHeightMm / 2;
    // Confirms that the recording has nothing within 4 mm of the point. That is wider than the
    // area inkNear searches, so a neighbouring line cannot be mistaken for ink in the strip.
    ASSERT_TRUE(nothingRecordedNear(rec, blankX, blankY, 4));
    EXPECT_FALSE(test::inkNear(image, pg.LeftMarginMm + blankX, pg.TopMarginMm + blankY, kDpi));
}

TEST_F(PrintTest, EverySheetPageIsAJobOfItsOwnOnLandscapePaper) {
    setPaper(9, kOrientLandscape);
    QTemporaryDir dir;
    const PrinterPage pg = page();
    ASSERT_GT(pg.PrintableWidthMm, pg.PrintableHeightMm);
    // the fewest rows that fill three pages
    NchiProject project;
    DataSheet sheet;
    // Stops at the first row count giving exactly three pages. If the count jumped past three or
    // never got there, the loop would end after 198 rows and the assertion below would report it.
    for (int rows = 4; rows < 200 && sheet.Layout.PageCount != 3; rows += 2) {
        project = test::writeLargeProject(dir.path().toStdString(), rows);
        sheet = BuildSheet(project, settings, pg.PrintableWidthMm, pg.PrintableHeightMm);
    }
    ASSERT_EQ(sheet.Layout.PageCount, 3);

    const auto before = queue.files();
    for (int p = 1; p <= 3; ++p) ASSERT_EQ(PrintSheetPage(printers, settings, sheet, p), PrintOutcome::Printed);
    // The files come back sorted by job number and the pages were sent in order, so pdfs[0] below
    // is page 1.
    const QStringList pdfs = queue.waitForNew(before, 3);
    ASSERT_EQ(pdfs.size(), 3);
    // CUPS prints a landscape job turned onto portrait A4 paper
    for (const QString& pdf : pdfs) {
        SCOPED_TRACE(pdf.toStdString());
        const test::PdfInfo info = test::pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        // The file may be stored upright or on its side, so the shorter and longer sides are
        // compared instead of width and height.
        EXPECT_NEAR(std::min(info.widthPt, info.heightPt), 210 * kPtPerMm, 3);
        EXPECT_NEAR(std::max(info.widthPt, info.heightPt), 297 * kPtPerMm, 3);
    }
    // the table's frame of the first page where the drawing puts it, the
    // page turned one way or the other
    DataSheet onPaper = sheet;
    // The recorded copy takes its line widths from the settings, so the frame is recorded
    // FrameLine dots wide and longestLines can pick it out by that width.
    onPaper.Layout.ThinWidth = settings.ThinLine;
    onPaper.Layout.ThickWidth = settings.FrameLine;
    RecordingSurface rec(pg.PrintableWidthMm, pg.PrintableHeightMm);
    DrawSheetPageWithSummary(rec, onPaper, 1);
    const QImage image = test::renderPage(pdfs[0], 1, kDpi);
    ASSERT_FALSE(image.isNull());
    const bool landscapeSheet = image.width() > image.height();
    const auto frameLines = test::longestLines(rec, settings.FrameLine, 4);
    ASSERT_FALSE(frameLines.empty());
    // Turning needs the whole sheet, not the printable area. On a sheet of 297 x 210 mm the point
    // (50, 30) lands at (180, 50) when turned clockwise and at (30, 247) when turned
    // anticlockwise.
    const double W = pg.PaperWidthTwips / 1440 * 25.4, H = pg.PaperHeightTwips / 1440 * 25.4;
    int found[3] = {0, 0, 0};  // as it is, turned clockwise, turned anticlockwise
    for (const Primitive& l : frameLines) {
        const double x = pg.LeftMarginMm + (l.x1 + l.x2) / 2, y = pg.TopMarginMm + (l.y1 + l.y2) / 2;
        found[0] += landscapeSheet && test::inkNear(image, x, y, kDpi);
        found[1] += !landscapeSheet && test::inkNearTurned(image, x, y, W, H, true, kDpi);
        found[2] += !landscapeSheet && test::inkNearTurned(image, x, y, W, H, false, kDpi);
    }
    // One single turn has to explain every frame line. Four lines split two and two between the
    // directions give a maximum of 2 and fail.
    EXPECT_EQ(*std::max_element(found, found + 3), static_cast<int>(frameLines.size()))
        << found[0] << " " << found[1] << " " << found[2];
}

TEST_F(PrintTest, BatchPrintsTheFiguresAndEachSheetPage) {
    QTemporaryDir dir;
    NchiProject project = test::listFixtureProject();
    const std::string tvg = (dir.path() + QStringLiteral("/p.TVG")).toStdString();
    ASSERT_TRUE(WriteSettingsFile(tvg, project));
    setPaper(9, kOrientPortrait);
    const PrinterPage pg = page();
    const int pages = BuildSheet(project, settings, pg.PrintableWidthMm, pg.PrintableHeightMm).Layout.PageCount;
    ASSERT_GE(pages, 1);

    const auto before = queue.files();
    std::ostringstream out, err;
    const int status = runBatch({tvg, "--printer", queue.name.toStdString(), "--print", "--paper", "A4", "--portrait"},
                                out, err, (dir.path() + QStringLiteral("/")).toStdString());
    EXPECT_EQ(status, kBatchOk) << err.str();
    // every page of every registered output, each a job of its own on the
    // paper its output lays it on (the histogram figure and the sheet on
    // the A4 asked for, the boring logs on A4, a section on A3)
    const StatisticsResult stats = RunStatistics(project, 200);
    const QPageLayout layout = printers.MakePrinter()->pageLayout();
    std::vector<double> widthsPt;
    for (const OutputKind& kind : Outputs()) {
        const std::unique_ptr<PagedOutput> output =
            kind.Make(OutputInput{.Project = project, .Settings = settings, .Stats = stats, .Page = layout});
        // a project without a geological section has no section page
        for (int i = 1; i <= output->pageCount(); ++i) {
            // the queue lays a landscape page on standing paper, turned
            const QRectF paper = output->pageLayout(i).fullRect(QPageLayout::Point);
            widthsPt.push_back(std::min(paper.width(), paper.height()));
        }
    }
    ASSERT_GE(static_cast<int>(widthsPt.size()), 2 + pages);
    const int expected = static_cast<int>(widthsPt.size());
    const QStringList pdfs = queue.waitForNew(before, expected);
    ASSERT_EQ(pdfs.size(), expected);
    std::vector<double> printedPt;
    for (const QString& pdf : pdfs) {
        SCOPED_TRACE(pdf.toStdString());
        const test::PdfInfo info = test::pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        printedPt.push_back(info.widthPt);
    }
    // the jobs arrive in any order: the same widths, each within 3 pt
    std::sort(widthsPt.begin(), widthsPt.end());
    std::sort(printedPt.begin(), printedPt.end());
    for (size_t i = 0; i < widthsPt.size(); ++i) EXPECT_NEAR(printedPt[i], widthsPt[i], 3) << i;
}
