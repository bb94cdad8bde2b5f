// The main window: which edits mark the project changed, the number boxes,
// the boring file list, the keyboard chains, the stratum names and the
// free pitch presets.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/document/delivery_project.h"
#include "core/formats/delivery.h"
#include "core/formats/stratum_file.h"
#include "render/liquefaction_page.h"
#include "render/output_registry.h"
#include "ui/borings_tab.h"
#include "ui/header_footer_tab.h"
#include "ui/strata_tab.h"
#include "ui/test_support.h"
#include "ui/ui_text.h"

using namespace nchi;
using namespace nchi::test;
using Controls = MainControls;

// Drives the main window by key presses, clicks and focus changes, and compares what the controls
// show with the project and the settings behind them. Most tests build a Session, act on a control
// or change the project through its edit call, and then read both sides. The saved mark is set
// just before the step under test, so that ProjectDirty tells about that step alone. Focus is part
// of the input: several values are rounded, copied or reordered when a box is left, so the tests
// move the focus on before they read. The last two tests build the tabs on a bare document, with
// no window around them.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void dirtyFlagTable();
    void numberBoxes();
    void boringListPagingAndReferenceButtons();
    void boringLogPathCopiedToStratumColumn();
    void keyboardChains();
    void stratumNamesFromStratumFiles();
    void presetsMostRecentlyUsedFirst();
    void liquefactionInputsBound();
    void groundwaterFromExchangeFile();
    void liquefactionPreviewFollowsInputs();
    void deliveredProjectWithNothingEnteredIsNotJudged();
    void designInputsOfTheLiquefactionCheck();
    void tabsStandAlone();
};

namespace {

// The focus stays in w afterwards. A test of what happens on leaving the box has to move the focus
// itself.
void typeInto(QWidget* w, const QString& text) {
    focus(w);
    QTest::keyClicks(w, text);
}

}  // namespace

// One table row per control, each tried on a project just marked saved, so a new control is
// covered by adding a row. A control on tab 1 or 2 must also be named in the tab choice further
// down.
void TestMainWindow::dirtyFlagTable() {
    struct Row {
        const char* control;
        std::function<void(Session&)> act;
        // The value ProjectDirty must have after the action: 1 if the edit counts as a change to
        // the project, 0 if it does not.
        int dirty;
    };
    // The control is looked up when the row runs, not when the table is built, because the Session
    // that owns the control does not exist until then.
    auto click = [](auto pick) { return [pick](Session& s) { pick(s.c())->click(); }; };
    // Keeps the bare pointer to the text, which is sound for string literals, as they live as long
    // as the program. A temporary string would be gone by the time the row runs.
    auto type = [](auto pick, const char* text) {
        return [pick, text](Session& s) { typeInto(pick(s.c()), QString::fromUtf8(text)); };
    };
    // The rows expecting 0 matter as much as those expecting 1: paging, switching tabs and the
    // decimals, among others, must leave a saved project saved.
    const std::vector<Row> rows = {
        {"figureTitleBox", type([](const Controls& c) { return c.figureTitleBox; }, "x"), 1},
        {"nFileBoxes", type([](const Controls& c) { return c.borings.nFileBoxes[2]; }, "a.nch"), 1},
        {"stratumFileBoxes", type([](const Controls& c) { return c.borings.stratumFileBoxes[2]; }, "a.clm"), 1},
        {"titlePositionButtons", click([](const Controls& c) { return c.borings.titlePositionButtons[0]; }), 1},
        {"directionButtons", click([](const Controls& c) { return c.borings.directionButtons[1]; }), 1},
        {"spacingBoxes", type([](const Controls& c) { return c.borings.spacingBoxes[0]; }, "7"), 1},
        {"marginBoxes", type([](const Controls& c) { return c.borings.marginBoxes[1]; }, "7"), 1},
        {"reduceModeButtons", click([](const Controls& c) { return c.borings.reduceModeButtons[1]; }), 0},
        {"yAxisButtons", click([](const Controls& c) { return c.borings.yAxisButtons[2]; }), 0},
        {"stDevButtons", click([](const Controls& c) { return c.borings.stDevButtons[0]; }), 0},
        {"typicalNCheck", click([](const Controls& c) { return c.borings.typicalNCheck; }), 0},
        {"boringPageButtons", click([](const Controls& c) { return c.borings.boringPageButtons[1]; }), 0},
        {"tab switch", [](Session& s) { s.c().tabs->setCurrentIndex(1); }, 0},
        {"stratumNameBoxes", type([](const Controls& c) { return c.strata.stratumNameBoxes[3]; }, "sand"), 1},
        {"pitchModeButtons", click([](const Controls& c) { return c.strata.pitchModeButtons[1]; }), 1},
        {"classWidthBox", type([](const Controls& c) { return c.strata.classWidthBox; }, "2"), 1},
        {"classMaxBox", type([](const Controls& c) { return c.strata.classMaxBox; }, "0"), 1},
        {"barWidthButtons", click([](const Controls& c) { return c.strata.barWidthButtons[1]; }), 1},
        {"scaleChecks(0)", click([](const Controls& c) { return c.strata.scaleChecks[0]; }), 0},
        {"scaleChecks(1)", click([](const Controls& c) { return c.strata.scaleChecks[1]; }), 0},
        {"nMaxBox", type([](const Controls& c) { return c.strata.nMaxBox; }, "1"), 1},
        {"ignoreZeroPenCheck", click([](const Controls& c) { return c.strata.ignoreZeroPenCheck; }), 1},
        {"colorButton",
         [](Session& s) {
             // The answer has to be queued before the click, because the click itself asks the
             // chooser for a colour.
             s.chooser.colors.push_back(QColor(255, 0, 0));
             s.c().strata.colorButton->click();
         },
         0},
        {"stratumPageButtons", click([](const Controls& c) { return c.strata.stratumPageButtons[1]; }), 0},
        {"headerTextBoxes", type([](const Controls& c) { return c.header.headerTextBoxes[1]; }, "f"), 1},
        {"headerPositionButtons", click([](const Controls& c) { return c.header.headerPositionButtons[0]; }), 1},
        {"footerPositionButtons", click([](const Controls& c) { return c.header.footerPositionButtons[2]; }), 1},
        {"headerVtuneBoxes", type([](const Controls& c) { return c.header.headerVtuneBoxes[0]; }, "1"), 1},
        {"headerFontBoxes",
         [](Session& s) {
             // The font is picked from a list, so a Down key stands in for the typing used with
             // the other boxes.
             focus(s.c().header.headerFontBoxes[0]);
             QTest::keyClick(s.c().header.headerFontBoxes[0], Qt::Key_Down);
         },
         1},
        {"headerSizeBoxes", type([](const Controls& c) { return c.header.headerSizeBoxes[1]; }, "2"), 1},
        {"figureDecimalsBox", type([](const Controls& c) { return c.header.figureDecimalsBox; }, "3"), 0},
        {"tableDecimalsBox", type([](const Controls& c) { return c.header.tableDecimalsBox; }, "3"), 0},
        {"maxMinCheck", click([](const Controls& c) { return c.header.maxMinCheck; }), 0},
        {"variationCheck", click([](const Controls& c) { return c.header.variationCheck; }), 0},
        {"summaryCheck", click([](const Controls& c) { return c.header.summaryCheck; }), 0},
    };
    for (const Row& row : rows) {
        // A new Session for each row keeps the flag, the texts and the selected rows of one edit
        // from reaching the next.
        Session s;
        // each control is edited on its own tab, shown as a user would see it
        const std::string name = row.control;
        // Compares through std::string. Comparing two const char* would compare addresses, and
        // equal literals need not share one.
        const auto among = [&](std::initializer_list<const char*> names) {
            return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
        };
        // A name in neither list falls to tab 0. That suits the boring controls, the figure title
        // and the "tab switch" row, which needs to start on 0 for its move to 1 to be a real
        // switch.
        const int tab = among({"headerTextBoxes", "headerPositionButtons", "footerPositionButtons", "headerVtuneBoxes",
                               "headerFontBoxes", "headerSizeBoxes", "figureDecimalsBox", "tableDecimalsBox",
                                "maxMinCheck", "variationCheck", "summaryCheck"})
                            ? 2
                        : among({"stratumNameBoxes", "pitchModeButtons", "classWidthBox", "classMaxBox",
                                 "barWidthButtons", "scaleChecks(0)", "scaleChecks(1)", "nMaxBox",
                                 "ignoreZeroPenCheck", "colorButton", "stratumPageButtons"})
                            ? 1
                            : 0;
        s.c().tabs->setCurrentIndex(tab);
        // Set after the tab is shown and directly before the action, so nothing done while showing
        // the tab can count for the row.
        s.doc().markSaved();
        row.act(s);
        // QVERIFY2 returns from the test when it fails, so the first bad row ends the table, and
        // the message names its control.
        QVERIFY2(s.p().ProjectDirty == row.dirty, row.control);
    }
}

