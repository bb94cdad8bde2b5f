// The histogram preview: the picture on opening, zoom and pan, the print
// job, the saved files and the message of a page without strata.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include "render/fonts.h"
#include "tests/render/list_fixture.h"
#include "ui/print_support.h"
#include "ui/ui_text.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

// Drives the histogram preview through its own buttons and text boxes and checks the outcome in
// the figure's frame (scales, origin, pan), the picture on screen, the PDFs of print jobs and
// saved pages, and the calls the fake chooser has logged. Each test builds its own Preview, which
// fills the project of a fresh session, sends print jobs to a temporary folder and opens the
// window, so no window state passes from one test to the next. Expected frame values are worked
// out from the page margin and the scale read just after opening, not from fixed pixel sizes. PDFs
// are measured and rasterised by the external programs pdfinfo and pdftoppm, which must be on the
// path for those checks to pass.
class TestView : public QObject {
    Q_OBJECT
private slots:
    void openingShowsThePageInPaperProportions();
    void viewSizeIsApartFromThePrintZoom();
    void zoomPanAndCentreSteps();
    void zoomTypedWithoutEnterServesTheNextPanAndPrint();
    void invalidZoomLeavesTheFigure();
    void printMakesOneJobAndKeepsTheFrame();
    void savedFilesFollowTheExtension();
    void cancelledSaveLeavesNoFile();
    void pageWithoutStrataShowsTheMessageOnEveryPass();
    void closingDiscardsTheState();
    void printWithoutPrinterTellsTheUser();
};

namespace {

// A session whose project has the list fixture's borings and strata, with
// the preview opened from the main window's figure command.
struct Preview {
    Session s;
    QTemporaryDir jobs;
    // Not owned, and left dangling once the window is deleted; open() has to run again before it
    // is used after a close.
    PagePreviewWindow* v = nullptr;

    // The strata must be in the project before open(), as the page is drawn on opening. With false
    // the project keeps its starting state, which has no strata, and the first message comes
    // during construction.
    explicit Preview(bool strata = true) {
        if (strata) {
            const NchiProject f = listFixtureProject();
            s.useBoringsAndStrata(f);
        }
        s.printers->jobDir = jobs.path();
        open();
    }
    // Runs the menu command and then looks the window up again, so v is null if no preview came up
    // and is the same pointer if one was already open.
    void open() {
        s.window->menuItem(QStringLiteral("mnuHisto"))->trigger();
        v = figurePreview(s);
    }
    const PagePreviewWindow::Controls& c() const { return v->controls(); }
    // The left page margin in mm, which is the figure's OriginX as long as nothing has been
    // panned.
    float margin() const { return s.state.project().PageMargin[0]; }
    // Replaces the box's text as a user does: coming into the box selects
    // it all.
    void type(QLineEdit* box, const QString& text) const {
        // A box that already has the focus would get no new focus event and so would not select
        // its text; the keys would then add to the old text instead of replacing it. Moving the
        // focus to the close button does not press it.
        if (box->hasFocus()) c().commandButtons[PagePreviewWindow::CmdClose]->setFocus(Qt::TabFocusReason);
        focus(box);
        QTest::keyClicks(box, text);
    }
    // Return is what applies the zoom at once; type() alone leaves the figure as it is until a
    // pan.
    void enterZoom(const QString& text) const {
        type(c().zoomBox, text);
        QTest::keyClick(c().zoomBox, Qt::Key_Return);
    }
    void click(int i) const { c().moveButtons[static_cast<size_t>(i)]->click(); }
    // The print jobs' files in the order they were made.
    QStringList jobFiles() const {
        QStringList files = QDir(jobs.path()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        // Sorts by number, since by name job-10.pdf would come before job-2.pdf. For "job-10.pdf",
        // mid(4) gives "10.pdf" and chopped(4) leaves "10".
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
        });
        for (QString& f : files) f = jobs.filePath(f);
        return files;
    }
};

