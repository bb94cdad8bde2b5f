// The window "地層名のまとめ": the layer names with their counts, assigning
// by button and by drop, taking out, the proposal, renaming and moving
// strata, undo, OK and キャンセル; the question after a delivery import.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "core/analysis/grouping.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "tests/ui/test_support.h"
#include "ui/delivery_dialog.h"
#include "ui/boring_log_window.h"
#include "ui/grouping_dialog.h"
#include "ui/page_preview_window.h"
#include "ui/ui_text.h"

using namespace nchi;
using namespace nchi::test;

namespace {

// Two borings of ten tests, at 1.15 m to 10.15 m:
//   B-1: 盛土、砂礫 to 2 m (1 test), 礫混じり砂質粘土 to 5 m (3), シルト質砂礫 to 11 m (6)
//   B-2: 礫混じり砂質粘土 to 4 m (3), 風化岩 to 11 m (7)
// Per name: 盛土、砂礫 1 boring 1 test, 礫混じり砂質粘土 2 borings 6 tests,
// シルト質砂礫 1 boring 6 tests, 風化岩 1 boring 7 tests: 20 tests in all.
void writeFixture(Session& s) {
    const std::vector<std::vector<std::pair<float, std::string>>> layers{
        {{2.0f, "盛土、砂礫"}, {5.0f, "礫混じり砂質粘土"}, {11.0f, "シルト質砂礫"}},
        {{4.0f, "礫混じり砂質粘土"}, {11.0f, "風化岩"}},
    };
    NchiProject p;
    for (size_t b = 0; b < layers.size(); ++b) {
        BoringLog log(10);
        log.PointNo = "B-" + std::to_string(b + 1);
        for (size_t r = 1; r <= 10; ++r) {
            log.Depth[r] = static_cast<float>(r) + 0.15f;
            for (size_t k = 0; k < 3; ++k) {
                log.Blows[r][k] = 3;
                log.Pen[r][k] = 10;
            }
        }
        log.RowCount = 10;
        LayerTable t;
        for (size_t k = 0; k < layers[b].size(); ++k) {
            t.LayerBottom[k] = layers[b][k].first;
            t.LayerName[k] = layers[b][k].second;
        }
        const std::string base = s.programDir() + "b" + std::to_string(b + 1);
        QVERIFY(WriteNValueFile(base + ".NCH", log));
        QVERIFY(WriteStratumFile(base + ".CLM", t));
        p.Borings[b] = {base + ".NCH", base + ".CLM"};
    }
    s.useBoringsAndStrata(p);
    s.markSaved();
}

int rowOf(const GroupingDialog& w, const QString& name) {
    for (int r = 0; r < w.nameTable()->rowCount(); ++r)
        if (w.nameTable()->item(r, GroupingDialog::NameCol)->text() == name) return r;
    return -1;
}

void select(GroupingDialog& w, const QStringList& names, int stratum) {
    w.nameTable()->clearSelection();
    for (const QString& n : names) {
        const int r = rowOf(w, n);
        QVERIFY2(r >= 0, qPrintable(n));
        w.nameTable()->selectionModel()->select(w.nameTable()->model()->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (stratum >= 0) w.strataTable()->selectRow(stratum);
}

QString stratumShown(const GroupingDialog& w, const QString& name) {
    return w.nameTable()->item(rowOf(w, name), GroupingDialog::StratumCol)->text();
}

std::vector<std::string> members(const GroupingDialog& w, int s) { return w.strata()[static_cast<size_t>(s)].Members; }

}  // namespace

class TestGroupingWindow : public QObject {
    Q_OBJECT
private slots:
    void listsEveryNameWithItsCounts();
    void assignTakeOutAndUndo();
    void dropGivesNamesToTheRow();
    void sortedByAColumn();
    void proposalGroupsByKind();
    void renameKeepsMembersAndMoveReorders();
    void cancelChangesNothingOkAppliesOnce();
    void mainWindowButton();
    void previewsNoteUnclassified();
    void logsOpenFromANameAndFromThePreviews();
    void logPreviewOfADelivery();
    void everyDeliveredSet();
    void importQuestion_data();
    void importQuestion();
};

void TestGroupingWindow::listsEveryNameWithItsCounts() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    QCOMPARE(w.nameTable()->rowCount(), 4);
    struct Row {
        const char* name;
        const char* kind;
        int borings, tests;
    };
    for (const Row& r : {Row{"盛土、砂礫", "砂質土（盛土）", 1, 1}, Row{"礫混じり砂質粘土", "粘性土", 2, 6},
                         Row{"シルト質砂礫", "砂質土", 1, 6}, Row{"風化岩", "岩", 1, 7}}) {
        const QString name = QString::fromUtf8(r.name);
        const int row = rowOf(w, name);
        QVERIFY2(row >= 0, r.name);
        QCOMPARE(w.nameTable()->item(row, GroupingDialog::KindCol)->text(), QString::fromUtf8(r.kind));
        QCOMPARE(w.nameTable()->item(row, GroupingDialog::BoringsCol)->text().toInt(), r.borings);
        QCOMPARE(w.nameTable()->item(row, GroupingDialog::TestsCol)->text().toInt(), r.tests);
        QCOMPARE(stratumShown(w, name), QStringLiteral("未分類"));
    }
    QCOMPARE(w.unclassifiedLine()->text(), QStringLiteral("未分類の地層: 4 名、20 試験"));
}

void TestGroupingWindow::assignTakeOutAndUndo() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // two names to the empty stratum (3): the first names it, the second is its member
    select(w, {"礫混じり砂質粘土", "シルト質砂礫"}, 2);
    w.findChild<QPushButton*>(QStringLiteral("CmdAssign"))->click();
    QCOMPARE(w.strata()[2].Name, std::string("礫混じり砂質粘土"));
    QCOMPARE(members(w, 2), std::vector<std::string>{"シルト質砂礫"});
    QCOMPARE(stratumShown(w, QStringLiteral("シルト質砂礫")), QStringLiteral("(3) 礫混じり砂質粘土"));
    QVERIFY(w.strata()[2].BarColor != StratumSetting{}.BarColor);  // a palette colour
    // left: 盛土、砂礫 (1 test) and 風化岩 (7)
    QCOMPARE(w.unclassifiedLine()->text(), QStringLiteral("未分類の地層: 2 名、8 試験"));
    w.onlyUnclassified()->setChecked(true);
    QStringList shown;
    for (int r = 0; r < w.nameTable()->rowCount(); ++r)
        if (!w.nameTable()->isRowHidden(r)) shown << w.nameTable()->item(r, GroupingDialog::NameCol)->text();
    QCOMPARE(shown, (QStringList{"盛土、砂礫", "風化岩"}));
    w.onlyUnclassified()->setChecked(false);

