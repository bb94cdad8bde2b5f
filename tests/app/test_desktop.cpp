// The program on the desktop: Qt's Japanese texts, the command line, files
// shipped with the program and projects brought over from Windows.
#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "ui/stratum_editor.h"
#include "ui/nvalue_editor.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "app/command_line.h"
#include "core/base/file_kind.h"
#include "core/base/fileio.h"
#include "core/base/version.h"
#include "core/document/recovery.h"
#include "core/formats/settings_file.h"
#include "desktop/desktop.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

// Checks the program where it meets the desktop: Qt's translated texts, command line parsing, file
// lookup and the built executable itself. Qt Test runs the slots in the order declared here, after
// initTestCase, and calls a slot named with _data first to fill the rows its partner fetches.
// Parser and lookup slots call the functions directly, window slots go through a Session with a
// fake chooser that records messages, and process slots start the executable with a temporary
// home. The last slot changes XDG variables of this process, which a slot declared after it would
// inherit.
class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void standardDialogsAreJapanese();
    void commandLine_data();
    void commandLine();
    void commandLineProblems_data();
    void commandLineProblems();
    void commandLineKeepsTheBytesOfAName_data();
    void commandLineKeepsTheBytesOfAName();
    void helpText();
    void programCommandLine();
    void programTakesQtPlatform();
    void killedProgramLeavesItsWork();
    void openFromCommandLine();
    void dataFilesOpenInTheirEditors();
    void exampleProjectOpensWithoutAWord();
    void windowsProjectFindsItsFiles();
    void shippedFilesAreFoundInTheDataFolders();
};

namespace {

// Removes a bracketed accelerator whole and otherwise just the ampersand: "保存(&S)" becomes "保存"
// and "&Save" becomes "Save". Captions can then be compared whatever accelerator the translation
// gives them.
QString withoutMnemonic(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); }

// A screenshot for the eye, beside the test program. On a real display (an
// X server such as Xvfb) the picture is taken from the screen, as the
// server drew the window with the installed fonts; it must hold text, not
// only the window's background.
void keepPicture(QWidget& w, const QString& name) {
    // The folder is relative to the current directory, and mkpath also succeeds when it is already
    // there.
    QDir().mkpath(QStringLiteral("screenshots"));
    const QString platform = QGuiApplication::platformName();
    QImage picture;
    // The offscreen platform has no server to photograph, so the widget renders itself into the
    // picture.
    if (platform == QStringLiteral("offscreen")) {
        picture = w.grab().toImage();
    } else {
        // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
        // slot carries on with its next line.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(200);  // the first paint reaches the server
        // The frame geometry takes in the window manager's border, and window 0 stands for the
        // whole screen, so anything lying over the window ends up in the picture too.
        const QRect r = w.frameGeometry();
        picture = w.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    }
    QVERIFY(!picture.isNull());
    // Each comparison adds 0 or 1, so this counts pixels with a grey value below 96 of 255. Black
    // text (0) counts and a mid grey background (128) does not; more than 50 such pixels are taken
    // as text.
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 96;
    QVERIFY2(dark > 50, qPrintable(name + QStringLiteral(": no text drawn on ") + platform));
    // The platform is part of the name, as in message_box-offscreen.png, so runs on different
    // platforms keep their pictures side by side.
    QVERIFY(picture.save(QStringLiteral("screenshots/") + name + QStringLiteral("-") + platform + QStringLiteral(".png")));
}

}  // namespace

void TestDesktop::initTestCase() {
    // With C as the default locale the result does not hang on the language of the machine; the
    // Japanese texts have to load all the same. If this slot fails, Qt Test runs none of the test
    // slots.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(LoadQtJapanese(*QCoreApplication::instance()), "qtbase_ja.qm is not installed (qt6-translations-l10n)");
}

