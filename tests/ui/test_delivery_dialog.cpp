// Taking in a delivered boring folder: the dialog "ボーリングの選択" (its
// check limit, the borings that cannot be taken, the plan) and the writing
// of the chosen borings into the boring table. The deliveries are made by
// hand here; no file is read.
#include <QAction>
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "ui/delivery_dialog.h"
#include "ui/test_support.h"
#include "ui/ui_text.h"

using namespace nchi;
using namespace nchi::test;

class TestDeliveryDialog : public QObject {
    Q_OBJECT
private slots:
    void angleText_data();
    void angleText();
    void firstTwentyUsableCheckedAndNoMore();
    void unusableBoringsCannotBeChecked_data();
    void unusableBoringsCannotBeChecked();
    void notesAboveTheButtons();
    void intoTheBoringTable_data();
    void intoTheBoringTable();
    void oneMessageNamesWhatWasLeftOut_data();
    void oneMessageNamesWhatWasLeftOut();
    void planIsToScaleWithNorthUp();
    void planClickTogglesABoring();
    void planLabelsStayApart_data();
    void planLabelsStayApart();
    void replaceQuestionAnswers_data();
    void replaceQuestionAnswers();
    void mainWindowCommand();
    void realDeliveredSets_data();
    void realDeliveredSets();
    void menuCommandOnADeliveredSet();
};

namespace {

using State = DeliveryBoring::State;

DmsAngle dms(int d, int m, double s) { return DmsAngle{d, m, s}; }

DeliveryBoring boring(std::string name, int n, std::optional<DmsAngle> lat = {}, std::optional<DmsAngle> lon = {},
                      State state = State::Readable) {
    DeliveryBoring b;
    b.Name = std::move(name);
    b.Serial = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).toStdString();
    b.FileName = "BED" + b.Serial + ".XML";
    b.Latitude = lat;
    b.Longitude = lon;
    b.Datum = "1";
    b.GroundHeight = 40.0 + n;
    b.Length = 10.5;
    b.state = state;
    if (state != State::Missing) b.Path = "/disc/BORING/DATA/" + b.FileName;
    if (state == State::Readable) b.DataVersion = "3.00";
    if (state == State::Unreadable) b.Problem = "XMLの構文が正しくありません（3行目）";
    return b;
}

Delivery named(std::vector<DeliveryBoring> borings, std::string version = "1.50") {
    Delivery d;
    d.BoringFolder = "/disc/BORING";
    d.DataFolder = "/disc/BORING/DATA";
    d.IndexPath = "/disc/BORING/BORING.XML";
    d.IndexVersion = std::move(version);
    d.Borings = std::move(borings);
    return d;
}

// `n` readable borings without position.
Delivery usable(int n) {
    std::vector<DeliveryBoring> b;
    for (int i = 1; i <= n; ++i) b.push_back(boring("B-" + std::to_string(i), i));
    return named(std::move(b));
}

// Like the delivered set of twenty dam borings: two holes at each dam a
// tenth of a second (3 m) apart, the dams up to 19 km apart; the files of
// the 1st, 9th and 15th are absent.
Delivery twentyDams() {
    struct Row {
        const char* name;
        int latM;
        double latS;
        int lonD, lonM;
        double lonS;
    };
    const Row rows[] = {
        {"西原溜池中央部", 38, 57.2, 136, 0, 51.1},   {"西原溜池下流部", 38, 57.1, 136, 0, 51.1},
        {"菅浜3号堤中央部", 39, 43.7, 135, 58, 37.3}, {"菅浜3号堤下流部", 39, 43.6, 135, 58, 37.3},
        {"佐田一号堤中央部", 37, 24.3, 135, 59, 33.9}, {"佐田一号堤下流部", 37, 24.3, 135, 59, 33.8},
        {"佐田二号堤中央部", 37, 29.1, 135, 59, 33.8}, {"佐田二号堤下流部", 37, 29.1, 135, 59, 33.7},
        {"防ケ谷二号堤中央部", 37, 40.0, 135, 59, 25.4}, {"防ケ谷三号堤中央部", 37, 44.4, 135, 59, 26.6},
        {"防ケ谷三号堤下流部", 37, 44.3, 135, 59, 26.6}, {"西谷堤中央部", 36, 38.5, 135, 59, 4.1},
        {"西谷堤下流部", 36, 38.5, 135, 59, 4.5},       {"山上堤中央部", 36, 48.9, 135, 58, 29.4},
        {"山上堤下流部", 36, 49.0, 135, 58, 29.6},      {"気山旧堤中央部", 34, 34.4, 135, 54, 46.0},
        {"気山旧堤下流部", 34, 34.5, 135, 54, 45.8},    {"成願寺堤中央部", 30, 9.0, 135, 54, 26.1},
        {"成願寺堤下流部", 30, 9.1, 135, 54, 26.0},     {"白屋堤中央部", 29, 6.3, 135, 54, 5.3},
    };
    std::vector<DeliveryBoring> b;
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        const State state = (n == 1 || n == 9 || n == 15) ? State::Missing : State::Readable;
        b.push_back(boring(r.name, n, dms(35, r.latM, r.latS), dms(r.lonD, r.lonM, r.lonS), state));
    }
    return named(std::move(b));
}