    // a name moves from one stratum to another
    select(w, {"シルト質砂礫"}, 4);
    w.assignSelected();
    QVERIFY(members(w, 2).empty());
    QCOMPARE(w.strata()[4].Name, std::string("シルト質砂礫"));

    // taken out: a member leaves, a stratum named by it alone is unnamed
    select(w, {"シルト質砂礫"}, -1);
    w.findChild<QPushButton*>(QStringLiteral("CmdTakeOut"))->click();
    QVERIFY(w.strata()[4].Name.empty());
    QCOMPARE(stratumShown(w, QStringLiteral("シルト質砂礫")), QStringLiteral("未分類"));

    // the Delete key on the names does the same
    select(w, {"盛土、砂礫"}, 0);
    w.assignSelected();
    QCOMPARE(w.strata()[0].Name, std::string("盛土、砂礫"));
    w.nameTable()->setFocus();
    QTest::keyClick(w.nameTable(), Qt::Key_Delete);
    QVERIFY(w.strata()[0].Name.empty());

    // a stratum's own name with members stays, and the note says why
    select(w, {"風化岩"}, 2);
    w.assignSelected();
    select(w, {"礫混じり砂質粘土"}, -1);
    w.takeOutSelected();
    QCOMPARE(w.strata()[2].Name, std::string("礫混じり砂質粘土"));
    QVERIFY(w.noteLine()->text().contains(QStringLiteral("礫混じり砂質粘土")));

    // Ctrl+Z steps back through every step to the strata of the project
    const int steps = w.undoStack()->count();
    QCOMPARE(steps, 6);
    for (int i = 0; i < steps; ++i) QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.undoStack()->index(), 0);
    QCOMPARE(w.strata(), s.p().Strata);
    QCOMPARE(w.unclassifiedLine()->text(), QStringLiteral("未分類の地層: 4 名、20 試験"));
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.strata()[2].Name, std::string("礫混じり砂質粘土"));
}