void TestDesktop::standardDialogsAreJapanese() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ｎ値統計"),
                    QStringLiteral("ファイル 新規データ の内容が変更されています。\n\n変更を保存しますか。"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(withoutMnemonic(box.button(QMessageBox::Save)->text()), QStringLiteral("保存"));
    QCOMPARE(withoutMnemonic(box.button(QMessageBox::Discard)->text()), QStringLiteral("変更を破棄"));
    QCOMPARE(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), QStringLiteral("キャンセル"));
    box.show();
    keepPicture(box, QStringLiteral("message_box"));

    QFileDialog dlg;
    // Only Qt's own dialog is built from child widgets. A native one would offer no QPushButton
    // for the search below to find.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    DialogChooser::prepare(dlg, QStringLiteral("Ｎ値統計プロジェクト (*.TV*)|*.TV*|"));
    dlg.show();
    bool japanese = false;
    // It is enough that one button carries the Japanese caption; the position of the button in the
    // dialog does not matter.
    for (const QPushButton* b : dlg.findChildren<QPushButton*>())
        japanese = japanese || withoutMnemonic(b->text()) == QStringLiteral("キャンセル");
    QVERIFY(japanese);
    keepPicture(dlg, QStringLiteral("file_dialog"));
}

void TestDesktop::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    // The action travels as an int, so a failing row prints the two numbers and the table needs no
    // column type of its own.
    QTest::addColumn<QString>("file");
    using A = CommandLine::Action;
    QTest::newRow("nothing: a new project") << QStringList{} << int(A::Run) << QString();
    QTest::newRow("a project") << QStringList{QStringLiteral("調査.TVG")} << int(A::Run) << QStringLiteral("調査.TVG");
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << int(A::Version) << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << int(A::Help) << QString();
    // A refused command line gives no file, even though a.TVG stands right after the bad option.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--open"), QStringLiteral("a.TVG")} << int(A::Usage)
                                    << QString();
    QTest::newRow("Qt's own options are not taken") << QStringList{QStringLiteral("-style"), QStringLiteral("x")}
                                                    << int(A::Usage) << QString();
    // The first name is not kept either: with two names the file stays empty, so nothing is opened
    // by halves.
    QTest::newRow("two files") << QStringList{QStringLiteral("a.TVG"), QStringLiteral("b.TVG")} << int(A::Usage)
                               << QString();
    // After "--" an argument is a name whatever it begins with; without it, "-a.TVG" would be read
    // as an option.
    QTest::newRow("-- before a name like an option") << QStringList{QStringLiteral("--"), QStringLiteral("-a.TVG")}
                                                     << int(A::Run) << QStringLiteral("-a.TVG");
    QTest::newRow("-v and -h") << QStringList{QStringLiteral("-v")} << int(A::Version) << QString();
    QTest::newRow("the last of --help and --version")
        << QStringList{QStringLiteral("--help"), QStringLiteral("-v")} << int(A::Version) << QString();
    // The platform option takes the next argument as its value, so "offscreen" must not be counted
    // as a file. The row after this one gives the value with "=" instead.
    QTest::newRow("Qt's platform and a file")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a.NCH")} << int(A::Run)
        << QStringLiteral("a.NCH");
    QTest::newRow("a file and Qt's platform with two dashes")
        << QStringList{QStringLiteral("a.CLM"), QStringLiteral("--platform=minimal")} << int(A::Run)
        << QStringLiteral("a.CLM");
    QTest::newRow("a lone dash is a name") << QStringList{QStringLiteral("-")} << int(A::Run) << QStringLiteral("-");
}

