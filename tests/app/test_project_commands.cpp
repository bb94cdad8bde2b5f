// New, Open, Save and Save As through a temporary folder, start-up and
// shut-down, and the help and version windows.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "core/base/fileio.h"
#include "core/formats/settings_file.h"
#include "ui/nvalue_editor.h"
#include "ui/stratum_editor.h"
#include "core/formats/stratum_file.h"
#include "core/formats/nvalue_file.h"
#include "ui/about_dialog.h"
#include "ui/usage_window.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestProjectCommands : public QObject {
    Q_OBJECT
private slots:
    void saveAsSaveOpenNewRoundTrip();
    void openingAFileThatIsNoSettingsFile();
    void suggestedSaveName_data();
    void suggestedSaveName();
    void failedSaveKeepsOldFileAndChangedFlag();
    void startUpWithoutSettingsWritesCompleteFileAtShutDown();
    void shutDownPrompt();
    void helpAndVersionWindows();
    void recentProjects();
    void drops();
    void editorDrops();
    void startPanel();
};

namespace {

QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

void typeTitle(Session& s, const QString& text) {
    focus(s.c().figureTitleBox);
    s.c().figureTitleBox->selectAll();
    QTest::keyClicks(s.c().figureTitleBox, text);
}

}  // namespace

void TestProjectCommands::saveAsSaveOpenNewRoundTrip() {
    Session s;
    MainWindow& w = *s.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Ｎ値の統計処理 - 新規データ[*]"));
    QCOMPARE(s.p().ProjectDirty, 0);
    QVERIFY(!w.isWindowModified());

    typeTitle(s, QStringLiteral("Fig A"));
    s.c().borings.nFileBoxes[1]->setText(QStringLiteral("/d/b-2.nch"));
    s.c().tabs->setCurrentIndex(2);
    QCOMPARE(s.p().ProjectDirty, 1);
    QVERIFY(w.isWindowModified());  // the title shows "*"

    // Save of a new project asks for a name: Save As
    const QString file = s.path(QStringLiteral("a.TVG"));
    s.chooser.files.push_back(file);
    w.menuItem(QStringLiteral("mnuSave"))->trigger();
    const auto* save = s.chooser.last(QStringLiteral("save"));
    QVERIFY(save);
    QCOMPARE(save->filter, QStringLiteral("Ｎ値統計プロジェクト (*.TVG)|*.TVG|"));
    QCOMPARE(save->suggested, QString());
    QVERIFY(QFile::exists(file));
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(s.p().ProjectPath, file.toStdString());
    QCOMPARE(w.windowTitle(), QStringLiteral("Ｎ値の統計処理 - ") + file + QStringLiteral("[*]"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(s.c().tabs->currentIndex(), 2);  // Save As keeps the tab shown

    // Save writes to the same file without a dialog
    typeTitle(s, QStringLiteral("Fig B"));
    const int dialogs = s.chooser.count(QStringLiteral("save"));
    w.menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(s.chooser.count(QStringLiteral("save")), dialogs);
    QCOMPARE(s.p().ProjectDirty, 0);

    // the toolbar button "保存" is Save As, even with a path
    s.chooser.files.push_back(std::nullopt);
    typeTitle(s, QStringLiteral("Fig C"));
    w.toolButton(QStringLiteral("保存"))->trigger();
    QCOMPARE(s.chooser.count(QStringLiteral("save")), dialogs + 1);
    QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, file);
    QCOMPARE(s.p().ProjectDirty, 1);  // cancelled: unchanged

    // New asks first; Cancel keeps everything
    s.chooser.answers.push_back(QMessageBox::Cancel);
    w.toolButton(QStringLiteral("新規作成"))->trigger();
    const auto* prompt = s.chooser.last(QStringLiteral("message"));
    QVERIFY(prompt);
    QCOMPARE(prompt->icon, QMessageBox::Warning);
    QCOMPARE(prompt->title, QStringLiteral("Ｎ値統計"));
    QCOMPARE(prompt->text, QStringLiteral("ファイル ") + file +
                               QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。"));
    QCOMPARE(prompt->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(s.p().FigName, std::string("Fig C"));

    // Discard: a new project that keeps the axis, deviation and header settings
    s.c().borings.yAxisButtons[2]->click();
    s.c().borings.stDevButtons[0]->click();
    s.chooser.answers.push_back(QMessageBox::Discard);
    w.menuItem(QStringLiteral("mnuNew"))->trigger();
    QCOMPARE(s.p().FigName, std::string(kDefaultFigName));
    QCOMPARE(s.p().Borings[1].NFile, std::string());
    QCOMPARE(s.p().ProjectPath, std::string());
    QCOMPARE(w.windowTitle(), QStringLiteral("Ｎ値の統計処理 - 新規データ[*]"));
    QCOMPARE(s.p().YAxisMode, 2);
    QCOMPARE(s.p().StDevMode, 0);
    QCOMPARE(s.p().HeaderText, std::string(kDefaultOwnerCaption));
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.c().figureTitleBox));

    // Open brings the saved project back
    s.chooser.files.push_back(file);
    w.menuItem(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(s.chooser.last(QStringLiteral("open"))->filter,
             QStringLiteral("Ｎ値統計プロジェクト (*.TV*)|*.TV*|すべてのファイル (*.*)|*.*|"));
    QCOMPARE(s.p().FigName, std::string("Fig B"));
    QCOMPARE(s.c().figureTitleBox->text(), QStringLiteral("Fig B"));
    QCOMPARE(s.c().borings.nFileBoxes[1]->text(), QStringLiteral("/d/b-2.nch"));
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Ｎ値の統計処理 - ") + file + QStringLiteral("[*]"));
}

void TestProjectCommands::openingAFileThatIsNoSettingsFile() {
    Session s;
    // a file that cannot be read is reported; the project holds the defaults
    const QString missing = s.path(QStringLiteral("gone.TVG"));
    typeTitle(s, QStringLiteral("before"));
    s.chooser.answers.push_back(QMessageBox::Discard);  // discard the change
    s.chooser.files.push_back(missing);
    s.window->menuItem(QStringLiteral("mnuOpen"))->trigger();
    const auto* msg = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(msg->icon, QMessageBox::Information);
    QCOMPARE(msg->text, missing + QStringLiteral("\n") + msg->title);
    QCOMPARE(msg->title, QStringLiteral("ファイルが見つかりません"));
    QCOMPARE(s.p().FigName, std::string(kDefaultFigName));
    QCOMPARE(s.p().ProjectTitle, missing.toStdString());
    QCOMPARE(s.p().ProjectDirty, 0);

    // a folder name with a point: the suggestion keeps the folder and cuts
    // the file name at its first point
    QDir(s.dir.path()).mkpath(QStringLiteral("site.2024"));
    const QString nch = s.path(QStringLiteral("site.2024/b-1.nch"));
    QVERIFY(writeTextFile(nch.toStdString(), "\"SPT001\"\r\n"));
    s.chooser.files.push_back(nch);
    s.window->menuItem(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(s.p().ProjectDirty, 1);
    QCOMPARE(s.p().FigName, std::string(kDefaultFigName));
    QCOMPARE(s.p().ProjectTitle, nch.toStdString());

    s.chooser.files.push_back(std::nullopt);
    s.window->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, s.path(QStringLiteral("site.2024/b-1.TVG")));
    QCOMPARE(s.p().ProjectDirty, 1);
}

// The name Save As offers for the project's path: a settings file keeps its
// name, any other file gives its name up to the first point with .TVG.
void TestProjectCommands::suggestedSaveName_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("new project") << QString() << QString();
    QTest::newRow("settings file") << QStringLiteral("/a/p.TVG") << QStringLiteral("/a/p.TVG");
    QTest::newRow("older settings extension") << QStringLiteral("/a/p.tvx") << QStringLiteral("/a/p.tvx");
    QTest::newRow("point in a folder name") << QStringLiteral("/home/u/site.v2/B-1.NCH")
                                            << QStringLiteral("/home/u/site.v2/B-1.TVG");
    QTest::newRow("folder that looks like a settings file") << QStringLiteral("/data/old.tv/B1")
                                                            << QStringLiteral("/data/old.tv/B1.TVG");
    QTest::newRow("name with two points") << QStringLiteral("/x/b-1.data.bor") << QStringLiteral("/x/b-1.TVG");
    QTest::newRow("windows name") << QStringLiteral("C:\\調査\\B-1.NCH") << QStringLiteral("C:\\調査\\B-1.TVG");
}

void TestProjectCommands::suggestedSaveName() {
    QFETCH(QString, project);
    QFETCH(QString, suggested);
    QCOMPARE(QString::fromStdString(SuggestedSaveName(project.toStdString())), suggested);
}

void TestProjectCommands::failedSaveKeepsOldFileAndChangedFlag() {
    Session s;
    const QString file = s.path(QStringLiteral("keep.TVG"));
    s.chooser.files.push_back(file);
    typeTitle(s, QStringLiteral("first"));
    s.window->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    const QString before = readAll(file);
    QVERIFY(before.contains(QStringLiteral("first")));

    // a folder standing where the file is to go cannot be replaced
    const QString blocked = s.path(QStringLiteral("blocked.TVG"));
    QVERIFY(QDir().mkpath(blocked));
    typeTitle(s, QStringLiteral("second"));
    s.chooser.files.push_back(blocked);
    s.window->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    const auto* msg = s.chooser.last(QStringLiteral("message"));
    QVERIFY(msg);
    QCOMPARE(msg->icon, QMessageBox::Information);
    QVERIFY(!msg->title.isEmpty());
    QCOMPARE(msg->text, blocked + QStringLiteral("\n") + msg->title);
    QCOMPARE(s.p().ProjectDirty, 1);
    QCOMPARE(readAll(file), before);
}

void TestProjectCommands::startUpWithoutSettingsWritesCompleteFileAtShutDown() {
    auto s = std::make_unique<Session>();
    const QString ini = s->path(QStringLiteral("NCHISET.INI"));
    QVERIFY(!QFile::exists(ini));
    QVERIFY(QFile::exists(s->path(QStringLiteral("PICHITEM.TXT"))));  // created at start-up
    QCOMPARE(s->p().HeaderText, std::string(kDefaultOwnerCaption));
    QCOMPARE(s->c().ownerLabel->text(), QString::fromUtf8(kDefaultOwnerCaption));
    QCOMPARE(s->c().header.headerTextBoxes[0]->text(), QString::fromUtf8(kDefaultOwnerCaption));
    QCOMPARE(s->p().ProjectDirty, 0);

    s->c().borings.yAxisButtons[1]->click();  // a preference change asks nothing at the end
    QVERIFY(ShutDown(s->state, *s->window, s->chooser));
    QCOMPARE(s->chooser.count(QStringLiteral("message")), 0);
    std::string text;
    QVERIFY(readTextFile(ini.toStdString(), text));
    const auto lines = splitLines(text);
    QVERIFY(lines.size() >= 41);
    QCOMPARE(lines[0], std::string("MaxData=200"));
    QCOMPARE(lines[10], std::string("HeaderFont=ＭＳ Ｐ明朝"));
    QCOMPARE(lines[12], std::string("HeaderSize=10.0"));
    QCOMPARE(lines[29], std::string("Order(Layer)0=4"));
    QCOMPARE(lines[40], std::string("Order(Hole)5=5"));
    QVERIFY(text.find("ApliPrinter=") != std::string::npos);

    // the next start reads it back
    const std::string dir = s->programDir();
    AppState state;
    FakeChooser chooser;
    MainWindow w(state, chooser);
    StartUp(state, w, dir);
    QCOMPARE(state.settings().MaxData, 200);
    QCOMPARE(state.project().HeaderFont, std::string("ＭＳ Ｐ明朝"));
}

void TestProjectCommands::shutDownPrompt() {
    Session s;
    const QString ini = s.path(QStringLiteral("NCHISET.INI"));
    typeTitle(s, QStringLiteral("changed"));

    // Cancel keeps the window and everything
    s.chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!s.window->close());
    const auto* prompt = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(prompt->title, QStringLiteral("Ｎ値統計"));
    QCOMPARE(prompt->text, QStringLiteral("ファイル 新規データ の内容が変更されています。\n\n変更を保存しますか。"));
    QCOMPARE(prompt->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QVERIFY(!QFile::exists(ini));
    QCOMPARE(s.p().ProjectDirty, 1);

    // Save, then a cancelled save dialog: still open
    s.chooser.answers.push_back(QMessageBox::Save);
    s.chooser.files.push_back(std::nullopt);
    QVERIFY(!ShutDown(s.state, *s.window, s.chooser));
    QCOMPARE(s.chooser.last(QStringLiteral("save"))->filter,
             QStringLiteral("Ｎ値統計プロジェクト (*.TVG)|*.TVG|すべてのファイル (*.*)|*.*|"));
    QVERIFY(!QFile::exists(ini));

    // Save with a name: the project is saved and the settings written
    const QString file = s.path(QStringLiteral("end.TVG"));
    s.chooser.answers.push_back(QMessageBox::Save);
    s.chooser.files.push_back(file);
    QVERIFY(ShutDown(s.state, *s.window, s.chooser));
    QVERIFY(QFile::exists(file));
    QVERIFY(QFile::exists(ini));
    QCOMPARE(s.p().ProjectTitle, file.toStdString());

    // a project that cannot be written keeps the window open
    QFile::remove(ini);
    typeTitle(s, QStringLiteral("unsaved"));
    const QString blocked = s.path(QStringLiteral("blocked.TVG"));
    QVERIFY(QDir().mkpath(blocked));
    s.edit([&](NchiProject& p_, AppSettings&) { p_.ProjectPath = blocked.toStdString(); });
    s.chooser.answers.push_back(QMessageBox::Save);
    QVERIFY(!ShutDown(s.state, *s.window, s.chooser));
    const auto* failed = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(failed->text, blocked + QStringLiteral("\n") + failed->title);
    QCOMPARE(s.p().ProjectDirty, 1);
    QVERIFY(!QFile::exists(ini));
    s.edit([&](NchiProject& p_, AppSettings&) { p_.ProjectPath = file.toStdString(); });

    // a project opened from a data file asks for a name instead of writing
    // over that file
    const QString data = s.path(QStringLiteral("b-1.nch"));
    QVERIFY(writeTextFile(data.toStdString(), "SPT001\r\n"));
    s.edit([&](NchiProject& p_, AppSettings&) { p_.ProjectPath = p_.ProjectTitle = data.toStdString(); });
    s.doc().markChanged();
    s.chooser.answers.push_back(QMessageBox::Save);
    s.chooser.files.push_back(std::nullopt);
    QVERIFY(!ShutDown(s.state, *s.window, s.chooser));
    QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, s.path(QStringLiteral("b-1.TVG")));
    std::string kept;
    QVERIFY(readTextFile(data.toStdString(), kept));
    QCOMPARE(kept, std::string("SPT001\r\n"));
    s.edit([&](NchiProject& p_, AppSettings&) { p_.ProjectPath = p_.ProjectTitle = file.toStdString(); });

    // Discard: closes without saving
    typeTitle(s, QStringLiteral("again"));
    s.chooser.answers.push_back(QMessageBox::Discard);
    QVERIFY(ShutDown(s.state, *s.window, s.chooser));
    QVERIFY(QFile::exists(ini));
    std::string saved;
    QVERIFY(readTextFile(file.toStdString(), saved));
    QVERIFY(saved.find("again") == std::string::npos);
}

