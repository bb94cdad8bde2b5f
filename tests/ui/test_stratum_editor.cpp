// The stratum classification editor: its rows and pages, depth formatting,
// Insert and Delete with the spare row, the list of names most recently used
// first, Open and the two save commands with their extension rules, the
// change prompts, and its independence from the statistics.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/formats/boring_xml.h"
#include "core/base/fields.h"
#include "core/formats/orv_items.h"
#include "core/analysis/statistics.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"
#include "ui/stratum_editor.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestClm : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyFromTheMainWindow();
    void depthFormatting();
    void pagesAndKeyboard();
    void insertAndDeleteWithTheSpareRow();
    void namesMostRecentlyUsedFirst();
    void openAndOverwriteRoundTrip();
    void boringLogsAreSavedAsClmFiles();
    void exchangeDataOfMoreThanTwentyLayers();
    void saveNameRules();
    void failedReadsAndWrites();
    void changePrompts();
    void statisticsLeaveTheEditorAlone();
};

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes the core writer gives for a table.
QByteArray coreBytes(const LayerTable& t) {
    return QByteArray::fromStdString(encodeCp932(StratumFileText(t)).value_or(std::string()));
}

QString dataFile(const char* rel) { return QStringLiteral(NCHI_TEST_DATA "/") + QString::fromUtf8(rel); }

