// Long work started from the windows: after half a second a progress dialog
// shows the step and the count done with "キャンセル"; the windows are served
// while the work runs, and a cancel stops it with nothing written and no
// message.
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include "ui/list_export_window.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void cancelledWorkbookLeavesNothing();
    void cancelledSheetPdfAndPrintingStopBetweenPages();
};

namespace {

// Looks for the progress dialog every 10 ms, counting its own turns (the
// event loop was served) and the labels shown; presses "キャンセル" once the
// dialog has shown a label containing `cancelAt` a few turns long.
class Canceller : public QObject {
public:
    explicit Canceller(QString cancelAt) : cancelAt_(std::move(cancelAt)) {
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(10);
    }
    int ticks = 0;
    int ticksWithDialog = 0;
    bool pressed = false;
    QStringList labels;
    QString title;

    static QProgressDialog* dialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    }

private:
    void look() {
        ++ticks;
        QProgressDialog* d = dialog();
        if (!d) return;
        ++ticksWithDialog;
        title = d->windowTitle();
        if (labels.isEmpty() || labels.back() != d->labelText()) labels.push_back(d->labelText());
        if (!pressed && d->labelText().contains(cancelAt_) && ticksWithDialog > 3) {
            QPushButton* cancel = d->findChild<QPushButton*>();
            if (cancel && cancel->text() == QStringLiteral("キャンセル")) {
                pressed = true;
                cancel->click();
            }
        }
    }
    QString cancelAt_;
    QTimer timer_;
};

// 20 borings of `rows` tests in 20 strata, every test read.
void useLargeProject(Session& s, int rows) {
    const QString folder = s.path(QStringLiteral("large"));
    QDir().mkpath(folder);
    s.useBoringsAndStrata(writeLargeProject(folder.toStdString(), rows));
    s.edit([&](NchiProject&, AppSettings& a) { a.MaxData = rows; });
}

QStringList leftIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

}  // namespace

// 20 × 15,000 tests: the workbook's 一覧 and データ of 300,000 rows each
// take seconds even side by side on two cores, well after the dialog shows
// at half a second (a loaded machine shows it later). Cancelled while they
// are written, no workbook nor temporary file is left, no message comes,
// the choice is not remembered and the window is back at its prompt,
// usable again. Neither window can be closed while the work runs.
void TestProgress::cancelledWorkbookLeavesNothing() {
    Session s;
    useLargeProject(s, 15000);
    s.window->menuItem(QStringLiteral("mnuTxtOut"))->trigger();
    QApplication::processEvents();
    ListExportWindow* w = s.window->txtfileWindow();
    QVERIFY(w);
    const auto& c = w->controls();
    c.styleButtons[ListExportWindow::kWorkbookStyle]->click();
    const int remembered = s.state.settings().ListExport.Workbook;
    const QString out = s.path(QStringLiteral("book.xlsx"));
    s.chooser.files.push_back(out);

    // the count shown: "一覧・データ\n2,048 / 600,000 済み" and on
    Canceller canceller(QStringLiteral(" / 600,000 済み"));
    // a window closed under the work stays open (before the dialog shows)
    bool closed = true;
    QTimer::singleShot(100, w, [&] { closed = w->close() || s.window->close(); });
    c.exportButton->click();
    QVERIFY(!closed);
    QVERIFY(w->isVisible() && s.window->isVisible());

    QVERIFY2(canceller.pressed, qPrintable(canceller.labels.join(QLatin1Char('|'))));
    QCOMPARE(canceller.title, w->windowTitle());
    // the event loop was served all along: the 10 ms timer ran over half a second before the dialog
    QVERIFY2(canceller.ticks >= 20, qPrintable(QString::number(canceller.ticks)));
    QCOMPARE(leftIn(s.path(QString()), QStringLiteral("*book*")), QStringList());
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(s.state.settings().ListExport.Workbook, remembered);
    QCOMPARE(c.statusLabel->text(), QStringLiteral("テキスト形式や出力項目を選択してください"));
    QVERIFY(!Canceller::dialog());
    QVERIFY(c.exportButton->isEnabled());
}

// 20 × 1,600 tests make a data sheet of about 200 pages. "PDF出力" cancelled
// between pages leaves no PDF; "全ページ印刷" cancelled sends the pages
// before and no further job.
void TestProgress::cancelledSheetPdfAndPrintingStopBetweenPages() {
    Session s;
    useLargeProject(s, 1600);
    s.window->menuItem(QStringLiteral("mnuTable"))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* w = sheetPreview(s);
    QVERIFY(w);
    const int pages = w->pageCount();
    QVERIFY2(pages > 100, qPrintable(QString::number(pages)));

    const QString pdf = s.path(QStringLiteral("sheet.pdf"));
    s.chooser.files.push_back(pdf);
    {
        Canceller canceller(QStringLiteral("ページ"));
        w->controls().saveButton->click();
        QVERIFY2(canceller.pressed, qPrintable(canceller.labels.join(QLatin1Char('|'))));
        QVERIFY(canceller.labels.filter(QRegularExpression(QStringLiteral("^\\d+ページ\n[\\d,]+ / %1 済み$").arg(pages)))
                    .size() > 0);
    }
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);

    const QString dir = catchJobs(s);
    {
        Canceller canceller(QStringLiteral("印刷"));
        w->controls().commandButtons[PagePreviewWindow::CmdPrintAll]->click();
        QVERIFY2(canceller.pressed, qPrintable(canceller.labels.join(QLatin1Char('|'))));
    }
    const int jobs = static_cast<int>(QDir(dir).entryList({QStringLiteral("job-*.pdf")}, QDir::Files).size());
    QVERIFY2(jobs >= 1 && jobs < pages, qPrintable(QString::number(jobs)));
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QVERIFY(!Canceller::dialog());
}

QTEST_MAIN(TestProgress)
#include "test_progress.moc"
