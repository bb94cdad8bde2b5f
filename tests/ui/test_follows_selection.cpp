// The main window shows what is selected, whatever came before: the panel of
// 層別設定 the stratum whose row is chosen (after a modal window, a tab
// switch or an undo), every name box its own stratum's name once its list is
// filled, and Save As leaves the user where they were.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestFollowsSelection : public QObject {
    Q_OBJECT
private slots:
    void panelShowsTheChosenStratumAfterAModalWindow();
    void boringRowFollowsAfterAModalWindow();
    void panelFollowsUndo();
    void nameBoxesShowTheirStrata_data();
    void nameBoxesShowTheirStrata();
    void saveAsKeepsTabAndFocus();
    void boringTableNamesItsBorings();
};

namespace {

// Strata 1 and 2 with names and fines contents of their own.
void twoStrata(Session& s) {
    s.edit([](NchiProject& p, AppSettings&) {
        p.Strata[0].Name = "Ac1";
        p.Strata[0].Fc = 35.0f;
        p.Strata[1].Name = "As1";
        p.Strata[1].Fc = 12.5f;
    });
    s.markSaved();
}

// The panel's name and Fc, as the user reads them.
QString panelName(Session& s) { return s.c().strata.stratumNameLabel->text(); }
QString panelFc(Session& s) { return s.c().strata.fcBox->text(); }

// Runs a modal window from the menu and cancels it, as a user does.
void openAndCancelPrinterSetup(Session& s) {
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    s.window->menuItem(QStringLiteral("mnuPriSet"))->trigger();
    QApplication::processEvents();
}

}  // namespace

void TestFollowsSelection::panelShowsTheChosenStratumAfterAModalWindow() {
    Session s;
    twoStrata(s);
    s.c().tabs->setCurrentIndex(1);
    focus(s.c().strata.stratumNameBoxes[0]);
    QCOMPARE(panelName(s), QStringLiteral("地層名： Ac1"));

    // the modal window takes the activation; the click on (2) comes after it
    openAndCancelPrinterSetup(s);
    QTest::mouseClick(s.c().strata.stratumRowButtons[1], Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(s.c().strata.stratumRowButtons[1]->isChecked());
    QCOMPARE(s.p().CurStratumRow, 1);
    QCOMPARE(panelName(s), QStringLiteral("地層名： As1"));
    QCOMPARE(panelFc(s), QStringLiteral("12.5"));

    // Fc typed now (the window active again) is stratum 2's
    QApplication::setActiveWindow(s.window.get());
    QLineEdit* fc = s.c().strata.fcBox;
    focus(fc);
    fc->selectAll();
    QTest::keyClicks(fc, QStringLiteral("20"));
    QCOMPARE(s.p().Strata[1].Fc, std::optional<float>(20.0f));
    QCOMPARE(s.p().Strata[0].Fc, std::optional<float>(35.0f));

    // the other way, back to (1) after the window once more
    openAndCancelPrinterSetup(s);
    QTest::mouseClick(s.c().strata.stratumRowButtons[0], Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(panelName(s), QStringLiteral("地層名： Ac1"));
    QCOMPARE(panelFc(s), QStringLiteral("35.0"));
}

// The same on 全体書式: the file box clicked after a modal window is the
// selected row (the one 参照 fills, whose water levels are shown).
void TestFollowsSelection::boringRowFollowsAfterAModalWindow() {
    Session s;
    const auto& b = s.c().borings;
    focus(b.nFileBoxes[0]);
    QCOMPARE(s.p().CurBoringRow, 0);
    openAndCancelPrinterSetup(s);
    QTest::mouseClick(b.nFileBoxes[3], Qt::LeftButton);
    QApplication::processEvents();
    QApplication::setActiveWindow(s.window.get());  // the window manager activates it on the click
    QApplication::processEvents();
    QCOMPARE(s.p().CurBoringRow, 3);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.nFileBoxes[3]));
}