// Copies a fixture into the session's folder.
QString copied(Session& s, const char* rel, const QString& name) {
    const QString to = s.path(name);
    QFile::remove(to);
    QFile::copy(dataFile(rel), to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

// Types into a box that got the focus (and selected its text); a text
// the key events cannot spell is entered as an input method would.
void typeInto(QWidget* w, const QString& text) {
    focus(w);
    bool keys = true;
    for (QChar ch : text) keys = keys && ch.unicode() < 0x80;
    if (keys) {
        QTest::keyClicks(w, text);
        return;
    }
    auto* box = qobject_cast<QComboBox*>(w);
    QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(w);
    QVERIFY(edit);
    edit->insert(text);
}

// Shows an editor and waits until it has the focus.
void showActive(StratumEditor& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
}

void openWith(StratumEditor& w, Session& s, const QString& path) {
    s.chooser.files.push_back(path);
    w.controls().openButton->click();
}

// A table of 20 used rows: depth k + 1, name "Lk".
LayerTable fullTable() {
    LayerTable t;
    for (size_t k = 0; k < kLayerRows; ++k) {
        t.LayerBottom[k] = static_cast<float>(k + 1);
        t.LayerName[k] = "L" + std::to_string(k);
    }
    return t;
}

bool sameRows(const LayerTable& a, const LayerTable& b) {
    return a.LayerBottom == b.LayerBottom && a.LayerName == b.LayerName;
}

}  // namespace

void TestClm::opensEmptyFromTheMainWindow() {
    Session s;
    const QString items = s.path(QString::fromLatin1(kStratumItemsFileName));
    QVERIFY(!QFile::exists(items));
    QAction* a = s.window->menuItem(QStringLiteral("mnuFormation"));
    QVERIFY(a->isEnabled());
    a->trigger();
    QPointer<StratumEditor> w = s.window->clmWindow();
    QVERIFY(w && w->isVisible() && !w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("地層区分[*]"));

    // ORVITEM.TXT is created with its ten names, offered in every name box
    StratumItems written;
    QVERIFY(ReadStratumItems(items.toStdString(), written).ok);
    QCOMPARE(written, DefaultStratumItems());
    for (QComboBox* box : w->controls().nameBoxes) {
        QCOMPARE(box->count(), 10);
        QCOMPARE(box->itemText(0), QStringLiteral("粘性土"));
        QCOMPARE(box->itemText(9), QStringLiteral("基岩"));
    }
    QCOMPARE(w->controls().rowLabels[0]->text(), QStringLiteral("(&1)"));
    QCOMPARE(w->controls().rowLabels[9]->text(), QStringLiteral("(1&0)"));
    QVERIFY(w->controls().pageButtons[0]->isChecked());
    QVERIFY(w->controls().fileNameBox->text().isEmpty());
    QCOMPARE(w->controls().fileNameBox->focusPolicy(), Qt::NoFocus);

    // edited and saved, then closed: opening again starts afresh
    openWith(*w, s, copied(s, "basic/A.CLM", QStringLiteral("A.CLM")));
    typeInto(w->controls().depthBoxes[1], QStringLiteral("5"));
    s.chooser.answers.push_back(QMessageBox::Discard);
    QVERIFY(w->close());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    a->trigger();
    w = s.window->clmWindow();
    QVERIFY(w);
    QVERIFY(w->controls().fileNameBox->text().isEmpty());
    QVERIFY(w->path().empty());
    QVERIFY(!w->changed());
    QVERIFY(w->controls().depthBoxes[0]->text().isEmpty());
    QVERIFY(w->controls().nameBoxes[0]->currentText().isEmpty());
    QVERIFY(sameRows(w->table(), LayerTable{}));
    w->close();
}

void TestClm::depthFormatting() {
    Session s;
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    struct Case {
        const char* typed;
        float whileTyped;
        const char* shownAfter;
        float keptAfter;
    };
    const Case cases[] = {
        {"3.456", 3.456f, "3.46", 3.46f},
        {"2", 2.0f, "2.00", 2.0f},
        {"12.5m", 12.5f, "12.5m", 12.5f},  // not a number as a whole: left as typed
        {"abc", 0.0f, "abc", 0.0f},
        {"", 0.0f, "", 0.0f},
        {"1e40", 1e4f, "10000.00", 1e4f},  // a depth beyond a single is refused
    };
    int row = 0;
    for (const Case& c : cases) {
        QLineEdit* box = w.controls().depthBoxes[row];
        typeInto(box, QString::fromUtf8(c.typed));
        QCOMPARE(w.table().LayerBottom[static_cast<size_t>(row)], c.whileTyped);
        focus(w.controls().nameBoxes[row]);
        QCOMPARE(box->text(), QString::fromUtf8(c.shownAfter));
        QCOMPARE(w.table().LayerBottom[static_cast<size_t>(row)], c.keptAfter);
        ++row;
    }
    QVERIFY(w.changed());
}

void TestClm::pagesAndKeyboard() {
    Session s;
    const QString path = s.path(QStringLiteral("P.CLM"));
    LayerTable t = fullTable();
    t.LayerBottom[11] = 12.345f;
    t.LayerBottom[3] = 0.0f;  // a name without a depth is shown too
    QVERIFY(WriteStratumFile(path.toStdString(), t).ok);
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    openWith(w, s, path);
    const auto& c = w.controls();
    QCOMPARE(c.depthBoxes[0]->text(), QStringLiteral("1.00"));
    QVERIFY(c.depthBoxes[3]->text().isEmpty());
    QCOMPARE(c.nameBoxes[3]->currentText(), QStringLiteral("L3"));

    focus(c.nameBoxes[4]);
    c.pageButtons[1]->click();
    QCOMPARE(w.page(), 1);
    QCOMPARE(w.currentRow(), 4);  // the current row keeps its value
    QCOMPARE(c.rowLabels[0]->text(), QStringLiteral("(1&1)"));
    QCOMPARE(c.rowLabels[9]->text(), QStringLiteral("(2&0)"));
    QCOMPARE(c.depthBoxes[0]->text(), QStringLiteral("11.00"));
    QCOMPARE(c.depthBoxes[1]->text(), QStringLiteral("12.35"));
    QCOMPARE(w.table().LayerBottom[11], 12.35f);  // kept as shown
    QCOMPARE(c.nameBoxes[9]->currentText(), QStringLiteral("L19"));
    QVERIFY(!w.changed());  // showing a page is no edit

    // the chains stay on the page
    struct Key {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    };
    const Key keys[] = {
        {c.depthBoxes[2], Qt::Key_Return, c.nameBoxes[2]},
        {c.nameBoxes[2], Qt::Key_Return, c.depthBoxes[3]},
        {c.nameBoxes[9], Qt::Key_Return, c.depthBoxes[0]},
        {c.depthBoxes[0], Qt::Key_Up, c.depthBoxes[9]},
        {c.depthBoxes[9], Qt::Key_Down, c.depthBoxes[0]},
        {c.depthBoxes[5], Qt::Key_Down, c.depthBoxes[6]},
    };
    for (const Key& k : keys) {
        focus(k.from);
        QTest::keyClick(k.from, k.key);
        QCOMPARE(QApplication::focusWidget(), k.to);
        QCOMPARE(w.page(), 1);
    }
    // the names left on the way lead the list; Up and Down in a name box
    // step through it
    QCOMPARE(w.items()[0], std::string("L19"));
    QCOMPARE(w.items()[1], std::string("L12"));
    focus(c.nameBoxes[0]);
    QTest::keyClick(c.nameBoxes[0], Qt::Key_Down);
    QTest::keyClick(c.nameBoxes[0], Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.nameBoxes[0]));
    QCOMPARE(c.nameBoxes[0]->currentText(), QStringLiteral("L12"));
    QCOMPARE(w.table().LayerName[10], std::string("L12"));

    c.pageButtons[0]->click();
    QCOMPARE(c.depthBoxes[0]->text(), QStringLiteral("1.00"));
    QCOMPARE(c.rowLabels[0]->text(), QStringLiteral("(&1)"));
}