// One Session serves all the blocks here, so the selected stratum and the shown tab carry over
// from block to block. Keep the order, or select them again.
void TestMainWindow::numberBoxes() {
    Session s;
    const Controls& c = s.c();
    // pitch: the value as typed, the rounded value once the box is left
    focus(c.borings.spacingBoxes[0]);
    // Selects the old pitch so that the typed text replaces it instead of being added to it.
    c.borings.spacingBoxes[0]->selectAll();
    QTest::keyClicks(c.borings.spacingBoxes[0], QStringLiteral("12.6"));
    // Read while the box still has the focus: the project follows each key, before any rounding.
    QCOMPARE(s.p().HistPitch[0], 12.6f);
    // Leaving the box rounds 12.6 to 13, in the text and in the project alike. Rounding just the
    // text would leave the drawing and the box with different pitches.
    focus(c.borings.spacingBoxes[1]);
    QCOMPARE(c.borings.spacingBoxes[0]->text(), QStringLiteral("13"));
    QCOMPARE(s.p().HistPitch[0], 13.0f);

    // decimals are clamped to 0..5 at once and do not mark the project changed
    s.c().tabs->setCurrentIndex(2);
    // The pitch typed above has marked the project changed. Without this the check for 0 below
    // could not pass.
    s.doc().markSaved();
    focus(c.header.figureDecimalsBox);
    // The focus is still in the box when the text is read: 7 must turn into 5 without waiting for
    // the box to be left.
    QTest::keyClicks(c.header.figureDecimalsBox, QStringLiteral("7"));
    QCOMPARE(c.header.figureDecimalsBox->text(), QStringLiteral("5"));
    QCOMPARE(s.state.settings().FigDcml, 5);
    focus(c.header.tableDecimalsBox);
    // Arrives as two key presses, the sign and then the digit. After both, the value has to rest
    // at the lower bound 0.
    QTest::keyClicks(c.header.tableDecimalsBox, QStringLiteral("-1"));
    QCOMPARE(c.header.tableDecimalsBox->text(), QStringLiteral("0"));
    QCOMPARE(s.state.settings().TabDcml, 0);
    QCOMPARE(s.p().ProjectDirty, 0);
    // settings outside 0..5 are taken back clamped, as the boxes show them
    s.edit([&](NchiProject&, AppSettings& a_) { a_.FigDcml = 9; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.TabDcml = -2; });
    QCOMPARE(c.header.figureDecimalsBox->text(), QStringLiteral("5"));
    QCOMPARE(s.state.settings().FigDcml, 5);
    QCOMPARE(c.header.tableDecimalsBox->text(), QStringLiteral("0"));
    QCOMPARE(s.state.settings().TabDcml, 0);
    QCOMPARE(s.p().ProjectDirty, 0);

    // vertical adjustment: one decimal once left
    focus(c.header.headerVtuneBoxes[0]);
    // The whole number typed gains its decimal on leaving, -10 becoming -10.0. The project value
    // is the same either way.
    QTest::keyClicks(c.header.headerVtuneBoxes[0], QStringLiteral("-10"));
    focus(c.header.headerSizeBoxes[0]);
    QCOMPARE(c.header.headerVtuneBoxes[0]->text(), QStringLiteral("-10.0"));
    QCOMPARE(s.p().HeaderVtune, -10.0f);

    // class width: kept as typed, shown rounded and taken back when the
    // stratum is shown again
    s.c().tabs->setCurrentIndex(1);
    // Focusing a name box selects its stratum, and the class controls beside it then edit that
    // one. This makes the width typed next belong to stratum 0.
    focus(c.strata.stratumNameBoxes[0]);
    focus(c.strata.classWidthBox);
    QTest::keyClicks(c.strata.classWidthBox, QStringLiteral("2.5"));
    QCOMPARE(s.p().Strata[0].ClassWidth, 2.5f);
    // Going to another stratum and back makes the box load its value again. 2.5 then becomes 3,
    // the half going upwards, and the project takes the rounded value too.
    focus(c.strata.stratumNameBoxes[1]);
    focus(c.strata.stratumNameBoxes[0]);
    QCOMPARE(c.strata.classWidthBox->text(), QStringLiteral("3"));
    QCOMPARE(s.p().Strata[0].ClassWidth, 3.0f);

    // bar width mode stays with its stratum
    c.strata.barWidthButtons[1]->click();
    focus(c.strata.stratumNameBoxes[1]);
    QVERIFY(c.strata.barWidthButtons[0]->isChecked());
    focus(c.strata.stratumNameBoxes[0]);
    QVERIFY(c.strata.barWidthButtons[1]->isChecked());

    // the colour is kept with red in the lowest byte; a cancelled dialog
    // changes nothing
    s.chooser.colors.push_back(QColor(0, 0, 255));
    // Pure blue gives 0xFF0000, since blue sits in the highest of the three bytes. With red and
    // blue swapped the result would be 0x0000FF.
    c.strata.colorButton->click();
    QCOMPARE(s.p().Strata[0].BarColor, 0xFF0000);
    // Nothing is queued in the chooser this time, which stands for a cancelled dialog, so the
    // colour from the first click has to remain.
    c.strata.colorButton->click();
    QCOMPARE(s.p().Strata[0].BarColor, 0xFF0000);

    // the standard deviation switches the caption, not the check
    s.c().tabs->setCurrentIndex(0);
    // Ticked first, so that the later check can tell a caption change from a lost tick. TypicalN
    // must still be 1 after the deviation button has changed the text.
    c.borings.typicalNCheck->click();
    c.borings.stDevButtons[0]->click();
    QCOMPARE(c.borings.typicalNCheck->text(), QStringLiteral("Ｎ-σ/2を表示する(&H)"));
    QVERIFY(c.borings.typicalNCheck->isChecked());
    QCOMPARE(s.p().StDevMode, 0);
    QCOMPARE(s.p().TypicalN, 1);
}

