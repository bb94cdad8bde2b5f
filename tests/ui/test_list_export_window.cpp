// The list text file export window: the options it shows and writes, the
// save dialog it asks, and when its choices are remembered.
#include <QAction>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/analysis/statistics.h"
#include "render/list_text.h"
#include "tests/render/list_fixture.h"
#include "ui/list_export_window.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestTxtfile : public QObject {
    Q_OBJECT
private slots:
    void columnCheckBoxes_data();
    void columnCheckBoxes();
    void exportWritesTheChosenOptions();
    void rememberedOnlyAfterAnExport();
    void emptyTitle();
    void nothingListed();
    void writeFailure();
    void workbookIsTheThirdFileType();
    void cancelledSaveDialog();
    void titleBoxKeys();
};

namespace {

const QString kPrompt = QStringLiteral("テキスト形式や出力項目を選択してください");

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<missing>");
    return f.readAll();
}

// The fixture project of the list writer tests in the session's project.
void useListFixture(Session& s) {
    const NchiProject fixture = listFixtureProject();
    s.useBoringsAndStrata(fixture);
}

ListExportWindow* openWindow(Session& s) {
    s.window->menuItem(QStringLiteral("mnuTxtOut"))->trigger();
    QApplication::processEvents();
    return s.window->txtfileWindow();
}

// Closes the window and lets it be deleted, as the user's close does.
void closeWindow(ListExportWindow* w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The file the list writer gives for these options of the window, with the
// rest of the options remembered in the settings.
QByteArray expectedFile(Session& s, const std::string& title, int sortType, int style, int nType,
                        const std::array<int, 6>& columns) {
    ListOptions o = ListOptionsFrom(s.state.settings(), s.p());
    o.Title = title;
    o.SortType = sortType;
    o.Style = style;
    o.NType = nType;
    o.Columns = columns;
    const QString path = s.path(QStringLiteral("expected.out"));
    const StatisticsResult stats = RunStatistics(s.p(), s.state.settings().MaxData);
    if (!WriteListFile(path.toStdString(), o, s.p(), stats)) return QByteArrayLiteral("<not written>");
    return readBytes(path);
}

std::array<int, 6> remembered(const AppSettings& a) { return a.ListColumns; }

void setControls(const ListExportWindow::Controls& c, int sortType, int style, int nType,
                 const std::array<int, 6>& columns) {
    c.sortButtons[static_cast<size_t>(sortType)]->click();
    c.styleButtons[static_cast<size_t>(style)]->click();
    c.nFormatButtons[static_cast<size_t>(nType)]->click();
    for (size_t i = 0; i < 6; ++i) c.columnChecks[i]->setChecked(columns[i] != 0);
}

}  // namespace

// One check box per list column, by column number, three to a row, with
// the captions and access keys the window always had; by default the
// boring, the top depth, the stratum and N are chosen.
void TestTxtfile::columnCheckBoxes_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("boring") << 0 << QStringLiteral("孔名(&1)") << true;
    QTest::newRow("top") << 1 << QStringLiteral("上端深度(&2)") << true;
    QTest::newRow("bottom") << 2 << QStringLiteral("下端深度(&3)") << false;
    QTest::newRow("centre") << 3 << QStringLiteral("中央深度(&4)") << false;
    QTest::newRow("stratum") << 4 << QStringLiteral("地層区分(&5)") << true;
    QTest::newRow("N") << 5 << QStringLiteral("N値(&6)") << true;
}

void TestTxtfile::columnCheckBoxes() {
    QFETCH(int, column);
    QFETCH(QString, caption);
    QFETCH(bool, chosen);
    Session s;
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    QCOMPARE(w->controls().columnChecks.size(), size_t(6));
    const QCheckBox* box = w->controls().columnChecks[static_cast<size_t>(column)];
    QCOMPARE(box->objectName(), QStringLiteral("columnChecks%1").arg(column));
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->isChecked(), chosen);
    const auto* grid = qobject_cast<QGridLayout*>(w->controls().columnFrame->layout());
    QVERIFY(grid);
    int row = -1, place = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &place, &rows, &columns);
    QCOMPARE(row, column / 3);
    QCOMPARE(place, column % 3);
    closeWindow(w);
}

