// The previews follow the project: a stratum renamed on the main window
// while the histogram preview or the list table is open is drawn with the
// numbers of a fresh statistics run, never the old stratum's numbers under
// the new name.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/analysis/statistics.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestFollowsProject : public QObject {
    Q_OBJECT
private slots:
    void previewDrawsTheRenamedStratumFromAFreshRun();
    void sheetListsTheRenamedStratumFromAFreshRun();
};

namespace {

// The example project open; stratum 1 is 盛土.
void openExample(Session& s) {
    OpenProjectFile(s.state, *s.window, s.chooser, std::string(NCHI_EXAMPLES) + "/河川改修.TVG");
    QCOMPARE(s.p().Strata[0].Name, std::string("盛土"));
}

// Types the new name of stratum 1 on "層別設定" as a user does, and lets
// the event loop turn.
void renameFirstStratum(Session& s, const QString& name) {
    s.c().tabs->setCurrentIndex(1);
    QComboBox* box = s.c().strata.stratumNameBoxes[0];
    focus(box);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, name);
    QApplication::processEvents();
}

// The numbers of the example's strata, counted by hand from its files:
// 盛土 has 5 tests (mean 7.0); Ac2 has 12 (mean 5.8 to one decimal).
void checkExampleNumbers(Session& s) {
    const StatisticsResult fresh = RunStatistics(s.p(), s.state.settings().MaxData);
    QCOMPARE(fresh.Stats[0].Count, 12);
    QCOMPARE(std::round(fresh.Stats[0].Mean * 10) / 10, 5.8f);
}

PagePreviewWindow* reopen(Session& s, const OutputKind& kind) {
    if (PagePreviewWindow* open = previewOf(s, kind)) {
        open->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    s.window->menuItem(QString::fromStdString(kind.MenuName))->trigger();
    QApplication::processEvents();
    return previewOf(s, kind);
}

}  // namespace

void TestFollowsProject::previewDrawsTheRenamedStratumFromAFreshRun() {
    Session s;
    openExample(s);
    PagePreviewWindow* v = reopen(s, FigureOutputKind());
    QVERIFY(v);
    const QImage before = v->picture();

    renameFirstStratum(s, QStringLiteral("Ac2"));
    checkExampleNumbers(s);
    QVERIFY(v->picture() != before);
    // "◎": the page as it opened
    v->controls().moveButtons[PagePreviewWindow::MoveHome]->click();
    const QImage renamed = v->picture();

    // a preview opened now draws from a run of its own: the same picture
    PagePreviewWindow* fresh = reopen(s, FigureOutputKind());
    QVERIFY(fresh);
    QCOMPARE(fresh->picture(), renamed);
}

void TestFollowsProject::sheetListsTheRenamedStratumFromAFreshRun() {
    Session s;
    openExample(s);
    PagePreviewWindow* w = reopen(s, SheetOutputKind());
    QVERIFY(w);
    const QImage before = w->picture();
    const int pages = w->pageCount();

    renameFirstStratum(s, QStringLiteral("Ac2"));
    checkExampleNumbers(s);
    QVERIFY(w->picture() != before);
    const QImage renamed = w->picture();

    PagePreviewWindow* fresh = reopen(s, SheetOutputKind());
    QVERIFY(fresh);
    QCOMPARE(fresh->pageCount(), pages);
    QCOMPARE(fresh->picture(), renamed);
}

QTEST_MAIN(TestFollowsProject)
#include "test_follows_project.moc"