void TestProjectCommands::helpAndVersionWindows() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // none installed on this machine either
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_DIRS", dir.path().toUtf8());
    QCOMPARE(UsageWindow::UsageText(folder),
             QStringLiteral("NchiReadme.txtファイルがありません。\n"
                            "Tavelo.exeと同じフォルダにNchiRreadme.txtファイルをコピーしてください。"));
    // a read-only installation keeps its settings elsewhere: the usage text
    // beside the program is found all the same
    const std::string beside = QCoreApplication::applicationDirPath().toStdString() + "/NchiReadme.txt";
    QVERIFY(writeTextFile(beside, "beside\r\n"));
    QCOMPARE(UsageWindow::UsageText(folder), QStringLiteral("beside\n"));
    QFile::remove(QString::fromStdString(beside));
    QVERIFY(writeTextFile(folder + "NchiReadme.txt", "使い方\r\n\r\n"));
    QCOMPARE(UsageWindow::UsageText(folder), QStringLiteral("使い方\n\n"));
    UsageWindow help(folder);
    QCOMPARE(help.windowTitle(), QStringLiteral("Ｎ値統計の使用方法"));
    QCOMPARE(help.textView->toPlainText(), QStringLiteral("使い方\n\n"));

    QCOMPARE(AboutDialog::VersionLine(1, 35, 3), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.35.0003"));
    FakeChooser chooser;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        AboutDialog about(chooser);
        QCOMPARE(about.windowTitle(), QStringLiteral("Ｎ値統計のﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(about.descriptionLabel->text(), QStringLiteral("標準貫入試験のＮ値を地層ごとに統計処理するプログラム"));
        QTimer::singleShot(0, &about, [&about, key] { QTest::keyClick(&about, key); });
        about.exec();  // returns once the key has closed it
        QVERIFY(!about.isVisible());
    }
    AboutDialog about(chooser);
    about.systemInfoButton->click();
    QCOMPARE(chooser.last(QStringLiteral("message"))->text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
}

// "最近使ったファイル": the projects opened or saved, newest first, at most
// eight; a file gone is shown but disabled; choosing one asks about the
// changes first; "一覧を消去" empties it; the list is in NCHISET.INI.
void TestProjectCommands::recentProjects() {
    Session s;
    MainWindow& w = *s.window;
    auto shown = [&] {
        w.fillRecentMenu();
        QStringList texts;
        for (const QAction* a : w.recentMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        return texts;
    };
    QCOMPARE(shown(), (QStringList{"一覧を消去(&C) (off)"}));

    // ten projects saved: the last eight, newest first
    QStringList files;
    for (int i = 1; i <= 10; ++i) {
        files << s.path(QStringLiteral("p%1.TVG").arg(i));
        s.chooser.files.push_back(files.back());
        w.menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    }
    QStringList expected;
    for (int i = 10; i >= 3; --i) expected << QStringLiteral("&%1 %2").arg(11 - i).arg(files[i - 1]);
    expected << "-" << "一覧を消去(&C)";
    QCOMPARE(shown(), expected);

    // opening one puts it first again, once
    OpenProjectFile(s.state, w, s.chooser, files[4].toStdString());
    QCOMPARE(shown().first(), QStringLiteral("&1 ") + files[4]);
    QCOMPARE(shown().count(), 10);

    // a file gone: disabled
    QFile::remove(files[9]);
    QCOMPARE(shown()[1], QStringLiteral("&2 ") + files[9] + " (off)");

    // choosing one with changes asks first; "Cancel" keeps the project
    s.edit([](NchiProject& p, AppSettings&) { p.FigName = "changed"; });
    s.doc().markChanged();
    s.chooser.answers.push_back(QMessageBox::Cancel);
    w.recentMenu()->actions()[2]->trigger();
    QCOMPARE(s.p().FigName, std::string("changed"));
    s.chooser.answers.push_back(QMessageBox::Discard);  // go on without the changes
    w.recentMenu()->actions()[2]->trigger();  // p9
    QCOMPARE(s.p().ProjectPath, files[8].toStdString());

    // remembered in NCHISET.INI, and cleared
    const std::string ini = AppSettingsText(s.state.settings(), s.p());
    QVERIFY(ini.find("\r\n[RecentFiles]\r\nFile1=" + files[8].toStdString() + "\r\n") != std::string::npos);
    for (QAction* a : w.recentMenu()->actions())
        if (a->objectName() == QStringLiteral("mnuRecentClear")) a->trigger();
    QCOMPARE(shown(), (QStringList{"一覧を消去(&C) (off)"}));
}

namespace {

// Drags `path` over the window to the middle of `target` (the window itself
// when null) and drops it there, as a user does. Returns whether the window
// accepted it.
bool dropOn(MainWindow& w, const QString& path, QWidget* target = nullptr, bool release = true) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target ? target->mapTo(&w, target->rect().center()) : QPoint(5, w.height() - 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    if (!move.isAccepted() || !release) return move.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
}

// Drags a file over a window's middle and drops it; whether it was taken.
bool dropOnWidget(QWidget& w, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = w.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
}

}  // namespace

// A project dropped anywhere opens it (asking about changes first); a data
// file dropped on a boring's field names it there (a boring log on the
// N-value field names the stratum file too); a file of the wrong kind, two
// files or a plain folder are refused.
void TestProjectCommands::drops() {
    Session s;
    MainWindow& w = *s.window;
    auto touch = [&](const QString& name) {
        QFile f(s.path(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return s.path(name);
    };
    // a project
    NchiProject other;
    other.FigName = "落とした図";
    const QString tvg = s.path(QStringLiteral("dropped.TVG"));
    QVERIFY(WriteSettingsFile(tvg.toStdString(), other));
    QVERIFY(dropOn(w, tvg, s.c().figureTitleBox));
    QCOMPARE(s.p().FigName, std::string("落とした図"));
    QCOMPARE(s.p().ProjectPath, tvg.toStdString());

    // data files on the fields of boring row 2
    const QString nch = touch(QStringLiteral("B-2.NCH")), clm = touch(QStringLiteral("B-2.CLM")),
                  bor = touch(QStringLiteral("B-3.BOR")), txt = touch(QStringLiteral("memo.txt"));
    QVERIFY(dropOn(w, nch, s.c().borings.nFileBoxes[1]));
    QCOMPARE(s.p().Borings[1].NFile, nch.toStdString());
    QCOMPARE(s.p().Borings[1].ClmFile, std::string());
    QVERIFY(dropOn(w, clm, s.c().borings.stratumFileBoxes[1]));
    QCOMPARE(s.p().Borings[1].ClmFile, clm.toStdString());
    QVERIFY(dropOn(w, bor, s.c().borings.nFileBoxes[2]));
    QCOMPARE(s.p().Borings[2].NFile, bor.toStdString());
    QCOMPARE(s.p().Borings[2].ClmFile, bor.toStdString());
    QVERIFY(s.doc().isChanged());

    // refused: a stratum file on the N-value field, an N-value file on the
    // stratum field, an unknown kind, a data file outside the fields, a plain folder
    QVERIFY(!dropOn(w, clm, s.c().borings.nFileBoxes[3]));
    QVERIFY(!dropOn(w, nch, s.c().borings.stratumFileBoxes[3]));
    QVERIFY(!dropOn(w, txt, s.c().borings.nFileBoxes[3]));
    QVERIFY(!dropOn(w, nch));
    QVERIFY(!dropOn(w, s.path(QString())));
    // a delivered folder may be dropped (the import starts after the drop)
    QVERIFY(QDir().mkpath(s.path(QStringLiteral("site/BORING"))));
    touch(QStringLiteral("site/BORING/BORING.XML"));
    QVERIFY(dropOn(w, s.path(QStringLiteral("site")), nullptr, false));
    QVERIFY(dropOn(w, s.path(QStringLiteral("site/BORING")), nullptr, false));
    QCOMPARE(s.p().Borings[3].NFile, std::string());
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);

    // a project dropped over changes asks first; "Cancel" keeps them
    s.chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(dropOn(w, tvg));
    QCOMPARE(s.p().Borings[1].NFile, nch.toStdString());
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
}

// A file dropped on an editor opens there as "開く" does, after the change
// prompt; a file of the other editor is refused.
void TestProjectCommands::editorDrops() {
    Session s;
    MainWindow& w = *s.window;
    BoringLog log(10);
    log.PointNo = "落下";
    log.Depth[1] = 1.15f;
    log.Blows[1][0] = 10;
    log.Pen[1][0] = 30;
    log.RowCount = 1;
    const QString nch = s.path(QStringLiteral("drop.NCH")), clm = s.path(QStringLiteral("drop.CLM"));
    QVERIFY(WriteNValueFile(nch.toStdString(), log));
    LayerTable t;
    t.LayerBottom[0] = 5;
    t.LayerName[0] = "砂";
    QVERIFY(WriteStratumFile(clm.toStdString(), t));

    w.menuItem(QStringLiteral("mnuNdata"))->trigger();
    QApplication::processEvents();
    NValueEditor* n = w.nDataWindow();
    QVERIFY(n);
    QVERIFY(!dropOnWidget(*n, clm));
    QVERIFY(dropOnWidget(*n, nch));
    QApplication::processEvents();
    QCOMPARE(n->editorTitle(), nch);

    w.menuItem(QStringLiteral("mnuFormation"))->trigger();
    QApplication::processEvents();
    StratumEditor* c = w.clmWindow();
    QVERIFY(c);
    QVERIFY(!dropOnWidget(*c, nch));
    QVERIFY(dropOnWidget(*c, clm));
    QApplication::processEvents();
    QCOMPARE(c->path(), clm.toStdString());
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
}

// An empty project shows where to start; the example opens as a new project
// with its files found beside it; a recent project opens from its link.
void TestProjectCommands::startPanel() {
    Session s;
    MainWindow& w = *s.window;
    const auto& c = w.controls();
    QVERIFY(c.startPanel->isVisible());
    QVERIFY(!c.startRecentLabel->isVisible());  // nothing opened yet

    // the example, as installed
    const QString example = QStringLiteral(NCHI_EXAMPLES "/河川改修.TVG");
    w.setExampleProject(example);
    QVERIFY(c.startExampleButton->isEnabled());
    c.startExampleButton->click();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);  // the files beside it, without a word
    QCOMPARE(s.p().Borings[0].NFile, QDir(QStringLiteral(NCHI_EXAMPLES)).filePath(QStringLiteral("B-1.NCH")).toStdString());
    QCOMPARE(s.p().ProjectPath, std::string());  // Save asks for a name, not the installed folder's
    QCOMPARE(s.p().ProjectTitle, std::string("例 河川改修.TVG"));
    QCOMPARE(s.p().ProjectDirty, 0);
    QVERIFY(!c.startPanel->isVisible());
    s.chooser.files.push_back(std::nullopt);
    typeTitle(s, QStringLiteral("mine"));
    w.menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(s.chooser.last(QStringLiteral("save"))->suggested, QString());

    // saved, then New: the panel again, with the project among the recent ones
    const QString mine = s.path(QStringLiteral("mine.TVG"));
    s.chooser.files.push_back(mine);
    w.menuItem(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(QFile::exists(mine));
    w.menuItem(QStringLiteral("mnuNew"))->trigger();
    QVERIFY(c.startPanel->isVisible());
    QVERIFY(c.startRecentLabel->isVisible());
    QVERIFY(c.startRecentLabel->text().contains(QStringLiteral("mine.TVG")));
    emit c.startRecentLabel->linkActivated(QStringLiteral("0"));
    QCOMPARE(s.p().ProjectPath, mine.toStdString());
    QCOMPARE(s.p().FigName, std::string("mine"));

    // closed by its button for this project; typing a boring file by hand
    // needs no panel
    w.menuItem(QStringLiteral("mnuNew"))->trigger();
    c.startCloseButton->click();
    QVERIFY(!c.startPanel->isVisible());
    QVERIFY(c.startOpenButton->isEnabled());
    // without an installed example the button says so
    w.setExampleProject(QString());
    QVERIFY(!c.startExampleButton->isEnabled());
}

QTEST_MAIN(TestProjectCommands)
#include "test_project_commands.moc"