// Four borings, the third drilled twice at one place.
Delivery secondHole() {
    return named({boring("R2 BV-1", 1, dms(36, 0, 19.8341), dms(136, 23, 53.1311)),
                  boring("R2 BV-2", 2, dms(36, 0, 20.6885), dms(136, 23, 53.8572)),
                  boring("R2 BV-3", 3, dms(36, 0, 21.7854), dms(136, 23, 54.9593)),
                  boring("R2 BV-3(別孔)", 4, dms(36, 0, 21.7854), dms(136, 23, 54.9593))},
                 "2.00");
}

QTableWidgetItem* nameCell(DeliveryDialog& dlg, int row) { return dlg.table()->item(row, DeliveryDialog::ColName); }

std::vector<size_t> range(size_t from, size_t to) {
    std::vector<size_t> v;
    for (size_t i = from; i < to; ++i) v.push_back(i);
    return v;
}

}  // namespace

void TestDeliveryDialog::angleText_data() {
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("s");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 36 << 3 << 12.34 << QStringLiteral("36°03'12.34\"");
    QTest::newRow("seconds below ten padded") << 35 << 0 << 5.0 << QStringLiteral("35°00'05.00\"");
    QTest::newRow("four decimals rounded") << 136 << 23 << 53.1311 << QStringLiteral("136°23'53.13\"");
}

void TestDeliveryDialog::angleText() {
    QFETCH(int, d);
    QFETCH(int, m);
    QFETCH(double, s);
    QFETCH(QString, text);
    QCOMPARE(DmsText(dms(d, m, s)), text);
}

void TestDeliveryDialog::firstTwentyUsableCheckedAndNoMore() {
    // 24 readable borings behind one absent file: the first 20 readable
    // ones (rows 1..20) are checked, rows 21..23 are not.
    Delivery d = usable(24);
    d.Borings.insert(d.Borings.begin(), boring("欠番", 0, {}, {}, State::Missing));
    DeliveryDialog dlg(d);
    QCOMPARE(dlg.chosen(), range(1, 21));
    QVERIFY(dlg.statusLine()->text().contains(QStringLiteral("選択 20本")));

    // a 21st by a click in the table is refused and said so
    nameCell(dlg, 22)->setCheckState(Qt::Checked);
    QCOMPARE(nameCell(dlg, 22)->checkState(), Qt::Unchecked);
    QCOMPARE(dlg.chosen().size(), size_t{20});
    QVERIFY2(dlg.statusLine()->text().contains(QStringLiteral("20本まで")), qPrintable(dlg.statusLine()->text()));
    QVERIFY(!dlg.setChecked(23, true));

    // one unchecked makes room for it
    QVERIFY(dlg.setChecked(5, false));
    QVERIFY(dlg.setChecked(22, true));
    auto expected = range(1, 21);
    expected.erase(expected.begin() + 4);  // row 5
    expected.push_back(22);
    QCOMPARE(dlg.chosen(), expected);
}

void TestDeliveryDialog::unusableBoringsCannotBeChecked_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<QString>("tip");
    QTest::newRow("file absent") << int(State::Missing) << QStringLiteral("ファイルなし") << QStringLiteral("BED0002.XML");
    QTest::newRow("file unreadable") << int(State::Unreadable) << QStringLiteral("読めません")
                                     << QStringLiteral("XMLの構文が正しくありません（3行目）");
    // readable, but the boring of BED0001.XML again
    QTest::newRow("file repeats another") << -1 << QStringLiteral("重複")
                                          << QStringLiteral("重複（BED0001.XML と同じボーリング）");
}

