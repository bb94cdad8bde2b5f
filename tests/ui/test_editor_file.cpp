// The file lifecycle the two editors share: the prompt with the file's name,
// what each answer does, Open giving up before the dialog, and the title's
// mark of unsaved data.
#include <QWidget>

#include "ui/editor_file.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestEditorFile : public QObject {
    Q_OBJECT
private slots:
    void givingUpChangedData();
    void opening();
    void titleMarksChangedData();
};

void TestEditorFile::givingUpChangedData() {
    // closing, New, Open and a dropped file all ask the same question
    struct Case {
        const char* name;
        bool changed;
        QMessageBox::StandardButton answer;
        bool saves;  // what the save reports
        bool asked, saveCalled, goesOn;
    };
    const Case cases[] = {
        {"unchanged goes on without asking", false, QMessageBox::Save, true, false, false, true},
        {"Save saves, then goes on", true, QMessageBox::Save, true, true, true, true},
        {"Save and a failed or cancelled save stay", true, QMessageBox::Save, false, true, true, false},
        {"Discard goes on without saving", true, QMessageBox::Discard, true, true, false, true},
        {"Cancel stays", true, QMessageBox::Cancel, true, true, false, false},
        {"a prompt closed without an answer stays", true, QMessageBox::Ok, true, true, false, false},
    };
    for (const Case& c : cases) {
        FakeChooser chooser;
        QWidget window;
        bool changed = c.changed;
        bool saveCalled = false;
        EditorFile file(chooser, window, QStringLiteral("題"), [&] { return changed; },
                        [&] {
                            saveCalled = true;
                            if (c.saves) changed = false;
                            return c.saves;
                        });
        file.setPath(QStringLiteral("/d/A.NCH"));
        chooser.answers.push_back(c.answer);
        const bool goesOn = file.mayClose();
        QVERIFY2(goesOn == c.goesOn, c.name);
        QVERIFY2(saveCalled == c.saveCalled, c.name);
        QVERIFY2((chooser.count(QStringLiteral("message")) == 1) == c.asked, c.name);
        if (c.asked) {
            const auto* call = chooser.last(QStringLiteral("message"));
            QCOMPARE(call->title, QStringLiteral("題"));
            QCOMPARE(call->text, QStringLiteral("ファイル /d/A.NCH の内容が変更されています。\n\n変更を保存しますか。"));
            QCOMPARE(call->buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        }
    }
}

void TestEditorFile::opening() {
    FakeChooser chooser;
    QWidget window;
    bool changed = true;
    EditorFile file(chooser, window, QStringLiteral("題"), [&] { return changed; }, [] { return false; });
    // new data is named 新規データ in the prompt
    chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!file.mayDiscard());
    QCOMPARE(chooser.last(QStringLiteral("message"))->text,
             QStringLiteral("ファイル 新規データ の内容が変更されています。\n\n変更を保存しますか。"));
    // Cancel to the prompt: Open shows no file dialog
    chooser.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!file.chooseToOpen(QStringLiteral("*.NCH")));
    QCOMPARE(chooser.count(QStringLiteral("open")), 0);
    // Discard: the dialog with the filter, its choice returned
    chooser.answers.push_back(QMessageBox::Discard);
    chooser.files.push_back(QStringLiteral("/d/B.NCH"));
    QCOMPARE(file.chooseToOpen(QStringLiteral("*.NCH")), std::optional<QString>(QStringLiteral("/d/B.NCH")));
    QCOMPARE(chooser.last(QStringLiteral("open"))->filter, QStringLiteral("*.NCH"));
    // unchanged data goes on without a prompt
    changed = false;
    const int asked = chooser.count(QStringLiteral("message"));
    QVERIFY(file.mayDiscard());
    QCOMPARE(chooser.count(QStringLiteral("message")), asked);
}

void TestEditorFile::titleMarksChangedData() {
    FakeChooser chooser;
    QWidget window;
    window.setWindowTitle(QStringLiteral("題[*]"));
    bool changed = false;
    EditorFile file(chooser, window, QStringLiteral("題"), [&] { return changed; }, [] { return true; });
    file.showChanged();
    QVERIFY(!window.isWindowModified());
    // the flag is followed without the editor telling each change
    changed = true;
    QTRY_VERIFY(window.isWindowModified());
    changed = false;
    QTRY_VERIFY(!window.isWindowModified());
}

QTEST_MAIN(TestEditorFile)
#include "test_editor_file.moc"