void TestDesktop::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, file);
    std::vector<std::string> a;
    for (const QString& s : args) a.push_back(s.toStdString());
    const CommandLine cl = ParseCommandLine(a);
    QCOMPARE(int(cl.action), action);
    QCOMPARE(QString::fromStdString(cl.file), file);
    // The problem text is filled exactly when the action is Usage; a caller can rely on either one
    // to tell a refusal.
    QCOMPARE(cl.problem.empty(), cl.action != CommandLine::Action::Usage);

    // the kinds that open an editor; any other file opens as a project
    QCOMPARE(FileKindOf("/a/b.c/B-1.NCH"), FileKind::NValue);
    QCOMPARE(FileKindOf("b-1.nc1"), FileKind::NValue);
    QCOMPARE(FileKindOf("C:\\x\\B-1.clm"), FileKind::Stratum);
    QCOMPARE(FileKindOf("/a/b.nch/project"), FileKind::Other);
    QCOMPARE(FileKindOf("p.TVG"), FileKind::Settings);
}

// What a refused command line says, naming the argument as it was given.
void TestDesktop::commandLineProblems_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--open"), QStringLiteral("a.TVG")}
                                    << QStringLiteral("不明なオプションです: --open");
    QTest::newRow("unknown after one dash") << QStringList{QStringLiteral("-style"), QStringLiteral("x")}
                                            << QStringLiteral("不明なオプションです: -style");
    // The switches take no value, so "--version=1" is unknown as a whole and is reported with its
    // "=1".
    QTest::newRow("a switch given a value") << QStringList{QStringLiteral("--version=1")}
                                            << QStringLiteral("不明なオプションです: --version=1");
    QTest::newRow("an unknown option after a file")
        << QStringList{QStringLiteral("a.TVG"), QStringLiteral("-x")} << QStringLiteral("不明なオプションです: -x");
    // The option stands last, so there is no argument left to be its value; the file before it
    // does not count as one.
    QTest::newRow("platform without its name") << QStringList{QStringLiteral("a.TVG"), QStringLiteral("-platform")}
                                               << QStringLiteral("-platform に値がありません");
    QTest::newRow("two files") << QStringList{QStringLiteral("a.TVG"), QStringLiteral("b.TVG")}
                               << QStringLiteral("ファイルは一つだけ指定してください: b.TVG");
    // Behind "--" even "--help" is a name. It therefore becomes the second file and is refused as
    // such, and no help is shown.
    QTest::newRow("two files, one after --")
        << QStringList{QStringLiteral("a.TVG"), QStringLiteral("--"), QStringLiteral("--help")}
        << QStringLiteral("ファイルは一つだけ指定してください: --help");
}

void TestDesktop::commandLineProblems() {
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    std::vector<std::string> a;
    for (const QString& s : args) a.push_back(s.toStdString());
    const CommandLine cl = ParseCommandLine(a);
    QCOMPARE(int(cl.action), int(CommandLine::Action::Usage));
    QCOMPARE(QString::fromStdString(cl.problem), problem);
}

// A name is opened with the bytes it was given: UTF-8, or CP932 from a
// Windows archive (表.TVG), which is not UTF-8.
void TestDesktop::commandLineKeepsTheBytesOfAName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("UTF-8") << QByteArray("調査.TVG");
    // The second byte, 0x5c, is also the ASCII backslash, so code that split names at backslashes
    // byte by byte would cut this one in two.
    QTest::newRow("CP932") << QByteArray("\x95\x5c.TVG");
    QTest::newRow("no text at all") << QByteArray("\xff\xfe.NCH");
}

void TestDesktop::commandLineKeepsTheBytesOfAName() {
    QFETCH(QByteArray, name);
    // The name goes in as a std::string without passing through QString, whose UTF-8 conversion
    // would replace the bytes that are not valid text.
    const CommandLine cl = ParseCommandLine({"-platform", "offscreen", name.toStdString()});
    QCOMPARE(int(cl.action), int(CommandLine::Action::Run));
    // Compared as hex so that a failure shows the exact bytes, including those that cannot be
    // printed.
    QCOMPARE(QByteArray::fromStdString(cl.file).toHex(), name.toHex());
}