void TestGroupingWindow::dropGivesNamesToTheRow() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    select(w, {"風化岩", "盛土、砂礫"}, -1);
    // the mime data the drag carries, dropped on row 6 of the strata
    const QModelIndexList indexes = w.nameTable()->selectionModel()->selectedIndexes();
    std::unique_ptr<QMimeData> mime(w.nameTable()->model()->mimeData(indexes));
    QVERIFY(mime);
    QAbstractItemModel* target = w.strataTable()->model();
    QCOMPARE(w.nameTable()->model()->supportedDragActions(), Qt::CopyAction);  // rows never taken away
    QVERIFY(target->canDropMimeData(mime.get(), Qt::CopyAction, -1, -1, target->index(5, 1)));
    QVERIFY(target->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, target->index(5, 1)));
    // in list order: 盛土、砂礫 comes first and names the stratum
    QCOMPARE(w.strata()[5].Name, std::string("盛土、砂礫"));
    QCOMPARE(members(w, 5), std::vector<std::string>{"風化岩"});
    // still listed on the left, now with their stratum
    QCOMPARE(w.nameTable()->rowCount(), 4);
    QCOMPARE(stratumShown(w, QStringLiteral("風化岩")), QStringLiteral("(6) 盛土、砂礫"));
}

// A click on a header sorts the names; the selection and the steps act on
// the names, wherever their rows went.
void TestGroupingWindow::sortedByAColumn() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    auto shown = [&] {
        QStringList names;
        for (int r = 0; r < w.nameTable()->rowCount(); ++r) names << w.nameTable()->item(r, GroupingDialog::NameCol)->text();
        return names;
    };
    select(w, {"盛土、砂礫"}, -1);
    // tests 7, 6, 6, 1: the largest first, ties in list order
    w.sortBy(GroupingDialog::TestsCol);
    QCOMPARE(shown(), (QStringList{"風化岩", "礫混じり砂質粘土", "シルト質砂礫", "盛土、砂礫"}));
    QCOMPARE(w.nameTable()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w.nameTable()->selectionModel()->selectedRows().front().row(), 3);
    w.sortBy(GroupingDialog::TestsCol);
    QCOMPARE(shown().front(), QStringLiteral("盛土、砂礫"));
    // by stratum: the stratum's number, 未分類 last
    w.assign(1, {QStringLiteral("シルト質砂礫")});
    w.assign(0, {QStringLiteral("風化岩")});
    w.sortBy(GroupingDialog::StratumCol);
    QCOMPARE(shown().mid(0, 2), (QStringList{"風化岩", "シルト質砂礫"}));
    select(w, {"礫混じり砂質粘土", "盛土、砂礫"}, 2);
    w.assignSelected();
    QCOMPARE(w.strata()[2].Name, std::string("盛土、砂礫"));  // the first in list order names it
}

void TestGroupingWindow::proposalGroupsByKind() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    w.findChild<QPushButton*>(QStringLiteral("CmdPropose"))->click();
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"盛土", {"盛土、砂礫"}}, {"粘性土", {"礫混じり砂質粘土"}}, {"礫質土", {"シルト質砂礫"}}, {"岩", {"風化岩"}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        QVERIFY2(w.strata()[i].Name == expected[i].first, expected[i].first.c_str());
        QVERIFY2(w.strata()[i].Members == expected[i].second, expected[i].first.c_str());
    }
    QVERIFY(w.strata()[4].Name.empty());
    // four distinct colours
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) QVERIFY(w.strata()[i].BarColor != w.strata()[j].BarColor);
    QCOMPARE(w.unclassifiedLine()->text(), QStringLiteral("未分類の層名はありません"));
    QCOMPARE(w.undoStack()->count(), 1);

    // a second proposal over a hand-made grouping puts it back
    select(w, {"風化岩"}, 0);
    w.assignSelected();
    w.propose();
    QCOMPARE(w.strata()[0].Members, std::vector<std::string>{"盛土、砂礫"});
    QCOMPARE(w.strata()[3].Members, std::vector<std::string>{"風化岩"});
}

