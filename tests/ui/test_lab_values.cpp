// The laboratory values of the selected stratum on the tab 層別設定: the
// count, mean and range of its samples, and the button that types the
// means into the stratum's inputs as one step to undo. A delivered set of
// the shared collection is taken in (skipped when it is not there).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

#include "core/analysis/lab_samples.h"
#include "core/base/number_format.h"
#include "core/document/delivery_project.h"
#include "core/formats/delivery.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestLabValues : public QObject {
    Q_OBJECT
private slots:
    void stratumShowsItsSamplesAndCopiesTheMeans();
    void exchangeFileNamedByHandFindsItsList();
};

void TestLabValues::stratumShowsItsSamplesAndCopiesTheMeans() {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const std::filesystem::path sets = env && *env ? env : NCHI_SHARED_DELIVERY;
    const std::filesystem::path set = sets / "18000134652001719";
    if (!std::filesystem::is_directory(set)) QSKIP("the delivered sets are not beside the repository");
    Delivery d;
    QVERIFY(ReadDelivery(set.string(), d).ok);
    const NchiProject made = ProjectFromDelivery(d, ChooseBorings(d));
    Session s;
    s.useBoringsAndStrata(made);
    s.markSaved();

    // the stratum with the most samples, as the statistics place them
    const auto values = StratumLabValuesOf(PlaceSamples(s.doc().statistics()));
    int best = 0;
    for (int i = 1; i < kSlotCount; ++i)
        if (values[static_cast<size_t>(i)].Samples > values[static_cast<size_t>(best)].Samples) best = i;
    const StratumLabValues& v = values[static_cast<size_t>(best)];
    QVERIFY(v.Fc.Count > 0);
    s.edit([&](NchiProject& p, AppSettings&) {
        p.StratumPage = best / 10;
        p.CurStratumRow = best % 10;
        p.Strata[static_cast<size_t>(best)].Fc.reset();
        p.Strata[static_cast<size_t>(best)].D50.reset();
        p.Strata[static_cast<size_t>(best)].GammaT.reset();
        p.Strata[static_cast<size_t>(best)].D10.reset();
        p.Strata[static_cast<size_t>(best)].Ip.reset();
    });
    s.markSaved();
    s.c().tabs->setCurrentIndex(1);
    QApplication::processEvents();
    const StrataTab::Controls& c = s.c().strata;
    QVERIFY(c.labSummaryLabel->text().contains(QStringLiteral("試料 %1 個").arg(v.Samples)));
    QCOMPARE(c.labCountLabels[0]->text(), QString::number(v.Fc.Count));
    QCOMPARE(c.labMeanLabels[0]->text(), QString::fromStdString(formatNumber(v.Fc.Mean, "0.0")));
    QVERIFY(c.labRangeLabels[0]->text().contains(QStringLiteral("〜")));
    if (const QString dir = qEnvironmentVariable("NCHI_LAB_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(50);
        s.window->grab().save(QDir(dir).filePath(QStringLiteral("strata-lab.png")));
    }

    // the means typed as one step, undone as one
    QVERIFY(c.labCopyButton->isEnabled());
    c.labCopyButton->click();
    const LabMeansAsInputs in = LabMeansAsInputsOf(v);
    const StratumSetting& t = s.p().Strata[static_cast<size_t>(best)];
    QCOMPARE(t.Fc, in.Fc);
    QCOMPARE(t.D50, in.D50);
    QCOMPARE(t.GammaT, in.GammaT);
    QVERIFY2(t.D10 == in.D10, qPrintable(QStringLiteral("%1 %2").arg(t.D10.value_or(-1)).arg(in.D10.value_or(-1))));
    QCOMPARE(t.Ip, in.Ip);
    QVERIFY(s.doc().isChanged());
    QCOMPARE(QString::fromStdString(s.doc().undoName()), QStringLiteral("土質試験の平均値"));
    QVERIFY(s.doc().undo());
    QVERIFY(!s.p().Strata[static_cast<size_t>(best)].Fc);
    QVERIFY(!s.p().Strata[static_cast<size_t>(best)].GammaT);
    QVERIFY(!s.doc().isChanged());

    // a stratum without samples says so and offers nothing to copy
    int empty = -1;
    for (int i = 0; i < kSlotCount && empty < 0; ++i)
        if (values[static_cast<size_t>(i)].Samples == 0) empty = i;
    QVERIFY(empty >= 0);
    s.edit([&](NchiProject& p, AppSettings&) {
        p.StratumPage = empty / 10;
        p.CurStratumRow = empty % 10;
    });
    QApplication::processEvents();
    QCOMPARE(c.labCountLabels[0]->text(), QStringLiteral("0"));
    QVERIFY(!c.labCopyButton->isEnabled());
}

// An exchange file chosen with 参照 finds its folder's laboratory list; a
// file of another kind named in its place takes the list away.
void TestLabValues::exchangeFileNamedByHandFindsItsList() {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const std::filesystem::path sets = env && *env ? env : NCHI_SHARED_DELIVERY;
    const std::filesystem::path bed = sets / "18000230652004105/BORING/DATA/BED0003.XML";
    if (!std::filesystem::exists(bed)) QSKIP("the delivered sets are not beside the repository");
    Session s;
    s.markSaved();
    const auto& c = s.c().borings;
    focus(c.nFileBoxes[0]);
    s.chooser.files.push_back(QString::fromStdString(bed.string()));
    c.nFileBrowseButton->click();
    QCOMPARE(QString::fromStdString(std::filesystem::path(s.p().Borings[0].LabFile).filename().string()),
             QStringLiteral("STB0003.XML"));
    QCOMPARE(s.doc().statistics().Samples[0].size(), size_t{3});
    // named under the table for the selected row
    QVERIFY(c.waterLevelsLabel->text().contains(QStringLiteral("(1) の土質試験：")));
    QVERIFY(c.waterLevelsLabel->text().contains(QStringLiteral("STB0003.XML")));
    if (const QString dir = qEnvironmentVariable("NCHI_LAB_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(50);
        s.window->grab().save(QDir(dir).filePath(QStringLiteral("borings-lab.png")));
    }

    focus(c.nFileBoxes[0]);
    s.chooser.files.push_back(QStringLiteral(NCHI_TEST_DATA "/basic/A.NCH"));
    c.nFileBrowseButton->click();
    QVERIFY(s.p().Borings[0].LabFile.empty());
}

QTEST_MAIN(TestLabValues)
#include "test_lab_values.moc"
