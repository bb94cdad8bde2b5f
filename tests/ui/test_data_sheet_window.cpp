// The data sheet window: paging, printing the page shown and every page as
// jobs of their own, the window's shape from the paper, the PDF file, and a
// project without rows.
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "tests/core/large_project.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;
using W = PagePreviewWindow;

// Opens the sheet preview from the main window's menu, works it through its buttons and its zoom
// box, and judges it by the page number, the picture, the recorded messages and the files written.
// Each test starts from a new Session; the project, and the printer where it matters, are set
// before openSheet(), and the answer to a file dialog is queued before the click that asks for it.
// PDF files are examined with the programs pdfinfo and pdftotext, which must be installed.
class TestDataSheetWindow : public QObject {
    Q_OBJECT
private slots:
    void pagingStopsAtBothEnds();
    void printAllSendsEveryPageAndKeepsThePageShown();
    void printShownSendsThatPage();
    void noPrinterIsToldOnce();
    void windowTakesThePaperShape();
    void zoomAndMoveTheView();
    void fitsFollowTheWindow();
    void pdfHoldsEveryPage();
    void pdfWriteFailureShowsThePath();
    void noRowsLeavesABlankHarmlessWindow();
};

namespace {

// Pending events are handled before the window is looked up. The result can be null, which some
// tests check first.
W* openSheet(Session& s) {
    s.window->menuItem(QStringLiteral("mnuTable"))->trigger();
    QApplication::processEvents();
    return sheetPreview(s);
}

QPushButton* button(W* w, int index) { return w->controls().commandButtons[static_cast<size_t>(index)]; }

// Sorted by name as text, which equals the order of printing up to job-9; job-10 would come before
// job-2.
QStringList jobFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
}

// Waits without a time limit. A program that cannot be started gives an empty text, so the checks
// on its output fail instead of being skipped.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// -1 when no page count is found, which no real file can equal.
int pdfPages(const QString& file) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The "-" sends the text to standard output, where run() collects it.
QString pdfText(const QString& file) { return run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}); }

// Stands on page 3 alone in the three-page project, so it tells the last page from the others.
const QString kSummaryTitle = QStringLiteral("地層別Ｎ値のまとめ");

}  // namespace

void TestDataSheetWindow::pagingStopsAtBothEnds() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    QVERIFY(w);
    QCOMPARE(w->pageCount(), 3);
    QCOMPARE(w->currentPage(), 1);
    // A QImage copy keeps its pixels when the window paints its own picture anew, so pages can be
    // compared later.
    const QImage page1 = w->picture();

    button(w, W::CmdPrevious)->click();
    QCOMPARE(w->currentPage(), 1);
    QCOMPARE(w->picture(), page1);

    button(w, W::CmdNext)->click();
    QCOMPARE(w->currentPage(), 2);
    // Without this difference the comparisons of pictures below would prove nothing.
    QVERIFY(w->picture() != page1);
    const QImage page2 = w->picture();
    button(w, W::CmdNext)->click();
    QCOMPARE(w->currentPage(), 3);
    const QImage page3 = w->picture();
    button(w, W::CmdNext)->click();
    QCOMPARE(w->currentPage(), 3);
    QCOMPARE(w->picture(), page3);

    // going back clears the picture before drawing: nothing of page 3 is left
    button(w, W::CmdPrevious)->click();
    QCOMPARE(w->currentPage(), 2);
    QCOMPARE(w->picture(), page2);
}

