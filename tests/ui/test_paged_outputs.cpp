// The paged outputs in the windows: the main window's menu items and
// toolbar buttons follow the registry, an output registered like a new one
// gets a working preview, and the previews redraw from the statistics
// source on refresh().
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>

#include "app/project_commands.h"
#include "core/analysis/statistics.h"
#include "tests/core/large_project.h"
#include "tests/render/dummy_output.h"
#include "tests/render/list_fixture.h"
#include "ui/output_actions.h"
#include "ui/page_preview_window.h"
#include "ui/test_support.h"

using namespace nchi;
using namespace nchi::test;

class TestPagedOutputs : public QObject {
    Q_OBJECT
private slots:
    void init() { dummy_ = std::make_unique<DummyRegistration>(); }
    void cleanup() { dummy_.reset(); }
    void printMenuFollowsTheRegistry();
    void toolbarFollowsTheRegistry();
    void registeredOutputGetsAPreviewThatPagesPrintsAndSaves();
    void sheetRefreshTakesTheStatisticsSourceAndKeepsThePage();
    void figureRefreshKeepsZoomAndShiftQuietly();
    void depthFigureSwitchesRedrawAndAreRemembered();
    void groundConstantsDesignNChoice();

private:
    std::unique_ptr<DummyRegistration> dummy_;
};

namespace {

QStringList namesOf(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* a : actions) names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(-1);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Whether the picture is black at a point given in millimetres of the sheet.
bool blackAt(const QImage& picture, double xMm, double yMm) {
    const double dotsPerMm = picture.dotsPerMeterX() / 1000.0;
    const QPoint at(static_cast<int>(xMm * dotsPerMm), static_cast<int>(yMm * dotsPerMm));
    return picture.pixelColor(at) == QColor(Qt::black);
}

}  // namespace

// The "印刷" menu holds one item per registered output in the registry's
// order (the dummy registered last), named and captioned by it, then the
// printer settings.
void TestPagedOutputs::printMenuFollowsTheRegistry() {
    Session s;
    const QMenu* print = s.window->findChild<QMenu*>(QStringLiteral("mnuPrint"));
    QVERIFY(print);
    QStringList names;
    for (const OutputKind& kind : Outputs()) {
        const QString name = QString::fromStdString(kind.MenuName);
        names << name;
        QAction* item = s.window->menuItem(name);
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(item->text(), QString::fromStdString(kind.MenuCaption));
    }
    QCOMPARE(names.back(), QStringLiteral("mnuDummy"));
    QCOMPARE(namesOf(print->actions()), names + (QStringList{"-", "mnuPriSet"}));
}

// The toolbar holds one button per registered output, in the registry's
// order between the editors' buttons and the printer settings; each button
// goes with its menu item and opens the output's preview.
void TestPagedOutputs::toolbarFollowsTheRegistry() {
    Session s;
    const QStringList all = namesOf(s.c().toolbar->actions());
    QStringList outputs;
    for (const OutputKind& kind : Outputs()) {
        const QString key = QString::fromStdString(kind.ToolKey);
        outputs << key;
        QAction* button = s.window->toolButton(key);
        QVERIFY2(button, qPrintable(key));
        QCOMPARE(button->toolTip(), QString::fromStdString(kind.ToolTip));
    }
    const qsizetype first = all.indexOf(outputs.front());
    QVERIFY(first > 0);
    QCOMPARE(all.mid(first - 1, outputs.size() + 3), QStringList{"-"} + outputs + (QStringList{"-", "プリンタ設定"}));
    QCOMPARE(all.indexOf(QStringLiteral("地層区分")), first - 2);

    QAction* button = s.window->toolButton(QStringLiteral("ダミー"));
    s.window->menuItem(QStringLiteral("mnuDummy"))->setEnabled(false);
    QVERIFY(!button->isEnabled());
    s.window->menuItem(QStringLiteral("mnuDummy"))->setEnabled(true);
    QVERIFY(button->isEnabled());
    button->trigger();
    QApplication::processEvents();
    QVERIFY(s.window->outputWindows().window("dummy"));
}

// The dummy's boxes: page 1 centred at (20, 20) mm, page 2 at (50, 20) mm
// of the picture of its A5 landscape sheet.
void TestPagedOutputs::registeredOutputGetsAPreviewThatPagesPrintsAndSaves() {
    Session s;
    s.window->menuItem(QStringLiteral("mnuDummy"))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* w = s.window->outputWindows().window("dummy");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("プレビュー (ダミー)"));
    QCOMPARE(w->pageCount(), 2);
    QCOMPARE(w->currentPage(), 1);
    QVERIFY(std::abs(w->picture().widthMM() - 210) <= 1);
    QVERIFY(blackAt(w->picture(), 20, 20));
    QVERIFY(!blackAt(w->picture(), 50, 20));
    w->controls().commandButtons[PagePreviewWindow::CmdNext]->click();
    QCOMPARE(w->currentPage(), 2);
    QVERIFY(!blackAt(w->picture(), 20, 20));
    QVERIFY(blackAt(w->picture(), 50, 20));

    const QString jobs = catchJobs(s);
    w->controls().commandButtons[PagePreviewWindow::CmdPrintAll]->click();
    QCOMPARE(QDir(jobs).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name),
             (QStringList{"job-1.pdf", "job-2.pdf"}));
    QCOMPARE(w->currentPage(), 2);

    const QString file = s.path(QStringLiteral("d.pdf"));
    s.chooser.files.push_back(file);
    w->controls().saveButton->click();
    const FakeChooser::Call* save = s.chooser.last(QStringLiteral("save"));
    QVERIFY(save);
    QCOMPARE(save->filter, QStringLiteral("PDFファイル (*.pdf)|*.pdf|PNGファイル (*.png)|*.png|"));
    QCOMPARE(save->suggested, QStringLiteral("ダミー.pdf"));
    QCOMPARE(pdfPages(file), 2);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
}

