// The N-value data editor: typing a test with the keyboard (proposals, the
// rule that completes a test, the chains), Insert and Delete, the recently
// used lists, the file commands with their prompts, and the editor's data
// kept apart from the statistics.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/formats/nvalue_file.h"
#include "core/analysis/statistics.h"
#include "core/base/cp932.h"
#include "ui/nvalue_editor.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

namespace {

QString dataFile(const char* rel) { return QStringLiteral(NCHI_TEST_DATA "/") + QString::fromUtf8(rel); }

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What core writes for a log, as bytes on disk.
QByteArray coreBytes(BoringLog log) {
    Recount(log);
    return QByteArray::fromStdString(*encodeCp932(NValueFileText(log)));
}

// A started main window with the editor opened from its menu.
struct Editor {
    Session s;
    NValueEditor* w = nullptr;

    explicit Editor(int maxData = 0) {
        if (maxData > 0) s.edit([&](NchiProject&, AppSettings& a) { a.MaxData = maxData; });
        s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
        w = s.window->nDataWindow();
        activate();
    }
    ~Editor() {
        if (w) {
            s.chooser.answers.push_front(QMessageBox::Discard);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void activate() {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
    }
    const NValueEditor::Controls& c() const { return w->controls(); }
    // Opens a file through the file menu.
    void open(const QString& path) {
        s.chooser.files.push_back(path);
        w->menuItem(QStringLiteral("mnuOpen"))->trigger();
    }
    QString copy(const char* rel, const QString& name) {
        const QString to = s.path(name);
        QFile::remove(to);
        QFile::copy(dataFile(rel), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    // Keys as a script of blank-separated tokens: <Enter>, <Down>, <Up>,
    // <S-Right>, <S-Left>, <S-Down>, <S-Up>; anything else is typed.
    void keys(const QString& script) {
        for (const QString& t : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY2(f, qPrintable(t));
            static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
                {QStringLiteral("<Enter>"), {Qt::Key_Return, Qt::NoModifier}},
                {QStringLiteral("<Down>"), {Qt::Key_Down, Qt::NoModifier}},
                {QStringLiteral("<Up>"), {Qt::Key_Up, Qt::NoModifier}},
                {QStringLiteral("<S-Right>"), {Qt::Key_Right, Qt::ShiftModifier}},
                {QStringLiteral("<S-Left>"), {Qt::Key_Left, Qt::ShiftModifier}},
                {QStringLiteral("<S-Down>"), {Qt::Key_Down, Qt::ShiftModifier}},
                {QStringLiteral("<S-Up>"), {Qt::Key_Up, Qt::ShiftModifier}},
            };
            auto it = named.find(t);
            if (it != named.end()) {
                QTest::keyClick(f, it->second.first, it->second.second);
            } else if (t.toLatin1() == t.toUtf8()) {
                QTest::keyClicks(f, t);
            } else {  // typed through an input method: one text at once
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t);
                QApplication::sendEvent(f, &press);
            }
            QApplication::processEvents();
        }
    }
    QString focusName() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("-");
    }
    QLineEdit* box(const QString& name) const { return w->findChild<QLineEdit*>(name); }
};

}  // namespace

class TestNData : public QObject {
    Q_OBJECT
private slots:
    void typingTests();
    void rowsScrollWithTheChains();
    void headerChains();
    void refusedValues();
    void insertAndDelete();
    void insertAndDeleteAtTheEndOfTheTable();
    void recentlyUsedLists();
    void openAndSaveRoundTrip();
    void boringLogSavedUnderANewName();
    void exchangeDataSavedUnderANewName();
    void failedReadAndWrite();
    void closingPrompt();
    void preferenceFilesThatFail();
    void statisticsLeaveTheEditorAlone();
};

// Typing tests from the first depth cell of new data: where the focus ends
// and what the cells show.
void TestNData::typingTests() {
    struct Case {
        const char* name;
        const char* keys;
        const char* focus;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        {"three increments of 10 cm complete the test; next depth + 1 m",
         "2.15 <Enter> 10 <Enter> <Enter> 12 <Enter> <Enter> 15 <Enter> <Enter>", "depthBoxes(1)",
         {{"depthBoxes(0)", "2.15"}, {"penetrationBoxes(0)", "10"}, {"penetrationBoxes(5)", "10"}, {"penetrationBoxes(10)", "10"}, {"blowSumBoxes(0)", "37"}, {"penetrationSumBoxes(0)", "30"},
          {"depthBoxes(1)", "3.15"}}},
        {"the maximum blow count in the first increment completes the test",
         "1 <Enter> 50 <Enter> <Enter>", "depthBoxes(1)", {{"blowBoxes(0)", "50"}, {"penetrationBoxes(0)", "10"}, {"depthBoxes(1)", "2.00"}}},
        {"30 cm in two increments", "1 <Enter> 5 <Enter> 15 <Enter> 6 <Enter> 15 <Enter>", "depthBoxes(1)",
         {{"blowSumBoxes(0)", "11"}, {"penetrationSumBoxes(0)", "30"}}},
        {"below 30 cm and the maximum: on to the next increment", "1 <Enter> 5 <Enter> <Enter>", "blowBoxes(5)",
         {{"penetrationBoxes(0)", "10"}, {"penetrationBoxes(5)", ""}}},
        {"the next penetration is proposed only after one", "1 <Enter> 5 <Enter> <Enter> 7 <Enter>", "penetrationBoxes(5)",
         {{"penetrationBoxes(5)", "10"}}},
        {"a blow cell after a complete test is emptied on leaving",
         "1 <Enter> 50 <Enter> <Enter> <Up> <S-Right> <S-Right> 3 <S-Left>", "blowBoxes(0)",
         {{"blowBoxes(5)", ""}, {"blowBoxes(0)", "50"}}},
        {"an empty first blow cell shows 0 on leaving", "1 <Enter> <Enter>", "penetrationBoxes(0)", {{"blowBoxes(0)", "0"}}},
        {"the first depth is not proposed, the second is", "<Down>", "depthBoxes(1)", {{"depthBoxes(0)", ""}, {"depthBoxes(1)", "1.00"}}},
        {"arrows in the cells", "<S-Left> <S-Left> <Up>", "blowBoxes(20)", {}},
        {"Shift+Right from the last penetration goes to the next depth", "<S-Left> <S-Right>", "depthBoxes(1)", {}},
        {"Down from a penetration goes to the blow cell below", "<Enter> <Enter> <Down>", "blowBoxes(1)", {}},
    };
    for (const Case& k : cases) {
        Editor e;
        focus(e.c().depthBoxes[0]);
        e.keys(QString::fromUtf8(k.keys));
        QVERIFY2(e.focusName() == QLatin1String(k.focus),
                 qPrintable(QStringLiteral("%1: focus in %2").arg(QString::fromUtf8(k.name), e.focusName())));
        for (const auto& [cell, text] : k.cells) {
            QLineEdit* b = e.box(QString::fromLatin1(cell));
            QVERIFY2(b, cell);
            QVERIFY2(b->text() == QString::fromUtf8(text),
                     qPrintable(QStringLiteral("%1: %2 shows '%3'").arg(QString::fromUtf8(k.name), QString::fromLatin1(cell), b->text())));
        }
    }
    // the values typed are the editor's data
    Editor e;
    focus(e.c().depthBoxes[0]);
    e.keys(QStringLiteral("2.15 <Enter> 10 <Enter> <Enter> 12 <Enter> <Enter> 15 <Enter> <Enter>"));
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.w->log().Depth[1], 2.15f);
    QCOMPARE(e.w->log().Blows[1][1], 12);
    QCOMPARE(e.w->log().Pen[1][2], 10);
    QCOMPARE(e.w->log().Depth[2], 3.15f);
}

