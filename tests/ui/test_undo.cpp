// The main window's 元に戻す and やり直し: the keys take back what was typed
// into a box, also while the box has the focus, and the menu names the step.
#include <QLineEdit>
#include <QMenu>

#include "ui/test_support.h"
#include "ui/ui_text.h"

using namespace nchi;
using namespace nchi::test;

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void keysTakeBackTypingAndTheMenuNamesTheStep();
};

void TestUndo::keysTakeBackTypingAndTheMenuNamesTheStep() {
    Session s;
    QAction* undo = s.window->menuItem(QStringLiteral("mnuUndo"));
    QAction* redo = s.window->menuItem(QStringLiteral("mnuRedo"));
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    QLineEdit* title = s.c().figureTitleBox;
    const QString before = title->text();
    focus(title);
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("abc"));
    QCoreApplication::processEvents();
    QCOMPARE(qs(s.p().FigName), QStringLiteral("abc"));
    QVERIFY(s.doc().isChanged());
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す: 図名の変更(&U)"));

    // Ctrl+Z in the box: the document's step, all three letters at once
    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(title->text(), before);
    QCOMPARE(qs(s.p().FigName), before);
    QVERIFY(!s.doc().isChanged());
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("やり直し: 図名の変更(&R)"));

    QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QCOMPARE(title->text(), QStringLiteral("abc"));
    QVERIFY(s.doc().isChanged());

    // New forgets the steps
    s.doc().markSaved();
    s.window->menuItem(QStringLiteral("mnuNew"))->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
}

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