void TestFollowsSelection::panelFollowsUndo() {
    Session s;
    twoStrata(s);
    s.c().tabs->setCurrentIndex(1);
    QTest::mouseClick(s.c().strata.stratumRowButtons[1], Qt::LeftButton);
    QLineEdit* fc = s.c().strata.fcBox;
    focus(fc);
    fc->selectAll();
    QTest::keyClicks(fc, QStringLiteral("40"));
    focus(s.c().strata.d50Box);
    // to the first stratum, then undo the Fc of the second: the panel still
    // shows the first, and the second holds its old value
    QTest::mouseClick(s.c().strata.stratumRowButtons[0], Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(s.doc().undo());
    QApplication::processEvents();
    QCOMPARE(s.p().Strata[1].Fc, std::optional<float>(12.5f));
    QCOMPARE(panelName(s), QStringLiteral("地層名： ") + QString::fromStdString(s.p().Strata[s.p().CurStratumRow].Name));
    QCOMPARE(panelFc(s), s.p().CurStratumRow == 0 ? QStringLiteral("35.0") : QStringLiteral("12.5"));
    QVERIFY(s.c().strata.stratumRowButtons[static_cast<size_t>(s.p().CurStratumRow)]->isChecked());
}

void TestFollowsSelection::nameBoxesShowTheirStrata_data() {
    QTest::addColumn<QString>("layers");
    // an exchange file of 25 layers (the list is kept apart from the names)
    // and a stratum classification file (its names fill empty strata only)
    QTest::newRow("exchange data") << QStringLiteral(NCHI_TEST_DATA "/xml/layers25.xml");
    QTest::newRow("classification file") << QStringLiteral(NCHI_TEST_DATA "/basic/A.CLM");
}

void TestFollowsSelection::nameBoxesShowTheirStrata() {
    QFETCH(QString, layers);
    Session s;
    s.edit([&](NchiProject& p, AppSettings&) {
        p.Borings[0].NFile = p.Borings[0].ClmFile = layers.toStdString();
        for (int k = 0; k < 20; ++k) p.Strata[static_cast<size_t>(k)].Name = "層" + std::to_string(k + 1);
    });
    s.markSaved();
    // 全体書式 -> 層別設定 fills the lists of the name boxes
    s.c().tabs->setCurrentIndex(0);
    s.c().tabs->setCurrentIndex(1);
    QApplication::processEvents();
    QVERIFY(s.c().strata.stratumNameBoxes[0]->count() > 0);
    for (int page = 0; page < 2; ++page) {
        s.c().strata.stratumPageButtons[static_cast<size_t>(page)]->click();
        QApplication::processEvents();
        for (int r = 0; r < 10; ++r) {
            const QString expected = QStringLiteral("層%1").arg(10 * page + r + 1);
            QCOMPARE(s.c().strata.stratumNameBoxes[static_cast<size_t>(r)]->currentText(), expected);
        }
    }
    // the list stays offered, and nothing was changed by showing it
    QCOMPARE(s.p().ProjectDirty, 0);
    s.c().tabs->setCurrentIndex(0);
    s.c().tabs->setCurrentIndex(1);
    QCOMPARE(s.c().strata.stratumNameBoxes[3]->currentText(), QStringLiteral("層14"));
}

void TestFollowsSelection::saveAsKeepsTabAndFocus() {
    Session s;
    twoStrata(s);
    s.c().tabs->setCurrentIndex(1);
    QLineEdit* fc = s.c().strata.fcBox;
    focus(fc);
    s.chooser.files.push_back(s.path(QStringLiteral("kept.TVG")));
    s.window->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    QApplication::processEvents();
    QCOMPARE(s.p().ProjectPath, s.path(QStringLiteral("kept.TVG")).toStdString());
    QCOMPARE(s.c().tabs->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fc));
    // the next number typed goes where it went before the save, not into
    // the figure title
    const std::string title = s.p().FigName;
    fc->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QCOMPARE(s.p().FigName, title);
    QCOMPARE(s.p().Strata[0].Fc, std::optional<float>(7.0f));
}

// Each row of the boring table names its boring as its file does (an
// N-value file's point number, the exchange data's boring name), whatever
// page is shown; the file boxes' tool tips give the whole path.
void TestFollowsSelection::boringTableNamesItsBorings() {
    Session s;
    const std::string nch = NCHI_TEST_DATA "/basic/A.NCH", xml = NCHI_TEST_DATA "/xml/B-1.xml";
    s.edit([&](NchiProject& p, AppSettings&) {
        p.Borings[0].NFile = nch;
        p.Borings[1].NFile = p.Borings[1].ClmFile = xml;
        p.Borings[2].NFile = "/no/such/file.NCH";
        p.Borings[12].NFile = xml;
    });
    const auto& b = s.c().borings;
    struct Row {
        int page, row;
        const char* name;
        std::string file;
    };
    const Row rows[] = {
        {0, 0, "No.1", nch},
        {0, 1, "B-1", xml},
        {0, 2, "", "/no/such/file.NCH"},  // a file that is not there names nothing
        {0, 3, "", ""},
        {1, 2, "B-1", xml},  // slot 13 on the second page
        {1, 0, "", ""},
    };
    for (const Row& r : rows) {
        b.boringPageButtons[static_cast<size_t>(r.page)]->click();
        QApplication::processEvents();
        const QString where = QStringLiteral("page %1 row %2").arg(r.page + 1).arg(r.row + 1);
        QVERIFY2(b.boringNameLabels[static_cast<size_t>(r.row)]->text() == QString::fromUtf8(r.name), qPrintable(where));
        QVERIFY2(b.nFileBoxes[static_cast<size_t>(r.row)]->toolTip() == QString::fromStdString(r.file), qPrintable(where));
    }
    // another file in the box: the name follows
    b.boringPageButtons[0]->click();
    s.doc().set(FieldId::BoringNFile, 0, xml);
    QCOMPARE(b.boringNameLabels[0]->text(), QStringLiteral("B-1"));
}

QTEST_MAIN(TestFollowsSelection)
#include "test_follows_selection.moc"