void TestNData::rowsScrollWithTheChains() {
    Editor e;
    focus(e.c().depthBoxes[0]);
    // five tests, each of 50 blows, typed with Enter alone
    e.keys(QStringLiteral("1 <Enter> 50 <Enter> <Enter> <Enter> 50 <Enter> <Enter> <Enter> 50 <Enter> <Enter> "
                          "<Enter> 50 <Enter> <Enter> <Enter> 50 <Enter> <Enter>"));
    QCOMPARE(e.w->topRow(), 1);
    QCOMPARE(e.focusName(), QStringLiteral("depthBoxes(4)"));
    QCOMPARE(e.c().rowNumberBoxes[0]->text(), QStringLiteral("2"));
    QCOMPARE(e.c().depthBoxes[0]->text(), QStringLiteral("2.00"));
    QCOMPARE(e.c().depthBoxes[4]->text(), QStringLiteral("6.00"));  // proposed for row 6
    QVERIFY(e.c().rowScrollBar->isEnabled());
    // no scrolling past the spare row
    e.keys(QStringLiteral("<Down>"));
    QCOMPARE(e.w->topRow(), 1);
    // up to the first row and one more scrolls back
    e.keys(QStringLiteral("<Up> <Up> <Up> <Up> <Up>"));
    QCOMPARE(e.w->topRow(), 0);
    QCOMPARE(e.focusName(), QStringLiteral("depthBoxes(0)"));
    QCOMPARE(e.c().depthBoxes[0]->text(), QStringLiteral("1.00"));
    // Up from a blow cell of the top row scrolls to the penetration above
    e.c().rowScrollBar->setValue(5);
    QCOMPARE(e.c().depthBoxes[4]->text(), QStringLiteral("6.00"));  // a depth without blows yet stays shown
    focus(e.c().blowBoxes[5]);
    e.keys(QStringLiteral("<Up>"));
    QCOMPARE(e.w->topRow(), 0);
    QCOMPARE(e.focusName(), QStringLiteral("penetrationBoxes(5)"));

    // the scroll bar moves the rows without marking the data changed
    Editor f;
    f.open(dataFile("basic/A.NCH"));
    QVERIFY(!f.w->isChanged());
    f.c().rowScrollBar->setValue(6);
    QCOMPARE(f.c().rowNumberBoxes[0]->text(), QStringLiteral("3"));
    QCOMPARE(f.c().depthBoxes[0]->text(), QStringLiteral("3.00"));
    QCOMPARE(f.c().blowBoxes[0]->text(), QStringLiteral("50"));
    QCOMPARE(f.c().penetrationBoxes[0]->text(), QStringLiteral("0"));
    QCOMPARE(f.c().depthBoxes[4]->text(), QString());  // row 7, after the data
    QVERIFY(!f.w->isChanged());
}

