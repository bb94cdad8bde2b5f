// The window "断面図の作成": borings picked on the plan in order, moved and
// taken out in the list, named sections made, renamed and deleted, each
// step undone and done again, the page and the DXF drawing of the section
// chosen. Its borings are small exchange files written here.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/delivery_dialog.h"
#include "ui/main_window.h"
#include "ui/output_actions.h"
#include "ui/page_preview_window.h"
#include "ui/section_window.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestSectionWindow : public QObject {
    Q_OBJECT
private slots:
    void picksOnThePlanInOrderEachStepUndone();
    void namedSectionsAndTheDrawing();
    void fromTheDeliveryDialog();
    void realDeliveredSetPicture();
};

namespace {

// A boring at latitude 36°00'SS" on 139°: collar, 盛土 to 1 m, 粘土 to 5 m.
void writeBoring(const QString& path, const std::string& name, double latSeconds, double collar, bool position = true) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報 DTD_version=\"3.00\"><標題情報>"
        "<調査基本情報><ボーリング名>" + name + "</ボーリング名></調査基本情報>" +
        (position ? "<経度緯度情報><経度_度>139</経度_度><経度_分>0</経度_分><経度_秒>0</経度_秒><緯度_度>36</緯度_度>"
                    "<緯度_分>0</緯度_分><緯度_秒>" + std::to_string(latSeconds) + "</緯度_秒><測地系>2</測地系></経度緯度情報>"
                  : std::string()) +
        "<ボーリング基本情報><孔口標高>" + std::to_string(collar) + "</孔口標高></ボーリング基本情報></標題情報><コア情報>"
        "<岩石土区分><岩石土区分_下端深度>1.0</岩石土区分_下端深度><岩石土区分_岩石土名>盛土</岩石土区分_岩石土名></岩石土区分>"
        "<岩石土区分><岩石土区分_下端深度>5.0</岩石土区分_下端深度><岩石土区分_岩石土名>粘土</岩石土区分_岩石土名></岩石土区分>"
        "</コア情報></ボーリング情報>\n";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
}

// Three borings 1" of latitude apart on one meridian (about 30.8 m) and one without a position.
void useFourBorings(Session& s) {
    const char* names[] = {"S-1", "S-2", "S-3", "S-4"};
    for (int i = 0; i < 4; ++i)
        writeBoring(s.path(QStringLiteral("s%1.xml").arg(i + 1)), names[i], i, 10.0 - i * 0.5, i < 3);
    s.edit([&](NchiProject& p, AppSettings&) {
        for (int i = 0; i < 4; ++i)
            p.Borings[static_cast<size_t>(i)].NFile = p.Borings[static_cast<size_t>(i)].ClmFile =
                s.path(QStringLiteral("s%1.xml").arg(i + 1)).toStdString();
        p.Strata[0].Name = "盛土";
        p.Strata[1].Name = "粘土";
    });
}

SectionWindow* openWindow(Session& s) {
    s.window->menuItem(QStringLiteral("mnuSectionWindow"))->trigger();
    SectionWindow* w = s.window->sectionWindow();
    if (w) QTest::qWait(1);  // the window's first turn of the event loop
    return w;
}

QStringList listed(const SectionWindow& w) {
    QStringList names;
    for (int r = 0; r < w.boringList()->count(); ++r) names << w.boringList()->item(r)->text();
    return names;
}

void click(SectionWindow& w, size_t boring) {
    const std::optional<QPointF> at = w.plan()->pointOf(boring);
    QVERIFY(at);
    QTest::mouseClick(w.plan(), Qt::LeftButton, {}, at->toPoint());
    QCoreApplication::processEvents();
}

}  // namespace