void TestGroupingWindow::renameKeepsMembersAndMoveReorders() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    w.propose();
    // rename in the table as the user types it
    w.strataTable()->item(1, GroupingDialog::StratumNameCol)->setText(QStringLiteral("Ac1"));
    QCOMPARE(w.strata()[1].Name, std::string("Ac1"));
    QCOMPARE(w.strata()[1].Members, std::vector<std::string>{"礫混じり砂質粘土"});
    QCOMPARE(stratumShown(w, QStringLiteral("礫混じり砂質粘土")), QStringLiteral("(2) Ac1"));
    // a stratum with members keeps a name
    w.renameStratum(1, QString());
    QCOMPARE(w.strata()[1].Name, std::string("Ac1"));
    QCOMPARE(w.strataTable()->item(1, GroupingDialog::StratumNameCol)->text(), QStringLiteral("Ac1"));

    const StratumSetting rock = w.strata()[3];
    w.moveStratum(3, -1);
    QCOMPARE(w.strata()[2], rock);
    QCOMPARE(stratumShown(w, QStringLiteral("風化岩")), QStringLiteral("(3) 岩"));
    w.moveStratum(0, -1);  // nothing above the first
    QCOMPARE(w.undoStack()->count(), 3);
}

void TestGroupingWindow::cancelChangesNothingOkAppliesOnce() {
    Session s;
    writeFixture(s);
    const auto before = s.p().Strata;
    {
        GroupingDialog w(s.doc());
        w.propose();
        w.reject();
    }
    QCOMPARE(s.p().Strata, before);
    QVERIFY(!s.doc().isChanged());

    GroupingDialog w(s.doc());
    w.propose();
    const auto grouped = w.strata();
    w.accept();
    QCOMPARE(s.p().Strata, grouped);
    QVERIFY(s.doc().isChanged());
    // the statistics follow: every test now in a named stratum
    const Unclassified u = UnclassifiedOf(s.p(), s.doc().statistics());
    QCOMPARE(u.Names, 0);
    QCOMPARE(u.Tests, 0);
    // OK without a change is no edit
    s.markSaved();
    GroupingDialog again(s.doc());
    QVERIFY(!again.apply());
    QVERIFY(!s.doc().isChanged());
}

void TestGroupingWindow::mainWindowButton() {
    Session s;
    writeFixture(s);
    QPushButton* button = s.c().strata.groupingButton;
    QVERIFY(button);
    s.c().tabs->setCurrentIndex(1);
    QVERIFY(button->isVisible());
    if (const QString dir = qEnvironmentVariable("NCHI_GROUPING_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(50);
        s.window->grab().save(QDir(dir).filePath(QStringLiteral("strata-tab.png")));
        for (const auto& [tab, name] : {std::pair{0, "general-tab.png"}, {2, "header-tab.png"}}) {
            s.c().tabs->setCurrentIndex(tab);
            QTest::qWait(50);
            s.window->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
        }
        s.c().tabs->setCurrentIndex(1);
    }
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<GroupingDialog*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        w->propose();
        w->accept();
    });
    button->click();
    QVERIFY(seen);
    QCOMPARE(s.p().Strata[0].Name, std::string("盛土"));
}

// The histogram preview and the data sheet say in one line what is left
// out, and follow the grouping.
// A name's boring opens its log at that layer, the next boring with the
// name on the next click; the depth figure's and the liquefaction's previews
// list the borings and open the log chosen.
void TestGroupingWindow::logsOpenFromANameAndFromThePreviews() {
    Session s;
    writeFixture(s);
    GroupingDialog w(s.doc());
    select(w, {QStringLiteral("礫混じり砂質粘土")}, -1);
    w.openLogOfSelected();
    w.openLogOfSelected();
    const QList<BoringLogWindow*> logs = w.findChildren<BoringLogWindow*>();
    QCOMPARE(logs.size(), 2);
    QCOMPARE(logs[0]->windowTitle(), QStringLiteral("柱状図 (B-1)"));
    QCOMPARE(logs[1]->windowTitle(), QStringLiteral("柱状図 (B-2)"));
    for (BoringLogWindow* log : logs) {
        QCOMPARE(log->pageCount(), 1);  // each window holds its boring only
        QCOMPARE(log->currentPage(), 1);
        QVERIFY(!log->picture().isNull());
        QVERIFY(!log->nextButton()->isEnabled());
    }
    if (const QString dir = qEnvironmentVariable("NCHI_GROUPING_SHOT_DIR"); !dir.isEmpty()) {
        logs[0]->show();
        QTest::qWait(50);
        logs[0]->grab().save(QDir(dir).filePath(QStringLiteral("log-window.png")));
    }

    for (const OutputKind& kind : {DepthFigureOutputKind(), LiquefactionOutputKind()}) {
        s.window->menuItem(qs(kind.MenuName))->trigger();
        QApplication::processEvents();
        PagePreviewWindow* preview = previewOf(s, kind);
        QVERIFY(preview);
        QComboBox* list = preview->controls().BoringLogs;
        QVERIFY2(list, kind.Id.c_str());
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), QStringLiteral("2: B-2"));
        emit list->activated(2);
        const QList<BoringLogWindow*> opened = preview->findChildren<BoringLogWindow*>();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0]->windowTitle(), QStringLiteral("柱状図 (B-2)"));
        QCOMPARE(list->currentIndex(), 0);
        if (const QString dir = qEnvironmentVariable("NCHI_GROUPING_SHOT_DIR"); !dir.isEmpty()) {
            QTest::qWait(50);
            preview->grab().save(QDir(dir).filePath(qs("preview-" + kind.Id + ".png")));
        }
    }
    QVERIFY(!previewOf(s, FigureOutputKind()) || !previewOf(s, FigureOutputKind())->controls().BoringLogs);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
}