void TestMainWindow::boringListPagingAndReferenceButtons() {
    Session s;
    const Controls& c = s.c();
    // Index 16 is the 17th slot. With ten rows to a page it lies on page 1 at row 6, since 16 = 10
    // + 6, and the row numbers below follow from that.
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[16].NFile = "/data/b-17.nch"; });
    c.borings.boringPageButtons[1]->click();
    QCOMPARE(s.p().BoringPage, 1);
    // The ampersand stands before the last digit, so the row's Alt key is that digit on either
    // page: row 0 is 11 here, with 1 as its key, and row 9 is 20, with 0.
    QCOMPARE(c.borings.rowLabels[0]->text(), QStringLiteral("(1&1)"));
    QCOMPARE(c.borings.rowLabels[9]->text(), QStringLiteral("(2&0)"));
    QCOMPARE(c.borings.nFileBoxes[6]->text(), QStringLiteral("/data/b-17.nch"));
    // Turning the page leaves no row chosen, so the browse buttons have no slot to write to and
    // stay off until a path box takes the focus.
    QVERIFY(!c.borings.nFileBrowseButton->isEnabled());
    QVERIFY(!c.borings.stratumFileBrowseButton->isEnabled());

    // One box of the row is enough to switch on both browse buttons, for they share the current
    // row. CurBoringRow counts within the page, so it is 6 and not 16.
    focus(c.borings.stratumFileBoxes[6]);
    QVERIFY(c.borings.nFileBrowseButton->isEnabled() && c.borings.stratumFileBrowseButton->isEnabled());
    QCOMPARE(s.p().CurBoringRow, 6);
    QCOMPARE(c.borings.stratumFileBoxes[6]->selectedText(), c.borings.stratumFileBoxes[6]->text());

    s.doc().markSaved();
    s.chooser.files.push_back(QStringLiteral("/data/b-17.clm"));
    // The chosen path must land in slot 16, worked out from the page and the row. Using the row
    // alone would write it to slot 6.
    c.borings.stratumFileBrowseButton->click();
    QCOMPARE(s.p().Borings[16].ClmFile, std::string("/data/b-17.clm"));
    QCOMPARE(c.borings.stratumFileBoxes[6]->text(), QStringLiteral("/data/b-17.clm"));
    QCOMPARE(s.p().ProjectDirty, 1);
    // The filter is a run of caption and pattern pairs split by bars, with a bar at the end. The
    // stratum column offers *.CLM where the N-value column offers *.NC*.
    QCOMPARE(s.chooser.last("open")->filter,
             QStringLiteral("すべてのファイル (*.*)|*.*|地層区分ファイル (*.CLM)|*.CLM|"
                            "柱状ZOLAファイル (*.BOR)|*.BOR|岩盤ZOLAファイル (*.GAN)|*.GAN|"
                            "ボーリング交換用データ (*.xml)|*.xml|"));

    // a cancelled dialog changes nothing
    s.doc().markSaved();
    focus(c.borings.nFileBoxes[6]);
    // No file is queued, so the dialog counts as cancelled. The chooser has still recorded the
    // request, which is how the filter can be read afterwards.
    c.borings.nFileBrowseButton->click();
    QCOMPARE(s.chooser.last("open")->filter,
             QStringLiteral("すべてのファイル (*.*)|*.*|標準貫入試験ファイル (*.NC*)|*.NC*|"
                            "柱状ZOLAファイル (*.BOR)|*.BOR|岩盤ZOLAファイル (*.GAN)|*.GAN|"
                            "ボーリング交換用データ (*.xml)|*.xml|"));
    QCOMPARE(s.p().Borings[16].NFile, std::string("/data/b-17.nch"));
    QCOMPARE(s.p().ProjectDirty, 0);

    // back on the first page, the list shows slots 1..10 again
    c.borings.boringPageButtons[0]->click();
    QCOMPARE(c.borings.rowLabels[0]->text(), QStringLiteral("(&1)"));
    QCOMPARE(c.borings.stratumFileBoxes[6]->text(), QString());
    QCOMPARE(s.p().ProjectDirty, 0);
}

// When the N-value box is left, its path is copied to an empty stratum box unless the extension
// marks an N-value file. A stratum path already there is never replaced.
void TestMainWindow::boringLogPathCopiedToStratumColumn() {
    struct Case {
        const char* path;
        const char* stratum;  // already in the stratum box
        const char* expected;
    };
    // The upper and lower case pairs show that the case of the extension does not matter. In
    // /d/site.nch/B-9 the file name has no extension, so it is copied although a folder ends in
    // .nch.
    const Case cases[] = {
        {"/d/B-1.BOR", "", "/d/B-1.BOR"},
        {"/d/b-2.gan", "", "/d/b-2.gan"},
        {"/d/b-3.NCH", "", ""},
        {"/d/b-4.nch", "", ""},
        {"/d/B-5.BOR", "/d/own.clm", "/d/own.clm"},
        {"/d/B-6.XML", "", "/d/B-6.XML"},
        {"/d/b-7.xml", "/d/own.clm", "/d/own.clm"},
        {"/d/b-8.nc1", "", ""},                            // any N-value extension
        {"/d/site.nch/B-9", "", "/d/site.nch/B-9"},        // the folder's point is no extension
    };
    for (const Case& k : cases) {
        Session s;
        const Controls& c = s.c();
        // Filled before the path is typed, because the rule depends on whether this box is empty
        // at the moment the other one is left.
        c.borings.stratumFileBoxes[0]->setText(QString::fromUtf8(k.stratum));
        s.doc().markSaved();
        typeInto(c.borings.nFileBoxes[0], QString::fromUtf8(k.path));
        // The copy belongs to leaving the box. Copying at each key would go wrong for /d/b-3.NCH:
        // its start, /d/b-3, has no extension yet and would be taken over.
        focus(c.figureTitleBox);
        QCOMPARE(c.borings.stratumFileBoxes[0]->text(), QString::fromUtf8(k.expected));
        QCOMPARE(s.p().Borings[0].ClmFile, std::string(k.expected));
    }
}