void TestNData::headerChains() {
    struct Case {
        const char* from;
        const char* keys;
        const char* to;
    };
    const Case cases[] = {
        {"siteBoxes(0)", "<Enter>", "siteBoxes(1)"},
        {"siteBoxes(0)", "<Up>", "penetrationBoxes(29)"},
        {"siteBoxes(1)", "<Down>", "testDateBoxes(0)"},
        {"groundHeightBox", "<Up>", "siteBoxes(1)"},
        {"testDateBoxes(0)", "<S-Left>", "groundHeightBox"},
        {"testDateBoxes(0)", "<S-Right>", "testDateBoxes(1)"},
        {"testDateBoxes(1)", "<Enter>", "testerBox"},
        {"testerBox", "<Down>", "testerBox"},  // plain arrows stay in the list
        {"testerBox", "<S-Up>", "testDateBoxes(1)"},
        {"testerBox", "<Enter>", "depthBoxes(0)"},
    };
    Editor e;
    for (const Case& k : cases) {
        QWidget* from = e.w->findChild<QWidget*>(QString::fromLatin1(k.from));
        QVERIFY2(from, k.from);
        focus(from);
        e.keys(QString::fromUtf8(k.keys));
        QVERIFY2(e.focusName() == QLatin1String(k.to),
                 qPrintable(QStringLiteral("%1 %2: focus in %3").arg(QString::fromLatin1(k.from), QString::fromUtf8(k.keys), e.focusName())));
    }
    // a date the program cannot read keeps the focus; the three forms pass
    for (const char* bad : {"2024/13/1", "2024年2月30日", "4月1日"}) {
        focus(e.c().testDateBoxes[0]);
        e.c().testDateBoxes[0]->setText(QString::fromUtf8(bad));
        e.keys(QStringLiteral("<Enter>"));
        QApplication::processEvents();
        QVERIFY2(e.focusName() == QLatin1String("testDateBoxes(0)"), bad);
    }
    for (const char* good : {"2024/4/1", "2024-04-01", "2024年4月1日"}) {
        focus(e.c().testDateBoxes[0]);
        e.c().testDateBoxes[0]->setText(QString::fromUtf8(good));
        e.keys(QStringLiteral("<Enter>"));
        QApplication::processEvents();
        QVERIFY2(e.focusName() == QLatin1String("testDateBoxes(1)"), good);
        QCOMPARE(e.w->log().TestDate[0], std::string(good));
    }
}