// The 柱状図 preview of a delivered set: a page per boring at 1:100, the
// scale chosen above it remembered and the pages laid out again.
void TestGroupingWindow::logPreviewOfADelivery() {
    const QString root = QStringLiteral(NCHI_TEST_DATA "/../../../shared/boring-xml/delivery");
    if (!QDir(root).exists()) QSKIP("the delivered sets (../shared/boring-xml/delivery) are not beside the repository");
    Session s;
    Delivery d;
    QVERIFY(ReadDelivery(QDir(root).filePath(QStringLiteral("18000134652001719/BORING")).toStdString(), d).ok);
    s.useBoringsAndStrata(ProjectFromDelivery(d, ChooseBorings(d)));
    s.window->menuItem(QStringLiteral("mnuBoringLog"))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* preview = previewOf(s, BoringLogOutputKind());
    QVERIFY(preview);
    QCOMPARE(preview->pageCount(), 17);
    QCOMPARE(preview->controls().choiceButtons.size(), size_t{3});
    QVERIFY(preview->controls().choiceButtons[0]->isChecked());  // 1:100 at first
    if (const QString dir = qEnvironmentVariable("NCHI_GROUPING_SHOT_DIR"); !dir.isEmpty()) {
        preview->show();
        QTest::qWait(100);
        preview->grab().save(QDir(dir).filePath(QStringLiteral("preview-log.png")));
        s.window->grab().save(QDir(dir).filePath(QStringLiteral("main-window-log.png")));
    }
    preview->controls().choiceButtons[2]->click();  // 1:200
    QApplication::processEvents();
    QCOMPARE(s.doc().settings().BoringLog.Scale, 2);
    QCOMPARE(preview->pageCount(), 17);
    const auto* log = dynamic_cast<const BoringLogOutput*>(preview->output());
    QVERIFY(log);
    QCOMPARE(log->depthScale().denominator(), 200.0);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
}