// Tries the arrow and Enter keys from box to box, each row giving a start, a key and the control
// that must then hold the focus. The rows share one Session, so the order of those on the strata
// tab matters.
void TestMainWindow::keyboardChains() {
    using Pick = std::function<QWidget*(const Controls&)>;
    struct Row {
        const char* name;
        int tab;
        Pick from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Pick to;
    };
    const auto N = Qt::NoModifier;
    const auto S = Qt::ShiftModifier;
    // Enter goes forward, and the ends of a column lead on to another box or back to the start. In
    // a path box a plain Right moves the caret, and Shift is needed to change boxes. The title
    // position buttons lie three to a row, so Up from 4 goes to 1 and Right from 5 goes on to the
    // direction buttons.
    const std::vector<Row> rows = {
        {"figureTitleBox Enter tab 0", 0, [](auto& c) { return c.figureTitleBox; }, Qt::Key_Return, N, [](auto& c) { return c.borings.titlePositionButtons[0]; }},
        {"figureTitleBox Enter tab 1", 1, [](auto& c) { return c.figureTitleBox; }, Qt::Key_Return, N, [](auto& c) { return c.strata.stratumNameBoxes[0]; }},
        {"figureTitleBox Enter tab 2", 2, [](auto& c) { return c.figureTitleBox; }, Qt::Key_Return, N, [](auto& c) { return c.figureTitleBox; }},
        {"figureTitleBox Up tab 0", 0, [](auto& c) { return c.figureTitleBox; }, Qt::Key_Up, N, [](auto& c) { return c.borings.marginBoxes[1]; }},
        {"figureTitleBox Up tab 1", 1, [](auto& c) { return c.figureTitleBox; }, Qt::Key_Up, N, [](auto& c) { return c.strata.stratumNameBoxes[9]; }},
        {"nFileBoxes(3) Enter", 0, [](auto& c) { return c.borings.nFileBoxes[3]; }, Qt::Key_Return, N, [](auto& c) { return c.borings.stratumFileBoxes[3]; }},
        {"nFileBoxes(0) Up", 0, [](auto& c) { return c.borings.nFileBoxes[0]; }, Qt::Key_Up, N, [](auto& c) { return c.borings.marginBoxes[1]; }},
        {"nFileBoxes(9) Down", 0, [](auto& c) { return c.borings.nFileBoxes[9]; }, Qt::Key_Down, N, [](auto& c) { return c.borings.stratumFileBoxes[0]; }},
        {"nFileBoxes(3) Shift+Right", 0, [](auto& c) { return c.borings.nFileBoxes[3]; }, Qt::Key_Right, S, [](auto& c) { return c.borings.stratumFileBoxes[3]; }},
        {"nFileBoxes(3) Right moves the caret", 0, [](auto& c) { return c.borings.nFileBoxes[3]; }, Qt::Key_Right, N, [](auto& c) { return c.borings.nFileBoxes[3]; }},
        {"stratumFileBoxes(9) Enter", 0, [](auto& c) { return c.borings.stratumFileBoxes[9]; }, Qt::Key_Return, N, [](auto& c) { return c.borings.nFileBoxes[0]; }},
        {"stratumFileBoxes(0) Up", 0, [](auto& c) { return c.borings.stratumFileBoxes[0]; }, Qt::Key_Up, N, [](auto& c) { return c.borings.nFileBoxes[9]; }},
        {"stratumFileBoxes(4) Shift+Left", 0, [](auto& c) { return c.borings.stratumFileBoxes[4]; }, Qt::Key_Left, S, [](auto& c) { return c.borings.nFileBoxes[4]; }},
        {"titlePositionButtons(0) Left", 0, [](auto& c) { return c.borings.titlePositionButtons[0]; }, Qt::Key_Left, N, [](auto& c) { return c.figureTitleBox; }},
        {"titlePositionButtons(2) Right", 0, [](auto& c) { return c.borings.titlePositionButtons[2]; }, Qt::Key_Right, N, [](auto& c) { return c.borings.titlePositionButtons[3]; }},
        {"titlePositionButtons(4) Up", 0, [](auto& c) { return c.borings.titlePositionButtons[4]; }, Qt::Key_Up, N, [](auto& c) { return c.borings.titlePositionButtons[1]; }},
        {"titlePositionButtons(5) Right", 0, [](auto& c) { return c.borings.titlePositionButtons[5]; }, Qt::Key_Right, N, [](auto& c) { return c.borings.directionButtons[0]; }},
        {"directionButtons(0) Right", 0, [](auto& c) { return c.borings.directionButtons[0]; }, Qt::Key_Right, N, [](auto& c) { return c.borings.directionButtons[1]; }},
        {"directionButtons(1) Down", 0, [](auto& c) { return c.borings.directionButtons[1]; }, Qt::Key_Down, N, [](auto& c) { return c.borings.spacingBoxes[0]; }},
        {"spacingBoxes(1) Enter", 0, [](auto& c) { return c.borings.spacingBoxes[1]; }, Qt::Key_Return, N, [](auto& c) { return c.borings.marginBoxes[0]; }},
        {"spacingBoxes(0) Shift+Right", 0, [](auto& c) { return c.borings.spacingBoxes[0]; }, Qt::Key_Right, S, [](auto& c) { return c.borings.spacingBoxes[1]; }},
        {"marginBoxes(0) Left", 0, [](auto& c) { return c.borings.marginBoxes[0]; }, Qt::Key_Left, N, [](auto& c) { return c.borings.marginBoxes[1]; }},
        {"marginBoxes(1) Enter", 0, [](auto& c) { return c.borings.marginBoxes[1]; }, Qt::Key_Return, N, [](auto& c) { return c.borings.nFileBoxes[0]; }},
        {"stratumNameBoxes(0) Shift+Up", 1, [](auto& c) { return c.strata.stratumNameBoxes[0]; }, Qt::Key_Up, S, [](auto& c) { return c.strata.stratumNameBoxes[9]; }},
        {"stratumNameBoxes(9) Shift+Down", 1, [](auto& c) { return c.strata.stratumNameBoxes[9]; }, Qt::Key_Down, S, [](auto& c) { return c.strata.stratumNameBoxes[0]; }},
        {"stratumNameBoxes(2) Enter", 1, [](auto& c) { return c.strata.stratumNameBoxes[2]; }, Qt::Key_Return, N, [](auto& c) { return c.strata.classWidthBox; }},
        // the selected row is 2, from the row before
        {"classWidthBox Shift+Left", 1, [](auto& c) { return c.strata.classWidthBox; }, Qt::Key_Left, S, [](auto& c) { return c.strata.stratumNameBoxes[2]; }},
        {"classMaxBox Enter", 1, [](auto& c) { return c.strata.classMaxBox; }, Qt::Key_Return, N, [](auto& c) { return c.strata.nMaxBox; }},
        {"barWidthButtons(0) Up, equal classes", 1, [](auto& c) { return c.strata.barWidthButtons[0]; }, Qt::Key_Up, N, [](auto& c) { return c.strata.classMaxBox; }},
        {"scaleChecks(1) Left", 1, [](auto& c) { return c.strata.scaleChecks[1]; }, Qt::Key_Left, N, [](auto& c) { return c.strata.scaleChecks[0]; }},
        {"nMaxBox Enter", 1, [](auto& c) { return c.strata.nMaxBox; }, Qt::Key_Return, N, [](auto& c) { return c.strata.ignoreZeroPenCheck; }},
        {"headerTextBoxes(0) Enter", 2, [](auto& c) { return c.header.headerTextBoxes[0]; }, Qt::Key_Return, N, [](auto& c) { return c.header.headerPositionButtons[2]; }},
        {"headerTextBoxes(1) Enter", 2, [](auto& c) { return c.header.headerTextBoxes[1]; }, Qt::Key_Return, N, [](auto& c) { return c.header.footerPositionButtons[1]; }},
        {"headerPositionButtons(1) Enter", 2, [](auto& c) { return c.header.headerPositionButtons[1]; }, Qt::Key_Return, N, [](auto& c) { return c.header.headerFontBoxes[0]; }},
        {"headerFontBoxes(0) Left", 2, [](auto& c) { return c.header.headerFontBoxes[0]; }, Qt::Key_Left, N, [](auto& c) { return c.header.headerVtuneBoxes[0]; }},
        {"headerFontBoxes(1) Shift+Down", 2, [](auto& c) { return c.header.headerFontBoxes[1]; }, Qt::Key_Down, S, [](auto& c) { return c.header.headerTextBoxes[0]; }},
        {"headerVtuneBoxes(1) Shift+Left", 2, [](auto& c) { return c.header.headerVtuneBoxes[1]; }, Qt::Key_Left, S, [](auto& c) { return c.header.footerPositionButtons[1]; }},
        {"headerSizeBoxes(0) Enter", 2, [](auto& c) { return c.header.headerSizeBoxes[0]; }, Qt::Key_Return, N, [](auto& c) { return c.header.figureDecimalsBox; }},
        {"figureDecimalsBox Down", 2, [](auto& c) { return c.header.figureDecimalsBox; }, Qt::Key_Down, N, [](auto& c) { return c.header.figureDecimalsBox; }},
        {"tableDecimalsBox Enter", 2, [](auto& c) { return c.header.tableDecimalsBox; }, Qt::Key_Return, N, [](auto& c) { return c.header.maxMinCheck; }},
    };
    Session s;
    for (const Row& row : rows) {
        s.c().tabs->setCurrentIndex(row.tab);
        QWidget* from = row.from(s.c());
        focus(from);
        // For an editable list box the focus may sit in the line edit inside it, so a focused
        // child counts as being on the control.
        QVERIFY2(QApplication::focusWidget() == from || from->isAncestorOf(QApplication::focusWidget()),
                 row.name);
        // The key goes to the widget that really has the focus, as a key from the user would. Sent
        // to the list box itself, it would pass by the line edit inside.
        QTest::keyClick(QApplication::focusWidget(), row.key, row.mods);
        // Lets work queued by the key press run before the focus is read.
        QApplication::processEvents();
        QWidget* got = QApplication::focusWidget();
        QWidget* want = row.to(s.c());
        // On failure the message gives the row and the object name of the widget that took the
        // focus, or a dash if none did.
        QVERIFY2(got == want || want->isAncestorOf(got),
                 qPrintable(QStringLiteral("%1: focus in %2")
                                .arg(QString::fromUtf8(row.name), got ? got->objectName() : QStringLiteral("-"))));
    }
    // Enter inserts nothing into the figure title and the boring page stays
    QCOMPARE(s.c().figureTitleBox->text(), QString::fromStdString(s.p().FigName));
    QCOMPARE(s.p().BoringPage, 0);
    // a text box reached by the chains has its whole text selected
    s.c().tabs->setCurrentIndex(0);
    focus(s.c().borings.spacingBoxes[0]);
    QTest::keyClick(s.c().borings.spacingBoxes[0], Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(s.c().borings.spacingBoxes[1]->selectedText(), s.c().borings.spacingBoxes[1]->text());
    // coming back from another window is no move: the caret stays
    QLineEdit* box = s.c().borings.spacingBoxes[1];
    // Puts the box in a state that selecting the text would visibly change: no selection, and the
    // caret after the first character.
    box->deselect();
    box->setCursorPosition(1);
    // The events are sent straight to the box with the reason Qt gives when a whole window loses
    // or gains the focus, so no second window is needed.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &in);
    QApplication::processEvents();
    QVERIFY(!box->hasSelectedText());
    QCOMPARE(box->cursorPosition(), 1);
    // but the box that takes the focus when the window first shows selects
    QLineEdit* other = s.c().borings.spacingBoxes[0];
    // The same reason, but this box did not lose the focus to another window beforehand. So the
    // reason alone cannot decide; the box has to know whether it was left that way.
    QFocusEvent first(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(other, &first);
    QApplication::processEvents();
    QCOMPARE(other->selectedText(), other->text());
}

// Showing the strata tab gathers the layer names from the boring files. The same Session is used
// throughout, and each part builds on the files and names set before it.
void TestMainWindow::stratumNamesFromStratumFiles() {
    Session s;
    // Writes a small stratum file in the session's own folder and returns its path. Layer k ends
    // at k + 1, so the bottoms grow downwards. A failed write just warns here; the name checks
    // later then fail.
    auto writeClm = [&](const QString& name, std::vector<std::string> layers) -> std::string {
        LayerTable t;
        for (size_t k = 0; k < layers.size(); ++k) {
            t.LayerBottom[k] = static_cast<float>(k + 1);
            t.LayerName[k] = layers[k];
        }
        const std::string path = s.path(name).toStdString();
        if (!WriteStratumFile(path, t)) qWarning("cannot write %s", path.c_str());
        return path;
    };
    // Slots 1, 2 and 4 get a path, the second one to a file that does not exist, and slot 3 stays
    // blank. The search must pass over both gaps and still reach slot 4.
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[0].ClmFile = writeClm(QStringLiteral("b1.clm"), {"粘性土", "砂質土"}); });
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[1].ClmFile = s.path(QStringLiteral("missing.clm")).toStdString(); });
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Borings[3].ClmFile = writeClm(QStringLiteral("b4.clm"), {"粘性土", "礫混り土"}); });

    // an unnamed project takes the names; the project stays unchanged
    s.doc().markSaved();
    // The switch to this tab is what starts the search. 粘性土 occurs in both files but is listed
    // once, so the four layers give three names, in the order they are first met.
    s.c().tabs->setCurrentIndex(1);
    QCOMPARE(s.p().Strata[0].Name, std::string("粘性土"));
    QCOMPARE(s.p().Strata[1].Name, std::string("砂質土"));
    QCOMPARE(s.p().Strata[2].Name, std::string("礫混り土"));
    QCOMPARE(s.p().Strata[3].Name, std::string());
    QCOMPARE(s.p().ProjectDirty, 0);
    QCOMPARE(s.c().strata.stratumNameBoxes[2]->currentText(), QStringLiteral("礫混り土"));
    // Row 5 got no name of its own, yet its list offers the same three found names.
    QCOMPARE(s.c().strata.stratumNameBoxes[5]->count(), 3);
    QCOMPARE(s.c().strata.stratumNameLabel->text(), QStringLiteral("地層名： 粘性土"));

    // a project with a named stratum keeps its names; only the lists change
    s.c().tabs->setCurrentIndex(0);
    s.edit([](NchiProject& p, AppSettings&) {
        p.Strata[0].Name.clear();
        p.Strata[2].Name.clear();
    });
    // One named stratum is enough to stop the filling, so strata 0 and 2, just cleared, have to
    // stay blank.
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Strata[1].Name = "盛土"; });
    s.edit([](NchiProject& p, AppSettings&) { p.Borings[3].ClmFile.clear(); });
    s.c().tabs->setCurrentIndex(1);
    QCOMPARE(s.p().Strata[0].Name, std::string());
    QCOMPARE(s.p().Strata[1].Name, std::string("盛土"));
    // Slot 4 no longer has a file, so 礫混り土 drops out and two names are left in the list.
    QCOMPARE(s.c().strata.stratumNameBoxes[0]->count(), 2);

    // a name box keeps what is typed: no completion from the found names
    focus(s.c().strata.stratumNameBoxes[4]);
    // The event is built by hand because keyClicks works from plain characters on a keyboard, and
    // this letter has no key code of its own. It is also the start of 砂質土 in the list, so a
    // completion would show at once.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("砂"));
    QApplication::sendEvent(s.c().strata.stratumNameBoxes[4], &typed);
    QCOMPARE(s.p().Strata[4].Name, std::string("砂"));
    QCOMPARE(s.c().strata.stratumNameBoxes[4]->currentText(), QStringLiteral("砂"));
    // the list position follows the name shown: Down from a found name goes
    // to the next one
    QCOMPARE(s.c().strata.stratumNameBoxes[0]->itemText(0), QStringLiteral("粘性土"));
    // The name is set in the project and not picked from the list, so the box has to find item 0
    // for itself. Left on no item, Down would stop at 粘性土 instead of reaching 砂質土.
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Strata[6].Name = "粘性土"; });
    focus(s.c().strata.stratumNameBoxes[6]);
    QTest::keyClick(s.c().strata.stratumNameBoxes[6], Qt::Key_Down);
    QCOMPARE(s.p().Strata[6].Name, std::string("砂質土"));

    // a long name shows its start; neither it nor a long owner caption
    // widens the window
    std::string longName;
    for (int i = 0; i < 100; ++i) longName += "砂";
    s.edit([&](NchiProject& p_, AppSettings&) { p_.Strata[0].Name = "礫" + longName; });
    // Makes the long name that of the selected stratum, so that the label showing the selected
    // name has to cope with it as well.
    s.edit([&](NchiProject& p_, AppSettings&) { p_.CurStratumRow = 0; });
    s.edit([&](NchiProject& p_, AppSettings&) { p_.OwnerCaption = longName; });
    QCOMPARE(s.c().strata.stratumNameBoxes[0]->lineEdit()->cursorPosition(), 0);
    QTest::qWait(20);  // the layouts settle level by level
    QVERIFY2(s.window->minimumSizeHint().width() <= 1000,
             qPrintable(QString::number(s.window->minimumSizeHint().width())));
}