void TestDeliveryDialog::unusableBoringsCannotBeChecked() {
    QFETCH(int, state);
    QFETCH(QString, stateText);
    QFETCH(QString, tip);
    Delivery d = named({boring("B-1", 1), boring("B-2", 2, {}, {}, state < 0 ? State::Readable : State(state)),
                        boring("B-3", 3)});
    if (state < 0) d.Borings[1].SameAs = 0;
    DeliveryDialog dlg(d);
    QCOMPARE(dlg.chosen(), (std::vector<size_t>{0, 2}));
    QTableWidgetItem* item = nameCell(dlg, 1);
    QVERIFY(!(item->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!(item->flags() & Qt::ItemIsEnabled));
    QTableWidgetItem* stateCell = dlg.table()->item(1, DeliveryDialog::ColState);
    QCOMPARE(stateCell->text(), stateText);
    QCOMPARE(stateCell->toolTip(), tip);
    QCOMPARE(dlg.table()->item(0, DeliveryDialog::ColState)->text(), QStringLiteral("読込可"));

    QVERIFY(!dlg.setChecked(1, true));
    QCOMPARE(dlg.chosen(), (std::vector<size_t>{0, 2}));
    QVERIFY2(dlg.statusLine()->text().contains(QStringLiteral("「B-2」は")), qPrintable(dlg.statusLine()->text()));
}

void TestDeliveryDialog::notesAboveTheButtons() {
    // an index that could not be read, and a boring without a position
    Delivery d = named({boring("B-1", 1, dms(36, 0, 1), dms(136, 0, 1)), boring("B-2", 2)});
    d.IndexProblem = "BORING.XML: 実体参照の宣言は読みません（2行目）";
    DeliveryDialog dlg(d);
    QVERIFY(!dlg.noteLine()->isHidden());
    QVERIFY(dlg.noteLine()->text().contains(QStringLiteral("実体参照の宣言は読みません（2行目）")));
    const auto* without = dlg.findChild<QLabel*>(QStringLiteral("noPosition"));
    QVERIFY(without && !without->isHidden());
    QCOMPARE(without->text(), QStringLiteral("位置なし: B-2"));
    QVERIFY(dlg.plan()->pointOf(0));
    QVERIFY(!dlg.plan()->pointOf(1));
    // the columns: heights and lengths with two decimals, angles as DMS
    QCOMPARE(dlg.table()->item(0, DeliveryDialog::ColHeight)->text(), QStringLiteral("41.00"));
    QCOMPARE(dlg.table()->item(0, DeliveryDialog::ColLatitude)->text(), QStringLiteral("36°00'01.00\""));
    QCOMPARE(dlg.table()->item(1, DeliveryDialog::ColLatitude)->text(), QString());

    DeliveryDialog clean(usable(2));
    QVERIFY(clean.noteLine()->isHidden());
}

// The table before: `filled` rows named "OLD-n" in the rows listed; three
// borings chosen. Expected: the N-value file of each of the 20 rows after
// ("" empty, "OLD" kept, "B-n" the boring's exchange file).
void TestDeliveryDialog::intoTheBoringTable_data() {
    QTest::addColumn<QList<int>>("filledRows");
    QTest::addColumn<int>("answer");  // 0 replace, 1 add, -1 cancel
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("after");  // the first rows; the rest empty
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("leftOut");

    const QString o = QStringLiteral("OLD");
    QTest::newRow("empty table: no question")
        << QList<int>{} << -1 << false << QStringList{"B-1", "B-2", "B-3"} << true << QStringList{};
    QTest::newRow("replace")
        << QList<int>{0, 2, 19} << 0 << true << QStringList{"B-1", "B-2", "B-3"} << true << QStringList{};
    QTest::newRow("add fills the empty rows in order")
        << QList<int>{0, 2} << 1 << true << QStringList{o, "B-1", o, "B-2", "B-3"} << true << QStringList{};
    QTest::newRow("cancel")
        << QList<int>{0, 2} << 2 << true << QStringList{o, "", o} << false << QStringList{};
    QTest::newRow("closed without an answer")
        << QList<int>{1} << -1 << true << QStringList{"", o} << false << QStringList{};
    // 18 rows filled: rows 18 and 19 take B-1 and B-2, B-3 does not fit
    QList<int> eighteen;
    QStringList eighteenAfter;
    for (int r = 0; r < 18; ++r) {
        eighteen << r;
        eighteenAfter << o;
    }
    QTest::newRow("add beyond the empty rows")
        << eighteen << 1 << true << (eighteenAfter + QStringList{"B-1", "B-2"}) << true << QStringList{"B-3"};
}

void TestDeliveryDialog::intoTheBoringTable() {
    QFETCH(QList<int>, filledRows);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, after);
    QFETCH(bool, changed);
    QFETCH(QStringList, leftOut);

    ProjectDocument doc;
    doc.edit(kAspectBorings, [&](NchiProject& p, AppSettings&) {
        for (int r : filledRows) p.Borings[static_cast<size_t>(r)] = {"OLD.NCH", "OLD.CLM"};
    });
    doc.markSaved();
    FakeChooser chooser;
    chooser.choices.push_back(answer);
    const Delivery d = usable(3);

    TakeDeliveryBorings(doc, chooser, nullptr, d, {0, 1, 2});

    QCOMPARE(chooser.count(QStringLiteral("choose")), asked ? 1 : 0);
    if (asked) {
        const auto* q = chooser.last(QStringLiteral("choose"));
        QCOMPARE(q->text, QStringLiteral("現在のボーリングファイルを置き換えますか。"));
        QCOMPARE(q->choices, (QStringList{"置き換える", "追加", "キャンセル"}));
    }
    for (int r = 0; r < kSlotCount; ++r) {
        const BoringSlot& s = doc.project().Borings[static_cast<size_t>(r)];
        const QString want = r < after.size() ? after[r] : QString();
        const QString wantPath = want == QStringLiteral("OLD") ? QStringLiteral("OLD.NCH")
                                 : want.isEmpty()             ? QString()
                                                              : QStringLiteral("/disc/BORING/DATA/BED000%1.XML").arg(want.back());
        QCOMPARE(QString::fromStdString(s.NFile), wantPath);
        // the exchange file names the strata too; an old row keeps its own
        QCOMPARE(QString::fromStdString(s.ClmFile), want == QStringLiteral("OLD") ? QStringLiteral("OLD.CLM") : wantPath);
    }
    QCOMPARE(doc.isChanged(), changed);
    QCOMPARE(chooser.count(QStringLiteral("message")), leftOut.isEmpty() ? 0 : 1);
    for (const QString& name : leftOut) QVERIFY(chooser.last(QStringLiteral("message"))->text.contains(name));
}