void TestPagedOutputs::sheetRefreshTakesTheStatisticsSourceAndKeepsThePage() {
    Session s;
    useThreePageProject(s);
    s.window->menuItem(QStringLiteral("mnuTable"))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* w = sheetPreview(s);
    QVERIFY(w);
    QCOMPARE(w->pageCount(), 3);

    // by default the window runs the statistics again: without borings only
    // the statistics rows stay
    const auto borings = s.p().Borings;
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings = {}; });
    w->refresh();
    QVERIFY(w->pageCount() < 3);
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings = borings; });
    w->refresh();
    QCOMPARE(w->pageCount(), 3);
    QCOMPARE(w->currentPage(), 1);

    w->controls().commandButtons[PagePreviewWindow::CmdNext]->click();
    w->controls().commandButtons[PagePreviewWindow::CmdNext]->click();
    QCOMPARE(w->currentPage(), 3);
    const QImage page3 = w->picture();

    // the same statistics from the source: the same page
    StatisticsResult cached = RunStatistics(s.p(), s.state.settings().MaxData);
    int asked = 0;
    s.window->outputWindows().setStatisticsSource([&]() -> const StatisticsResult& {
        ++asked;
        return cached;
    });
    w->refresh();
    QVERIFY(asked > 0);
    QCOMPARE(w->pageCount(), 3);
    QCOMPARE(w->currentPage(), 3);
    QCOMPARE(w->picture(), page3);

    // without values only the statistics rows stay: fewer pages, the last
    // one shown
    for (auto& values : cached.Values) values.clear();
    w->refresh();
    QVERIFY(w->pageCount() < 3);
    QCOMPARE(w->currentPage(), w->pageCount());
    QVERIFY(w->picture() != page3);

    // no stratum named any more: a blank picture and no message
    const int messages = s.chooser.count(QStringLiteral("message"));
    s.edit([](NchiProject& p, AppSettings&) {
        for (StratumSetting& st : p.Strata) st.Name.clear();
    });
    w->refresh();
    QCOMPARE(w->pageCount(), 0);
    QCOMPARE(w->currentPage(), 0);
    QImage white(w->picture().size(), w->picture().format());
    white.setDevicePixelRatio(w->picture().devicePixelRatio());
    white.fill(Qt::white);
    QCOMPARE(w->picture(), white);
    QCOMPARE(s.chooser.count(QStringLiteral("message")), messages);
}

void TestPagedOutputs::figureRefreshKeepsZoomAndShiftQuietly() {
    Session s;
    const NchiProject f = listFixtureProject();
    s.useBoringsAndStrata(f);
    s.window->menuItem(QStringLiteral("mnuHisto"))->trigger();
    PagePreviewWindow* v = figurePreview(s);
    QVERIFY(v);
    const float r = v->pictureToPaper();
    // 200 %, shifted 10 mm right
    v->controls().zoomBox->setText(QStringLiteral("200"));
    v->controls().moveButtons[PagePreviewWindow::MoveRight]->click();
    QCOMPARE(frameOf(v).OriginX, s.p().PageMargin[0] + 10);
    const QImage before = v->picture();

    // a wider margin moves the page as it opened; the shift and zoom stay
    s.edit([](NchiProject& p, AppSettings&) { p.PageMargin[0] += 5; });
    StatisticsResult cached = RunStatistics(s.p(), s.state.settings().MaxData);
    v->setStatisticsSource([&]() -> const StatisticsResult& { return cached; });
    v->refresh();
    QCOMPARE(frameOf(v).OriginX, s.p().PageMargin[0] + 10);
    QVERIFY(std::abs(frameOf(v).FigureScale - 2 * r) < 1e-5f);
    QCOMPARE(v->shownZoom(), 200.0f);
    QVERIFY(v->picture() != before);

    // "◎" goes back to the page as it opened after the refresh
    v->controls().moveButtons[PagePreviewWindow::MoveHome]->click();
    QCOMPARE(frameOf(v).OriginX, s.p().PageMargin[0]);

    // the statistics drawn are the source's: no values, no bars
    const QImage withValues = v->picture();
    for (auto& st : cached.Stats) st = StratumStats{};
    v->refresh();
    QVERIFY(v->picture() != withValues);

    const int messages = s.chooser.count(QStringLiteral("message"));
    s.edit([](NchiProject& p, AppSettings&) {
        for (StratumSetting& st : p.Strata) st.Name.clear();
    });
    v->refresh();
    QCOMPARE(s.chooser.count(QStringLiteral("message")), messages);
}