void TestMainWindow::presetsMostRecentlyUsedFirst() {
    // the reordering rule on its own
    PitchPresets presets = DefaultPitchPresets();
    QVERIFY(!PromotePreset(presets, ""));
    QVERIFY(!PromotePreset(presets, "0,4,10,30,50"));
    QVERIFY(PromotePreset(presets, "0,10,20,30,40,50,70"));
    // The third entry has moved to the front, the two before it have slid down by one and the
    // fourth has stayed. The blank fifth shows that it was moved and not copied.
    QCOMPARE(presets[0], std::string("0,10,20,30,40,50,70"));
    QCOMPARE(presets[1], std::string("0,4,10,30,50"));
    QCOMPARE(presets[2], std::string("0,2,4,8,15,30,50"));
    QCOMPARE(presets[3], std::string("0,10,30,50,100,150,200,250,300"));
    QCOMPARE(presets[4], std::string());
    // a new list pushes entry 9 out and leaves 10.. alone
    PitchPresets full;
    // Each entry is named after its own index, so the checks below read as a record of what moved
    // where.
    for (int i = 0; i < 12; ++i) full[static_cast<size_t>(i)] = std::to_string(i);
    // Entries 0 to 8 shift to 1 to 9, so "8" is now at index 9 and the old "9" is gone.
    QVERIFY(PromotePreset(full, "new"));
    QCOMPARE(full[0], std::string("new"));
    QCOMPARE(full[9], std::string("8"));
    QCOMPARE(full[10], std::string("10"));
    QCOMPARE(full[11], std::string("11"));

    // through the window: choose the third preset and leave the box
    Session s;
    QCOMPARE(s.state.doc.presets()[0], std::string("0,4,10,30,50"));  // PICHITEM.TXT created at start-up
    const Controls& c = s.c();
    s.c().tabs->setCurrentIndex(1);
    focus(c.strata.stratumNameBoxes[0]);
    // Choosing the free pitch also moves the focus into its box, which the key presses below
    // depend on.
    c.strata.pitchModeButtons[1]->click();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.strata.freePitchBox));
    QCOMPARE(c.strata.freePitchBox->count(), 4);
    // Choosing the mode has already marked the project changed, so the mark is reset to test the
    // choice of a preset by itself.
    s.doc().markSaved();
    // an empty list box is on no item: Down shows the first
    QCOMPARE(c.strata.freePitchBox->currentIndex(), -1);
    QTest::keyClick(c.strata.freePitchBox, Qt::Key_Down);
    QCOMPARE(s.p().Strata[0].FreePitch, std::string("0,4,10,30,50"));
    // Each Down writes the shown preset to the project at once, but the presets keep their order
    // until the box is left. Reordering during the steps would change the list under the keys.
    QTest::keyClick(c.strata.freePitchBox, Qt::Key_Down);
    QTest::keyClick(c.strata.freePitchBox, Qt::Key_Down);  // the third item
    QCOMPARE(s.p().Strata[0].FreePitch, std::string("0,10,20,30,40,50,70"));
    QCOMPARE(s.p().ProjectDirty, 1);
    // Leaving the box is what moves the preset to the top. The list in the box is rebuilt in the
    // new order, and the text shown must survive that.
    focus(c.strata.nMaxBox);
    QCOMPARE(s.state.doc.presets()[0], std::string("0,10,20,30,40,50,70"));
    QCOMPARE(s.state.doc.presets()[1], std::string("0,4,10,30,50"));
    QCOMPARE(c.strata.freePitchBox->itemText(0), QStringLiteral("0,10,20,30,40,50,70"));
    QCOMPARE(c.strata.freePitchBox->itemText(3), QStringLiteral("0,10,30,50,100,150,200,250,300"));
    QCOMPARE(c.strata.freePitchBox->currentText(), QStringLiteral("0,10,20,30,40,50,70"));

    // leaving the box empty changes nothing
    focus(c.strata.freePitchBox);
    // An empty text is refused by PromotePreset, so leaving the box must not put a blank line at
    // the top of the list.
    c.strata.freePitchBox->clearEditText();
    focus(c.strata.nMaxBox);
    QCOMPARE(s.state.doc.presets()[0], std::string("0,10,20,30,40,50,70"));

    // the start of a preset is kept as typed, not completed from the list
    focus(c.strata.freePitchBox);
    // This is the start of "0,4,10,30,50", so a completing box would fill in the rest. Kept as
    // typed, it is a new entry and goes to the top when the box is left.
    QTest::keyClicks(c.strata.freePitchBox, QStringLiteral("0,4"));
    QCOMPARE(s.p().Strata[0].FreePitch, std::string("0,4"));
    focus(c.strata.nMaxBox);
    QCOMPARE(s.state.doc.presets()[0], std::string("0,4"));
}