// The help, built from the options, reads as it always has; Qt's own
// platform option is not listed.
void TestDesktop::helpText() {
    // The same line opens the help text below, so a change to the usage line has to be made in
    // both expected strings.
    QCOMPARE(QString::fromStdString(UsageLine()),
             QStringLiteral("使い方: nchi [ファイル.TVG|ファイル.NCH|ファイル.CLM] | --version | --help"));
    QCOMPARE(QString::fromStdString(HelpText()),
             QStringLiteral("使い方: nchi [ファイル.TVG|ファイル.NCH|ファイル.CLM] | --version | --help\n"
                            "\n"
                            "Ｎ値の統計処理。ファイルを指定すると開きます:\n"
                            "  .TVG など  ヒストグラム設定ファイル（「開く」と同じ）\n"
                            "  .NCH       Ｎ値データ\n"
                            "  .CLM       地層区分\n"
                            "  --version  バージョンを表示します\n"
                            "  --help     この説明\n"));
}

// The program itself: no display needed for these.
void TestDesktop::programCommandLine() {
    QProcess nchi;
    // The real executable is started, with up to 60 seconds to end. Its output is read as UTF-8
    // and must be the one version line and nothing more.
    nchi.start(QStringLiteral(NCHI_PROGRAM), {QStringLiteral("--version")});
    QVERIFY(nchi.waitForFinished(60000));
    QCOMPARE(nchi.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(nchi.readAllStandardOutput()),
             QStringLiteral("nchi %1\n").arg(QString::fromUtf8(kVersion)));

    nchi.start(QStringLiteral(NCHI_PROGRAM), {QStringLiteral("--frobnicate")});
    QVERIFY(nchi.waitForFinished(60000));
    // Exit code 2 marks a refused command line, as against 0 for a request that was answered.
    QCOMPARE(nchi.exitCode(), 2);
    const QString err = QString::fromUtf8(nchi.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("--frobnicate")) && err.contains(QStringLiteral("使い方: nchi")),
             qPrintable(err));
    // The complaint goes to standard error alone, so a script reading standard output gets nothing
    // from a refused call.
    QVERIFY(nchi.readAllStandardOutput().isEmpty());
}

// -platform reaches Qt: with a platform that does not exist in the
// environment Qt would give up at once; the one named on the command line
// starts the program, which stays open until it is ended here.
void TestDesktop::programTakesQtPlatform() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess nchi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    // Home, settings and state all point into the temporary folder, so the started program neither
    // reads nor changes the files of whoever runs the tests.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/.local/state"));
    nchi.setProcessEnvironment(env);
    nchi.start(QStringLiteral(NCHI_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                               QStringLiteral(NCHI_EXAMPLES) + QStringLiteral("/B-1.NCH")});
    QVERIFY(nchi.waitForStarted());
    // Here a false result is the good one: the program is still running after three seconds. Had
    // it ended early, its error output would be the failure message.
    QVERIFY2(!nchi.waitForFinished(3000), nchi.readAllStandardError().constData());
    nchi.kill();
    // Waiting for the end matters because the temporary home is removed when the slot returns, and
    // the program should no longer be using it.
    QVERIFY(nchi.waitForFinished());
}