void TestDataSheetWindow::printAllSendsEveryPageAndKeepsThePageShown() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    QCOMPARE(w->pageCount(), 3);
    // Starts from page 2, neither the first nor the last, so that a page moved by the printing
    // would be noticed.
    button(w, W::CmdNext)->click();
    const QImage shown = w->picture();
    const QString dir = catchJobs(s);

    button(w, W::CmdPrintAll)->click();

    const QStringList jobs = jobFiles(dir);
    QCOMPARE(jobs, (QStringList{"job-1.pdf", "job-2.pdf", "job-3.pdf"}));
    for (int k = 1; k <= 3; ++k) {
        const QString file = QDir(dir).filePath(jobs[k - 1]);
        QCOMPARE(pdfPages(file), 1);
        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("(%1/3)").arg(k)), qPrintable(jobs[k - 1]));
        // Compares two truths: the summary must be on page 3 and must be missing from pages 1 and
        // 2.
        QCOMPARE(text.contains(kSummaryTitle), k == 3);
    }
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    // printing leaves the page shown as it was
    QCOMPARE(w->currentPage(), 2);
    QCOMPARE(w->picture(), shown);
    // The next page is 3, so the position itself was kept and not just the picture.
    button(w, W::CmdNext)->click();
    QCOMPARE(w->currentPage(), 3);
}

void TestDataSheetWindow::printShownSendsThatPage() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    button(w, W::CmdNext)->click();
    const QString dir = catchJobs(s);

    button(w, W::CmdPrintShown)->click();

    QCOMPARE(jobFiles(dir), QStringList{"job-1.pdf"});
    const QString file = QDir(dir).filePath(QStringLiteral("job-1.pdf"));
    QCOMPARE(pdfPages(file), 1);
    const QString text = pdfText(file);
    QVERIFY(text.contains(QStringLiteral("(2/3)")));
    // Together with the page count of 1 this shows that the last page was not sent along.
    QVERIFY(!text.contains(kSummaryTitle));
    QCOMPARE(w->currentPage(), 2);
}

void TestDataSheetWindow::noPrinterIsToldOnce() {
    for (int index : {W::CmdPrintShown, W::CmdPrintAll}) {
        Session s;
        useThreePageProject(s);
        s.printers->installed.clear();
        // Needed after the list is emptied: the default is no longer found, so the service drops
        // its current printer. Otherwise it would still point at an entry that is gone.
        s.printers->FollowDefault();
        W* w = openSheet(s);
        QCOMPARE(w->pageCount(), 3);

        button(w, index)->click();

        // One message for the whole command, even when three pages were to be printed.
        QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
        QCOMPARE(s.chooser.last(QStringLiteral("message"))->title, QStringLiteral("印刷"));
        QCOMPARE(w->currentPage(), 1);
    }
}

void TestDataSheetWindow::windowTakesThePaperShape() {
    struct Case {
        int orientation;
        double paperWidthMm, paperHeightMm;  // A4 in that orientation
    };
    for (const Case& c : {Case{1, 210, 297}, Case{2, 297, 210}}) {
        Session s;
        useThreePageProject(s);
        // Set before the window opens, because the window takes its shape from the printer's
        // paper.
        QVERIFY(s.printers->SetOrientation(c.orientation));
        W* w = openSheet(s);
        const QSizeF picture = w->picture().deviceIndependentSize();
        const double ratio = picture.width() / picture.height();
        // 210 / 297 = 0.707 upright and 297 / 210 = 1.414 lying; the tolerance covers sizes
        // rounded to whole pixels.
        QVERIFY2(std::abs(ratio - c.paperWidthMm / c.paperHeightMm) < 0.01, qPrintable(QString::number(ratio)));
        // the picture is the whole sheet, as high as the client area below the controls
        QVERIFY(std::abs(w->picture().widthMM() - c.paperWidthMm) <= 1);
        QCOMPARE(qRound(picture.height()) + w->pictureTop(), w->height());
        QVERIFY(w->pictureTop() > w->controls().saveButton->geometry().bottom());
        // At most nine tenths of the screen's height, with one pixel for rounding.
        QVERIFY(w->height() <= w->screen()->geometry().height() * 0.9 + 1);
        // the window is as wide as the sheet unless the buttons need more
        const int buttonsRight = std::max(w->controls().saveButton->geometry().right(),
                                          w->controls().fitPageButton->geometry().right()) + 1;
        // right() of a QRect is its last pixel inside, hence the 1 added to get a width.
        QCOMPARE(w->width(), std::max(qRound(picture.width()), buttonsRight));
        if (c.orientation == 2) QVERIFY(w->width() > w->height());
    }
}