// Every choice of the controls reaches the file and the remembered settings;
// the other list options are those in force at the export. The save dialog
// proposes the name and filter of the style.
void TestTxtfile::exportWritesTheChosenOptions() {
    struct Row {
        int sortType, style, nType;
        std::array<int, 6> columns;
        const char* filter;
        const char* suggested;
    };
    const std::vector<Row> rows = {
        {0, 0, 0, {1, 1, 0, 0, 1, 1}, "テキストファイル (*.csv)|*.csv|", "Ｎ値一覧.csv"},
        {0, 0, 1, {0, 1, 1, 1, 0, 1}, "テキストファイル (*.csv)|*.csv|", "Ｎ値一覧.csv"},
        {1, 1, 2, {1, 0, 0, 1, 1, 1}, "テキストファイル (*.txt)|*.txt|", "Ｎ値一覧.txt"},
        {0, 1, 2, {1, 1, 1, 1, 1, 0}, "テキストファイル (*.txt)|*.txt|", "Ｎ値一覧.txt"},
        {1, 0, 0, {0, 0, 0, 0, 0, 1}, "テキストファイル (*.csv)|*.csv|", "Ｎ値一覧.csv"},
    };
    Session s;
    useListFixture(s);
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ExpMaxMin = 1; });
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    const auto& c = w->controls();
    QCOMPARE(w->windowTitle(), QStringLiteral("一覧表のテキストファイル出力"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const QString title = QStringLiteral("表 %1").arg(i);
        const QString out = s.path(QStringLiteral("out%1.%2").arg(i).arg(QString::fromUtf8(r.suggested).right(3)));
        c.titleBox->setText(title);
        setControls(c, r.sortType, r.style, r.nType, r.columns);
        // the main window's list options in force at the export, not at the opening
        s.edit([&](NchiProject&, AppSettings& a_) { a_.ExpSummary = static_cast<int>(i % 2); });
        s.chooser.files.push_back(out);
        c.exportButton->click();

        const auto* save = s.chooser.last(QStringLiteral("save"));
        QVERIFY(save);
        QCOMPARE(save->filter, QString::fromUtf8(r.filter));
        QCOMPARE(save->suggested, QString::fromUtf8(r.suggested));
        QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
        QCOMPARE(readBytes(out), expectedFile(s, title.toStdString(), r.sortType, r.style, r.nType, r.columns));
        const AppSettings& a = s.state.settings();
        QCOMPARE(a.TxtFileHL, title.toStdString());
        QCOMPARE(a.TFSortType, r.sortType);
        QCOMPARE(a.TFStyle, r.style);
        QCOMPARE(a.TFNType, r.nType);
        QCOMPARE(remembered(a), r.columns);
        QCOMPARE(c.statusLabel->text(), kPrompt);
        QVERIFY(w->isVisible());
    }
    // the remembered options show in the next window
    closeWindow(w);
    w = openWindow(s);
    QVERIFY(w);
    const Row& last = rows.back();
    QCOMPARE(w->controls().titleBox->text(), QStringLiteral("表 %1").arg(rows.size() - 1));
    QVERIFY(w->controls().sortButtons[static_cast<size_t>(last.sortType)]->isChecked());
    QVERIFY(w->controls().styleButtons[static_cast<size_t>(last.style)]->isChecked());
    QVERIFY(w->controls().nFormatButtons[static_cast<size_t>(last.nType)]->isChecked());
    for (size_t i = 0; i < 6; ++i) QCOMPARE(w->controls().columnChecks[i]->isChecked(), last.columns[i] != 0);
}