void TestGroupingWindow::previewsNoteUnclassified() {
    Session s;
    writeFixture(s);
    // 礫混じり砂質粘土 (6 tests) and 風化岩 (7) named: 2 names and 7 tests left
    s.edit([](NchiProject& p, AppSettings&) {
        p.Strata[0].Name = "礫混じり砂質粘土";
        p.Strata[1].Name = "風化岩";
    });
    for (const char* menu : {"mnuHisto", "mnuTable"}) {
        s.window->menuItem(QString::fromLatin1(menu))->trigger();
        QApplication::processEvents();
    }
    for (PagePreviewWindow* w : {figurePreview(s), sheetPreview(s)}) {
        QVERIFY(w);
        QVERIFY(w->controls().Unclassified);
        QVERIFY2(w->controls().Unclassified->text() == QStringLiteral("未分類の地層: 2 名、7 試験"),
                 qPrintable(w->objectName() + QLatin1Char(' ') + w->controls().Unclassified->text()));
        QVERIFY(w->controls().Unclassified->isVisible());
    }
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    if (const QString dir = qEnvironmentVariable("NCHI_GROUPING_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(50);
        figurePreview(s)->grab().save(QDir(dir).filePath(QStringLiteral("figure-note.png")));
        sheetPreview(s)->grab().save(QDir(dir).filePath(QStringLiteral("sheet-note.png")));
    }

    s.edit([](NchiProject& p, AppSettings&) {
        p.Strata[1].Members = {"盛土、砂礫", "シルト質砂礫"};
    });
    QApplication::processEvents();
    for (PagePreviewWindow* w : {figurePreview(s), sheetPreview(s)})
        QVERIFY2(w->controls().Unclassified->text().isEmpty(), qPrintable(w->controls().Unclassified->text()));
    // a preview that does not note it has no line
    s.window->menuItem(QStringLiteral("mnuDepth"))->trigger();
    QApplication::processEvents();
    if (PagePreviewWindow* depth = s.window->outputWindows().window("depth")) QVERIFY(!depth->controls().Unclassified);
}

// On every delivered set beside the repository: the proposal leaves out
// only names that tell no kind, and OK gives the project that grouping.
void TestGroupingWindow::everyDeliveredSet() {
    const QString root = QStringLiteral(NCHI_TEST_DATA "/../../../shared/boring-xml/delivery");
    if (!QDir(root).exists()) QSKIP("the delivered sets (../shared/boring-xml/delivery) are not beside the repository");
    const QStringList sets = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(!sets.isEmpty());
    for (const QString& set : sets) {
        Delivery d;
        if (!ReadDelivery(QDir(root).filePath(set).toStdString(), d)) continue;
        NchiProject made = ProjectFromDelivery(d, ChooseBorings(d));
        for (StratumSetting& st : made.Strata) st = StratumSetting{};
        Session s;
        s.useBoringsAndStrata(made);
        GroupingDialog w(s.doc());
        QVERIFY2(!w.names().empty(), qPrintable(set));
        w.propose();
        for (const LayerNameInfo& n : w.names())
            if (n.Stratum < 0)
                QVERIFY2(n.Name.empty() || (n.Soil.Main == MainSoil::None && !n.Soil.Fill && !n.Soil.Symbol),
                         qPrintable(set + QLatin1Char(' ') + qs(n.Name)));
        const auto grouped = w.strata();
        w.accept();
        QVERIFY2(s.p().Strata == grouped, qPrintable(set));
    }
}

// After a delivery import the question: はい groups by the proposal and
// opens the window, いいえ leaves the strata unnamed (also when the
// 層別設定 tab is shown afterwards).
void TestGroupingWindow::importQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("はい") << true;
    QTest::newRow("いいえ") << false;
}

void TestGroupingWindow::importQuestion() {
    QFETCH(bool, yes);
    const QString root = QStringLiteral(NCHI_TEST_DATA "/../../../shared/boring-xml/delivery");
    if (!QDir(root).exists()) QSKIP("the delivered sets (../shared/boring-xml/delivery) are not beside the repository");
    const QString boring = QDir(QDir(root).filePath(QStringLiteral("18000134652001719/BORING"))).canonicalPath();
    Session s;
    s.chooser.files.push_back(boring);
    s.chooser.answers.push_back(QMessageBox::Ok);  // the borings left out
    s.chooser.answers.push_back(yes ? QMessageBox::Yes : QMessageBox::No);
    bool windowShown = false;
    std::vector<std::string> shownNames;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dlg = qobject_cast<DeliveryDialog*>(modal)) dlg->accept();
        if (auto* w = qobject_cast<GroupingDialog*>(modal)) {
            windowShown = true;
            for (const StratumSetting& st : w->strata()) shownNames.push_back(st.Name);
            w->accept();
        }
    });
    poll.start(5);
    s.window->menuItem(QStringLiteral("mnuImportDelivery"))->trigger();
    poll.stop();
    const FakeChooser::Call* q = s.chooser.last(QStringLiteral("message"));
    QVERIFY(q);
    QCOMPARE(q->buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(q->text.contains(QStringLiteral("自動提案")));
    QCOMPARE(windowShown, yes);
    NchiProject proposed = s.p();
    for (StratumSetting& st : proposed.Strata) st = StratumSetting{};
    ProposeAndApply(proposed);
    if (yes) {
        QVERIFY(!s.p().Strata[0].Name.empty());
        QCOMPARE(s.p().Strata, proposed.Strata);
        QCOMPARE(shownNames.front(), proposed.Strata[0].Name);
    } else {
        s.c().tabs->setCurrentIndex(1);
        for (const StratumSetting& st : s.p().Strata) QVERIFY(st.Name.empty());
    }
    // NCHI_GROUPING_SHOT_DIR: a picture of the window on the names as grouped
    if (const QString dir = qEnvironmentVariable("NCHI_GROUPING_SHOT_DIR"); !dir.isEmpty()) {
        GroupingDialog w(s.doc());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        w.grab().save(QDir(dir).filePath(yes ? QStringLiteral("proposed.png") : QStringLiteral("unnamed.png")));
    }
}

QTEST_MAIN(TestGroupingWindow)
#include "test_grouping_window.moc"
