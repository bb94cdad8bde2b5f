// A command that fails tells the user: a message box over its window, with
// the window's title, naming the command and why it was not done; the
// window stays usable and nothing leaves the event loop's hands.
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <new>
#include <stdexcept>

#include "ui/file_drop.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

using namespace nchi;

namespace {

// The message box the next command shows: its title and text, and the
// window it stands over. The box is closed as soon as it shows (polled, so
// that a box that never comes leaves the test waiting for nothing).
struct SeenBox {
    bool shown = false;
    QString title, text;
    QWidget* parent = nullptr;
};

void closeNextBox(SeenBox& seen) {
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [&seen, poll, clock] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {true, box->windowTitle(), box->text(), box->parentWidget()};
            box->accept();
        } else if (clock->elapsed() < 5000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
    });
    poll->start(10);
}

}  // namespace

class TestFailures : public QObject {
    Q_OBJECT
private slots:
    void failedMenuCommandSaysWhatAndWhy_data();
    void failedMenuCommandSaysWhatAndWhy();
    void failedDropSaysWhichFile();
    void commandNames();
};

void TestFailures::failedMenuCommandSaysWhatAndWhy_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    // the exception's own message; a lack of memory and an exception of no
    // known kind in words of their own
    QTest::newRow("runtime_error") << 0 << QStringLiteral("ディスクがいっぱいです");
    QTest::newRow("bad_alloc") << 1 << QStringLiteral("メモリが足りません。");
    QTest::newRow("unknown") << 2 << QStringLiteral("原因の分からないエラーが起きました。");
}

void TestFailures::failedMenuCommandSaysWhatAndWhy() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ｎ値統計 - 例.TVG"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QMenu* recent = file->addMenu(QStringLiteral("最近使ったファイル(&R)"));
    CommandList commands;
    int after = 0;
    commands.addItem(*recent, "mnuSave", "上書保存(&S)...", &window, [kind] {
        if (kind == 0) throw std::runtime_error("ディスクがいっぱいです");
        if (kind == 1) throw std::bad_alloc();
        throw 42;
    });
    commands.addItem(*file, "mnuOther", "別の操作", &window, [&after] { ++after; });
    window.show();

    SeenBox seen;
    closeNextBox(seen);
    commands.item(QStringLiteral("mnuSave"))->trigger();
    QVERIFY(seen.shown);
    // a submenu's item stands over the main window, not over the menu
    QCOMPARE(seen.parent, &window);
    QCOMPARE(seen.title, window.windowTitle());
    QCOMPARE(seen.text, QStringLiteral("「上書保存」を実行できませんでした。\n") + reason);

    // the window goes on taking commands
    commands.item(QStringLiteral("mnuOther"))->trigger();
    QCOMPARE(after, 1);
}

void TestFailures::failedDropSaysWhichFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B-1.DAT"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Ｎ値データ"));
    new FileDropTarget(
        &window, [](const QString&) { return true; },
        [](const QString&) { throw std::runtime_error("読み込めません"); });
    window.show();

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // the drop goes where the drag entered
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    SeenBox seen;
    closeNextBox(seen);
    QApplication::sendEvent(&window, &drop);
    QVERIFY(drop.isAccepted());
    // the file is opened after the drop has ended
    QTRY_VERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Ｎ値データ"));
    QCOMPARE(seen.text, QStringLiteral("「ファイルを開く（%1）」を実行できませんでした。\n読み込めません").arg(path));
}

void TestFailures::commandNames() {
    const std::pair<const char*, const char*> cases[] = {
        {"上書保存(&S)", "上書保存"},
        {"地層名のまとめ(&G)...", "地層名のまとめ"},
        {"&Save", "Save"},
        {"印刷…", "印刷"},
        {"終了", "終了"},
    };
    for (const auto& [caption, name] : cases)
        QCOMPARE(CommandName(QString::fromUtf8(caption)), QString::fromUtf8(name));
}

QTEST_MAIN(TestFailures)
#include "test_failures.moc"