// A check box unchecked for an export shows unchecked in the next window;
// changed again and closed without an export, the next window shows the
// choice of the last export.
void TestTxtfile::rememberedOnlyAfterAnExport() {
    Session s;
    useListFixture(s);
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    QCOMPARE(w->controls().titleBox->text(), QStringLiteral("表　標準貫入試験結果一覧"));
    QCOMPARE(w->controls().statusLabel->text(), kPrompt);
    QVERIFY(w->controls().columnChecks[4]->isChecked());
    QVERIFY(w->controls().nFormatButtons[2]->isChecked());
    w->controls().columnChecks[4]->click();
    s.chooser.files.push_back(s.path(QStringLiteral("a.csv")));
    w->controls().exportButton->click();
    QCOMPARE(s.state.settings().ListColumns[kColStratum], 0);
    closeWindow(w);

    w = openWindow(s);
    QVERIFY(w);
    QVERIFY(!w->controls().columnChecks[4]->isChecked());
    w->controls().columnChecks[4]->click();
    w->controls().styleButtons[1]->click();
    w->controls().titleBox->setText(QStringLiteral("changed"));
    closeWindow(w);
    QCOMPARE(s.state.settings().ListColumns[kColStratum], 0);
    QCOMPARE(s.state.settings().TFStyle, 0);

    w = openWindow(s);
    QVERIFY(w);
    QVERIFY(!w->controls().columnChecks[4]->isChecked());
    QVERIFY(w->controls().styleButtons[0]->isChecked());
    QCOMPARE(w->controls().titleBox->text(), QStringLiteral("表　標準貫入試験結果一覧"));
}

// An empty title box writes an empty first line and is remembered empty;
// the next window shows the default title again.
void TestTxtfile::emptyTitle() {
    Session s;
    useListFixture(s);
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    w->controls().titleBox->clear();
    const QString out = s.path(QStringLiteral("e.csv"));
    s.chooser.files.push_back(out);
    w->controls().exportButton->click();
    const QByteArray bytes = readBytes(out);
    QVERIFY2(bytes.startsWith("\r\n\r\n"), bytes.left(40).constData());
    QCOMPARE(bytes, expectedFile(s, "", 0, 0, 2, {1, 1, 0, 0, 1, 1}));
    QCOMPARE(s.state.settings().TxtFileHL, std::string());
    closeWindow(w);
    w = openWindow(s);
    QVERIFY(w);
    QCOMPARE(w->controls().titleBox->text(), QStringLiteral("表　標準貫入試験結果一覧"));
}

// Nothing listed (no stratum named, list by stratum): the message, the file
// as written, nothing remembered.
void TestTxtfile::nothingListed() {
    Session s;
    useListFixture(s);
    s.edit([](NchiProject& p, AppSettings&) {
        for (StratumSetting& st : p.Strata) st.Name.clear();
    });
    const AppSettings before = s.state.settings();
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    w->controls().nFormatButtons[0]->click();
    w->controls().titleBox->setText(QStringLiteral("T"));
    const QString out = s.path(QStringLiteral("n.csv"));
    s.chooser.files.push_back(out);
    w->controls().exportButton->click();

    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
    const auto* m = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->text, QStringLiteral("データがありません。"));
    QCOMPARE(m->title, QStringLiteral("テキストファイル出力"));
    QCOMPARE(m->icon, QMessageBox::Information);
    QCOMPARE(m->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(readBytes(out), expectedFile(s, "T", 0, 0, 0, {1, 1, 0, 0, 1, 1}));
    QCOMPARE(s.state.settings().TxtFileHL, before.TxtFileHL);
    QCOMPARE(s.state.settings().TFNType, before.TFNType);
    QCOMPARE(w->controls().statusLabel->text(), kPrompt);
    QVERIFY(w->isVisible());
}