// What the dialog leaves checked is taken; the message names the rest that
// could not be or did not fit, through the one text of the delivery.
void TestDeliveryDialog::oneMessageNamesWhatWasLeftOut_data() {
    // 0: twenty dams, 1: 23 usable borings and an unreadable one, 2: the
    // second hole's set with its first boring again at the end
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QList<int>>("leftOut");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("three files absent") << 0 << 17 << QList<int>{0, 8, 14}
                                        << QStringList{"ファイルがありません", "ファイルがありません", "ファイルがありません"};
    QTest::newRow("unreadable and beyond twenty")
        << 1 << 20 << QList<int>{2, 21, 22, 23}
        << QStringList{"読めません（XMLの構文が正しくありません（3行目））", "21本目以降", "21本目以降", "21本目以降"};
    QTest::newRow("one boring twice") << 2 << 4 << QList<int>{4} << QStringList{"重複（BED0001.XML と同じボーリング）"};
}

void TestDeliveryDialog::oneMessageNamesWhatWasLeftOut() {
    QFETCH(int, set);
    QFETCH(int, taken);
    QFETCH(QList<int>, leftOut);
    QFETCH(QStringList, reasons);
    Delivery d = twentyDams();
    if (set == 1) {
        d = usable(23);
        d.Borings.insert(d.Borings.begin() + 2, boring("壊れた孔", 99, {}, {}, State::Unreadable));
    }
    if (set == 2) {
        d = secondHole();
        d.Borings.push_back(boring("R2 BV-1", 5, d.Borings[0].Latitude, d.Borings[0].Longitude));
        d.Borings.back().SameAs = 0;
    }
    DeliveryDialog dlg(d);
    ProjectDocument doc;
    FakeChooser chooser;
    QVERIFY(TakeDeliveryBorings(doc, chooser, nullptr, d, dlg.chosen()));

    int filled = 0;
    for (const BoringSlot& s : doc.project().Borings) filled += s.NFile.empty() ? 0 : 1;
    QCOMPARE(filled, taken);
    QVERIFY(doc.isChanged());
    QCOMPARE(chooser.count(QStringLiteral("message")), 1);
    std::vector<std::pair<size_t, std::string>> expected;
    for (qsizetype k = 0; k < leftOut.size(); ++k)
        expected.emplace_back(static_cast<size_t>(leftOut[k]), reasons[k].toStdString());
    QCOMPARE(chooser.last(QStringLiteral("message"))->text, QString::fromStdString(LeftOutText(d, expected)));
}