void TestNData::refusedValues() {
    Editor e;
    focus(e.c().depthBoxes[0]);
    e.keys(QStringLiteral("1 <Enter> 3276"));
    e.keys(QStringLiteral("8"));  // 32768 is beyond the table's range
    QCOMPARE(e.c().blowBoxes[0]->text(), QStringLiteral("3276"));
    QCOMPARE(e.w->log().Blows[1][0], 3276);
    e.keys(QStringLiteral("<Enter> -40000"));
    QCOMPARE(e.c().penetrationBoxes[0]->text(), QStringLiteral("-4000"));
    // a maximum blow count below 10 becomes 50 when the box is left
    focus(e.c().maxBlowsBox);
    e.keys(QStringLiteral("3"));
    focus(e.c().groundHeightBox);
    QCOMPARE(e.c().maxBlowsBox->text(), QStringLiteral("50"));
    QCOMPARE(e.w->log().MaxBlows, 50);
}

void TestNData::insertAndDelete() {
    Editor e;
    e.open(dataFile("basic/A.NCH"));
    const BoringLog before = e.w->log();
    QCOMPARE(before.RowCount, 6);
    QVERIFY(!e.c().insertButton->isEnabled());
    focus(e.c().blowBoxes[1]);  // row 2
    QVERIFY(e.c().insertButton->isEnabled() && e.c().deleteButton->isEnabled());
    e.c().insertButton->click();
    QCOMPARE(e.focusName(), QStringLiteral("depthBoxes(1)"));
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.w->log().RowCount, 7);
    QCOMPARE(e.c().depthBoxes[1]->text(), QStringLiteral("2.00"));
    QCOMPARE(e.c().depthBoxes[2]->text(), QStringLiteral("2.00"));  // the row twice
    QCOMPARE(e.c().depthBoxes[3]->text(), QStringLiteral("3.00"));
    QCOMPARE(e.w->log().Blows[3], before.Blows[2]);
    QCOMPARE(e.w->log().Depth[7], before.Depth[6]);
    e.c().deleteButton->click();
    QCOMPARE(e.w->log().RowCount, 6);
    for (int r = 1; r <= 7; ++r) {
        QCOMPARE(e.w->log().Depth[static_cast<size_t>(r)], before.Depth[static_cast<size_t>(r)]);
        QCOMPARE(e.w->log().Blows[static_cast<size_t>(r)], before.Blows[static_cast<size_t>(r)]);
        QCOMPARE(e.w->log().Pen[static_cast<size_t>(r)], before.Pen[static_cast<size_t>(r)]);
    }
    // a header field takes the buttons away
    focus(e.c().groundHeightBox);
    QVERIFY(!e.c().insertButton->isEnabled());
}

void TestNData::insertAndDeleteAtTheEndOfTheTable() {
    Editor e(6);  // room for exactly the six rows of the file
    e.open(dataFile("basic/A.NCH"));
    QCOMPARE(e.w->log().RowCount, 6);
    e.c().rowScrollBar->setValue(e.c().rowScrollBar->maximum());
    QCOMPARE(e.w->topRow(), 1);
    QCOMPARE(e.c().rowNumberBoxes[4]->text(), QStringLiteral("6"));  // never a row beyond the table
    focus(e.c().depthBoxes[4]);
    e.c().insertButton->click();  // the table is full: the last row would be lost
    QVERIFY(!e.w->isChanged());
    QCOMPARE(e.w->log().RowCount, 6);
    QCOMPARE(e.w->log().Depth[6], 9.0f);
    e.c().deleteButton->click();  // the last row is cleared
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.w->log().RowCount, 5);
    QCOMPARE(e.w->log().Blows[6][0], 0);
    QCOMPARE(e.c().depthBoxes[4]->text(), QString());
    // Enter completing a test in the last row of the table does not scroll
    focus(e.c().depthBoxes[4]);
    e.keys(QStringLiteral("<Enter> 50 <Enter> <Enter>"));
    QCOMPARE(e.w->topRow(), 1);
    QCOMPARE(e.w->log().Blows[6][0], 50);
}