// A file that cannot be written: the message names the path, the window
// stays open, nothing is remembered.
void TestTxtfile::writeFailure() {
    Session s;
    useListFixture(s);
    QFile blocker(s.path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::vector<QString> paths = {
        s.path(QStringLiteral("blocker/Ｎ値一覧.csv")),     // the "folder" is a file
        s.path(QStringLiteral("no-folder/Ｎ値一覧.csv")),  // the folder is gone
    };
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    w->controls().columnChecks[0]->click();
    for (const QString& path : paths) {
        s.chooser.calls.clear();
        s.chooser.files.push_back(path);
        w->controls().exportButton->click();
        QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
        const auto* m = s.chooser.last(QStringLiteral("message"));
        QVERIFY(!m->title.isEmpty());
        QCOMPARE(m->text, path + QStringLiteral("\n") + m->title);
        QCOMPARE(m->icon, QMessageBox::Information);
        QVERIFY(w->isVisible());
        QCOMPARE(w->controls().statusLabel->text(), kPrompt);
        QCOMPARE(s.state.settings().ListColumns[kColBoring], 1);
        QVERIFY(!QFile::exists(path));
    }
}

// Cancelling the save dialog: nothing written or remembered, the prompt, the
// focus in the title box.
void TestTxtfile::cancelledSaveDialog() {
    Session s;
    useListFixture(s);
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    w->controls().styleButtons[1]->click();
    focus(w->controls().exportButton);
    s.chooser.files.push_back(std::nullopt);
    w->controls().exportButton->click();
    QCOMPARE(s.chooser.count(QStringLiteral("save")), 1);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(s.state.settings().TFStyle, 0);
    QCOMPARE(w->controls().statusLabel->text(), kPrompt);
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->controls().titleBox));
    QVERIFY(w->isVisible());
}

// The title box puts its caret at the start when it gets the focus; Enter
// moves to the export button without exporting, and Enter there exports.
void TestTxtfile::titleBoxKeys() {
    Session s;
    useListFixture(s);
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QLineEdit* title = w->controls().titleBox;
    focus(w->controls().closeButton);
    focus(title);
    QApplication::processEvents();
    QCOMPARE(title->cursorPosition(), 0);
    QVERIFY(!title->hasSelectedText());

    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->controls().exportButton));
    QCOMPARE(s.chooser.count(QStringLiteral("save")), 0);

    s.chooser.files.push_back(std::nullopt);
    QTest::keyClick(w->controls().exportButton, Qt::Key_Return);
    QCOMPARE(s.chooser.count(QStringLiteral("save")), 1);

    w->controls().closeButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s.window->txtfileWindow());
}

// The third file type writes the workbook (a zip file), suggests an .xlsx
// name, and is remembered without changing the text style; a workbook that
// cannot be written shows the path and reason and leaves no file behind.
void TestTxtfile::workbookIsTheThirdFileType() {
    Session s;
    useListFixture(s);
    ListExportWindow* w = openWindow(s);
    QVERIFY(w);
    const auto& c = w->controls();
    QCOMPARE(c.styleButtons[ListExportWindow::kWorkbookStyle]->text(), QStringLiteral("Excelブック (*.xlsx)(&E)"));
    const int style = s.state.settings().TFStyle;
    c.styleButtons[ListExportWindow::kWorkbookStyle]->click();
    const QString out = s.path(QStringLiteral("book.xlsx"));
    s.chooser.files.push_back(out);
    c.exportButton->click();
    const FakeChooser::Call* save = s.chooser.last(QStringLiteral("save"));
    QVERIFY(save);
    QCOMPARE(save->filter, QStringLiteral("Excelブック (*.xlsx)|*.xlsx|"));
    QCOMPARE(save->suggested, QStringLiteral("Ｎ値一覧.xlsx"));
    QCOMPARE(readBytes(out).left(2), QByteArrayLiteral("PK"));
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(s.state.settings().ListExport.Workbook, 1);
    QCOMPARE(s.state.settings().TFStyle, style);
    closeWindow(w);
    w = openWindow(s);
    QVERIFY(w->controls().styleButtons[ListExportWindow::kWorkbookStyle]->isChecked());

    const QString failing = s.path(QStringLiteral("no-folder/book.xlsx"));
    s.chooser.files.push_back(failing);
    w->controls().exportButton->click();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
    QVERIFY(s.chooser.last(QStringLiteral("message"))->text.startsWith(failing + QStringLiteral("\n")));
    QVERIFY(!QFile::exists(failing));
    // nothing but the workbook written before in the session's folder
    QCOMPARE(QDir(s.path(QString())).entryList({QStringLiteral("*book*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("book.xlsx")});
}

QTEST_MAIN(TestTxtfile)
#include "test_list_export_window.moc"