// R2 BV-2 lies 0.8544" north and 0.7261" east of R2 BV-1, at 36°00'21":
// north 0.8544/3600 · π/180 · 6371000 m = 26.39 m, east 0.7261/3600 · π/180
// · 6371000 · cos 36.006° = 18.14 m; 32.03 m apart. Neither is pushed
// aside (their labels are far from the others).
void TestDeliveryDialog::planIsToScaleWithNorthUp() {
    const Delivery d = secondHole();
    DeliveryDialog dlg(d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const DeliveryPlan* plan = dlg.plan();
    const QPointF a = *plan->pointOf(0), b = *plan->pointOf(1);
    const double k = plan->pixelsPerMetre();
    QVERIFY(k > 0);
    QVERIFY2(std::abs((b.x() - a.x()) / k - 18.14) < 0.05, qPrintable(QString::number((b.x() - a.x()) / k)));
    QVERIFY2(std::abs((a.y() - b.y()) / k - 26.39) < 0.05, qPrintable(QString::number((a.y() - b.y()) / k)));
    // the scale bar is a round length of a quarter of the plan or less
    const double bar = plan->scaleMetres();
    QVERIFY(bar * k <= plan->width() * 0.25 + 0.5);
    QVERIFY(bar * k > plan->width() * 0.25 / 2.5);
}

void TestDeliveryDialog::planClickTogglesABoring() {
    const Delivery d = twentyDams();
    DeliveryDialog dlg(d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    DeliveryPlan* plan = dlg.plan();

    const auto at = plan->pointOf(19);  // 白屋堤中央部, alone in the south
    QVERIFY(at);
    QVERIFY(dlg.isChecked(19));
    QTest::mouseClick(plan, Qt::LeftButton, {}, at->toPoint());
    QVERIFY(!dlg.isChecked(19));
    QTest::mouseClick(plan, Qt::LeftButton, {}, at->toPoint());
    QVERIFY(dlg.isChecked(19));

    // the second hole of a pair is reached apart from the first
    const auto second = plan->pointOf(12);  // 西谷堤下流部, 0.4" east of 西谷堤中央部
    QTest::mouseClick(plan, Qt::LeftButton, {}, second->toPoint());
    QVERIFY(!dlg.isChecked(12));
    QVERIFY(dlg.isChecked(11));

    // an absent file's point does not check
    const auto absent = plan->pointOf(0);
    QTest::mouseClick(plan, Qt::LeftButton, {}, absent->toPoint());
    QVERIFY(!dlg.isChecked(0));
}

void TestDeliveryDialog::planLabelsStayApart_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("same1");
    QTest::addColumn<int>("same2");
    QTest::newRow("second hole at one place") << 1 << 2 << 3;
    QTest::newRow("twenty dams, pairs 3 m apart") << 0 << 4 << 5;
}

void TestDeliveryDialog::planLabelsStayApart() {
    QFETCH(int, set);
    QFETCH(int, same1);
    QFETCH(int, same2);
    const Delivery d = set == 0 ? twentyDams() : secondHole();
    DeliveryDialog dlg(d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const DeliveryPlan* plan = dlg.plan();

    const auto p1 = plan->pointOf(static_cast<size_t>(same1));
    const auto p2 = plan->pointOf(static_cast<size_t>(same2));
    QVERIFY(p1 && p2);
    // two holes at (about) one place: drawn a label's height apart at least
    QVERIFY2(QLineF(*p1, *p2).length() >= plan->labelOf(static_cast<size_t>(same1))->height() - 1,
             qPrintable(QStringLiteral("%1 px").arg(QLineF(*p1, *p2).length())));
    for (size_t i = 0; i < d.Borings.size(); ++i)
        for (size_t j = i + 1; j < d.Borings.size(); ++j) {
            const QRectF a = *plan->labelOf(i), b = *plan->labelOf(j);
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("%1 / %2").arg(qs(d.Borings[i].Name), qs(d.Borings[j].Name))));
            QVERIFY2(QRectF(plan->rect()).contains(a), qPrintable(qs(d.Borings[i].Name)));
        }
    // NCHI_DELIVERY_SHOT_WAIT_MS keeps the dialog on the screen for a screenshot
    if (const int wait = qEnvironmentVariableIntValue("NCHI_DELIVERY_SHOT_WAIT_MS"); wait > 0) QTest::qWait(wait);
}