void TestClm::insertAndDeleteWithTheSpareRow() {
    Session s;
    const QString path = s.path(QStringLiteral("F.CLM"));
    const LayerTable full = fullTable();
    QVERIFY(WriteStratumFile(path.toStdString(), full).ok);
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    openWith(w, s, path);
    const auto& c = w.controls();

    struct Step {
        int page, row;
        bool insert;
    };
    // row 15: it stands twice, the last row waits in the spare row; Delete
    // on the same row brings the table back. The same at the last row.
    for (const Step& at : {Step{1, 5, true}, Step{1, 9, true}, Step{0, 0, true}}) {
        c.pageButtons[at.page]->click();
        focus(c.depthBoxes[at.row]);
        const size_t k = static_cast<size_t>(10 * at.page + at.row);
        c.insertDeleteButtons[0]->click();
        LayerTable expected = full;
        for (size_t i = kLayerRows; i > k; --i) {
            expected.LayerBottom[i] = full.LayerBottom[i - 1];
            expected.LayerName[i] = full.LayerName[i - 1];
        }
        QVERIFY2(sameRows(w.table(), expected), qPrintable(QString::number(k)));
        QCOMPARE(w.table().LayerName[20], std::string("L19"));
        QCOMPARE(c.depthBoxes[at.row]->text(), QString::number(k + 1) + QStringLiteral(".00"));
        if (at.row < 9) QCOMPARE(c.depthBoxes[at.row + 1]->text(), c.depthBoxes[at.row]->text());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.depthBoxes[at.row]));
        QVERIFY(w.changed());

        c.insertDeleteButtons[1]->click();
        QVERIFY2(sameRows(w.table(), full), qPrintable(QString::number(k)));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.depthBoxes[at.row]));
    }

    // Delete at the last row takes the spare row, then leaves it empty
    c.pageButtons[1]->click();
    focus(c.depthBoxes[9]);
    c.insertDeleteButtons[1]->click();
    LayerTable expected = full;
    expected.LayerBottom[19] = 0;
    expected.LayerName[19].clear();
    QVERIFY(sameRows(w.table(), expected));
    QVERIFY(c.depthBoxes[9]->text().isEmpty());

    // the spare row is never saved
    focus(c.depthBoxes[0]);
    c.insertDeleteButtons[0]->click();
    c.saveButtons[1]->click();
    LayerTable saved;
    QVERIFY(ReadStratumFile(path.toStdString(), saved).ok());
    QCOMPARE(bytesOf(path), coreBytes(w.table()));
    QCOMPARE(saved.LayerName[19], std::string("L18"));
}

void TestClm::namesMostRecentlyUsedFirst() {
    Session s;
    const QString items = s.path(QString::fromLatin1(kStratumItemsFileName));
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    const auto& c = w.controls();
    const QByteArray created = bytesOf(items);

    typeInto(c.nameBoxes[1], QStringLiteral("砂質土"));  // typed in place 2 of the list
    typeInto(c.nameBoxes[2], QStringLiteral("シルト"));
    focus(c.depthBoxes[3]);
    QCOMPARE(w.items()[0], std::string("シルト"));
    QCOMPARE(w.items()[1], std::string("砂質土"));
    QCOMPARE(w.items()[2], std::string("粘性土"));
    QCOMPARE(w.items()[3], std::string("礫混り土"));
    for (QComboBox* box : c.nameBoxes) {
        QCOMPARE(box->count(), 11);
        QCOMPARE(box->itemText(0), QStringLiteral("シルト"));
    }
    // every box keeps its text
    QCOMPARE(c.nameBoxes[1]->currentText(), QStringLiteral("砂質土"));
    QCOMPARE(c.nameBoxes[2]->currentText(), QStringLiteral("シルト"));
    QVERIFY(c.nameBoxes[0]->currentText().isEmpty());
    QCOMPARE(w.table().LayerName[2], std::string("シルト"));

    // leaving a box empty changes no list
    const StratumItems before = w.items();
    focus(c.nameBoxes[5]);
    focus(c.depthBoxes[5]);
    QCOMPARE(w.items(), before);
    QCOMPARE(bytesOf(items), created);  // written only by a save

    // a name still being typed when the save command comes is in the list
    s.chooser.files.push_back(s.path(QStringLiteral("n.CLM")));
    typeInto(c.nameBoxes[6], QStringLiteral("腐植土"));
    c.saveButtons[0]->click();
    QCOMPARE(s.chooser.count(QStringLiteral("save")), 1);
    QCOMPARE(w.items()[0], std::string("腐植土"));
    StratumItems back;
    QVERIFY(ReadStratumItems(items.toStdString(), back).ok);
    QCOMPARE(back, w.items());
    QCOMPARE(back[11], std::string("基岩"));
}

