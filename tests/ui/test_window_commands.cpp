// The commands of the main window that open the previews, the export window
// and the printer settings: enabled, each window opened once and brought to
// the front by the command again, all closed with the main window.
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "ui/nvalue_editor.h"
#include "ui/printer_setup_dialog.h"
#include "ui/list_export_window.h"
#include "ui/section_window.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestWindowCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsEnabled();
    void modelessWindowsOpenOnce();
    void printerCommandIsModal();
    void editorWithUnsavedDataAsksBeforeTheProgramEnds();
};

void TestWindowCommands::commandsEnabled() {
    Session s;
    QStringList items{"mnuTxtOut", "mnuPriSet"}, buttons{"プリンタ設定"};
    for (const OutputKind& kind : Outputs()) {
        items << QString::fromStdString(kind.MenuName);
        buttons << QString::fromStdString(kind.ToolKey);
    }
    for (const QString& name : items) {
        QAction* a = s.window->menuItem(name);
        QVERIFY2(a && a->isEnabled(), qPrintable(name));
    }
    for (const QString& key : buttons) {
        QAction* a = s.window->toolButton(key);
        QVERIFY2(a && a->isEnabled(), qPrintable(key));
    }
}

void TestWindowCommands::modelessWindowsOpenOnce() {
    Session s;  // a new project: no stratum named, no boring
    struct Row {
        std::string menu;
        std::function<QWidget*(MainWindow&)> window;
    };
    std::vector<Row> rows;
    for (const OutputKind& kind : Outputs())
        rows.push_back({kind.MenuName, [id = kind.Id](MainWindow& w) -> QWidget* { return w.outputWindows().window(id); }});
    rows.push_back({"mnuTxtOut", [](MainWindow& w) -> QWidget* { return w.txtfileWindow(); }});
    rows.push_back({"mnuSectionWindow", [](MainWindow& w) -> QWidget* { return w.sectionWindow(); }});
    std::vector<QPointer<QWidget>> opened;
    for (const Row& r : rows) {
        QAction* a = s.window->menuItem(QString::fromStdString(r.menu));
        a->trigger();
        QPointer<QWidget> first = r.window(*s.window);
        QVERIFY2(first, r.menu.c_str());
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        const int messages = s.chooser.count(QStringLiteral("message"));
        a->trigger();  // only brought to the front: nothing is built or said again
        QCOMPARE(static_cast<QWidget*>(r.window(*s.window)), first.data());
        QCOMPARE(s.chooser.count(QStringLiteral("message")), messages);
        opened.push_back(first);
    }
    // the main window stays usable while they are open
    QVERIFY(s.window->controls().figureTitleBox->isEnabled());
    s.window->closeHandler = nullptr;
    s.window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& w : opened) QVERIFY(!w || !w->isVisible());
}

void TestWindowCommands::printerCommandIsModal() {
    Session s;
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        sawDialog = d != nullptr;
        if (d) d->reject();
    });
    s.window->menuItem(QStringLiteral("mnuPriSet"))->trigger();
    QVERIFY(sawDialog);
    QCOMPARE(s.state.settings().PrinterApplyFlag, 1);
}

void TestWindowCommands::editorWithUnsavedDataAsksBeforeTheProgramEnds() {
    Session s;
    s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
    QPointer<NValueEditor> editor = s.window->nDataWindow();
    QVERIFY(editor);
    focus(editor->controls().groundHeightBox);
    QTest::keyClicks(editor->controls().groundHeightBox, QStringLiteral("12.5"));
    QVERIFY(editor->isChanged());
    s.window->closeHandler = nullptr;  // the project itself is not asked about here

    // Cancel at the editor's prompt: both stay open
    s.chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!s.window->close());
    QVERIFY(s.window->isVisible());
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(s.chooser.last(QStringLiteral("message"))->icon, QMessageBox::Warning);

    // Discard: the editor closes without saving, then the program ends
    s.chooser.answers.push_back(QMessageBox::Discard);
    QVERIFY(s.window->close());
}

QTEST_MAIN(TestWindowCommands)
#include "test_window_commands.moc"