// The real message box of the question: the index of the button pressed,
// Escape pressing the last.
void TestDeliveryDialog::replaceQuestionAnswers_data() {
    QTest::addColumn<QString>("press");  // a button's text, or "Escape"
    QTest::addColumn<int>("answer");
    QTest::newRow("replace") << QStringLiteral("置き換える") << 0;
    QTest::newRow("add") << QStringLiteral("追加") << 1;
    QTest::newRow("cancel") << QStringLiteral("キャンセル") << 2;
    QTest::newRow("escape") << QStringLiteral("Escape") << 2;
}

void TestDeliveryDialog::replaceQuestionAnswers() {
    QFETCH(QString, press);
    QFETCH(int, answer);
    DialogChooser chooser;
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons()) seen << b->text();
        if (press == QStringLiteral("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press) b->click();
    });
    const int got = chooser.choose(nullptr, QMessageBox::Question, QStringLiteral("取り込み"),
                                   QStringLiteral("現在のボーリングファイルを置き換えますか。"),
                                   {QStringLiteral("置き換える"), QStringLiteral("追加"), QStringLiteral("キャンセル")});
    QCOMPARE(got, answer);
    seen.sort();
    QCOMPARE(seen, (QStringList{"キャンセル", "置き換える", "追加"}));
}

void TestDeliveryDialog::mainWindowCommand() {
    Session s;
    QAction* item = s.window->menuItem(QStringLiteral("mnuImportDelivery"));
    QVERIFY(item && item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("ボーリング交換用データの取り込み(&I)..."));
    QAction* button = s.window->toolButton(QStringLiteral("取り込み"));
    QVERIFY(button && !button->icon().isNull());

    // cancelled folder: nothing asked further
    s.chooser.files.push_back(std::nullopt);
    button->trigger();
    QCOMPARE(s.chooser.count(QStringLiteral("folder")), 1);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);

    // a folder without a delivery: one file error, nothing changed
    s.chooser.files.push_back(s.path(QStringLiteral("empty")));
    QDir().mkpath(s.path(QStringLiteral("empty")));
    item->trigger();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 1);
    QVERIFY(s.chooser.last(QStringLiteral("message"))->text.contains(QStringLiteral("empty")));
    QVERIFY(!s.doc().isChanged());

    // what is taken shows in the boring table of the window
    TakeDeliveryBorings(s.doc(), s.chooser, s.window.get(), usable(2), {0, 1});
    QCOMPARE(s.c().borings.nFileBoxes[1]->text(), QStringLiteral("/disc/BORING/DATA/BED0002.XML"));
    QCOMPARE(s.c().borings.stratumFileBoxes[1]->text(), QStringLiteral("/disc/BORING/DATA/BED0002.XML"));
    QVERIFY(s.doc().isChanged());
}

// The delivered folders beside the repository (../shared/boring-xml/delivery),
// read by the program's own reader.
void TestDeliveryDialog::realDeliveredSets_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("absent");
    // "row:text" of the column 土質試験 (the samples found, what was left out)
    QTest::addColumn<QStringList>("lab");
    QTest::newRow("twenty dams, three files absent")
        << QStringLiteral("18000134652001719") << 20 << QList<int>{0, 8, 14}
        << QStringList{"1:3 試料", "2:1 試料", "8:除外 1", "17:除外 1"};
    QTest::newRow("second hole, index 2.00") << QStringLiteral("18000230652004105") << 4 << QList<int>{}
                                             << QStringList{"0:", "1:2 試料", "2:3 試料", "3:除外 1"};
    QTest::newRow("one file absent") << QStringLiteral("18000103101902331") << 4 << QList<int>{2} << QStringList{"0:"};
    QTest::newRow("no index") << QStringLiteral("18000134652001349") << 1 << QList<int>{} << QStringList{"0:"};
    QTest::newRow("one list of the survey") << QStringLiteral("18000210542031650") << 7 << QList<int>{}
                                            << QStringList{"0:2 試料", "1:0 試料", "2:2 試料", "3:1 試料", "5:0 試料"};
}