// The inputs of the liquefaction check: what is typed is what the project
// holds, an emptied box leaves the value not given, and each box shows the
// value of its own stratum, boring or project.
void TestMainWindow::liquefactionInputsBound() {
    using Value = std::function<std::optional<double>(const NchiProject&)>;
    // One input with its box and the place in the project it must reach. The value is optional, so
    // that not given stays apart from a typed zero.
    struct Row {
        const char* name;
        int tab;
        std::function<QLineEdit*(const Controls&)> box;
        const char* typed;
        Value value;
        // Compared with ==, so the value must be kept as a double all the way. 0.075 passed
        // through a float would no longer be equal.
        double expected;
        const char* shown;  // once the box is left
    };
    // the stratum boxes edit the selected stratum, here the third (row 2)
    const std::vector<Row> rows = {
        {"γt", 1, [](const Controls& c) { return c.strata.gammaTBox; }, "17.5",
         [](const NchiProject& p) { return p.Strata[2].GammaT; }, 17.5, "17.5"},
        {"γsat", 1, [](const Controls& c) { return c.strata.gammaSatBox; }, "20",
         [](const NchiProject& p) { return p.Strata[2].GammaSat; }, 20.0, "20.0"},
        {"Fc", 1, [](const Controls& c) { return c.strata.fcBox; }, "12.5",
         [](const NchiProject& p) { return p.Strata[2].Fc; }, 12.5, "12.5"},
        {"D50 (three decimals kept)", 1, [](const Controls& c) { return c.strata.d50Box; }, "0.075",
         [](const NchiProject& p) { return p.Strata[2].D50; }, 0.075, "0.075"},
        {"hw of row 4", 0, [](const Controls& c) { return c.borings.waterDepthBoxes[3]; }, "2.5",
         [](const NchiProject& p) { return p.Borings[3].WaterDepth; }, 2.5, "2.50"},
        {"khgL", 2, [](const Controls& c) { return c.header.khgBox; }, "0.175",
         [](const NchiProject& p) { return p.Khg; }, 0.175, "0.175"},
    };
    for (const Row& row : rows) {
        Session s;
        s.c().tabs->setCurrentIndex(row.tab);
        // The value readers of the stratum rows look at Strata[2], so row 2 has to be the selected
        // one. It makes no difference to the rows on the other tabs.
        s.doc().set(FieldId::CurStratumRow, 0, 2);
        s.markSaved();
        QLineEdit* box = row.box(s.c());
        // Both sides start blank. Otherwise a value that was there before could pass for the typed
        // one.
        QVERIFY2(box->text().isEmpty() && !row.value(s.p()), row.name);
        typeInto(box, QString::fromUtf8(row.typed));
        // Checked before the box is left: the project already holds the typed value.
        QVERIFY2(row.value(s.p()) == row.expected, row.name);
        QVERIFY2(s.p().ProjectDirty == 1, row.name);
        focus(s.c().figureTitleBox);
        // Leaving settles the form of the text, "20" becoming "20.0" and "2.5" becoming "2.50",
        // while the value in the project stays the same.
        QVERIFY2(box->text() == QString::fromUtf8(row.shown), qPrintable(box->text()));
        QVERIFY2(row.value(s.p()) == row.expected, row.name);
        // emptied: not given again
        focus(box);
        // Deleting by key takes the path a user takes. The value must go back to not given and not
        // to 0, which would be a real input.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        focus(s.c().figureTitleBox);
        QVERIFY2(!row.value(s.p()) && box->text().isEmpty(), row.name);
    }

    Session s;
    const Controls& c = s.c();
    // a blank unit weight shows the value the check uses in its place
    QCOMPARE(c.strata.gammaTBox->placeholderText(), QStringLiteral("18.0"));
    QCOMPARE(c.strata.gammaSatBox->placeholderText(), QStringLiteral("19.0"));
    // the boxes follow the selected stratum and the boring page
    s.edit([](NchiProject& p, AppSettings&) {
        // Index 11 is row 1 of the second stratum page and boring 12 is row 2 of the second boring
        // page, hence the rows used below.
        p.Strata[0].Fc = 30.0;
        p.Strata[11].Fc = 5.0;
        p.Borings[12].WaterDepth = 1.25;
    });
    s.c().tabs->setCurrentIndex(1);
    QCOMPARE(c.strata.fcBox->text(), QStringLiteral("30.0"));
    // The page is turned first and the row chosen after it, since row 1 means stratum 1 on one
    // page and stratum 11 on the other.
    c.strata.stratumPageButtons[1]->click();
    focus(c.strata.stratumNameBoxes[1]);
    QCOMPARE(c.strata.fcBox->text(), QStringLiteral("5.0"));
    s.c().tabs->setCurrentIndex(0);
    // On the first page this row is slot 3, which has no depth. After paging, the same box must
    // show the 1.25 of slot 13.
    QCOMPARE(c.borings.waterDepthBoxes[2]->text(), QString());
    c.borings.boringPageButtons[1]->click();
    QCOMPARE(c.borings.waterDepthBoxes[2]->text(), QStringLiteral("1.25"));
    // the earthquake type: タイプⅡ is 2, タイプⅠ 1
    s.c().tabs->setCurrentIndex(2);
    QVERIFY(c.header.quakeTypeButtons[0]->isChecked());
    s.markSaved();
    c.header.quakeTypeButtons[1]->click();
    QCOMPARE(s.p().EarthquakeType, 2);
    QCOMPARE(s.p().ProjectDirty, 1);
    // Now the other way round: a change in the project has to move the checked button. The type is
    // the button's index plus one.
    s.edit([](NchiProject& p, AppSettings&) { p.EarthquakeType = 1; });
    QVERIFY(c.header.quakeTypeButtons[0]->isChecked());
}

