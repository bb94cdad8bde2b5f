// The file dialogs: filters as the windows give them, matching names in
// any case.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include "ui/chooser.h"

using nchi::DialogChooser;

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void filtersMatchNamesInAnyCase();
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
    QFileDialog dlg;
    DialogChooser::prepare(dlg, filter);
    QCOMPARE(dlg.selectedNameFilter(), names.first());
    dlg.selectNameFilter(names[1]);
    dlg.setDirectory(dir.path());
    dlg.show();
    auto* view = dlg.findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(view);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
    QStringList shown;
    for (int i = 0; i < 3; ++i) shown << view->model()->index(i, 0, view->rootIndex()).data().toString();
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("B-2.NCH"), QStringLiteral("b-1.nch"), QStringLiteral("b-3.Nc1")}));
}

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