// The program itself killed with unsaved changes: what autosave kept is
// left in the state folder, the project as it was in the window. The
// project's files have moved into a folder below it, so opening it finds
// them there and leaves the project changed (and asks nothing but the
// message about them).
void TestDesktop::killedProgramLeavesItsWork() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString project = home.filePath(QStringLiteral("site/site.TVG"));
    // Making "moved" also makes "site" above it. This has to come before the copies, since
    // QFile::copy does not create folders.
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("site/moved"))));
    QVERIFY(QFile::copy(QStringLiteral(NCHI_EXAMPLES "/河川改修.TVG"), project));
    for (const QString& name : QDir(QStringLiteral(NCHI_EXAMPLES)).entryList({QStringLiteral("*.NCH"), QStringLiteral("*.CLM")}))
        QVERIFY(QFile::copy(QStringLiteral(NCHI_EXAMPLES "/") + name, home.filePath(QStringLiteral("site/moved/") + name)));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config/nchi"))));
    // The settings must be in place before the program starts. An interval of one second lets an
    // autosave happen well within the 15 seconds waited below.
    QVERIFY(writeTextFile(home.filePath(QStringLiteral(".config/nchi/NCHISET.INI")).toStdString(),
                          "MaxData=200\r\n\r\n[AutoSave]\r\nIntervalSeconds=1\r\n"));
    // This is the place the program derives from the XDG_STATE_HOME set below; the two paths must
    // be changed together.
    const std::string state = home.filePath(QStringLiteral(".local/state/nchi/recovery")).toStdString();

    QProcess nchi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/.local/state"));
    nchi.setProcessEnvironment(env);
    nchi.start(QStringLiteral(NCHI_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen"), project});
    QVERIFY(nchi.waitForStarted());
    const auto running = [](long) { return false; };  // the copies of the running program, too
    // The search is repeated until a copy turns up or 15 seconds have passed. Killing the program
    // before that would leave nothing to find.
    QTRY_VERIFY_WITH_TIMEOUT(!FindRecoveryCopies(state, running).empty(), 15000);
    // On Unix this is SIGKILL, which the program cannot catch, so none of its shut-down code runs
    // and the copy stays behind.
    nchi.kill();
    QVERIFY(nchi.waitForFinished());

    // the copy is the project the window held: the files found below it
    const std::vector<RecoveryCopy> left = FindRecoveryCopies(state, ProcessRunning);
    QCOMPARE(left.size(), size_t{1});
    QCOMPARE(left[0].path, project.toStdString());
    NchiProject back;
    QVERIFY(RestoreProject(left[0], back).ok);
    // The restored project names the file in "moved", although site.TVG on disk still has its old
    // names. This shows that the copy came from the window's state and not from the file.
    QCOMPARE(back.Borings[0].NFile, home.filePath(QStringLiteral("site/moved/B-1.NCH")).toStdString());
    QCOMPARE(back.FigName, std::string("図－１　地層別のＮ値分布（河川改修地盤調査）"));
    QCOMPARE(back.ProjectDirty, 1);
    // the user's own file was not touched
    QFile mine(project), shipped(QStringLiteral(NCHI_EXAMPLES "/河川改修.TVG"));
    QVERIFY(mine.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), shipped.readAll());
}

void TestDesktop::openFromCommandLine() {
    Session s;
    NchiProject saved;
    saved.FigName = "コマンドラインから";
    const QString good = s.path(QStringLiteral("good.TVG"));
    QVERIFY(WriteSettingsFile(good.toStdString(), saved).ok);
    OpenFromCommandLine(s.state, *s.window, s.chooser, good.toStdString());
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(s.c().figureTitleBox->text(), QStringLiteral("コマンドラインから"));
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Ｎ値の統計処理 - ") + good + QStringLiteral("[*]"));
    QCOMPARE(s.p().ProjectDirty, 0);

    // a relative name is taken from the current folder, shown in full
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(s.dir.path()));
    OpenFromCommandLine(s.state, *s.window, s.chooser, "good.TVG");
    // The current folder belongs to the whole process, so it is put back before the comparison,
    // which would leave the slot if it failed.
    QDir::setCurrent(before);
    QCOMPARE(s.p().ProjectPath, good.toStdString());

    // a missing file: the same message as Open gives
    const QString bad = s.path(QStringLiteral("missing.TVG"));
    OpenFromCommandLine(s.state, *s.window, s.chooser, bad.toStdString());
    // The count covers the whole session. The two good opens added nothing, so the one message
    // belongs to the missing file.
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
    const auto* m = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->icon, QMessageBox::Information);
    QCOMPARE(m->title, QStringLiteral("ファイルが見つかりません"));
    QCOMPARE(m->text, bad + QStringLiteral("\n") + m->title);
    // After the failure the project holds the default values but keeps the path that was asked
    // for.
    QCOMPARE(s.p().FigName, std::string(kDefaultFigName));
    QCOMPARE(s.p().ProjectPath, bad.toStdString());
}

