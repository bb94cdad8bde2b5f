// The binder's number boxes through the field table's converter: an
// optional number shows empty while not given and an empty box leaves it
// so; a box of a whole number keeps its field's limits; what a box shows is
// taken back without marking the project changed.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <map>

#include "core/document/project_document.h"
#include "ui/field_binder.h"

using namespace nchi;

class TestFieldBinder : public QObject {
    Q_OBJECT
private slots:
    void optionalNumberBox();
    void numberBoxesTakeBackWhatTheyShow();
    void refusedTextsKeepTheLastValue();
};

void TestFieldBinder::optionalNumberBox() {
    ProjectDocument doc;
    QWidget window;
    auto* box = new QLineEdit(&window);
    FieldBinder binder(&window, &doc);
    binder.number(box, FieldId::Fc, "0.0", [] { return 2; });
    window.show();
    binder.refresh();
    QCOMPARE(box->text(), QString());
    QVERIFY(!doc.isChanged());

    box->setText(QStringLiteral("12.5"));
    QCOMPARE(doc.project().Strata[2].Fc, OptionalNumber{12.5});
    QVERIFY(doc.isChanged());
    box->setText(QStringLiteral(" "));
    QCOMPARE(doc.project().Strata[2].Fc, OptionalNumber{});
    box->setText(QStringLiteral("150"));  // beyond the row's limits: refused, nothing clamped
    QCOMPARE(doc.project().Strata[2].Fc, OptionalNumber{});
    QVERIFY(box->toolTip().contains(QStringLiteral("Fc 150 は 100 以下にしてください")));
    box->setText(QStringLiteral("100"));
    QCOMPARE(doc.project().Strata[2].Fc, OptionalNumber{100});
    QVERIFY(box->toolTip().isEmpty());

    doc.markSaved();
    doc.set(FieldId::Fc, 2, OptionalNumber{18}, ProjectDocument::By::Display);
    binder.refresh(kAspectStrata);
    QCOMPARE(box->text(), QStringLiteral("18.0"));
    doc.set(FieldId::Fc, 2, OptionalNumber{}, ProjectDocument::By::Display);
    binder.refresh(kAspectStrata);
    QCOMPARE(box->text(), QString());
    QVERIFY(!doc.isChanged());
}

void TestFieldBinder::numberBoxesTakeBackWhatTheyShow() {
    ProjectDocument doc;
    QWidget window;
    auto* pitch = new QLineEdit(&window);
    auto* decimals = new QLineEdit(&window);
    FieldBinder binder(&window, &doc);
    binder.number(pitch, FieldId::HistPitchV, "0");
    binder.clampedInt(decimals, FieldId::FigDcml);
    window.show();

    // 5.4 mm shows as "5" and is taken back as 5, the project unchanged
    doc.set(FieldId::HistPitchV, 0, 5.4f, ProjectDocument::By::Display);
    binder.refresh();
    QCOMPARE(pitch->text(), QStringLiteral("5"));
    QCOMPARE(doc.project().HistPitch[0], 5.0f);
    QVERIFY(!doc.isChanged());

    // a number of decimals beyond 0..5 (the row's limits) becomes 5 in the
    // box as well; one read as 9 from the settings shows as 5
    decimals->setText(QStringLiteral("9"));
    QCOMPARE(decimals->text(), QStringLiteral("5"));
    QCOMPARE(doc.settings().FigDcml, 5);
    doc.edit(kAspectOutput, [](NchiProject&, AppSettings& s) { s.FigDcml = 9; });
    binder.refresh(kAspectOutput);
    QCOMPARE(decimals->text(), QStringLiteral("5"));
    QCOMPARE(doc.settings().FigDcml, 5);
}

// A text a field cannot take leaves the value as it was, with the reason in
// the tool tip and the status bar and a frame of its own; the next text it
// takes clears them. A value read from an older project outside the limits
// is shown, refused, and kept as it is.
void TestFieldBinder::refusedTextsKeepTheLastValue() {
    struct Case {
        FieldId id;
        const char* text;
        const char* reason;  // empty: taken
        OptionalNumber value;
    };
    const Case cases[] = {
        {FieldId::WaterDepth, "2.5", "", 2.5},
        {FieldId::WaterDepth, "abc", "地下水位 には数値を指定してください: abc", 2.5},  // letters never wipe it
        {FieldId::WaterDepth, "2.5m", "地下水位 には数値を指定してください: 2.5m", 2.5},
        {FieldId::WaterDepth, "-50.5", "地下水位 -50.5 は -50 以上にしてください", 2.5},
        {FieldId::WaterDepth, "", "", OptionalNumber{}},
        {FieldId::GammaSat, "19", "", 19},
        {FieldId::GammaSat, "5", "γsat 5 は 9.8 より大きくしてください", 19},
        {FieldId::GammaSat, "9.8", "γsat 9.8 は 9.8 より大きくしてください", 19},
        {FieldId::GammaSat, "9.81", "", 9.81},
        {FieldId::Khg, "-1", "khgL -1 は 0 より大きくしてください", OptionalNumber{}},
        {FieldId::Khg, "2", "", 2},
    };
    ProjectDocument doc;
    QMainWindow window;
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    std::map<FieldId, QLineEdit*> boxes;
    FieldBinder binder(&window, &doc);
    for (FieldId id : {FieldId::WaterDepth, FieldId::GammaSat, FieldId::Khg}) {
        boxes[id] = new QLineEdit(central);
        boxes[id]->setToolTip(QStringLiteral("own"));
        binder.number(boxes[id], id, "0.00");
    }
    window.show();
    binder.refresh();
    for (const Case& c : cases) {
        const QByteArray name = QByteArray(FieldInfoOf(c.id).name) + " " + c.text;
        QLineEdit* box = boxes[c.id];
        box->setText(QString::fromUtf8(c.text));
        QVERIFY2(std::get<OptionalNumber>(doc.value(c.id, 0)) == c.value, name.constData());
        const bool refused = *c.reason != '\0';
        QVERIFY2(box->toolTip() == (refused ? QString::fromUtf8(c.reason) + QStringLiteral("（値は変えていません）")
                                            : QStringLiteral("own")),
                 name.constData());
        QVERIFY2(box->styleSheet().isEmpty() != refused, name.constData());
        if (refused) QVERIFY2(window.statusBar()->currentMessage().startsWith(QString::fromUtf8(c.reason)), name.constData());
    }

    // γsat 5 from an older project: shown refused, not brought to 9.8
    doc.edit(kAspectStrata, [](NchiProject& p, AppSettings&) { p.Strata[0].GammaSat = 5; });
    binder.refresh(kAspectStrata);
    QCOMPARE(boxes[FieldId::GammaSat]->text(), QStringLiteral("5.00"));
    QCOMPARE(doc.project().Strata[0].GammaSat, OptionalNumber{5});
    QVERIFY(boxes[FieldId::GammaSat]->toolTip().startsWith(QStringLiteral("γsat 5.00 は 9.8")));
}

QTEST_MAIN(TestFieldBinder)
#include "test_field_binder.moc"