void TestSectionWindow::picksOnThePlanInOrderEachStepUndone() {
    Session s;
    useFourBorings(s);
    SectionWindow* w = openWindow(s);
    QVERIFY(w);
    QCOMPARE(w->sources().size(), size_t(4));
    // S-3, S-1, S-2 in that order: the first click makes the section 断面1
    click(*w, 2);
    click(*w, 0);
    click(*w, 1);
    QCOMPARE(s.p().Sections[0], (std::vector<std::string>{"断面1", "S-3", "S-1", "S-2"}));
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-1", "S-2"}));
    // 2" + 1" of latitude: 92.5 m along
    QVERIFY2(w->statusLine()->text().contains(QStringLiteral("延長 92.4")) ||
                 w->statusLine()->text().contains(QStringLiteral("延長 92.5")),
             qPrintable(w->statusLine()->text()));
    // S-4 has no position: not on the plan, named with its reason
    QVERIFY(!w->plan()->pointOf(3));
    QVERIFY(w->statusLine()->text().contains(QStringLiteral("S-4（位置（緯度経度）がありません）")));

    // a click on a chosen boring takes it out; each click was one step
    click(*w, 0);
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-2"}));
    QCOMPARE(QString::fromStdString(s.doc().undoName()), QStringLiteral("断面からボーリングを外す"));
    QVERIFY(s.doc().undo());
    QCoreApplication::processEvents();
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-1", "S-2"}));

    // up and down in the list
    w->boringList()->setCurrentRow(2);
    w->findChild<QPushButton*>(QStringLiteral("up"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-2", "S-1"}));
    QCOMPARE(w->boringList()->currentRow(), 1);
    w->findChild<QPushButton*>(QStringLiteral("remove"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-1"}));
    QVERIFY(s.doc().undo());
    QVERIFY(s.doc().undo());
    QCoreApplication::processEvents();
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-1", "S-2"}));
    QVERIFY(s.doc().redo());
    QCoreApplication::processEvents();
    QCOMPARE(listed(*w), (QStringList{"S-3", "S-2", "S-1"}));
    QVERIFY(s.doc().isChanged());
}

void TestSectionWindow::namedSectionsAndTheDrawing() {
    Session s;
    useFourBorings(s);
    SectionWindow* w = openWindow(s);
    QVERIFY(w);
    click(*w, 0);
    click(*w, 1);
    w->newSection();
    QCoreApplication::processEvents();
    QCOMPARE(s.p().CurrentSection, 1);
    QCOMPARE(s.p().Sections[1], (std::vector<std::string>{"断面2"}));
    QVERIFY(listed(*w).isEmpty());
    QVERIFY(w->statusLine()->text().contains(QStringLiteral("2本以上")));
    click(*w, 1);
    click(*w, 2);
    w->renameSection(QStringLiteral("B-B'断面"));
    QCoreApplication::processEvents();
    QCOMPARE(s.p().Sections[1], (std::vector<std::string>{"B-B'断面", "S-2", "S-3"}));
    QCOMPARE(w->sectionBox()->count(), 2);
    QCOMPARE(w->sectionBox()->currentText(), QStringLiteral("B-B'断面"));
    // the other section chosen is drawn
    w->chooseSection(0);
    QCoreApplication::processEvents();
    QCOMPARE(listed(*w), (QStringList{"S-1", "S-2"}));
    QCOMPARE(w->sectionBox()->currentText(), QStringLiteral("断面1"));

    // the drawing of the current section
    const QString dxf = s.path(QStringLiteral("a.dxf"));
    QVERIFY(w->writeDxf(dxf));
    QFile f(dxf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("S-2"));

    // deleted: the next section kept is the current one; undone, back
    w->deleteSection();
    QCoreApplication::processEvents();
    QVERIFY(s.p().Sections[0].empty());
    QCOMPARE(s.p().CurrentSection, 1);
    QVERIFY(s.doc().undo());
    QCOMPARE(s.p().Sections[0], (std::vector<std::string>{"断面1", "S-1", "S-2"}));
    QCOMPARE(s.p().CurrentSection, 0);
}

// The dialog of a delivered folder takes the checked borings in and asks
// for the window of the sections; OK alone does not.
void TestSectionWindow::fromTheDeliveryDialog() {
    Delivery d;
    DeliveryBoring b;
    b.Name = "P-1";
    b.FileName = "BED0001.XML";
    b.Path = "/disc/BORING/DATA/BED0001.XML";
    b.state = DeliveryBoring::State::Readable;
    d.Borings = {b};
    DeliveryDialog ok(d);
    QVERIFY(!ok.wantsSection());
    DeliveryDialog dialog(d);
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("toSection"));
    QVERIFY(button);
    if (const QByteArray out = qgetenv("NCHI_SCREENSHOT_DIR"); !out.isEmpty()) {
        dialog.show();
        QTest::qWait(20);
        dialog.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/delivery_dialog.png"));
    }
    button->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.wantsSection());
    QCOMPARE(dialog.chosen(), (std::vector<size_t>{0}));
}

// With NCHI_SCREENSHOT_DIR set, the window on the delivered set
// 18000230652004105 is saved as a picture there (for looking at it).
void TestSectionWindow::realDeliveredSetPicture() {
    const QByteArray out = qgetenv("NCHI_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("set NCHI_SCREENSHOT_DIR to save the window's picture");
    const QString data = QStringLiteral(NCHI_SHARED_DELIVERY "/18000230652004105/BORING/DATA");
    if (!QDir(data).exists()) QSKIP("the delivered set is not beside the repository");
    Session s;
    s.edit([&](NchiProject& p, AppSettings&) {
        for (int i = 0; i < 4; ++i)
            p.Borings[static_cast<size_t>(i)].NFile = p.Borings[static_cast<size_t>(i)].ClmFile =
                QStringLiteral("%1/BED%2.XML").arg(data).arg(i + 1, 4, 10, QLatin1Char('0')).toStdString();
        const std::vector<std::pair<std::string, std::vector<std::string>>> strata = {
            {"表土・盛土", {"表土", "盛土"}}, {"粘性土", {"礫混じり粘土"}}, {"砂礫", {"粘土混じり砂礫", "玉石混じり砂礫"}},
            {"火山礫凝灰岩", {}}, {"溶結凝灰岩", {}}};
        const Color colours[] = {rgb(230, 159, 0), rgb(86, 180, 233), rgb(0, 158, 115), rgb(240, 228, 66), rgb(0, 114, 178)};
        for (size_t k = 0; k < strata.size(); ++k) {
            p.Strata[k].Name = strata[k].first;
            p.Strata[k].Members = strata[k].second;
            p.Strata[k].BarColor = colours[k];
        }
    });
    SectionWindow* w = openWindow(s);
    QVERIFY(w);
    for (size_t i : {0u, 1u, 2u}) click(*w, i);
    QTest::qWait(50);
    QVERIFY(w->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/section_window.png")));
    // the page's own preview (印刷 → 断面図), with its choice of paper
    s.window->menuItem(QStringLiteral("mnuSection"))->trigger();
    QTest::qWait(50);
    QWidget* preview = s.window->outputWindows().window("section");
    QVERIFY(preview);
    preview->resize(1100, 800);
    QTest::qWait(50);
    QVERIFY(preview->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/section_preview.png")));
}

QTEST_MAIN(TestSectionWindow)
#include "test_section_window.moc"