// A delivered exchange file named in the table fills a blank groundwater
// depth with its shallowest level and shows every level it records.
void TestMainWindow::groundwaterFromExchangeFile() {
    // BED0002 records 0.80, 1.27, 2.65 and 2.90 m
    const QString file = QStringLiteral(NCHI_SHARED_DELIVERY "/18000210542031650/BORING/DATA/BED0002.XML");
    // The delivered files are not needed to build the tests, so the test is skipped where they are
    // absent.
    if (!QFileInfo::exists(file)) QSKIP("the delivered sets are not at " NCHI_SHARED_DELIVERY);
    Session s;
    const Controls& c = s.c();
    typeInto(c.borings.nFileBoxes[0], file);
    // The file is read once the box is left. Of its four levels the shallowest, 0.80, becomes the
    // depth.
    focus(c.figureTitleBox);
    QCOMPARE(s.p().Borings[0].WaterDepth, std::optional<double>(0.8));
    QCOMPARE(c.borings.waterDepthBoxes[0]->text(), QStringLiteral("0.80"));
    for (const char* level : {"GL-0.80m", "GL-1.27m", "GL-2.65m", "GL-2.90m"})
        QVERIFY2(c.borings.waterDepthBoxes[0]->toolTip().contains(QString::fromUtf8(level)), qPrintable(c.borings.waterDepthBoxes[0]->toolTip()));
    // The label with the levels belongs to the boring whose depth box has the focus, so that box
    // is entered first.
    focus(c.borings.waterDepthBoxes[0]);
    QVERIFY2(c.borings.waterLevelsLabel->text().contains(QStringLiteral("GL-1.27m")), qPrintable(c.borings.waterLevelsLabel->text()));

    // emptied by the engineer, it stays empty while the file stays
    c.borings.waterDepthBoxes[0]->clear();
    // Passes through the path box again without changing the path. Filling the depth at each
    // leaving would bring back the value just removed.
    focus(c.borings.nFileBoxes[0]);
    focus(c.figureTitleBox);
    QVERIFY(!s.p().Borings[0].WaterDepth);
    // a depth given is kept when a file is named
    s.edit([](NchiProject& p, AppSettings&) { p.Borings[1].WaterDepth = 3.0; });
    s.chooser.files.push_back(file);
    focus(c.borings.nFileBoxes[1]);
    c.borings.nFileBrowseButton->click();
    QCOMPARE(s.p().Borings[1].WaterDepth, std::optional<double>(3.0));
    // a file chosen for a blank slot fills it
    s.chooser.files.push_back(file);
    focus(c.borings.stratumFileBoxes[2]);
    // This time the path goes into the stratum column, so either of the two columns can supply the
    // depth.
    c.borings.stratumFileBrowseButton->click();
    QCOMPARE(s.p().Borings[2].WaterDepth, std::optional<double>(0.8));
}

// An open liquefaction preview is drawn again with each input typed.
void TestMainWindow::liquefactionPreviewFollowsInputs() {
    Session s;
    OpenProjectFile(s.state, *s.window, s.chooser, std::string(NCHI_EXAMPLES) + "/河川改修.TVG");
    s.markSaved();
    const OutputKind kind = LiquefactionOutputKind();
    s.window->menuItem(QString::fromStdString(kind.MenuName))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* preview = previewOf(s, kind);
    QVERIFY(preview);
    // Runs the waiting events first, so the redraw is done, and then asks the preview for its
    // output anew. Do not keep the returned reference across a later edit. The cast to a reference
    // throws if the preview holds another kind of output.
    auto shown = [&]() -> const LiquefactionResult& {
        QApplication::processEvents();
        return dynamic_cast<const LiquefactionOutput&>(*preview->output()).result();
    };
    // The starting values differ from those entered below, so each later check proves that a
    // redraw took place.
    QCOMPARE(shown().EarthquakeType, 1);
    QVERIFY(!shown().Khg);

    // typed on the main window, in front again
    s.window->activateWindow();
    QApplication::setActiveWindow(s.window.get());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    const Controls& c = s.c();
    s.c().tabs->setCurrentIndex(2);
    c.header.quakeTypeButtons[1]->click();
    QCOMPARE(shown().EarthquakeType, 2);
    typeInto(c.header.khgBox, QStringLiteral("0.25"));
    QCOMPARE(shown().Khg, std::optional<double>(0.25));
    // the first boring's water, and the Fc of As1 (the third stratum)
    s.c().tabs->setCurrentIndex(0);
    typeInto(c.borings.waterDepthBoxes[0], QStringLiteral("1.5"));
    QCOMPARE(shown().Borings[0].WaterDepth, std::optional<double>(1.5));
    s.c().tabs->setCurrentIndex(1);
    focus(c.strata.stratumNameBoxes[2]);
    typeInto(c.strata.fcBox, QStringLiteral("15"));
    const auto& tests = shown().Borings[0].Tests;
    // Looks for one test in the layer that carries the new Fc and was also assessed, so the value
    // is known to have reached the calculation.
    QVERIFY(std::any_of(tests.begin(), tests.end(), [](const LiquefactionTest& t) {
        return t.Layer == "As1" && t.In.Fc.Value == 15.0 && t.Assessed;
    }));
    QCOMPARE(s.p().ProjectDirty, 1);
}

