// Scrolling the N-value data editor over a file of 5,000 rows: every step
// redraws the five rows and recounts the table. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/tests/ui/ui_bench_ndata
#include <QScrollBar>

#include "core/formats/nvalue_file.h"
#include "ui/nvalue_editor.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

// Writes a file of 5,000 rows, opens it through the editor's menu and times a full pass of the row
// scroll bar. Writing and opening stay outside the timed block.
class BenchNData : public QObject {
    Q_OBJECT
private slots:
    void scrollFiveThousandRows() {
        constexpr int kRowsInFile = 5000;
        Session s;
        s.edit([&](NchiProject&, AppSettings& a_) { a_.MaxData = kRowsInFile; });
        BoringLog log(kRowsInFile);
        // Rows are counted from 1; index 0 of the log is left alone.
        for (int r = 1; r <= kRowsInFile; ++r) {
            log.Depth[static_cast<size_t>(r)] = static_cast<float>(r);
            log.Blows[static_cast<size_t>(r)] = {10, 10, 12, 10, 15, 10, 0};
        }
        log.RowCount = kRowsInFile;
        const QString path = s.path(QStringLiteral("big.NCH"));
        QVERIFY(WriteNValueFile(path.toStdString(), log).ok);
        s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
        NValueEditor* w = s.window->nDataWindow();
        s.chooser.files.push_back(path);
        w->menuItem(QStringLiteral("mnuOpen"))->trigger();
        QScrollBar* bar = w->controls().rowScrollBar;
        // Shows that the whole file was loaded; with fewer rows the benchmark would time a shorter
        // pass.
        QCOMPARE(bar->maximum(), kRowsInFile - 1);
        // The block may run many times, so it ends at the top, where the next pass begins.
        QBENCHMARK {
            for (int v = bar->minimum(); v <= bar->maximum(); v += 7) bar->setValue(v);
            bar->setValue(bar->minimum());
        }
        // Scrolling alone must not mark the data as changed.
        QVERIFY(!w->isChanged());
        w->close();
    }
};

QTEST_MAIN(BenchNData)
#include "ndata_bench.moc"
