// The file lifecycle the two editors share: the prompts with the file's
// name, what each answer does, and Open giving up before the dialog.
#include <QWidget>

#include "ui/editor_file.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestEditorFile : public QObject {
    Q_OBJECT
private slots:
    void closing();
    void discardingAndOpening();
};

void TestEditorFile::closing() {
    struct Case {
        const char* name;
        bool changed;
        QMessageBox::StandardButton answer;
        bool saves;  // what the save reports
        bool asked, saveCalled, closes;
    };
    const Case cases[] = {
        {"unchanged closes without asking", false, QMessageBox::Yes, true, false, false, true},
        {"Yes saves, then closes", true, QMessageBox::Yes, true, true, true, true},
        {"Yes and a failed save stay open", true, QMessageBox::Yes, false, true, true, false},
        {"No closes without saving", true, QMessageBox::No, true, true, false, true},
        {"Cancel stays open", true, QMessageBox::Cancel, true, true, false, false},
        {"a prompt closed without an answer stays open", true, QMessageBox::Ok, true, true, false, false},
    };
    for (const Case& c : cases) {
        FakeChooser chooser;
        QWidget window;
        bool changed = c.changed;
        EditorFile file(chooser, window, QStringLiteral("題"), [&] { return changed; });
        file.setPath(QStringLiteral("/d/A.NCH"));
        chooser.answers.push_back(c.answer);
        bool saveCalled = false;
        const bool closes = file.mayClose([&] {
            saveCalled = true;
            return c.saves;
        });
        QVERIFY2(closes == c.closes, c.name);
        QVERIFY2(saveCalled == c.saveCalled, c.name);
        QVERIFY2((chooser.count(QStringLiteral("message")) == 1) == c.asked, c.name);
        if (c.asked) {
            const auto* call = chooser.last(QStringLiteral("message"));
            QCOMPARE(call->title, QStringLiteral("題"));
            QCOMPARE(call->text, QStringLiteral("ファイル /d/A.NCH の内容が変更されています。\n\n変更を保存しますか。"));
            QCOMPARE(call->buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
    }
}

void TestEditorFile::discardingAndOpening() {
    FakeChooser chooser;
    QWidget window;
    bool changed = true;
    EditorFile file(chooser, window, QStringLiteral("題"), [&] { return changed; });
    // new data is named 新規データ in the prompt
    chooser.answers.push_back(QMessageBox::No);
    QVERIFY(!file.mayDiscard());
    QCOMPARE(chooser.last(QStringLiteral("message"))->text,
             QStringLiteral("ファイル 新規データ の内容が変更されています。\n\n処理を続けますか。"));
    // No to the prompt: Open shows no file dialog
    chooser.answers.push_back(QMessageBox::No);
    QVERIFY(!file.chooseToOpen(QStringLiteral("*.NCH")));
    QCOMPARE(chooser.count(QStringLiteral("open")), 0);
    // Yes: the dialog with the filter, its choice returned
    chooser.answers.push_back(QMessageBox::Yes);
    chooser.files.push_back(QStringLiteral("/d/B.NCH"));
    QCOMPARE(file.chooseToOpen(QStringLiteral("*.NCH")), std::optional<QString>(QStringLiteral("/d/B.NCH")));
    QCOMPARE(chooser.last(QStringLiteral("open"))->filter, QStringLiteral("*.NCH"));
    // unchanged data goes on without a prompt
    changed = false;
    const int asked = chooser.count(QStringLiteral("message"));
    QVERIFY(file.mayDiscard());
    QCOMPARE(chooser.count(QStringLiteral("message")), asked);
}

QTEST_MAIN(TestEditorFile)
#include "test_editor_file.moc"
