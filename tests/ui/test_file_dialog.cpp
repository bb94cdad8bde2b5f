// The file dialogs: filters as the windows give them, matching names in
// any case.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include "ui/chooser.h"

using nchi::DialogChooser;

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void filtersMatchNamesInAnyCase();
    void saveDialogStartsFromTheSuggestedName();
    void folderDialogTakesAFolderOrAFileInIt();
};

void TestFileDialog::filtersMatchNamesInAnyCase() {
    const QString filter = QStringLiteral(
        "すべてのファイル (*.*)|*.*|標準貫入試験ファイル (*.NC*)|*.NC*|"
        "柱状ZOLAファイル (*.BOR)|*.BOR|岩盤ZOLAファイル (*.GAN)|*.GAN|");
    const QStringList names = DialogChooser::nameFilters(filter);
    QCOMPARE(names, (QStringList{QStringLiteral("すべてのファイル (*.*)"), QStringLiteral("標準貫入試験ファイル (*.NC*)"),
                                 QStringLiteral("柱状ZOLAファイル (*.BOR)"), QStringLiteral("岩盤ZOLAファイル (*.GAN)")}));

    QTemporaryDir dir;
    for (const char* f : {"b-1.nch", "B-2.NCH", "b-3.Nc1", "b-4.clm"}) {
        QFile file(dir.filePath(QString::fromLatin1(f)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // the dialog shows each pattern in both cases, for the native dialogs
    // whose patterns are case sensitive
    const QStringList shown = DialogChooser::bothCaseFilters(names);
    QCOMPARE(shown, (QStringList{QStringLiteral("すべてのファイル (*.*)"),
                                 QStringLiteral("標準貫入試験ファイル (*.NC* *.nc*)"),
                                 QStringLiteral("柱状ZOLAファイル (*.BOR *.bor)"),
                                 QStringLiteral("岩盤ZOLAファイル (*.GAN *.gan)")}));
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    DialogChooser::prepare(dlg, filter);
    QCOMPARE(dlg.selectedNameFilter(), shown.first());
    // Qt's own dialog also matches a mixed case the patterns do not spell
    dlg.selectNameFilter(shown[1]);
    dlg.setDirectory(dir.path());
    dlg.show();
    auto* view = dlg.findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(view);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
    QStringList listed;
    for (int i = 0; i < 3; ++i) listed << view->model()->index(i, 0, view->rootIndex()).data().toString();
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("B-2.NCH"), QStringLiteral("b-1.nch"), QStringLiteral("b-3.Nc1")}));
}

namespace {

// Answers the next file dialog: records the folder and the name it shows,
// then chooses `choose` (accept) or cancels when that is empty.
struct DialogAnswer {
    QString folder, name;
    void arm(const QString& choose) {
        QTimer::singleShot(0, [this, choose] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            folder = dlg->directory().absolutePath();
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name = edit ? edit->text() : QStringLiteral("?");
            if (choose.isEmpty()) {
                dlg->reject();
            } else {
                dlg->selectFile(choose);
                static_cast<QDialog*>(dlg)->accept();
            }
        });
    }
};

}  // namespace

// The save dialog shows the suggested name; without one it starts in the
// last folder with an empty name, never with the last file chosen (a data
// file that a settings file would replace).
void TestFileDialog::saveDialogStartsFromTheSuggestedName() {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("b-1.nch"));
    QFile f(data);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    DialogChooser chooser;
    DialogAnswer answer;
    answer.arm(data);
    QCOMPARE(chooser.openFile(nullptr, QStringLiteral("すべてのファイル (*.*)|*.*|")), std::optional<QString>(data));

    const QString filter = QStringLiteral("Ｎ値統計プロジェクト (*.TVG)|*.TVG|");
    answer.arm(QString());
    QCOMPARE(chooser.saveFile(nullptr, filter, QString()), std::nullopt);
    QCOMPARE(answer.folder, QDir(dir.path()).absolutePath());
    QCOMPARE(answer.name, QString());

    answer.arm(QString());
    QCOMPARE(chooser.saveFile(nullptr, filter, dir.filePath(QStringLiteral("proj.TVG"))), std::nullopt);
    QCOMPARE(answer.folder, QDir(dir.path()).absolutePath());
    QCOMPARE(answer.name, QStringLiteral("proj.TVG"));
}

// The delivery command's dialog: a folder, or the index file itself.
void TestFileDialog::folderDialogTakesAFolderOrAFileInIt() {
    QTemporaryDir dir;
    const QString boring = dir.filePath(QStringLiteral("BORING"));
    QVERIFY(QDir().mkpath(boring));
    const QString index = boring + QStringLiteral("/BORING.XML");
    QFile f(index);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    DialogChooser chooser;
    DialogAnswer answer;
    answer.arm(boring);
    QCOMPARE(chooser.folder(nullptr, QStringLiteral("t")), std::optional<QString>(boring));
    answer.arm(index);
    QCOMPARE(chooser.folder(nullptr, QStringLiteral("t")), std::optional<QString>(index));
    // the next one starts in the folder of the file chosen
    answer.arm(QString());
    QCOMPARE(chooser.folder(nullptr, QStringLiteral("t")), std::nullopt);
    QCOMPARE(answer.folder, QDir(boring).absolutePath());
}

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
