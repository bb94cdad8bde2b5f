// The standard keys (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Shift+S, Ctrl+P, Ctrl+W,
// Ctrl+Q) in every kind of window: each runs its window's command, the menus
// show it beside the item, the mnemonics stay, and no key is claimed twice
// in one window.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <functional>
#include <map>

#include "tests/render/list_fixture.h"
#include "ui/stratum_editor.h"
#include "ui/nvalue_editor.h"
#include "ui/test_support.h"
#include "ui/window_commands.h"

using namespace nchi;
using namespace nchi::test;

class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void mainWindowKeysRunTheMenuItems();
    void nDataEditorKeysRunItsFileMenu();
    void clmEditorKeysPressItsButtons();
    void previewKeysPrintSaveAndClose();
    void quitEndsTheProgramFromEveryWindow();
    void programKeysComeFirstAndStayStandard();
};

namespace {

const QKeySequence kNew(Qt::CTRL | Qt::Key_N), kOpen(Qt::CTRL | Qt::Key_O), kSave(Qt::CTRL | Qt::Key_S),
    kSaveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S), kPrint(Qt::CTRL | Qt::Key_P), kClose(Qt::CTRL | Qt::Key_W),
    kQuit(Qt::CTRL | Qt::Key_Q);

void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
}

// What a menu draws for an item: its caption, a tab and its key. The
// menu's own (protected) option maker is reached through a member pointer
// named in a derived class, called on the menu as it is.
struct MenuProbe : QMenu {
    static constexpr auto initOption = &MenuProbe::initStyleOption;
};
QString shownInMenu(QAction* a) {
    for (QObject* o : a->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            QStyleOptionMenuItem option;
            (menu->*MenuProbe::initOption)(&option, a);
            return option.text;
        }
    return {};
}

// Every key of the window's actions (its menus' and its own) and, besides,
// those that reach every window of the program: two actions claiming one
// key would make the key run neither.
void checkNoKeyTwice(QWidget* window, const QList<QAction*>& everywhere) {
    std::map<QString, QString> owner;
    QList<QAction*> actions = window->findChildren<QAction*>() + everywhere;
    for (QAction* a : actions) {
        if (!a->isEnabled()) continue;
        for (const QKeySequence& k : a->shortcuts()) {
            const QString key = k.toString(QKeySequence::PortableText);
            const auto [at, fresh] = owner.emplace(key, a->text());
            QVERIFY2(fresh || at->second == a->text(),
                     qPrintable(key + QStringLiteral(": ") + at->second + QStringLiteral(" / ") + a->text()));
        }
    }
}

QList<QAction*> programWide(Session& s) {
    QList<QAction*> list;
    for (QAction* a : s.window->findChildren<QAction*>())
        if (a->shortcutContext() == Qt::ApplicationShortcut) list << a;
    return list;
}

// A window with its row of keys: pressing the key in the window runs the
// command, which `ran` tells.
struct KeyRow {
    const char* what;
    QKeySequence key;
    std::function<bool()> ran;
};

// The file menu as the main window and the N-value editor have it, with
// the key of each item; 終了 takes `endKey`.
struct Item {
    const char* name;
    QKeySequence key;
    const char* caption;
};
std::vector<Item> fileMenu(const QKeySequence& endKey) {
    return {{"mnuNew", kNew, "新規作成(&N)"},
            {"mnuOpen", kOpen, "開く(&O)"},
            {"mnuSaveAs", kSaveAs, "名前を付けて保存(&A)"},
            {"mnuSave", kSave, "上書保存(&S)"},
            {"mnuEnd", endKey, "終了(&E)"}};
}

// Each item is shown with its caption (the mnemonic kept) and its key.
template <class Window>
void checkShown(const Window& window, const std::vector<Item>& items) {
    for (const Item& i : items) {
        QAction* a = window.menuItem(QString::fromLatin1(i.name));
        QVERIFY2(a, i.name);
        QCOMPARE(shownInMenu(a),
                 QString::fromUtf8(i.caption) + QLatin1Char('\t') + i.key.toString(QKeySequence::NativeText));
    }
}

void pressAll(QWidget* window, const std::vector<KeyRow>& rows) {
    for (const KeyRow& r : rows) {
        activate(window);
        QTest::keySequence(window, r.key);
        QApplication::processEvents();
        QVERIFY2(r.ran(), r.what);
    }
}

}  // namespace