// Indexes into moveButtons; the order is that of the buttons' array (←, ↓, ↑, →, ◎), not of their
// places in the window.
enum { Left = 0, Down = 1, Up = 2, Right = 3, Centre = 4 };

struct PdfPage {
    int pages = 0;
    double width = 0, height = 0;  // points
};
// Reads the page count and size out of pdfinfo's text output. If the program does not start or the
// file is no PDF, neither pattern matches and the zeros stay, so isA4() fails instead of passing
// by accident.
PdfPage pdfInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    // -1 waits without a time limit; a program that cannot be started still returns at once.
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    PdfPage info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}
// A4 in points is 210 / 25.4 * 72 = 595.28 by 297 / 25.4 * 72 = 841.89; half a point is left for
// rounding. A second page also fails the check.
bool isA4(const PdfPage& page) {
    return page.pages == 1 && std::abs(page.width - 595.28) < 0.5 && std::abs(page.height - 841.89) < 0.5;
}

// The first page of a PDF at 50 dpi (or as asked).
QImage raster(const QString& pdf, int dpi = 50) {
    // The PNG is written beside the PDF, as in "job-1.pdf.raster.png". That name does not end in
    // .pdf, so jobFiles() does not count it as a job.
    const QString prefix = pdf + QStringLiteral(".raster");
    QProcess p;
    // With -singlefile only one page is written and no page number is added to the name, so the
    // result is exactly prefix plus ".png".
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefix});
    p.waitForFinished(-1);
    // One common pixel format makes images from different sources comparable with ==. A failed run
    // gives a null image, and two null images are equal, so a caller should also check that there
    // is a picture.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The leftmost column with ink in a band of rows; -1 when there is none.
int leftmostInk(const QImage& image, int top, int bottom) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
    return -1;
}
bool hasInk(const QImage& image) { return leftmostInk(image, 0, image.height()) >= 0; }

// Returns fewer than n bytes for a shorter file and none when the file cannot be opened, so a
// comparison with a file signature then fails.
QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

}  // namespace

