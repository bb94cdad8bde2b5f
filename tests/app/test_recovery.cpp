// Autosave and recovery as a user meets them: work typed, a copy written,
// the program gone without a word (the copy left behind, its process
// ended), started again: the question, the work back as it was and marked
// unsaved, and the copy gone once the project is saved or the program ends.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/recovery_prompt.h"
#include "core/document/recovery.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/settings_file.h"
#include "core/formats/stratum_file.h"
#include "ui/autosave.h"
#include "ui/nvalue_editor.h"
#include "ui/stratum_editor.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void aCrashedProjectComesBack();
    void declinedCopyStaysUntilTheNextSave();
    void aNamedProjectIsAskedAboutAlone();
    void editorDataComesBack();
    void theTimerWritesAndANormalEndRemoves();
};

namespace {

// Where the copies go, and the projects' own folder, both outliving the
// sessions of one test.
struct Folders {
    QTemporaryDir state, files;
    std::string recovery() const { return state.filePath(QStringLiteral("nchi/recovery")).toStdString(); }
    QStringList copies() const {
        return QDir(state.filePath(QStringLiteral("nchi/recovery"))).entryList({QStringLiteral("*.rec")}, QDir::Files);
    }
};

// The program killed: its copies stay, written by a process that has ended
// (no process of this id can run: it is beyond the kernel's largest).
void crash(const Folders& f) {
    for (const QString& name : f.copies()) {
        const QString path = f.state.filePath(QStringLiteral("nchi/recovery/") + name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        const qsizetype at = bytes.indexOf("\npid=");
        QVERIFY(at >= 0);
        const qsizetype end = bytes.indexOf('\n', at + 1);
        bytes.replace(at + 1, end - at - 1, "pid=999999999");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
}

void typeInto(QLineEdit* box, const QString& text) {
    focus(box);
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A project with work in it: the title typed, a boring, a stratum.
void work(Session& s) {
    typeInto(s.c().figureTitleBox, QStringLiteral("Recovered figure"));
    s.c().borings.nFileBoxes[0]->setText(QStringLiteral("/d/B-1.NCH"));
    s.doc().set(FieldId::StratumName, 0, std::string("Ac1"));
    s.doc().set(FieldId::Fc, 1, 12.5f);
}

}  // namespace

void TestRecovery::aCrashedProjectComesBack() {
    Folders f;
    const QString path = f.files.filePath(QStringLiteral("site.TVG"));
    std::string before;
    {
        Session s;
        Autosave autosave(s.state, *s.window, f.recovery());
        s.edit([&](NchiProject& p, AppSettings&) { p.ProjectPath = p.ProjectTitle = path.toStdString(); });
        work(s);
        autosave.writeNow();
        before = SettingsFileText(s.p());
        QCOMPARE(f.copies().size(), 1);
        crash(f);
    }
    Session s;
    Autosave autosave(s.state, *s.window, f.recovery());
    s.chooser.choices.push_back(0);  // 復元する
    OfferRecovery(s.state, *s.window, s.chooser);
    const auto* q = s.chooser.last(QStringLiteral("choose"));
    QVERIFY(q);
    QVERIFY(q->title.contains(QStringLiteral("復元")));
    QVERIFY2(q->text.contains(QStringLiteral("プロジェクト: ") + path), qPrintable(q->text));
    QVERIFY(q->text.contains(QStringLiteral("保存した時刻: ")));
    QCOMPARE(q->choices.size(), 2);
    // the project as it was, unsaved
    QCOMPARE(SettingsFileText(s.p()), before);
    QCOMPARE(s.c().figureTitleBox->text(), QStringLiteral("Recovered figure"));
    QCOMPARE(s.p().ProjectPath, path.toStdString());
    QCOMPARE(s.p().ProjectDirty, 1);
    QVERIFY(s.window->isWindowModified());
    QCOMPARE(f.copies().size(), 1);  // kept until saved
    // nothing more to ask the next time round while it is there
    s.window->menuItem(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(QFile::exists(path));
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(f.copies(), QStringList());
}

void TestRecovery::declinedCopyStaysUntilTheNextSave() {
    Folders f;
    {
        Session s;  // new data, never saved
        Autosave autosave(s.state, *s.window, f.recovery());
        work(s);
        autosave.writeNow();
        crash(f);
    }
    Session s;
    Autosave autosave(s.state, *s.window, f.recovery());
    s.chooser.choices.push_back(1);  // 復元しない
    OfferRecovery(s.state, *s.window, s.chooser);
    QVERIFY(s.chooser.last(QStringLiteral("choose"))->text.contains(QStringLiteral("プロジェクト: 新規データ")));
    QCOMPARE(s.p().FigName, std::string(kDefaultFigName));
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(f.copies().size(), 1);
    // other work, saved: the declined copy goes with it
    typeInto(s.c().figureTitleBox, QStringLiteral("Another figure"));
    s.chooser.files.push_back(f.files.filePath(QStringLiteral("other.TVG")));
    s.window->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(f.copies(), QStringList());
}

void TestRecovery::aNamedProjectIsAskedAboutAlone() {
    Folders f;
    const QString a = f.files.filePath(QStringLiteral("a.TVG")), b = f.files.filePath(QStringLiteral("b.TVG"));
    for (const QString& path : {a, b}) {
        Session s;
        Autosave autosave(s.state, *s.window, f.recovery());
        s.edit([&](NchiProject& p, AppSettings&) { p.ProjectPath = p.ProjectTitle = path.toStdString(); });
        typeInto(s.c().figureTitleBox, QFileInfo(path).fileName());
        autosave.writeNow();
        if (path == a) QTest::qWait(1100);  // b's copy a second newer
    }
    crash(f);
    QCOMPARE(f.copies().size(), 2);
    // started on b: only b's copy is offered
    Session s;
    Autosave autosave(s.state, *s.window, f.recovery());
    s.chooser.choices.push_back(0);
    OfferRecovery(s.state, *s.window, s.chooser, b.toStdString());
    QCOMPARE(s.chooser.count(QStringLiteral("choose")), 1);
    QCOMPARE(s.p().FigName, std::string("b.TVG"));
    // started with no project: one project is asked about (the newest)
    Session t;
    Autosave autosave2(t.state, *t.window, f.recovery());
    OfferRecovery(t.state, *t.window, t.chooser);  // closed without an answer: kept
    QCOMPARE(t.chooser.count(QStringLiteral("choose")), 1);
    QCOMPARE(t.p().ProjectDirty, 0);
    QCOMPARE(f.copies().size(), 2);
    QVERIFY(t.chooser.last(QStringLiteral("choose"))->text.contains(b));
    // a project saved takes its old copy with it, even one never asked
    // about (a's), and the one asked about (b's)
    OpenProjectFile(t.state, *t.window, t.chooser, a.toStdString());
    t.doc().markChanged();
    t.window->menuItem(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(QFile::exists(a));
    QCOMPARE(f.copies(), QStringList());
}

void TestRecovery::editorDataComesBack() {
    Folders f;
    const QString nch = f.files.filePath(QStringLiteral("A.NCH")), clm = f.files.filePath(QStringLiteral("A.CLM"));
    QVERIFY(QFile::copy(QStringLiteral(NCHI_TEST_DATA "/basic/A.NCH"), nch));
    QVERIFY(QFile::copy(QStringLiteral(NCHI_TEST_DATA "/basic/A.CLM"), clm));
    std::string nText, cText;
    {
        Session s;
        Autosave autosave(s.state, *s.window, f.recovery());
        s.window->menuItem(QStringLiteral("mnuNdata"))->trigger();
        NValueEditor* n = s.window->nDataWindow();
        n->OpenPath(nch);
        typeInto(n->controls().blowBoxes[0], QStringLiteral("7"));
        QVERIFY(n->isChanged());
        s.window->menuItem(QStringLiteral("mnuFormation"))->trigger();
        StratumEditor* c = s.window->clmWindow();
        c->openPath(clm);
        typeInto(c->controls().depthBoxes[1], QStringLiteral("3.5"));
        QVERIFY(c->changed());
        autosave.writeNow();
        QCOMPARE(f.copies().size(), 2);  // the project is unchanged: none of it
        nText = NValueFileText(n->log());
        cText = StratumFileText(c->table());
        crash(f);
        // gone without asking
        n->hide();
        c->hide();
    }
    Session s;
    Autosave autosave(s.state, *s.window, f.recovery());
    s.chooser.choices = {0, 0};
    OfferRecovery(s.state, *s.window, s.chooser);
    QCOMPARE(s.chooser.count(QStringLiteral("choose")), 2);
    NValueEditor* n = s.window->nDataWindow();
    StratumEditor* c = s.window->clmWindow();
    QVERIFY(n && c);
    QCOMPARE(NValueFileText(n->log()), nText);
    QCOMPARE(n->writePath(), nch);  // saved where it came from
    QVERIFY(n->isChanged());
    QCOMPARE(StratumFileText(c->table()), cText);
    QCOMPARE(c->path(), clm.toStdString());
    QVERIFY(c->changed());
    QTRY_VERIFY(c->isWindowModified());
    // saved in the editor: its copy goes once the editor has nothing unsaved
    c->controls().saveButtons[1]->click();  // 上書保存
    QVERIFY(!c->changed());
    n->close();  // asks; the answer (none: OK) keeps it open
    s.chooser.answers.push_back(QMessageBox::Discard);
    QVERIFY(n->close());
    autosave.tidy();
    // the copies of the earlier run go with the project's next save
    QCOMPARE(f.copies().size(), 2);
    s.doc().markChanged();
    s.chooser.files.push_back(f.files.filePath(QStringLiteral("p.TVG")));
    s.window->menuItem(QStringLiteral("mnuSave"))->trigger();
    QCOMPARE(f.copies(), QStringList());
}

void TestRecovery::theTimerWritesAndANormalEndRemoves() {
    Folders f;
    Session s;
    s.edit([](NchiProject&, AppSettings& a) { a.AutoSave.IntervalSeconds = 1; });
    Autosave autosave(s.state, *s.window, f.recovery());
    QCOMPARE(autosave.interval(), 1);
    QTest::qWait(1300);
    QCOMPARE(f.copies(), QStringList());  // nothing unsaved, nothing written
    work(s);
    QTRY_COMPARE_WITH_TIMEOUT(f.copies().size(), 1, 5000);
    // the user's own files are never touched: no project file was made
    QCOMPARE(QDir(f.files.path()).entryList(QDir::Files), QStringList());
    // quitting without saving: the copy goes
    s.chooser.answers.push_back(QMessageBox::Discard);
    QVERIFY(ShutDown(s.state, *s.window, s.chooser));
    QCOMPARE(f.copies(), QStringList());
    // 0 turns it off
    s.edit([](NchiProject&, AppSettings& a) { a.AutoSave.IntervalSeconds = 0; });
    Autosave off(s.state, *s.window, f.recovery());
    QCOMPARE(off.interval(), 0);
}

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