void TestClm::openAndOverwriteRoundTrip() {
    Session s;
    const QString path = copied(s, "basic/A.CLM", QStringLiteral("A.CLM"));
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    const auto& c = w.controls();
    openWith(w, s, path);
    QCOMPARE(s.chooser.last(QStringLiteral("open"))->filter, QString::fromUtf8(StratumEditor::kOpenFilter));
    LayerTable expected;
    QVERIFY(ReadStratumFile(path.toStdString(), expected).ok());
    QVERIFY(sameRows(w.table(), expected));
    QCOMPARE(c.fileNameBox->text(), path);
    QCOMPARE(c.depthBoxes[0]->text(), QStringLiteral("2.25"));
    QCOMPARE(c.nameBoxes[1]->currentText(), QStringLiteral("粘性土"));
    QVERIFY(c.depthBoxes[3]->text().isEmpty());
    QVERIFY(!w.changed());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.depthBoxes[0]));

    typeInto(c.depthBoxes[3], QStringLiteral("11.5"));
    typeInto(c.nameBoxes[3], QStringLiteral("礫質土"));
    QVERIFY(w.changed());
    c.saveButtons[1]->click();  // an existing .CLM file: written without a dialog
    QCOMPARE(s.chooser.count(QStringLiteral("save")), 0);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    expected.LayerBottom[3] = 11.5f;
    expected.LayerName[3] = "礫質土";
    QCOMPARE(bytesOf(path), coreBytes(expected));
    QVERIFY(!w.changed());

    // "保存" always asks, starting with the file's name
    const QString other = s.path(QStringLiteral("other.CLM"));
    s.chooser.files.push_back(other);
    c.saveButtons[0]->click();
    const auto* call = s.chooser.last(QStringLiteral("save"));
    QVERIFY(call);
    QCOMPARE(call->suggested, path);
    QCOMPARE(call->filter, QString::fromUtf8(StratumEditor::kSaveFilter));
    QCOMPARE(bytesOf(other), coreBytes(expected));
    QCOMPARE(c.fileNameBox->text(), other);
    QCOMPARE(w.path(), other.toStdString());
}

void TestClm::boringLogsAreSavedAsClmFiles() {
    Session s;
    struct Case {
        const char* fixture;
        const char* name;
        const char* suggested;
    };
    const Case cases[] = {{"import/C.BOR", "C.BOR", "C.CLM"}, {"import/D.GAN", "D.gan", "D.CLM"}};
    for (const Case& k : cases) {
        const QString path = copied(s, k.fixture, QString::fromUtf8(k.name));
        StratumEditor w(s.state, s.chooser);
        showActive(w);
        openWith(w, s, path);
        LayerTable expected;
        QVERIFY(ReadStratumFile(path.toStdString(), expected).ok());
        QVERIFY(expected.LayerBottom[0] != 0);
        QVERIFY(sameRows(w.table(), expected));
        QCOMPARE(w.controls().fileNameBox->text(), path);
        QVERIFY2(w.changed(), k.name);  // a boring log is marked changed

        // the overwrite command asks for the name with the extension CLM
        s.chooser.files.push_back(std::nullopt);
        w.controls().saveButtons[1]->click();
        QVERIFY(s.chooser.last(QStringLiteral("save")));
        const QString suggested = s.chooser.last(QStringLiteral("save"))->suggested;
        QCOMPARE(suggested, s.path(QString::fromUtf8(k.suggested)));
        QVERIFY(w.changed());
        const QByteArray log = bytesOf(path);
        s.chooser.files.push_back(suggested);
        w.controls().saveButtons[1]->click();
        QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, suggested);
        QCOMPARE(bytesOf(suggested), coreBytes(expected));
        QCOMPARE(bytesOf(path), log);  // the boring log is never written
        QVERIFY(!w.changed());
        QCOMPARE(w.controls().fileNameBox->text(), suggested);
    }
}