// The depth figure's switches stand above its picture: each redraws the
// page as the user clicks it, without marking the project changed, and the
// settings written at the end hold them.
void TestPagedOutputs::depthFigureSwitchesRedrawAndAreRemembered() {
    Session s;
    OpenProjectFile(s.state, *s.window, s.chooser, std::string(NCHI_EXAMPLES) + "/河川改修.TVG");
    const OutputKind kind = DepthFigureOutputKind();
    s.window->menuItem(QString::fromStdString(kind.MenuName))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* w = previewOf(s, kind);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("プレビュー (%1)").arg(QString::fromStdString(kind.Title)));
    QCOMPARE(s.chooser.count(QStringLiteral("message")), 0);
    // one check box per switch, in the order registered, with its caption
    QCOMPARE(w->controls().switchBoxes.size(), kind.Switches.size());
    for (size_t i = 0; i < kind.Switches.size(); ++i)
        QCOMPARE(w->controls().switchBoxes[i]->text(), QString::fromStdString(kind.Switches[i].Caption));
    auto box = [&](FieldId field) -> QCheckBox* {
        for (size_t i = 0; i < kind.Switches.size(); ++i)
            if (kind.Switches[i].Field == field) return w->controls().switchBoxes[i];
        return nullptr;
    };
    QVERIFY(!box(FieldId::DepthElevation)->isChecked());
    QVERIFY(box(FieldId::DepthMean)->isChecked());

    const QImage byDepth = w->picture();
    box(FieldId::DepthElevation)->click();
    QApplication::processEvents();
    QCOMPARE(s.state.settings().DepthFigure.Elevation, 1);
    QVERIFY(w->picture() != byDepth);
    const QImage withLines = w->picture();
    for (FieldId line : {FieldId::DepthMean, FieldId::DepthHalf, FieldId::DepthFit}) box(line)->click();
    QApplication::processEvents();
    QVERIFY(w->picture() != withLines);
    QVERIFY(!s.state.doc.isChanged());

    // its own title, not the histogram's: edited beside the switches
    QLineEdit* title = w->controls().titleBox;
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Ｎ値深度分布図"));
    const QImage titled = w->picture();
    focus(title);
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Fig D"));
    QApplication::processEvents();
    QCOMPARE(s.state.settings().DepthFigure.Title, std::string("Fig D"));
    QVERIFY(w->picture() != titled);
    QVERIFY(s.p().FigName != "Fig D");
    QVERIFY(!s.state.doc.isChanged());

    // a window opened again shows the switches as they were left
    w->close();
    QApplication::processEvents();
    s.window->menuItem(QString::fromStdString(kind.MenuName))->trigger();
    QApplication::processEvents();
    w = previewOf(s, kind);
    QVERIFY(w);
    QVERIFY(box(FieldId::DepthElevation)->isChecked());
    QVERIFY(!box(FieldId::DepthMean)->isChecked());
    const std::string ini = AppSettingsText(s.state.settings(), s.p());
    QVERIFY(ini.find("[DepthFigure]\r\nUnnamed=0\r\nElevation=1\r\nMean=0\r\nHalf=0\r\nFit=0\r\nTitle=Fig D\r\n") !=
            std::string::npos);
    QCOMPARE(w->controls().titleBox->text(), QStringLiteral("Fig D"));
}

// The ground constants' choice of design N: two radio buttons above the
// page; the mean changes the page and is remembered.
void TestPagedOutputs::groundConstantsDesignNChoice() {
    Session s;
    OpenProjectFile(s.state, *s.window, s.chooser, std::string(NCHI_EXAMPLES) + "/河川改修.TVG");
    s.window->menuItem(QString::fromStdString(GroundConstantsOutputKind().MenuName))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* w = previewOf(s, GroundConstantsOutputKind());
    QVERIFY(w);
    QCOMPARE(w->pageCount(), 1);
    // a radio button per choice of the switch, captioned by it
    const OutputKind kind = GroundConstantsOutputKind();
    const OutputSwitch& designN = kind.Switches.front();
    const auto& choices = w->controls().choiceButtons;
    QCOMPARE(choices.size(), designN.Choices.size());
    for (size_t i = 0; i < choices.size(); ++i)
        QCOMPARE(choices[i]->text(), QString::fromStdString(designN.Choices[i]));
    QVERIFY(choices[0]->isChecked());
    const QImage half = w->picture();
    choices[1]->click();
    QApplication::processEvents();
    QCOMPARE(s.state.settings().GroundConstants.DesignN, 1);
    QVERIFY(w->picture() != half);
    QVERIFY(!s.state.doc.isChanged());
    QVERIFY(AppSettingsText(s.state.settings(), s.p()).find("[GroundConstants]\r\nDesignN=1\r\n") != std::string::npos);
}

QTEST_MAIN(TestPagedOutputs)
#include "test_paged_outputs.moc"