void TestDeliveryDialog::realDeliveredSets() {
    QFETCH(QString, set);
    QFETCH(int, rows);
    QFETCH(QList<int>, absent);
    QFETCH(QStringList, lab);
    const QString root = QStringLiteral(NCHI_TEST_DATA "/../../../shared/boring-xml/delivery");
    if (!QDir(root).exists()) QSKIP("the delivered sets (../shared/boring-xml/delivery) are not beside the repository");
    Delivery d;
    QVERIFY(ReadDelivery(QDir(root).filePath(set).toStdString(), d));
    DeliveryDialog dlg(d);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.table()->rowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        const bool isAbsent = absent.contains(r);
        QCOMPARE(dlg.table()->item(r, DeliveryDialog::ColState)->text(),
                 isAbsent ? QStringLiteral("ファイルなし") : QStringLiteral("読込可"));
        QCOMPARE(dlg.isChecked(static_cast<size_t>(r)), !isAbsent);
    }
    for (const QString& cell : lab) {
        const int r = cell.section(QLatin1Char(':'), 0, 0).toInt();
        QCOMPARE(dlg.table()->item(r, DeliveryDialog::ColLab)->text(), cell.section(QLatin1Char(':'), 1));
    }
    if (const QString dir = qEnvironmentVariable("NCHI_LAB_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(50);
        dlg.grab().save(QDir(dir).filePath(QStringLiteral("delivery-%1.png").arg(set)));
    }
    for (size_t i = 0; i < d.Borings.size(); ++i)
        for (size_t j = i + 1; j < d.Borings.size(); ++j)
            if (const auto a = dlg.plan()->labelOf(i), b = dlg.plan()->labelOf(j); a && b)
                QVERIFY2(!a->intersects(*b), qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));
    if (const int wait = qEnvironmentVariableIntValue("NCHI_DELIVERY_SHOT_WAIT_MS"); wait > 0) QTest::qWait(wait);
}

// From the menu to the boring table: folder, dialog (OK), rows written.
void TestDeliveryDialog::menuCommandOnADeliveredSet() {
    const QString root = QStringLiteral(NCHI_TEST_DATA "/../../../shared/boring-xml/delivery");
    if (!QDir(root).exists()) QSKIP("the delivered sets (../shared/boring-xml/delivery) are not beside the repository");
    const QString boring = QDir(QDir(root).filePath(QStringLiteral("18000103101902331/BORING"))).canonicalPath();
    Session s;
    s.markSaved();
    s.chooser.files.push_back(boring);
    QStringList shown;
    // the folder is read beside the window first: the dialog comes after
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<DeliveryDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        poll.stop();
        for (int r = 0; r < dlg->table()->rowCount(); ++r) shown << nameCell(*dlg, r)->text();
        dlg->accept();
    });
    poll.start(5);
    s.window->menuItem(QStringLiteral("mnuImportDelivery"))->trigger();
    QCOMPARE(shown, (QStringList{"BP1-1", "BP2-1", "BP2-2", "BW-1"}));
    // BP2-2's file is absent: the others fill rows 1 to 3
    const QStringList files{"BED0001.XML", "BED0002.XML", "BED0004.XML"};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(QFileInfo(s.c().borings.nFileBoxes[r]->text()).fileName(), files[r]);
        QCOMPARE(s.c().borings.stratumFileBoxes[r]->text(), s.c().borings.nFileBoxes[r]->text());
        QVERIFY(QFileInfo(s.c().borings.nFileBoxes[r]->text()).isAbsolute());
    }
    QVERIFY(s.p().Borings[3].NFile.empty());
    QVERIFY(s.doc().isChanged());
    // one message names what was left out; then the question of grouping the layer names
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 2);
    std::vector<const FakeChooser::Call*> messages;
    for (const auto& call : s.chooser.calls)
        if (call.kind == QStringLiteral("message")) messages.push_back(&call);
    QVERIFY(messages[0]->text.contains(QStringLiteral("BP2-2")));
    QCOMPARE(messages[1]->buttons, QMessageBox::Yes | QMessageBox::No);
}

QTEST_MAIN(TestDeliveryDialog)
#include "test_delivery_dialog.moc"