void TestClm::exchangeDataOfMoreThanTwentyLayers() {
    Session s;
    StratumEditor w(s.state, s.chooser);
    showActive(w);

    // a file that is no exchange data leaves the editor as it was
    const QString bad = s.path(QStringLiteral("bad.xml"));
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><html/>");
    }
    openWith(w, s, bad);
    QVERIFY(s.chooser.last(QStringLiteral("message")));
    QVERIFY(s.chooser.last(QStringLiteral("message"))->text.contains(bad));
    QVERIFY(s.chooser.last(QStringLiteral("message"))->text.contains(QString::fromUtf8(kNotBoringXml)));
    QVERIFY(sameRows(w.table(), LayerTable{}));
    QVERIFY(!w.changed());

    const QString path = copied(s, "xml/layers25.xml", QStringLiteral("B-25.xml"));
    const QByteArray original = bytesOf(path);
    openWith(w, s, path);
    QVERIFY(w.changed());  // to be saved as a stratum classification file
    QCOMPARE(w.table().usedRows(), size_t{25});
    QCOMPARE(w.controls().nameBoxes[0]->currentText(), QStringLiteral("L1"));

    // a third page shows the layers beyond twenty; its rows past the table
    // are empty and closed to typing
    QCOMPARE(w.morePages().size(), size_t{1});
    QRadioButton* third = w.morePages()[0];
    QVERIFY(third->isVisibleTo(&w));
    QCOMPARE(third->text(), QStringLiteral("21～30"));
    third->click();
    QCOMPARE(w.page(), 2);
    QCOMPARE(w.controls().rowLabels[0]->text(), QStringLiteral("(21)"));
    QCOMPARE(w.controls().nameBoxes[0]->currentText(), QStringLiteral("L21"));
    QCOMPARE(w.controls().nameBoxes[4]->currentText(), QStringLiteral("L25"));
    QVERIFY(w.controls().depthBoxes[4]->isEnabled());
    QVERIFY(!w.controls().depthBoxes[5]->isEnabled());
    QVERIFY(w.controls().depthBoxes[5]->text().isEmpty());
    w.controls().nameBoxes[4]->setEditText(QStringLiteral("L25x"));
    QCOMPARE(w.table().LayerName[24], std::string("L25x"));
    w.controls().nameBoxes[4]->setEditText(QStringLiteral("L25"));

    // saving says how many layers are left out, and No writes nothing
    const QString clm = s.path(QStringLiteral("B-25.CLM"));
    const int messages = s.chooser.count(QStringLiteral("message"));
    s.chooser.files.push_back(clm);
    s.chooser.answers.push_back(QMessageBox::No);
    w.controls().saveButtons[1]->click();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), messages + 1);
    QCOMPARE(s.chooser.last(QStringLiteral("message"))->text, StratumEditor::tooManyLayersText(25));
    QVERIFY(s.chooser.last(QStringLiteral("message"))->text.contains(QStringLiteral("21 層目以降の 5 層")));
    QVERIFY(!QFile::exists(clm));
    QVERIFY(w.changed());
    QCOMPARE(w.table().usedRows(), size_t{25});

    // Yes writes the first twenty; the editor then holds what the file does
    s.chooser.files.push_back(clm);
    s.chooser.answers.push_back(QMessageBox::Yes);
    w.controls().saveButtons[1]->click();
    LayerTable saved;
    QVERIFY(ReadStratumFile(clm.toStdString(), saved).ok());
    QCOMPARE(saved.usedRows(), size_t{20});
    QCOMPARE(saved.LayerName[19], std::string("L20"));
    QVERIFY(sameRows(w.table(), saved));
    QVERIFY(!w.changed());
    QCOMPARE(bytesOf(path), original);  // the exchange data is never written
    // twenty rows again: two pages, the first shown
    QVERIFY(!third->isVisibleTo(&w));
    QCOMPARE(w.page(), 0);
    QVERIFY(w.controls().pageButtons[0]->isChecked());
}