void TestDesktop::dataFilesOpenInTheirEditors() {
    Session s;
    const std::string data = std::string(NCHI_TEST_DATA) + "/basic/";
    OpenFromCommandLine(s.state, *s.window, s.chooser, data + "A.NCH");
    OpenFromCommandLine(s.state, *s.window, s.chooser, data + "A.CLM");
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    NValueEditor* n = s.window->nDataWindow();
    StratumEditor* c = s.window->clmWindow();
    QVERIFY(n && n->isVisible() && c && c->isVisible());
    // The expected values come from reading the same file directly, so the test compares editor
    // and reader and does not depend on what the data file holds.
    BoringLog expected;
    QVERIFY(ReadNValueFile(data + "A.NCH", expected).kind != ReadKind::Failed);
    QCOMPARE(n->log().PointNo, expected.PointNo);
    QCOMPARE(n->log().RowCount, expected.RowCount);
    QVERIFY(!n->isChanged());
    LayerTable layers;
    QVERIFY(ReadStratumFile(data + "A.CLM", layers).kind != ReadKind::Failed);
    QCOMPARE(c->table().LayerName[0], layers.LayerName[0]);
    QVERIFY(!c->changed());
}

// The example of the run command: its relative names are its own folder's
// files, so it opens without a message and unchanged.
void TestDesktop::exampleProjectOpensWithoutAWord() {
    Session s;
    const QString example = QStringLiteral(NCHI_EXAMPLES "/河川改修.TVG");
    OpenFromCommandLine(s.state, *s.window, s.chooser, example.toStdString());
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(s.c().borings.nFileBoxes[0]->text(), QStringLiteral(NCHI_EXAMPLES "/B-1.NCH"));
    // The boxes count from 0, so index 5 is the sixth boring.
    QCOMPARE(s.c().borings.stratumFileBoxes[5]->text(), QStringLiteral(NCHI_EXAMPLES "/Ｎｏ．６.CLM"));
    keepPicture(*s.window, QStringLiteral("main_window_example"));
}