void TestNData::recentlyUsedLists() {
    Editor e;
    const QString items = e.s.path(QStringLiteral("NCHIITEM.TXT"));
    {
        ItemLists lists;
        lists[0] = {"a", "b", "c"};
        lists[2] = {"山田"};
        QVERIFY(WriteItemLists(items.toStdString(), lists).ok);
    }
    // the lists are read when the window is loaded: open it again
    e.w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    e.s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
    e.w = e.s.window->nDataWindow();
    e.activate();
    QComboBox* title = e.c().siteBoxes[0];
    QCOMPARE(title->count(), 3);
    QCOMPARE(title->currentText(), QString());
    QCOMPARE(e.c().testerBox->itemText(0), QStringLiteral("山田"));

    focus(title);
    e.keys(QStringLiteral("c <Enter>"));  // third in its list: to the front, once
    QCOMPARE(title->count(), 3);
    QCOMPARE(title->itemText(0), QStringLiteral("c"));
    QCOMPARE(title->itemText(1), QStringLiteral("a"));
    QCOMPARE(title->itemText(2), QStringLiteral("b"));
    QCOMPARE(title->currentText(), QStringLiteral("c"));
    QCOMPARE(e.w->log().SiteTitle, std::string("c"));
    focus(e.c().testerBox);
    e.keys(QStringLiteral("鈴木 <Enter>"));
    QCOMPARE(e.c().testerBox->itemText(0), QStringLiteral("鈴木"));
    QCOMPARE(e.c().testerBox->itemText(1), QStringLiteral("山田"));

    // closing writes the lists and the settings
    QFile::remove(e.s.path(QStringLiteral("NCHISET.INI")));
    e.s.chooser.answers.push_back(QMessageBox::Discard);
    e.w->close();
    QApplication::processEvents();
    ItemLists back;
    QVERIFY(ReadItemLists(items.toStdString(), back).ok);
    QCOMPARE(back[0][0], std::string("c"));
    QCOMPARE(back[0][1], std::string("a"));
    QCOMPARE(back[2][0], std::string("鈴木"));
    QVERIFY(QFile::exists(e.s.path(QStringLiteral("NCHISET.INI"))));
    e.w = nullptr;
}