void TestView::openingShowsThePageInPaperProportions() {
    Preview pv;
    QVERIFY(pv.v);
    const PagePreviewWindow::Controls& c = pv.c();
    QCOMPARE(pv.v->windowTitle(), QStringLiteral("プレビュー"));

    struct Row {
        QWidget* w;
        const char* name;
        const char* caption;
        double size;
        bool bold;
    };
    // Caption means the text of a button or label, or the content of an edit box; "100" and "10"
    // are therefore the starting zoom and pitch.
    const Row rows[] = {
        {c.commandButtons[PagePreviewWindow::CmdPrintShown], "commandButtons_2", "印刷(&P)", 9.75, false},
        {c.commandButtons[PagePreviewWindow::CmdClose], "commandButtons_4", "閉じる(&C)", 9.75, false},
        {c.zoomBox, "zoomBox", "100", 9.75, false},
        {c.percentLabel, "percentLabel", "％", 9.75, false},
        {c.moveButtons[0], "Move_0", "←", 8.25, true},
        {c.moveButtons[1], "Move_1", "↓", 8.25, true},
        {c.moveButtons[4], "Move_4", "◎", 9, true},
        {c.moveButtons[2], "Move_2", "↑", 8.25, true},
        {c.moveButtons[3], "Move_3", "→", 8.25, true},
        {c.stepLabel, "stepLabel", "ピッチ", 8.25, false},
        {c.stepBox, "stepBox", "10", 9.75, false},
        {c.stepUnitLabel, "stepUnitLabel", "mm", 8.25, false},
        {c.saveButton, "saveButton", "bmp出力(&B)", 9.75, false},
    };
    // Asked of fontFor() and not written out, because the family that is really used depends on
    // the fonts installed.
    const QString family = fontFor("ＭＳ Ｐゴシック", 9).family();
    for (const Row& r : rows) {
        QVERIFY2(r.w, r.name);
        QCOMPARE(r.w->objectName(), QString::fromUtf8(r.name));
        QString caption;
        if (auto* b = qobject_cast<QPushButton*>(r.w)) caption = b->text();
        if (auto* l = qobject_cast<QLabel*>(r.w)) caption = l->text();
        if (auto* e = qobject_cast<QLineEdit*>(r.w)) caption = e->text();
        QCOMPARE(caption, QString::fromUtf8(r.caption));
        QCOMPARE(r.w->font().family(), family);
        QCOMPARE(r.w->font().pointSizeF(), r.size);
        QCOMPARE(r.w->font().bold(), r.bold);
        QVERIFY2(pv.v->rect().contains(r.w->geometry()), r.name);
    }
    QCOMPARE(c.zoomBox->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    // The picture's interior has the paper's proportions (A4 portrait) and
    // shows the whole page width at 100 %.
    const QImage& pic = pv.v->picture();
    QCOMPARE(c.pictureFrame->contentsRect().size(), pic.size());
    // One pixel of slack, as width and height are whole numbers.
    QVERIFY(std::abs(pic.width() - pic.height() * 210.0 / 297.0) <= 1);
    // pictureToPaper is the picture's size relative to the paper at the picture's own resolution.
    // At 96 dpi (about 3780 dots per metre) 210 mm are 794 dots, so a picture 635 pixels wide
    // would have a factor of about 0.8.
    QVERIFY(std::abs(pv.v->pictureToPaper() * 210.0 * pic.dotsPerMeterX() / 1000.0 - pic.width()) < 0.5);
    const int screenHeight = QApplication::primaryScreen()->geometry().height();
    QVERIFY(pv.v->height() <= 0.9 * screenHeight && pv.v->height() > 0.8 * screenHeight);

    const FigureFrame& f = frameOf(pv.v);
    // At 100 % the histograms and the rest of the page share one scale; a zoom later changes
    // FigureScale and leaves PageScale alone.
    QCOMPARE(f.FigureScale, pv.v->pictureToPaper());
    QCOMPARE(f.PageScale, pv.v->pictureToPaper());
    QCOMPARE(f.OriginX, pv.margin());
    QCOMPARE(f.PanY, 0.0f);
    QCOMPARE(f.PageTopY, 287.0f - pv.s.p().PageMargin[1] - 3);  // the fake printer's A4 less 5 mm margins
    QVERIFY(hasInk(pic));
    QCOMPARE(pv.s.chooser.count(QStringLiteral("message")), 0);

    // A box that gets the focus has all of its text selected.
    for (QLineEdit* box : {c.zoomBox, c.stepBox}) {
        focus(box);
        QCOMPARE(box->selectedText(), box->text());
    }
}

// The picture is shown as large as the window allows (or as wide, or at a
// percentage of the paper's own size: A4 at 96 dots per inch is 794 pixels
// wide at 100 %), whatever zoom the page is printed at; the drawing itself
// is not laid out again.
void TestView::viewSizeIsApartFromThePrintZoom() {
    Preview pv;
    const PagePreviewWindow::Controls& c = pv.c();
    QVERIFY(c.viewBox);
    QCOMPARE(c.viewBox->currentText(), QStringLiteral("ページ全体"));
    const QImage drawn = pv.v->picture();
    const float toPaper = pv.v->pictureToPaper();
    QCOMPARE(pv.v->viewScale(), 1.0);  // as opened: one pixel a pixel of the picture

    pv.v->resize(pv.v->width() + 300, pv.v->height() + 200);
    QApplication::processEvents();
    const QSize area = c.pictureArea->size();
    QVERIFY(pv.v->viewScale() > 1.0);
    // The contents rectangle leaves out the frame's border, so this is the picture's size alone.
    const QSize shown = c.pictureFrame->contentsRect().size();
    QVERIFY(shown.width() <= area.width() && shown.height() <= area.height());
    QVERIFY(shown.height() >= area.height() - 6 || shown.width() >= area.width() - 6);  // fills one way

    c.viewBox->setCurrentText(QStringLiteral("幅に合わせる"));
    QVERIFY(c.pictureFrame->width() <= area.width());
    QVERIFY(c.pictureFrame->width() >= area.width() - 30);

    c.viewBox->setCurrentText(QStringLiteral("100%"));
    const double realWidth = 210 / 25.4 * pv.v->logicalDpiX();  // 793.7 at 96 dpi
    QVERIFY2(std::abs(c.pictureFrame->contentsRect().width() - realWidth) <= 2,
             qPrintable(QString::number(c.pictureFrame->contentsRect().width())));

    // the print zoom and the drawing are as they were
    QCOMPARE(c.zoomBox->text(), QStringLiteral("100"));
    QCOMPARE(pv.v->shownZoom(), 100.0f);
    QCOMPARE(pv.v->pictureToPaper(), toPaper);
    QCOMPARE(pv.v->picture(), drawn);
}

void TestView::zoomPanAndCentreSteps() {
    Preview pv;
    const float r = pv.v->pictureToPaper(), m = pv.margin();
    const float top = frameOf(pv.v).PageTopY;
    // A deep copy, held until ◎ at the end has to bring back the same pixels.
    const QImage opening = pv.v->picture().copy();

    struct Step {
        const char* what;
        std::function<void()> act;
        // The state expected after the step: zoom as a factor, originX and panY in mm.
        float zoom, originX, panY;
    };
    // Each step starts from the state the last one left, so their order matters. With pitch 10,
    // three ← take the origin to m - 30; with pitch 5, ↑ gives a pan of 5 and two ↓ give 5 - 10 =
    // -5; two → then give m - 30 + 10 = m - 20. ◎ resets zoom, origin and pan together.
    const std::vector<Step> steps = {
        {"zoom 200", [&] { pv.enterZoom(QStringLiteral("200")); }, 2, m, 0},
        {"three ←", [&] { for (int i = 0; i < 3; ++i) pv.click(Left); }, 2, m - 30, 0},
        {"pitch 5, ↑", [&] { pv.type(pv.c().stepBox, QStringLiteral("5")); pv.click(Up); }, 2, m - 30, 5},
        {"two ↓", [&] { pv.click(Down); pv.click(Down); }, 2, m - 30, -5},
        {"zoom 150 keeps the pan", [&] { pv.enterZoom(QStringLiteral("150")); }, 1.5f, m - 30, -5},
        {"two →", [&] { pv.click(Right); pv.click(Right); }, 1.5f, m - 20, -5},
        {"◎", [&] { pv.click(Centre); }, 1, m, 0},
    };
    QImage before = opening;
    for (const Step& st : steps) {
        st.act();
        const FigureFrame& f = frameOf(pv.v);
        QVERIFY2(std::abs(f.FigureScale - r * st.zoom) < 1e-5f, st.what);
        QVERIFY2(std::abs(f.FitZoom - st.zoom) < 1e-5f, st.what);
        // The page around the histograms keeps its scale at every zoom, and its top edge stays
        // where it was.
        QVERIFY2(f.PageScale == r, st.what);
        QVERIFY2(f.OriginX == st.originX, st.what);
        QVERIFY2(f.PanY == st.panY, st.what);
        QVERIFY2(f.PageTopY == top, st.what);
        // Compared with the step just before, so a frame that changed without a redraw is caught.
        QVERIFY2(pv.v->picture() != before, st.what);
        before = pv.v->picture().copy();
    }
    // Enter ran the zoom and went no further.
    QCOMPARE(pv.c().zoomBox->text(), QStringLiteral("100"));
    // "◎" brings back the page exactly as it opened.
    QCOMPARE(pv.v->picture(), opening);
    QCOMPARE(pv.s.chooser.count(QStringLiteral("message")), 0);
}

void TestView::zoomTypedWithoutEnterServesTheNextPanAndPrint() {
    Preview pv;
    const float r = pv.v->pictureToPaper(), m = pv.margin();

    pv.type(pv.c().zoomBox, QStringLiteral("300"));
    QCOMPARE(frameOf(pv.v).FigureScale, r);  // not until a pan or Enter
    // A pan first takes over the zoom in the box and then moves by the pitch: 300 % gives three
    // times the opening scale, and the origin goes from m to m + 10.
    pv.click(Right);
    QVERIFY(std::abs(frameOf(pv.v).FigureScale - 3 * r) < 1e-5f);
    QCOMPARE(frameOf(pv.v).OriginX, m + 10);

    // Print: a zoom typed without Enter prints at that zoom; a text that is
    // no zoom prints at the zoom shown.
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();  // 300, shown
    pv.type(pv.c().zoomBox, QStringLiteral("120"));
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();  // 120, typed
    // The zoom shown is still 300, since printing at 120 did not change the view. So the first and
    // third jobs must match and the second must differ.
    pv.type(pv.c().zoomBox, QStringLiteral("abc"));
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();  // 300 again
    const QStringList jobs = pv.jobFiles();
    QCOMPARE(jobs.size(), 3);
    const QImage shown = raster(jobs[0]);
    // Makes sure there is a real page to compare; two failed or blank rasters would be equal too.
    QVERIFY(!shown.isNull() && hasInk(shown));
    QVERIFY(raster(jobs[1]) != shown);
    QCOMPARE(raster(jobs[2]), shown);
    QVERIFY(std::abs(frameOf(pv.v).FigureScale - 3 * r) < 1e-5f);
}

void TestView::invalidZoomLeavesTheFigure() {
    Preview pv;
    const float r = pv.v->pictureToPaper();
    pv.enterZoom(QStringLiteral("200"));
    // Copied by value, because frameOf() returns a reference to the live frame, which would follow
    // each change.
    const FigureFrame before = frameOf(pv.v);
    const QImage picture = pv.v->picture().copy();
    // Zero, a negative number, a word and a number too large for a double: none of them may become
    // the zoom.
    for (const char* text : {"0", "-50", "abc", "", "1e999"}) {
        pv.enterZoom(QString::fromUtf8(text));
        QVERIFY2(frameOf(pv.v).FigureScale == before.FigureScale, text);
        QVERIFY2(frameOf(pv.v).FitZoom == before.FitZoom, text);
        QVERIFY2(pv.v->picture() == picture, text);
        // the next pan keeps the zoom shown
        pv.click(Down);
        // Down and Up cancel out (0 - 10 + 10), so the picture must come back unchanged. Each pan
        // also reads the box with the bad text in it and has to fall back on the 200 % shown.
        pv.click(Up);
        QVERIFY2(std::abs(frameOf(pv.v).FigureScale - 2 * r) < 1e-5f, text);
        QVERIFY2(pv.v->picture() == picture, text);
    }
    // a pitch that is no number moves nothing
    pv.type(pv.c().stepBox, QStringLiteral("x"));
    pv.click(Left);
    QCOMPARE(frameOf(pv.v).OriginX, before.OriginX);
}

void TestView::printMakesOneJobAndKeepsTheFrame() {
    Preview pv;
    // The first job is printed before any pan and the second after two → of 10 mm, so only the 20
    // mm shift sets them apart.
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();
    pv.click(Right);
    pv.click(Right);
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();
    // At 127 dpi 20 mm are 100 dots: the histograms are printed 20 mm
    // further right, the header where it was.
    const QStringList unzoomed = pv.jobFiles();
    QCOMPARE(unzoomed.size(), 2);
    const QImage atMargin = raster(unzoomed[0], 127), panned = raster(unzoomed[1], 127);
    const int h = atMargin.height();
    // A4 is 1485 rows high at 127 dpi, so the band covers rows 148 to 741: below the header strip,
    // which is the top 74 rows, and within the histograms.
    QVERIFY(leftmostInk(atMargin, h / 10, h / 2) > 0);
    QVERIFY(std::abs(leftmostInk(panned, h / 10, h / 2) - leftmostInk(atMargin, h / 10, h / 2) - 100) <= 1);
    QCOMPARE(panned.copy(0, 0, panned.width(), h / 20), atMargin.copy(0, 0, atMargin.width(), h / 20));
    // Without ink in the strip, the comparison before this would only have matched two blank
    // areas.
    QVERIFY(hasInk(atMargin.copy(0, 0, atMargin.width(), h / 20)));

    pv.enterZoom(QStringLiteral("200"));
    const FigureFrame before = frameOf(pv.v);
    const QImage picture = pv.v->picture().copy();
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();
    QCOMPARE(pv.jobFiles().size(), 3);
    const QString job = pv.jobFiles().back();
    QVERIFY(isA4(pdfInfo(job)));
    const FigureFrame& after = frameOf(pv.v);
    // The 20 mm from the two → are still there after the zoom and the print.
    QCOMPARE(after.OriginX, pv.margin() + 20);
    QCOMPARE(after.PageScale, before.PageScale);
    QCOMPARE(after.FigureScale, before.FigureScale);
    QCOMPARE(after.PanY, before.PanY);
    QCOMPARE(pv.v->picture(), picture);  // not redrawn
    QCOMPARE(pv.s.chooser.count(QStringLiteral("message")), 0);

    // The PDF of the page as shown is the printed page.
    const QString saved = pv.jobs.filePath(QStringLiteral("page.pdf"));
    // The fake chooser hands out queued answers in order, so the path has to be queued before the
    // button is clicked.
    pv.s.chooser.files.push_back(saved);
    pv.c().saveButton->click();
    // Both go through the same rasteriser, so equal pixels mean an equal page, zoom and pan
    // included.
    QCOMPARE(raster(saved), raster(job));
}

void TestView::savedFilesFollowTheExtension() {
    Preview pv;
    // A zoomed and panned view, so that a file showing the page as it first opened would not
    // match.
    pv.enterZoom(QStringLiteral("150"));
    pv.click(Left);
    const QImage picture = pv.v->picture().convertToFormat(QImage::Format_RGB32);
    QTemporaryDir out;
    struct Row {
        const char* name;
        QByteArray magic;
    };
    // The extension picks the format whatever its case, and a name without one becomes a bitmap.
    // The magic is the start of the file's content, which shows that the format really changed and
    // not just the name.
    const Row rows[] = {
        {"fig.bmp", "BM"}, {"fig.png", "\x89PNG"}, {"FIG.PNG", "\x89PNG"}, {"noext", "BM"},
        {"fig.pdf", "%PDF"}, {"fig.bmp", "BM"},  // again: replaced without a question
    };
    for (const Row& r : rows) {
        const QString path = out.filePath(QString::fromUtf8(r.name));
        pv.s.chooser.files.push_back(path);
        pv.c().saveButton->click();
        // Points into the chooser's list of calls, so it holds only until the next call is logged.
        const FakeChooser::Call* call = pv.s.chooser.last(QStringLiteral("save"));
        QVERIFY(call);
        QCOMPARE(call->filter, qs(PreviewOf(FigureOutputKind()).SaveFilter));
        QVERIFY(call->filter.startsWith(QStringLiteral("ビットマップファイル (*.bmp)|*.bmp|")));
        QVERIFY(call->filter.endsWith(QStringLiteral("すべてのファイル (*.*)|*.*|")));
        QCOMPARE(call->suggested, QStringLiteral("Bitmap.bmp"));
        QVERIFY2(head(path, r.magic.size()) == r.magic, r.name);
        if (r.magic == "%PDF") {
            QVERIFY2(isA4(pdfInfo(path)), r.name);
        } else {
            // Image files hold the picture exactly as shown, pixel for pixel, while the PDF holds
            // the whole A4 page.
            const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(saved == picture, r.name);
        }
    }
    QCOMPARE(pv.s.chooser.count(QStringLiteral("message")), 0);
}

void TestView::cancelledSaveLeavesNoFile() {
    Preview pv;
    // An empty answer stands for a dialog the user cancelled.
    pv.s.chooser.files.push_back(std::nullopt);
    pv.c().saveButton->click();
    QCOMPARE(pv.s.chooser.count(QStringLiteral("save")), 1);
    QVERIFY(QDir(pv.jobs.path()).isEmpty());
    // Bitmap.bmp is the suggested name; a save that ignored the cancel could have left it in the
    // current folder.
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("Bitmap.bmp"))));
    QCOMPARE(pv.s.chooser.count(QStringLiteral("message")), 0);
}