// The window opens with the whole sheet in it. 100 % is the paper's own
// size on the screen (A4: 210 mm at 96 dots per inch is 794 pixels wide);
// the magnification redraws the sheet about the centre of the view; the
// arrows move a quarter of the view and stop at the picture's edges; ◎
// shows the whole sheet again. A wrong entry keeps the magnification.
void TestDataSheetWindow::zoomAndMoveTheView() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    QCOMPARE(w->fit(), W::Fit::Page);
    QVERIFY(w->controls().fitPageButton->isChecked());
    const QSize whole = w->picture().deviceIndependentSize().toSize();
    const auto& c = w->controls();
    // setText() does not emit editingFinished, so the signal is sent by hand as if the entry had
    // been completed.
    auto enter = [&](const QString& text) {
        c.zoomBox->setText(text);
        emit c.zoomBox->editingFinished();
    };
    enter(QStringLiteral("100"));
    QCOMPARE(w->fit(), W::Fit::None);
    const double realWidth = 210 / 25.4 * w->logicalDpiX();  // 793.7 at 96 dpi
    QVERIFY2(std::abs(w->picture().deviceIndependentSize().width() - realWidth) <= 1,
             qPrintable(QString::number(w->picture().deviceIndependentSize().width())));
    enter(QStringLiteral("200"));
    QCOMPARE(w->zoomPercent(), 200);
    const QSize twice = w->picture().deviceIndependentSize().toSize();
    QVERIFY(std::abs(twice.width() - 2 * realWidth) <= 1);
    QVERIFY(std::abs(w->picture().widthMM() - 210) <= 1);  // still millimetres of the sheet
    const QPoint centred = w->offset();
    c.moveButtons[W::MoveDown]->click();
    QVERIFY(w->offset().y() > centred.y());
    const int viewWidth = w->width();
    // Ten steps of a quarter make two and a half view widths. The surplus is intended: the last
    // steps must stop at the edge.
    for (int i = 0; i < 10; ++i) c.moveButtons[W::MoveRight]->click();
    QCOMPARE(w->offset().x(), twice.width() - viewWidth);  // the view's right edge on the sheet's
    for (int i = 0; i < 10; ++i) c.moveButtons[W::MoveLeft]->click();
    QCOMPARE(w->offset().x(), 0);

    // Not a number: the magnification stays and the box shows it again.
    enter(QStringLiteral("abc"));
    QCOMPARE(w->zoomPercent(), 200);
    QCOMPARE(c.zoomBox->text(), QStringLiteral("200"));
    // A number that is too large is not refused but cut to the limit of 400.
    enter(QStringLiteral("1000"));
    QCOMPARE(w->zoomPercent(), 400);
    c.moveButtons[W::MoveHome]->click();
    QCOMPARE(w->fit(), W::Fit::Page);
    QCOMPARE(w->offset(), QPoint());
    // The same size as before any magnification was entered.
    QCOMPARE(w->picture().deviceIndependentSize().toSize(), whole);
    QCOMPARE(w->currentPage(), 1);
}

// The fits follow the window: wider, the sheet fitted to the width grows
// with it; the whole sheet stays whole when the window is made lower.
void TestDataSheetWindow::fitsFollowTheWindow() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    const auto& c = w->controls();
    c.fitWidthButton->click();
    QCOMPARE(w->fit(), W::Fit::Width);
    w->resize(w->width() + 200, w->height());
    QApplication::processEvents();
    // The resize events have been handled by now, so the picture must have the new width.
    QVERIFY(std::abs(w->picture().deviceIndependentSize().width() - w->width()) <= 1);
    c.fitPageButton->click();
    w->resize(w->width(), w->height() - 100);
    QApplication::processEvents();
    const QSizeF shown = w->picture().deviceIndependentSize();
    // Made lower, the window is limited by its height: the sheet fills that exactly, while its
    // width need only fit.
    QVERIFY(std::abs(shown.height() + w->pictureTop() - w->height()) <= 1);
    QVERIFY(shown.width() <= w->width() + 1);
    QCOMPARE(w->offset(), QPoint());
    // a magnification typed stays whatever the window does
    c.zoomBox->setText(QStringLiteral("75"));
    emit c.zoomBox->editingFinished();
    const QSize typed = w->picture().deviceIndependentSize().toSize();
    // Narrower and higher at once, so that a picture still following the window's width or height
    // would change its size.
    w->resize(w->width() - 50, w->height() + 50);
    QApplication::processEvents();
    QCOMPARE(w->picture().deviceIndependentSize().toSize(), typed);
    QCOMPARE(w->zoomPercent(), 75);
}