void TestNData::openAndSaveRoundTrip() {
    Editor e;
    const QString a = e.copy("basic/A.NCH", QStringLiteral("A.NCH"));
    e.open(a);
    const auto* call = e.s.chooser.last(QStringLiteral("open"));
    QCOMPARE(call->filter, QStringLiteral("すべてのファイル (*.*)|*.*|標準貫入試験ファイル (*.NC*)|*.NC*|"
                                          "柱状ZOLAファイル (*.BOR)|*.BOR|岩盤柱状ZOLAファイル (*.GAN)|*.GAN|"
                                          "ボーリング交換用データ (*.xml)|*.xml|"));
    QCOMPARE(e.w->windowTitle(), QStringLiteral("標準貫入試験 - ") + a + QStringLiteral("[*]"));
    QCOMPARE(e.c().siteBoxes[0]->currentText(), QStringLiteral("○○地区地盤調査, 第1期"));
    QCOMPARE(e.c().groundHeightBox->text(), QStringLiteral("12.35"));
    QCOMPARE(e.c().notesBox->toPlainText(), QStringLiteral("特記事項：\n地下水位 GL-2.5m～"));
    QCOMPARE(e.c().maxBlowsBox->text(), QStringLiteral("50"));
    QCOMPARE(e.c().blowBoxes[10]->text(), QStringLiteral("4"));
    QCOMPARE(e.focusName(), QStringLiteral("siteBoxes(1)"));
    QVERIFY(!e.w->isChanged());

    BoringLog core(e.s.state.settings().MaxData);
    QVERIFY(ReadNValueFile(a.toStdString(), core).ok());
    // Save writes the file again without asking, as core writes it
    e.w->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(e.s.chooser.count(QStringLiteral("save")), 0);
    QCOMPARE(bytesOf(a), coreBytes(core));

    // an edit, then Save As under a new name
    focus(e.c().blowBoxes[0]);
    e.keys(QStringLiteral("7"));
    QVERIFY(e.w->isChanged());
    const QString b = e.s.path(QStringLiteral("B.NCH"));
    e.s.chooser.files.push_back(b);
    e.w->toolButton(QStringLiteral("保存"))->trigger();
    call = e.s.chooser.last(QStringLiteral("save"));
    QCOMPARE(call->filter, QStringLiteral("標準貫入試験ファイル (*.NCH)|*.NCH|"));
    QCOMPARE(call->suggested, a);
    QVERIFY(!e.w->isChanged());
    QCOMPARE(e.w->writePath(), b);
    QCOMPARE(e.w->windowTitle(), QStringLiteral("標準貫入試験 - ") + b + QStringLiteral("[*]"));
    core.Blows[1][0] = 7;
    QCOMPARE(bytesOf(b), coreBytes(core));

    // New and Open ask before changed data is lost; Cancel keeps it
    focus(e.c().blowBoxes[0]);
    e.keys(QStringLiteral("8"));
    e.s.chooser.answers.push_back(QMessageBox::Cancel);
    e.w->menuItem(QStringLiteral("mnuNew"))->trigger();
    call = e.s.chooser.last(QStringLiteral("message"));
    QCOMPARE(call->title, QStringLiteral("標準貫入試験データ編集"));
    QCOMPARE(call->text, QStringLiteral("ファイル ") + b + QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。"));
    QCOMPARE(call->icon, QMessageBox::Warning);
    QCOMPARE(call->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(e.w->log().Blows[1][0], 78);
    e.s.chooser.answers.push_back(QMessageBox::Discard);
    e.w->menuItem(QStringLiteral("mnuNew"))->trigger();
    QCOMPARE(e.w->editorTitle(), QStringLiteral("新規データ"));
    QCOMPARE(e.w->log().PointNo, std::string());
    QCOMPARE(e.w->log().SiteTitle, std::string("○○地区地盤調査, 第1期"));  // kept by New
    QCOMPARE(e.c().blowBoxes[0]->text(), QString());
    QCOMPARE(e.focusName(), QStringLiteral("siteBoxes(1)"));
    QVERIFY(!e.w->isChanged());
}

void TestNData::boringLogSavedUnderANewName() {
    Editor e;
    const QString bor = e.copy("import/C.BOR", QStringLiteral("C.BOR"));
    const QByteArray original = bytesOf(bor);
    e.open(bor);
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.c().siteBoxes[1]->currentText(), QStringLiteral("BOR-1"));
    QCOMPARE(e.c().testDateBoxes[0]->text(), QStringLiteral("2024/4/1"));
    // Save asks for a name, proposing the same name with .NCH
    e.s.chooser.files.push_back(std::nullopt);
    e.w->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(e.s.chooser.last(QStringLiteral("save"))->suggested, e.s.path(QStringLiteral("C.NCH")));
    QVERIFY(e.w->isChanged());  // cancelled
    // so does closing with Save: the boring log is never written over
    e.s.chooser.answers.push_back(QMessageBox::Save);
    const QString nch = e.s.path(QStringLiteral("C.NCH"));
    e.s.chooser.files.push_back(nch);
    e.w->close();
    QApplication::processEvents();
    QCOMPARE(e.s.chooser.last(QStringLiteral("save"))->filter,
             QStringLiteral("標準貫入試験ファイル (*.NCH)|*.NCH|すべてのファイル (*.*)|*.*|"));
    QCOMPARE(bytesOf(bor), original);
    BoringLog back;
    QVERIFY(ReadNValueFile(nch.toStdString(), back).ok());
    QCOMPARE(back.PointNo, std::string("BOR-1"));
    QCOMPARE(back.Blows[1][1], 12);
    e.w = nullptr;
}

void TestNData::exchangeDataSavedUnderANewName() {
    Editor e;
    const QString xml = e.copy("xml/No12.xml", QStringLiteral("No12.xml"));
    const QByteArray original = bytesOf(xml);
    e.open(xml);
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.c().siteBoxes[1]->currentText(), QStringLiteral("No.12"));
    QCOMPARE(e.c().testDateBoxes[0]->text(), QStringLiteral("2026/01/05"));
    QCOMPARE(e.w->log().RowCount, 5);
    // Save asks for a name, proposing the same name with .NCH
    const QString nch = e.s.path(QStringLiteral("No12.NCH"));
    e.s.chooser.files.push_back(nch);
    e.w->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(e.s.chooser.last(QStringLiteral("save"))->suggested, nch);
    QVERIFY(!e.w->isChanged());
    QCOMPARE(bytesOf(xml), original);
    BoringLog fromXml, back;
    QVERIFY(ReadNValueFile(xml.toStdString(), fromXml).ok());
    QVERIFY(ReadNValueFile(nch.toStdString(), back).ok());
    QCOMPARE(back.PointNo, std::string("No.12"));
    QCOMPARE(back.RowCount, fromXml.RowCount);
    for (size_t r = 1; r <= 5; ++r) {
        QCOMPARE(back.Depth[r], fromXml.Depth[r]);
        for (size_t k = 0; k < 6; ++k) {
            QCOMPARE(back.Blows[r][k], fromXml.Blows[r][k]);
            QCOMPARE(back.Pen[r][k], fromXml.Pen[r][k]);
        }
    }
}

