// The binder's number boxes through the field table's converter: an
// optional number shows empty while not given and an empty box leaves it
// so; a box of a whole number keeps its field's limits; what a box shows is
// taken back without marking the project changed.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/document/project_document.h"
#include "ui/field_binder.h"

using namespace nchi;

class TestFieldBinder : public QObject {
    Q_OBJECT
private slots:
    void optionalNumberBox();
    void numberBoxesTakeBackWhatTheyShow();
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
    box->setText(QStringLiteral("150"));  // beyond the row's limits: 100 %
    QCOMPARE(doc.project().Strata[2].Fc, OptionalNumber{100});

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

QTEST_MAIN(TestFieldBinder)
#include "test_field_binder.moc"