void TestClm::saveNameRules() {
    Session s;
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain.CLM"},
        {"list.txt", "list.CLM"},
        {"x.clm", "x.clm"},  // a stratum file in any case is the file chosen
        {"y.CLM", "y.CLM"},
        {"dotted.name.Clm", "dotted.name.Clm"},
    };
    for (const Case& k : cases) {
        StratumEditor w(s.state, s.chooser);
        showActive(w);
        typeInto(w.controls().depthBoxes[0], QStringLiteral("1"));
        // a new table: even the overwrite command asks, with no name
        s.chooser.files.push_back(s.path(QString::fromUtf8(k.chosen)));
        w.controls().saveButtons[1]->click();
        QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, QString());
        const QString written = s.path(QString::fromUtf8(k.written));
        QVERIFY2(QFile::exists(written), k.chosen);
        QCOMPARE(w.path(), written.toStdString());
        if (QString::fromUtf8(k.written) != QString::fromUtf8(k.chosen))
            QVERIFY2(!QFile::exists(s.path(QString::fromUtf8(k.chosen))), k.chosen);
    }

    // the name made by the rule replaces an existing file only when asked
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    typeInto(w.controls().depthBoxes[0], QStringLiteral("7"));
    const QByteArray before = bytesOf(s.path(QStringLiteral("list.CLM")));
    s.chooser.files.push_back(s.path(QStringLiteral("list.dat")));
    s.chooser.answers.push_back(QMessageBox::No);
    w.controls().saveButtons[0]->click();
    QCOMPARE(bytesOf(s.path(QStringLiteral("list.CLM"))), before);
    QVERIFY(w.changed());
    s.chooser.files.push_back(s.path(QStringLiteral("list.dat")));
    s.chooser.answers.push_back(QMessageBox::Yes);
    w.controls().saveButtons[0]->click();
    QCOMPARE(bytesOf(s.path(QStringLiteral("list.CLM"))), coreBytes(w.table()));
    QVERIFY(!w.changed());

    // Clear keeps the file name in view but not the file: overwrite asks
    w.controls().clearButton->click();
    QCOMPARE(w.controls().fileNameBox->text(), s.path(QStringLiteral("list.CLM")));
    QVERIFY(w.path().empty());
    QVERIFY(sameRows(w.table(), LayerTable{}));
    s.chooser.files.push_back(std::nullopt);
    const int saves = s.chooser.count(QStringLiteral("save"));
    w.controls().saveButtons[1]->click();
    QCOMPARE(s.chooser.count(QStringLiteral("save")), saves + 1);
    QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, QString());
}

void TestClm::failedReadsAndWrites() {
    Session s;
    const QString path = copied(s, "basic/A.CLM", QStringLiteral("A.CLM"));
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    const auto& c = w.controls();
    openWith(w, s, path);
    typeInto(c.depthBoxes[3], QStringLiteral("9"));
    const LayerTable edited = w.table();

    // a file that fails to read part-way, and one of no known kind: the
    // editor keeps its rows, file and changed flag
    const QString broken = s.path(QStringLiteral("broken.CLM"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1.5,\"a\"\r\nabc,\"b\"\r\n");
    }
    const QString unknown = s.path(QStringLiteral("notes.txt"));
    {
        QFile f(unknown);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello\r\n");
    }
    struct Case {
        QString file;
        const char* title;
        QString position;  // after the description in the text
    };
    const Case cases[] = {
        {broken, msg::kNotANumber, QStringLiteral("（2行目、1項目）")},  // "abc" starts line 2
        {unknown, StratumEditor::kNotStratumFile, QString()},
    };
    for (const Case& k : cases) {
        s.chooser.answers.push_back(QMessageBox::Discard);  // go on despite the changes
        openWith(w, s, k.file);
        const auto* m = s.chooser.last(QStringLiteral("message"));
        QCOMPARE(m->title, QString::fromUtf8(k.title));
        QCOMPARE(m->text, k.file + QStringLiteral("\n") + m->title + k.position);
        QCOMPARE(m->icon, QMessageBox::Information);
        QVERIFY(sameRows(w.table(), edited));
        QCOMPARE(w.path(), path.toStdString());
        QCOMPARE(c.fileNameBox->text(), path);
        QCOMPARE(c.depthBoxes[3]->text(), QStringLiteral("9"));
        QVERIFY(w.changed());
    }

    // a name the file cannot hold: the overwrite reports it, the old file stays
    const QByteArray old = bytesOf(path);
    typeInto(c.nameBoxes[0], QStringLiteral("a\"b"));
    const int messages = s.chooser.count(QStringLiteral("message"));
    c.saveButtons[1]->click();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), messages + 1);
    QCOMPARE(s.chooser.last(QStringLiteral("message"))->title, QString::fromUtf8(msg::kQuoteInText));
    QCOMPARE(s.chooser.last(QStringLiteral("message"))->text,
             path + QStringLiteral("\n") + QString::fromUtf8(msg::kQuoteInText));
    QCOMPARE(bytesOf(path), old);
    QVERIFY(w.changed());
    QCOMPARE(w.items()[0], std::string("粘性土"));  // nor is it offered as a name

    // a folder that does not exist
    typeInto(c.nameBoxes[0], QStringLiteral("砂"));
    const QString nowhere = s.path(QStringLiteral("missing/B.CLM"));
    s.chooser.files.push_back(nowhere);
    c.saveButtons[0]->click();
    QCOMPARE(s.chooser.last(QStringLiteral("message"))->text,
             nowhere + QStringLiteral("\n") + s.chooser.last(QStringLiteral("message"))->title);
    QVERIFY(w.changed());
    QCOMPARE(c.fileNameBox->text(), path);
}