void TestNData::failedReadAndWrite() {
    Editor e;
    e.open(dataFile("basic/A.NCH"));
    focus(e.c().blowBoxes[0]);
    e.keys(QStringLiteral("9"));
    const BoringLog held = e.w->log();
    const QString broken = e.s.path(QStringLiteral("broken.NCH"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SPT001\r\n\"t\"\r\n\"p\",12\r\n\"d\",\"d\"\r\n\"m\",50\r\n\"n\"\r\n\"r\",\"e\",\"s\",\"e\",\"r\",\"v\",\"e\"\r\n"
                "1,2,10,0,0,0,0,0,0,0,0,0,0\r\n2,x,10\r\n");
    }
    const QString other = e.s.path(QStringLiteral("other.NCH"));
    {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello\r\n");
    }
    const QString badXml = e.s.path(QStringLiteral("bad.xml"));
    {
        QFile f(badXml);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ボーリング情報 DTD_version=\"3.00\"><コア情報>"
                "<標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度><標準貫入試験_0_10打撃回数>3"
                "</標準貫入試験_0_10打撃回数></標準貫入試験><標準貫入試験><標準貫入試験_開始深度>x</標準貫入試験_開始深度>"
                "</標準貫入試験></コア情報></ボーリング情報>");
    }
    const struct {
        QString file;
        QString position;  // after the description in the text
    } cases[] = {
        {broken, QStringLiteral("（9行目、2項目）")},  // "2,x,10" is line 9, x its second field
        {badXml, QString()},  // the description names the line itself
        {other, QString()},
    };
    for (const auto& k : cases) {
        const QString& bad = k.file;
        e.s.chooser.answers.push_back(QMessageBox::Discard);  // go on without saving
        e.open(bad);
        const auto* call = e.s.chooser.last(QStringLiteral("message"));
        QCOMPARE(call->text, bad + QStringLiteral("\n") + call->title + k.position);
        QCOMPARE(call->icon, QMessageBox::Information);
        // the editor holds what it had
        QCOMPARE(e.w->log().SiteTitle, held.SiteTitle);
        QCOMPARE(e.w->log().Blows[1][0], 9);
        QCOMPARE(e.w->log().RowCount, held.RowCount);
        QCOMPARE(e.w->writePath(), dataFile("basic/A.NCH"));
        QVERIFY(e.w->isChanged());
    }
    QCOMPARE(e.s.chooser.last(QStringLiteral("message"))->title, QStringLiteral("標準貫入試験ファイルではありません"));

    // a write into a folder that does not exist: reported, still changed
    const QString nowhere = e.s.path(QStringLiteral("no/such/X.NCH"));
    e.s.chooser.files.push_back(nowhere);
    const int before = e.s.chooser.count(QStringLiteral("message"));
    e.w->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    QCOMPARE(e.s.chooser.count(QStringLiteral("message")), before + 1);
    QCOMPARE(e.s.chooser.last(QStringLiteral("message"))->text,
             nowhere + QStringLiteral("\n") + e.s.chooser.last(QStringLiteral("message"))->title);
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.w->writePath(), dataFile("basic/A.NCH"));
}