// New, Open, Save As and Save run the file menu's items; Ctrl+P opens the
// first output's preview; the menus show each key after the caption with its
// mnemonic. Ctrl+W has no command here.
void TestShortcuts::mainWindowKeysRunTheMenuItems() {
    Session s;
    checkShown(*s.window, fileMenu(kQuit));
    QAction* first = s.window->menuItem(QString::fromStdString(Outputs().front().MenuName));
    QCOMPARE(shownInMenu(first), QString::fromStdString(Outputs().front().MenuCaption) + QLatin1Char('\t') +
                                     kPrint.toString(QKeySequence::NativeText));
    checkNoKeyTwice(s.window.get(), {});

    QSignalSpy news(s.window.get(), &MainWindow::newRequested), opens(s.window.get(), &MainWindow::openRequested),
        saves(s.window.get(), &MainWindow::saveRequested), savesAs(s.window.get(), &MainWindow::saveAsRequested);
    QWidget* box = s.c().figureTitleBox;  // the keys also reach the window from a text box
    box->setFocus();
    pressAll(s.window.get(), {
                                 {"Ctrl+N", kNew, [&] { return news.count() == 1; }},
                                 {"Ctrl+O", kOpen, [&] { return opens.count() == 1; }},
                                 {"Ctrl+S", kSave, [&] { return saves.count() == 1; }},
                                 {"Ctrl+Shift+S", kSaveAs, [&] { return savesAs.count() == 1 && saves.count() == 1; }},
                                 {"Ctrl+W", kClose, [&] { return s.window->isVisible() && !figurePreview(s); }},
                                 {"Ctrl+P", kPrint, [&] { return figurePreview(s) != nullptr; }},
                             });
    QVERIFY(s.window->isVisible());
}

// The editor's own file commands; Ctrl+W closes it (its 終了); Ctrl+P has no
// command in an editor and reaches no other window's.
void TestShortcuts::nDataEditorKeysRunItsFileMenu() {
    Session s;
    s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
    QPointer<NValueEditor> w = s.window->nDataWindow();
    QVERIFY(w);
    checkShown(*w, fileMenu(kClose));
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (const Item& i : fileMenu(kClose))
        spies[QString::fromLatin1(i.name)] = std::make_unique<QSignalSpy>(w->menuItem(QString::fromLatin1(i.name)),
                                                                         &QAction::triggered);
    checkNoKeyTwice(w, programWide(s));
    auto ran = [&](const char* name) { return [&spies, name] { return spies[QString::fromLatin1(name)]->count() == 1; }; };
    w->controls().groundHeightBox->setFocus();
    pressAll(w, {
                    {"Ctrl+N", kNew, ran("mnuNew")},
                    {"Ctrl+O", kOpen, ran("mnuOpen")},
                    {"Ctrl+Shift+S", kSaveAs, ran("mnuSaveAs")},
                    {"Ctrl+S", kSave, ran("mnuSave")},
                    {"Ctrl+P", kPrint, [&] { return !figurePreview(s); }},
                    {"Ctrl+W", kClose, [&] { return !w || !w->isVisible(); }},
                });
    QVERIFY(s.window->isVisible());
}

// The stratum editor has buttons, not menus: the keys press them (クリア for
// New, 開く, 保存 for Save As, 上書保存, 閉じる), and their tool tips name the
// keys.
void TestShortcuts::clmEditorKeysPressItsButtons() {
    Session s;
    s.window->menuItem(QStringLiteral("mnuFormation"))->trigger();
    QPointer<StratumEditor> w = s.window->clmWindow();
    QVERIFY(w);
    const StratumEditor::Controls& c = w->controls();
    struct Button {
        QPushButton* button;
        QKeySequence key;
        const char* caption;
    };
    const Button buttons[] = {
        {c.clearButton, kNew, "クリア(&C)"},         {c.openButton, kOpen, "開く(&R)"},     {c.saveButtons[0], kSaveAs, "保存(&S)"},
        {c.saveButtons[1], kSave, "上書保存(&O)"}, {c.closeButton, kClose, "閉じる(&Q)"},
    };
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    std::vector<KeyRow> rows;
    for (const Button& b : buttons) {
        QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
        QCOMPARE(b.button->toolTip(), b.key.toString(QKeySequence::NativeText));
        clicks.push_back(std::make_unique<QSignalSpy>(b.button, &QAbstractButton::clicked));
        QSignalSpy* spy = clicks.back().get();
        rows.push_back({b.caption, b.key, [spy] { return spy->count() == 1; }});
    }
    checkNoKeyTwice(w, programWide(s));
    c.depthBoxes[0]->setFocus();
    pressAll(w, rows);
    QVERIFY(!w || !w->isVisible());
    QVERIFY(s.window->isVisible());
}