void TestDataSheetWindow::pdfHoldsEveryPage() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    const QString file = s.path(QStringLiteral("sheet.pdf"));
    s.chooser.files.push_back(file);

    w->controls().saveButton->click();

    const FakeChooser::Call* save = s.chooser.last(QStringLiteral("save"));
    QVERIFY(save);
    QCOMPARE(save->filter, QStringLiteral("PDFファイル (*.pdf)|*.pdf|"));
    QCOMPARE(save->suggested, QStringLiteral("Ｎ値一覧表.pdf"));
    // One file holds all the pages here, unlike printing, which makes a job of each page.
    QCOMPARE(pdfPages(file), w->pageCount());
    const QString text = pdfText(file);
    for (int k = 1; k <= 3; ++k) QVERIFY(text.contains(QStringLiteral("(%1/3)").arg(k)));
    QCOMPARE(text.count(kSummaryTitle), 1);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(w->currentPage(), 1);
}

void TestDataSheetWindow::pdfWriteFailureShowsThePath() {
    Session s;
    useThreePageProject(s);
    W* w = openSheet(s);
    // The folder does not exist, so the file cannot be created.
    const QString file = s.path(QStringLiteral("missing-folder/sheet.pdf"));
    s.chooser.files.push_back(file);

    w->controls().saveButton->click();

    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
    const auto* m = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->title, QStringLiteral("ファイルを作成できません"));
    QCOMPARE(m->text, file + QStringLiteral("\n") + m->title);
    QVERIFY(!QFile::exists(file));
}

void TestDataSheetWindow::noRowsLeavesABlankHarmlessWindow() {
    Session s;
    // Jobs are caught although none is expected; otherwise a stray one would go unseen.
    const QString dir = catchJobs(s);
    W* w = openSheet(s);
    QVERIFY(w);

    const FakeChooser::Call* msg = s.chooser.last(QStringLiteral("message"));
    QVERIFY(msg);
    QCOMPARE(msg->title, QStringLiteral("データシートの作成"));
    QCOMPARE(msg->text, QStringLiteral("データがありません。"));
    QCOMPARE(w->pageCount(), 0);
    // Images are equal only if size and format agree too, so both are taken from the window's
    // picture.
    QImage white(w->picture().size(), w->picture().format());
    white.setDevicePixelRatio(w->picture().devicePixelRatio());
    white.fill(Qt::white);
    QCOMPARE(w->picture(), white);

    // Counts calls of every kind, not just messages: without pages no button may open a dialog.
    // The file name queued next would let a wrongly started save go through.
    const size_t callsBefore = s.chooser.calls.size();
    s.chooser.files.push_back(s.path(QStringLiteral("sheet.pdf")));
    for (int index : {W::CmdPrevious, W::CmdNext, W::CmdPrintShown, W::CmdPrintAll}) button(w, index)->click();
    w->controls().saveButton->click();
    QCOMPARE(s.chooser.calls.size(), callsBefore);
    QVERIFY(jobFiles(dir).isEmpty());
    QCOMPARE(w->picture(), white);

    // Becomes null when the window is destroyed, which tells a deleted window from one that is
    // merely hidden.
    QPointer<W> guard(w);
    button(w, W::CmdClose)->click();
    QApplication::processEvents();
    // processEvents() leaves deferred deletions waiting here, so they are delivered explicitly
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

QTEST_MAIN(TestDataSheetWindow)
#include "test_data_sheet_window.moc"