void TestNData::closingPrompt() {
    Editor e;
    focus(e.c().depthBoxes[0]);
    e.keys(QStringLiteral("1 <Enter> 5"));
    // Cancel keeps the window open
    e.s.chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!e.w->close());
    const auto* call = e.s.chooser.last(QStringLiteral("message"));
    QCOMPARE(call->text, QStringLiteral("ファイル 新規データ の内容が変更されています。\n\n変更を保存しますか。"));
    QCOMPARE(call->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(call->icon, QMessageBox::Warning);
    // Save without a name asks for one; cancelling it keeps the window open
    e.s.chooser.answers.push_back(QMessageBox::Save);
    e.s.chooser.files.push_back(std::nullopt);
    QVERIFY(!e.w->close());
    // Save and a name: saved, then closed
    const QString path = e.s.path(QStringLiteral("new.NCH"));
    e.s.chooser.answers.push_back(QMessageBox::Save);
    e.s.chooser.files.push_back(path);
    QFile::remove(e.s.path(QStringLiteral("NCHISET.INI")));
    QVERIFY(e.w->close());
    BoringLog back;
    QVERIFY(ReadNValueFile(path.toStdString(), back).ok());
    QCOMPARE(back.Blows[1][0], 5);
    QVERIFY(QFile::exists(e.s.path(QStringLiteral("NCHISET.INI"))));
    e.w = nullptr;
}

// The files the editor remembers its lists and the preferences in: a read or
// a write that fails is reported naming the file, and a list file that could
// not be read is not written over with what was left of it.
void TestNData::preferenceFilesThatFail() {
    Editor e;
    e.w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString items = e.s.path(QStringLiteral("NCHIITEM.TXT"));
    // a file beyond the size any file is read to (sparse: no disk is used)
    const qint64 tooLarge = static_cast<qint64>(kMaxFileBytes) + 1;
    {
        QFile f(items);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(tooLarge));
    }
    const QString ini = e.s.path(QStringLiteral("NCHISET.INI"));
    QFile::remove(ini);
    QVERIFY(QDir().mkpath(ini));  // a folder of that name: the settings cannot be written
    const int before = e.s.chooser.count(QStringLiteral("message"));
    e.s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
    e.w = e.s.window->nDataWindow();
    QCOMPARE(e.s.chooser.count(QStringLiteral("message")), before + 1);
    QVERIFY(e.s.chooser.last(QStringLiteral("message"))->text.startsWith(items + QStringLiteral("\n")));
    focus(e.c().testerBox);
    e.keys(QStringLiteral("鈴木 <Enter>"));
    e.s.chooser.answers.push_back(QMessageBox::Discard);  // the data is not saved
    QVERIFY(e.w->close());  // closes all the same
    QCOMPARE(e.s.chooser.count(QStringLiteral("message")), before + 3);
    QVERIFY(e.s.chooser.last(QStringLiteral("message"))->text.startsWith(ini + QStringLiteral("\n")));
    QCOMPARE(QFileInfo(items).size(), tooLarge);  // not written over
    e.w = nullptr;
}

void TestNData::statisticsLeaveTheEditorAlone() {
    Editor e;
    const QString a = e.copy("basic/A.NCH", QStringLiteral("A.NCH"));
    e.open(a);
    focus(e.c().blowBoxes[0]);
    e.keys(QStringLiteral("1"));
    const BoringLog held = e.w->log();
    e.s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[0] = {dataFile("basic/B.NCH").toStdString(), dataFile("basic/B.CLM").toStdString()}; });
    e.s.edit([&](NchiProject& p_, AppSettings&) { p_.Strata[0].Name = "砂質土"; });
    (void)RunStatistics(e.s.p(), e.s.state.settings().MaxData);
    QVERIFY(e.w->isChanged());
    QCOMPARE(e.w->log().PointNo, held.PointNo);
    QCOMPARE(e.w->log().Blows[1][0], 1);
    QCOMPARE(e.w->writePath(), a);
    e.w->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(bytesOf(a), coreBytes(held));
}

QTEST_MAIN(TestNData)
#include "test_nvalue_editor.moc"