void TestClm::changePrompts() {
    Session s;
    const QString path = copied(s, "basic/A.CLM", QStringLiteral("A.CLM"));
    QPointer<StratumEditor> w = new StratumEditor(s.state, s.chooser);
    w->setAttribute(Qt::WA_DeleteOnClose);
    showActive(*w);
    openWith(*w, s, path);
    typeInto(w->controls().depthBoxes[1], QStringLiteral("3"));
    focus(w->controls().nameBoxes[1]);
    const LayerTable edited = w->table();

    // Cancel to the prompt of Open and of Clear keeps the table
    s.chooser.answers.push_back(QMessageBox::Cancel);
    w->controls().openButton->click();
    s.chooser.answers.push_back(QMessageBox::Cancel);
    w->controls().clearButton->click();
    QCOMPARE(s.chooser.count(QStringLiteral("open")), 1);
    QVERIFY(sameRows(w->table(), edited));
    const auto* m = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->icon, QMessageBox::Warning);
    QCOMPARE(m->title, QStringLiteral("地層区分"));
    QCOMPARE(m->text, QStringLiteral("ファイル ") + path + QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。"));
    QCOMPARE(m->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);

    // closing: Cancel stays, Save saves and closes
    s.chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!w->close());
    m = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->text, QStringLiteral("ファイル ") + path + QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。"));
    QCOMPARE(m->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    s.chooser.answers.push_back(QMessageBox::Save);
    QVERIFY(w->close());
    QCOMPARE(bytesOf(path), coreBytes(edited));
}

void TestClm::statisticsLeaveTheEditorAlone() {
    Session s;
    const QString path = copied(s, "basic/A.CLM", QStringLiteral("A.CLM"));
    StratumEditor w(s.state, s.chooser);
    showActive(w);
    openWith(w, s, path);
    typeInto(w.controls().depthBoxes[1], QStringLiteral("5.5"));
    typeInto(w.controls().nameBoxes[1], QStringLiteral("ローム"));
    const LayerTable edited = w.table();

    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[0].NFile = dataFile("basic/B.NCH").toStdString(); });
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[0].ClmFile = dataFile("basic/B.CLM").toStdString(); });
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Strata[0].Name = "砂質土"; });
    const StatisticsResult r = RunStatistics(s.p(), s.state.settings().MaxData);
    QVERIFY(r.Problems.empty());
    QVERIFY(r.Stats[0].Count > 0);

    QVERIFY(sameRows(w.table(), edited));
    QCOMPARE(w.path(), path.toStdString());
    QVERIFY(w.changed());
    QCOMPARE(w.controls().nameBoxes[1]->currentText(), QStringLiteral("ローム"));
    w.controls().saveButtons[1]->click();  // still the editor's own file
    QCOMPARE(bytesOf(path), coreBytes(edited));
}

QTEST_MAIN(TestClm)
#include "test_stratum_editor.moc"