void TestView::pageWithoutStrataShowsTheMessageOnEveryPass() {
    Preview pv(false);
    auto messages = [&] { return pv.s.chooser.count(QStringLiteral("message")); };
    QCOMPARE(messages(), 1);
    // Read before the next action, because a further message may make the calls vector move and
    // leave this pointer dangling.
    const FakeChooser::Call* m = pv.s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->text, QStringLiteral("層別設定を行ってください｡"));
    QCOMPARE(m->icon, QMessageBox::Information);
    QCOMPARE(m->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!hasInk(pv.v->picture()));

    // Zoom, pan, ◎ and print each draw the page once more, and each must add exactly one message:
    // 2, 3, 4 and 5.
    pv.enterZoom(QStringLiteral("150"));
    QCOMPARE(messages(), 2);
    pv.click(Left);
    QCOMPARE(messages(), 3);
    pv.click(Centre);
    QCOMPARE(messages(), 4);
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();
    QCOMPARE(messages(), 5);
    QVERIFY(!hasInk(pv.v->picture()));
}

void TestView::closingDiscardsTheState() {
    Preview pv;
    pv.enterZoom(QStringLiteral("200"));
    pv.click(Left);
    // Becomes null by itself when the window is deleted, which the plain pointer v cannot show.
    QPointer<PagePreviewWindow> first = pv.v;
    pv.open();  // the command again only brings the window to the front
    QCOMPARE(pv.v, first.data());
    QCOMPARE(frameOf(pv.v).OriginX, pv.margin() - 10);

    pv.c().commandButtons[PagePreviewWindow::CmdClose]->click();
    // The closed window is deleted through a posted event, which has to be delivered here by hand
    // since no event loop is running to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(!figurePreview(pv.s));
    // A new window has to start at 100 % and at the margin, with nothing left of the 200 % and the
    // 10 mm pan.
    pv.open();
    QVERIFY(pv.v);
    QCOMPARE(frameOf(pv.v).FigureScale, pv.v->pictureToPaper());
    QCOMPARE(frameOf(pv.v).OriginX, pv.margin());
    QCOMPARE(pv.c().zoomBox->text(), QStringLiteral("100"));
}

void TestView::printWithoutPrinterTellsTheUser() {
    Preview pv;
    // Taken away only after the preview is open, so the window already knows its paper size and
    // just the printing has nowhere to go.
    pv.s.printers->installed.clear();
    pv.s.printers->FollowDefault();
    pv.c().commandButtons[PagePreviewWindow::CmdPrintShown]->click();
    QVERIFY(pv.jobFiles().isEmpty());
    QCOMPARE(pv.s.chooser.count(QStringLiteral("message")), 1);
    QCOMPARE(pv.s.chooser.last(QStringLiteral("message"))->text, QString::fromUtf8(kNoPrinterText));
    // the PDF of the page is still made, on the paper measured on opening
    const QString saved = pv.jobs.filePath(QStringLiteral("page.pdf"));
    pv.s.chooser.files.push_back(saved);
    pv.c().saveButton->click();
    QVERIFY(isA4(pdfInfo(saved)));
}

QTEST_MAIN(TestView)
#include "test_view.moc"