// In a preview Ctrl+P prints the page shown (an adjusted page as shown),
// Ctrl+S and Ctrl+Shift+S offer to save it, Ctrl+W closes it; Ctrl+N and
// Ctrl+O run nothing there.
void TestShortcuts::previewKeysPrintSaveAndClose() {
    for (const OutputKind& kind : {FigureOutputKind(), SheetOutputKind()}) {
        Session s;
        s.useBoringsAndStrata(listFixtureProject());
        const QString jobs = catchJobs(s);
        QPointer<PagePreviewWindow> w = s.window->outputWindows().show(kind);
        QVERIFY2(w, kind.Id.c_str());
        checkNoKeyTwice(w, programWide(s));
        QCOMPARE(w->controls().commandButtons[PagePreviewWindow::CmdPrintShown]->toolTip(),
                 kPrint.toString(QKeySequence::NativeText));
        QCOMPARE(w->controls().saveButton->toolTip(),
                 kSave.toString(QKeySequence::NativeText) + QStringLiteral(", ") +
                     kSaveAs.toString(QKeySequence::NativeText));
        QCOMPARE(w->controls().commandButtons[PagePreviewWindow::CmdClose]->toolTip(),
                 kClose.toString(QKeySequence::NativeText));
        QSignalSpy news(s.window.get(), &MainWindow::newRequested), opens(s.window.get(), &MainWindow::openRequested);
        auto saves = [&] { return s.chooser.count(QStringLiteral("save")); };
        auto printed = [&] { return QDir(jobs).entryList(QDir::Files).size(); };
        w->controls().zoomBox->setFocus();
        pressAll(w, {
                        {"Ctrl+N", kNew, [&] { return news.isEmpty() && saves() == 0 && printed() == 0; }},
                        {"Ctrl+O", kOpen, [&] { return opens.isEmpty() && s.chooser.count(QStringLiteral("open")) == 0; }},
                        {"Ctrl+P", kPrint, [&] { return printed() == 1; }},
                        {"Ctrl+S", kSave, [&] { return saves() == 1; }},
                        {"Ctrl+Shift+S", kSaveAs, [&] { return saves() == 2; }},
                        {"Ctrl+W", kClose, [&] { return !w || !w->isVisible(); }},
                    });
        QVERIFY2(s.window->isVisible(), kind.Id.c_str());
    }
}

// 終了 of the main window answers Ctrl+Q in every window: the main window
// closes (asking the editors first), and with it the others.
void TestShortcuts::quitEndsTheProgramFromEveryWindow() {
    struct Row {
        const char* where;
        std::function<QWidget*(Session&)> open;
    };
    const Row rows[] = {
        {"main window", [](Session& s) -> QWidget* { return s.window.get(); }},
        {"N-value editor",
         [](Session& s) -> QWidget* {
             s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
             return s.window->nDataWindow();
         }},
        {"stratum editor",
         [](Session& s) -> QWidget* {
             s.window->menuItem(QStringLiteral("mnuFormation"))->trigger();
             return s.window->clmWindow();
         }},
        {"preview", [](Session& s) -> QWidget* { return s.window->outputWindows().show(Outputs().front()); }},
    };
    for (const Row& r : rows) {
        Session s;
        s.window->closeHandler = nullptr;  // the project is not asked about here
        QPointer<QWidget> w = r.open(s);
        QVERIFY2(w, r.where);
        activate(w);
        QTest::keySequence(w, kQuit);
        QApplication::processEvents();
        QVERIFY2(!s.window->isVisible(), r.where);
        QVERIFY2(!w || !w->isVisible(), r.where);
    }
}

// The menus show the program's key for each command on every desktop; the
// keys the platform gives the command work too.
void TestShortcuts::programKeysComeFirstAndStayStandard() {
    struct Row {
        QKeySequence::StandardKey command;
        QKeySequence own;
    };
    const Row rows[] = {{QKeySequence::New, kNew},   {QKeySequence::Open, kOpen},   {QKeySequence::Save, kSave},
                        {QKeySequence::SaveAs, kSaveAs}, {QKeySequence::Print, kPrint}, {QKeySequence::Close, kClose},
                        {QKeySequence::Quit, kQuit}};
    for (const Row& r : rows) {
        const QList<QKeySequence> keys = StandardKeys(r.command);
        QVERIFY(!keys.isEmpty());
        QCOMPARE(keys.front(), r.own);
        for (const QKeySequence& platform : QKeySequence::keyBindings(r.command))
            QVERIFY2(keys.contains(platform), qPrintable(platform.toString()));
        QCOMPARE(keys.count(r.own), 1);
    }
}

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