// A project folder copied from Windows: the files are found beside the
// project, shown, listed once and saved with their new names.
void TestDesktop::windowsProjectFindsItsFiles() {
    Session s;
    QVERIFY(QDir(s.dir.path()).mkpath(QStringLiteral("調査/data")));
    const QString folder = s.path(QStringLiteral("調査"));
    // The stratum file lies one folder deeper and is written in lower case, while the project
    // names B-1.CLM. It must be found in spite of both differences.
    for (const char* f : {"B-1.NCH", "data/b-1.clm"})
        QVERIFY(writeTextFile((folder + QStringLiteral("/") + QString::fromUtf8(f)).toStdString(), "SPT001\r\n").ok);
    NchiProject windows;
    windows.Borings[0] = {"C:\\調査\\B-1.NCH", "C:\\調査\\B-1.CLM"};
    windows.Borings[1] = {"C:\\調査\\B-2.NCH", ""};
    const QString project = folder + QStringLiteral("/windows.TVG");
    QVERIFY(WriteSettingsFile(project.toStdString(), windows).ok);

    // The fake chooser hands out queued names in place of a file dialog, so the name has to be
    // queued before the menu item is triggered.
    s.chooser.files.push_back(project);
    s.window->menuItem(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
    const auto* m = s.chooser.last(QStringLiteral("message"));
    QCOMPARE(m->icon, QMessageBox::Information);
    QCOMPARE(m->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    const QString nfile = folder + QStringLiteral("/B-1.NCH");
    const QString clm = folder + QStringLiteral("/data/b-1.clm");
    // One message covers both replacements, N-value file first. B-2.NCH is not mentioned, because
    // no file was found to take its place.
    QCOMPARE(m->text, QStringLiteral("次のファイルが見つからないため、同じ名前のファイルを使います。\n\n"
                                     "孔 1 のＮ値ファイル: C:\\調査\\B-1.NCH\n　→ ") +
                          nfile + QStringLiteral("\n\n孔 1 の地層区分ファイル: C:\\調査\\B-1.CLM\n　→ ") + clm);
    QCOMPARE(s.c().borings.nFileBoxes[0]->text(), nfile);
    QCOMPARE(s.c().borings.stratumFileBoxes[0]->text(), clm);
    QCOMPARE(s.c().borings.nFileBoxes[1]->text(), QStringLiteral("C:\\調査\\B-2.NCH"));  // nowhere: left as named
    // Replacing the names counts as a change to the project, which is what lets the user save
    // them.
    QCOMPARE(s.p().ProjectDirty, 1);

    s.window->menuItem(QStringLiteral("mnuSave"))->trigger();
    NchiProject reread;
    QVERIFY(ReadSettingsFile(project.toStdString(), reread).ok);
    QCOMPARE(reread.Borings[0].NFile, nfile.toStdString());
    QCOMPARE(reread.Borings[0].ClmFile, clm.toStdString());
    // opened again: nothing to replace, nothing to say
    s.chooser.calls.clear();
    s.chooser.files.push_back(project);
    s.window->menuItem(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    QCOMPARE(s.p().ProjectDirty, 0);
}

void TestDesktop::shippedFilesAreFoundInTheDataFolders() {
    QTemporaryDir data;
    // The lookup order is fixed through these variables: the user's data folder, then the entries
    // of XDG_DATA_DIRS from left to right, so "local" goes before "usr".
    qputenv("XDG_DATA_HOME", (data.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_DATA_DIRS", (data.path() + QStringLiteral("/local:") + data.path() + QStringLiteral("/usr")).toUtf8());
    // The process number keeps the name apart from installed files and from another run of this
    // test at the same time.
    const QString name = QStringLiteral("nchi-test-%1.txt").arg(QCoreApplication::applicationPid());
    QCOMPARE(FindDataFile(name), QString());
    // The copies are made from the weakest place to the strongest: "usr", then "local", then
    // beside the program. Each new one must win over those already there, which the reverse order
    // would not show.
    QVERIFY(QDir().mkpath(data.path() + QStringLiteral("/usr/nchi")));
    QVERIFY(writeTextFile((data.path() + QStringLiteral("/usr/nchi/") + name).toStdString(), "x").ok);
    QCOMPARE(FindDataFile(name), data.path() + QStringLiteral("/usr/nchi/") + name);
    QVERIFY(QDir().mkpath(data.path() + QStringLiteral("/local/nchi")));
    QVERIFY(writeTextFile((data.path() + QStringLiteral("/local/nchi/") + name).toStdString(), "x").ok);
    QCOMPARE(FindDataFile(name), data.path() + QStringLiteral("/local/nchi/") + name);
    // beside the program comes first
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/") + name;
    QVERIFY(writeTextFile(beside.toStdString(), "x").ok);
    QCOMPARE(FindDataFile(name), beside);
    // This copy lies in the program's own folder, outside the temporary one, so it has to be
    // removed by hand.
    QFile::remove(beside);
    // the user's folder of the settings is ~/.config/nchi
    qputenv("XDG_CONFIG_HOME", (data.path() + QStringLiteral("/config")).toUtf8());
    QCOMPARE(UserConfigFolder(), data.path() + QStringLiteral("/config/nchi"));
    // The folder passed in does not exist, so the settings go to the user's folder. This result
    // ends in a slash, unlike that of UserConfigFolder.
    QCOMPARE(SettingsFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/none"), true),
             (data.path() + QStringLiteral("/config/nchi/")).toStdString());
    // Nothing in this slot makes the folder itself, so it must have been created by the calls
    // above.
    QVERIFY(QDir(data.path() + QStringLiteral("/config/nchi")).exists());
}

// QTEST_MAIN supplies main and the application object that the widgets need. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