// A delivered project opened with nothing entered (no khgL, no region
// class, no Fc) is not judged: every boring says 判定不能, none a class.
// NCHI_LIQUEFACTION_SHOT_DIR: pictures of the window's tabs and the preview.
void TestMainWindow::deliveredProjectWithNothingEnteredIsNotJudged() {
    const QString root = QStringLiteral(NCHI_TEST_DATA "/../../../shared/boring-xml/delivery");
    if (!QDir(root).exists()) QSKIP("the delivered sets (../shared/boring-xml/delivery) are not beside the repository");
    Delivery d;
    QVERIFY(ReadDelivery(QDir(root).filePath(QStringLiteral("18000134652001719/BORING")).toStdString(), d));
    Session s;
    const NchiProject delivered = ProjectFromDelivery(d, ChooseBorings(d));
    // Replaces the whole project inside one edit, so the window learns of the change as it would
    // of any other.
    s.edit([&](NchiProject& p, AppSettings&) { p = delivered; });
    const OutputKind kind = LiquefactionOutputKind();
    s.window->menuItem(QString::fromStdString(kind.MenuName))->trigger();
    QApplication::processEvents();
    PagePreviewWindow* preview = previewOf(s, kind);
    QVERIFY(preview);
    // A reference into the preview's output, used up to the end of the loop below. The entries
    // typed for the pictures come after that.
    const LiquefactionResult& r = dynamic_cast<const LiquefactionOutput&>(*preview->output()).result();
    // Without this an empty result would pass, as the loop would have nothing to check.
    QVERIFY(r.Borings.size() > 5);
    for (const LiquefactionBoring& b : r.Borings) {
        // PL has to be absent and not 0, because 0 would read as a calculated result. The risk
        // text names the missing khgL as the reason.
        QVERIFY2(b.Unjudgeable && !b.PL, b.Boring.c_str());
        QCOMPARE(b.Risk, std::string("判定不能（khgL未入力）"));
    }
    // Without the variable the test is over here. What follows saves pictures to look at and
    // checks nothing.
    if (const QString dir = qEnvironmentVariable("NCHI_LIQUEFACTION_SHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(100);
        preview->grab().save(QDir(dir).filePath(QStringLiteral("preview.png")));
        s.window->activateWindow();
        for (const auto& [tab, name] : {std::pair{0, "borings-tab.png"}, {1, "strata-tab.png"}, {2, "header-tab.png"}}) {
            s.c().tabs->setCurrentIndex(tab);
            QTest::qWait(300);
            s.window->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
        }
        // a value refused: letters in 地下水位, γsat lighter than water
        s.c().tabs->setCurrentIndex(0);
        typeInto(s.c().borings.waterDepthBoxes[0], QStringLiteral("abc"));
        QTest::qWait(50);
        s.window->grab().save(QDir(dir).filePath(QStringLiteral("refused-water.png")));
        s.c().tabs->setCurrentIndex(1);
        focus(s.c().strata.stratumNameBoxes[2]);
        typeInto(s.c().strata.gammaSatBox, QStringLiteral("5"));
        QTest::qWait(50);
        s.window->grab().save(QDir(dir).filePath(QStringLiteral("refused-gamma.png")));
    }
}

// The new inputs on the tabs: 洪積層 ticked by the stratum symbol until the
// engineer decides, NP beside Ip, the level of the tests per boring, the
// edition and the region class of its classes.
void TestMainWindow::designInputsOfTheLiquefactionCheck() {
    // The state and the chooser are declared before the tabs that refer to them, so they are
    // destroyed after them.
    AppState state;
    ProjectDocument& doc = state.doc;
    FakeChooser chooser;
    BoringsTab borings(doc, chooser);
    StrataTab strata(doc, chooser);
    HeaderFooterTab header(doc);
    doc.set(FieldId::CurStratumRow, 0, 0);
    doc.set(FieldId::StratumName, 0, std::string("Ds"));
    QVERIFY(strata.controls().diluvialCheck->isChecked());
    QCOMPARE(doc.project().Strata[0].Diluvial, -1);  // as the name says, nothing stored
    // The click takes away the tick that the name Ds had given, and stores 0. -1 means that the
    // name decides, while 0 is the engineer's own no.
    strata.controls().diluvialCheck->click();
    QCOMPARE(doc.project().Strata[0].Diluvial, 0);
    doc.set(FieldId::StratumName, 0, std::string("As"));
    QVERIFY(!strata.controls().diluvialCheck->isChecked());
    strata.controls().ipNonPlasticCheck->click();
    QCOMPARE(doc.project().Strata[0].IpNonPlastic, 1);
    // setText sends textChanged but not textEdited, so this passes because the box is bound to any
    // change of its text, with neither focus nor keys needed.
    strata.controls().d10Box->setText(QStringLiteral("0.05"));
    QCOMPARE(doc.project().Strata[0].D10, std::optional<double>(0.05));

    borings.controls().surveyWaterBoxes[1]->setText(QStringLiteral("3.5"));
    QCOMPARE(doc.project().Borings[1].SurveyWaterDepth, std::optional<double>(3.5));

    const HeaderFooterTab::Controls& h = header.controls();
    QVERIFY(h.editionButtons[0]->isChecked());  // 2017 unless chosen
    QCOMPARE(h.regionClassBox->count(), 6);     // blank, A1, A2, B1, B2, C
    h.regionClassBox->setCurrentIndex(h.regionClassBox->findText(QStringLiteral("B1")));
    // Setting the index from code does not send textActivated, the signal of a choice by the user,
    // so it is sent by hand.
    emit h.regionClassBox->textActivated(QStringLiteral("B1"));
    QCOMPARE(doc.project().RegionClass, std::string("B1"));
    h.editionButtons[1]->click();
    QCOMPARE(doc.project().CodeEdition, 2012);
    // 2012's classes, and the class held (of 2017) kept in the list to be seen
    QVERIFY(h.regionClassBox->findText(QStringLiteral("A")) >= 0);
    // B1 is not a class of the newly chosen edition. Dropping it from the box would hide what the
    // project still holds.
    QCOMPARE(h.regionClassBox->currentText(), QStringLiteral("B1"));
}

// Each tab shows the document and writes its edits back by itself: built
// on a document alone, without the main window.
void TestMainWindow::tabsStandAlone() {
    AppState state;
    ProjectDocument& doc = state.doc;
    FakeChooser chooser;
    BoringsTab borings(doc, chooser);
    StrataTab strata(doc, chooser);
    HeaderFooterTab header(doc);

    // shown as the document changes
    doc.set(FieldId::BoringPage, 0, 1);
    // The index counts slots, not rows: 12 is row 2 of the page set just before, and its label
    // reads 13.
    doc.set(FieldId::BoringNFile, 12, std::string("/d/b-13.nch"));
    QCOMPARE(borings.controls().nFileBoxes[2]->text(), QStringLiteral("/d/b-13.nch"));
    QCOMPARE(borings.controls().rowLabels[2]->text(), QStringLiteral("(1&3)"));
    doc.set(FieldId::CurStratumRow, 0, 2);
    // The aspect tells the document which part was changed, and the strata tab has to pick up the
    // new Fc from it.
    doc.edit(kAspectStrata, [](NchiProject& p, AppSettings&) { p.Strata[2].Fc = 30.0; });
    QCOMPARE(strata.controls().fcBox->text(), QStringLiteral("30.0"));
    QVERIFY(strata.controls().stratumRowButtons[2]->isChecked());
    doc.set(FieldId::EarthquakeType, 0, 2);
    QVERIFY(header.controls().quakeTypeButtons[1]->isChecked());

    // edits written back, and the project marked changed
    doc.markSaved();
    // The box is row 2 on the second page, so the depth must be stored in slot 12, although the
    // tab alone, with no window, knows the page.
    borings.controls().waterDepthBoxes[2]->setText(QStringLiteral("1.5"));
    QCOMPARE(state.project().Borings[12].WaterDepth, std::optional<double>(1.5));
    strata.controls().d50Box->setText(QStringLiteral("0.075"));
    QCOMPARE(state.project().Strata[2].D50, std::optional<double>(0.075));
    // Type 2 was set above, so going back to button 0 is a real change.
    header.controls().quakeTypeButtons[0]->click();
    QCOMPARE(state.project().EarthquakeType, 1);
    QCOMPARE(state.project().ProjectDirty, 1);
}

// Supplies main with the QApplication that the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
