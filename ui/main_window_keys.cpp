// The Enter and arrow chains of the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/header_footer_tab.h"
#include "ui/main_window.h"
#include "ui/key_chains.h"

namespace nchi {

// Registers which control takes the focus on Enter, the arrows and Shift with an arrow, and which
// boxes select their text on being entered. The rules go into the KeyChains object behind keys_,
// so that object and the controls in c_ must exist before the call. Many targets are fixed
// widgets; some are lambdas that look at the current tab, row or class mode when they run, because
// the right target changes while the window is open. Each block covers one group of controls, and
// header_ adds its own rules last.
void MainWindow::installKeyChains() {
    KeyChains& k = *keys_;
    using M = Move;
    using OnFocus = KeyChains::OnFocus;
    Controls& c = c_;
    auto stay = KeyChains::Target();  // consume the key, keep the focus

    // text boxes select their whole text when they get the focus
    std::vector<QWidget*> selectAll{c.figureTitleBox, c.classWidthBox, c.classMaxBox, c.nMaxBox};
    for (int i = 0; i < 2; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(c.spacingBoxes[i]), static_cast<QWidget*>(c.marginBoxes[i])})
            selectAll.push_back(w);
    }
    for (int r = 0; r < 10; ++r) {
        selectAll.push_back(c.nFileBoxes[r]);
        selectAll.push_back(c.stratumFileBoxes[r]);
        selectAll.push_back(c.stratumNameBoxes[r]);
        selectAll.push_back(c.TxbWater[r]);
    }
    for (QWidget* w : {c.TxbGammaT, c.TxbGammaSat, c.TxbFc, c.TxbD50}) selectAll.push_back(w);
    for (QWidget* w : selectAll) k.setFocusBehaviour(w, OnFocus::SelectAll);
    k.setFocusBehaviour(c.freePitchBox, OnFocus::CaretAtStart);

    // figure title
    auto byTab = [this](QWidget* t0, QWidget* t1) {
        // The tab is read inside the lambda, not at installation, so one rule on the title box
        // serves two tabs: Down leads to the first title position button on tab 0 and to the first
        // stratum name on tab 1. For other tabs the lambda yields null.
        return KeyChains::Target([this, t0, t1]() -> QWidget* {
            switch (c_.tabs->currentIndex()) {
            case 0: return t0;
            case 1: return t1;
            default: return nullptr;
            }
        });
    };
    k.add(c.figureTitleBox, {M::Enter, M::Down}, byTab(c.titlePositionButtons[0], c.stratumNameBoxes[0]));
    k.add(c.figureTitleBox, M::Up, byTab(c.marginBoxes[1], c.stratumNameBoxes[9]));

    // boring file list
    for (int r = 0; r < 10; ++r) {
        // Enter reads the list row by row: nFileBoxes[0], stratumFileBoxes[0], nFileBoxes[1] and
        // so on. From stratumFileBoxes[9], (9 + 1) % 10 = 0 leads back to the top.
        k.add(c.nFileBoxes[r], M::Enter, c.stratumFileBoxes[r]);
        k.add(c.nFileBoxes[r], M::Up, r > 0 ? static_cast<QWidget*>(c.nFileBoxes[r - 1]) : c.marginBoxes[1]);
        // Down runs through one column and then the other: nFileBoxes[9] leads to
        // stratumFileBoxes[0], and stratumFileBoxes[9] back to nFileBoxes[0]. Up is the reverse,
        // except that nFileBoxes[0] leaves the list for the second margin box.
        k.add(c.nFileBoxes[r], M::Down, r < 9 ? c.nFileBoxes[r + 1] : c.stratumFileBoxes[0]);
        k.add(c.nFileBoxes[r], M::ShiftLeft, c.stratumFileBoxes[r]);
        k.add(c.nFileBoxes[r], M::ShiftRight, c.stratumFileBoxes[r]);
        k.add(c.stratumFileBoxes[r], M::Enter, c.nFileBoxes[(r + 1) % 10]);
        k.add(c.stratumFileBoxes[r], M::Up, r > 0 ? c.stratumFileBoxes[r - 1] : c.nFileBoxes[9]);
        k.add(c.stratumFileBoxes[r], M::Down, r < 9 ? c.stratumFileBoxes[r + 1] : c.nFileBoxes[0]);
        k.add(c.stratumFileBoxes[r], M::ShiftLeft, c.nFileBoxes[r]);
        k.add(c.stratumFileBoxes[r], M::ShiftRight, c.nFileBoxes[r]);
    }

    // the groundwater depths: a column of their own
    for (int r = 0; r < 10; ++r) {
        k.add(c.TxbWater[r], M::Enter, c.TxbWater[(r + 1) % 10]);
        k.add(c.TxbWater[r], M::Down, c.TxbWater[(r + 1) % 10]);
        // Stepping back adds 9 instead of subtracting 1, because a negative operand gives a
        // negative remainder in C++: from row 0, (0 + 9) % 10 = 9, while (0 - 1) % 10 would index
        // -1.
        k.add(c.TxbWater[r], M::Up, c.TxbWater[(r + 9) % 10]);
        k.add(c.TxbWater[r], M::ShiftLeft, c.stratumFileBoxes[r]);
    }

    // tab 0 settings
    for (int i = 0; i < 6; ++i) {
        QWidget* w = c.titlePositionButtons[i];
        // Buttons 0 to 2 lie above 3 to 5, so Up and Down change the index by 3: Down from 1 gives
        // 4, and Down from 4 leaves for the direction buttons. Left and Right follow the index
        // past the row end, so Right from 2 gives 3. The casts give both branches of a conditional
        // a common pointer type.
        k.add(w, M::Up, i <= 2 ? static_cast<QWidget*>(c.figureTitleBox) : c.titlePositionButtons[i - 3]);
        k.add(w, M::Down, i >= 3 ? static_cast<QWidget*>(c.directionButtons[0]) : c.titlePositionButtons[i + 3]);
        k.add(w, M::Left, i == 0 ? static_cast<QWidget*>(c.figureTitleBox) : c.titlePositionButtons[i - 1]);
        k.add(w, M::Right, i == 5 ? c.directionButtons[0] : c.titlePositionButtons[i + 1]);
    }
    for (int i = 0; i < 2; ++i) {
        k.add(c.directionButtons[i], M::Up, c.titlePositionButtons[3]);
        k.add(c.directionButtons[i], M::Down, c.spacingBoxes[0]);
        k.add(c.directionButtons[i], M::Left, c.directionButtons[1 - i]);
        k.add(c.directionButtons[i], M::Right, c.directionButtons[1 - i]);
        // Enter visits both spacing boxes, then both margin boxes, then the boring list. Down goes
        // straight to the first box of the next pair.
        k.add(c.spacingBoxes[i], M::Enter, i == 0 ? c.spacingBoxes[1] : c.marginBoxes[0]);
        k.add(c.spacingBoxes[i], M::Up, c.directionButtons[0]);
        k.add(c.spacingBoxes[i], M::Down, c.marginBoxes[0]);
        k.add(c.spacingBoxes[i], M::ShiftLeft, c.spacingBoxes[1 - i]);
        k.add(c.spacingBoxes[i], M::ShiftRight, c.spacingBoxes[1 - i]);
        k.add(c.marginBoxes[i], M::Enter, i == 0 ? c.marginBoxes[1] : c.nFileBoxes[0]);
        k.add(c.marginBoxes[i], M::Up, c.spacingBoxes[0]);
        k.add(c.marginBoxes[i], M::Down, c.nFileBoxes[0]);
        for (M m : {M::Left, M::Right, M::ShiftLeft, M::ShiftRight}) k.add(c.marginBoxes[i], m, c.marginBoxes[1 - i]);
    }

    // tab 1 stratum settings
    auto pitchEntry = [this](int r) {
        // The class mode of the row's stratum is looked up when the key is used, since
        // setPitchEnabling disables the box that the mode does not need and a disabled widget
        // cannot take the focus.
        return KeyChains::Target([this, r]() -> QWidget* {
            return ChoiceOf(stratumSetting(stratumIndex(r)).PitchMode, 1) == 0 ? static_cast<QWidget*>(c_.classWidthBox) : c_.freePitchBox;
        });
    };
    for (int r = 0; r < 10; ++r) {
        k.add(c.stratumNameBoxes[r], M::Enter, pitchEntry(r));
        // Only the shifted arrows are registered here, as a combo box steps through its own items
        // with plain Up and Down. The ring stays within the ten rows shown: from row 9 it returns
        // to row 0 without turning the page.
        k.add(c.stratumNameBoxes[r], M::ShiftUp, c.stratumNameBoxes[(r + 9) % 10]);
        k.add(c.stratumNameBoxes[r], M::ShiftDown, c.stratumNameBoxes[(r + 1) % 10]);
    }
    k.add(c.classWidthBox, M::Enter, c.classMaxBox);
    k.add(c.classWidthBox, M::Up, c.ignoreZeroPenCheck);
    k.add(c.classWidthBox, M::Down, c.nMaxBox);
    // The class boxes are shared by the strata, so the way back depends on the selection.
    // CurStratumRow is used directly as an index and has to lie in 0 to 9.
    k.add(c.classWidthBox, M::ShiftLeft, KeyChains::Target([this] {
              return static_cast<QWidget*>(c_.stratumNameBoxes[p().CurStratumRow]);
          }));
    k.add(c.classWidthBox, M::ShiftRight, c.classMaxBox);
    k.add(c.classMaxBox, M::Enter, c.nMaxBox);
    k.add(c.classMaxBox, M::Up, c.ignoreZeroPenCheck);
    k.add(c.classMaxBox, M::Down, c.nMaxBox);
    k.add(c.classMaxBox, M::ShiftLeft, c.classWidthBox);
    k.add(c.classMaxBox, M::ShiftRight, c.nMaxBox);
    k.add(c.freePitchBox, M::Enter, c.barWidthButtons[0]);
    k.add(c.freePitchBox, M::ShiftUp, c.pitchModeButtons[1]);
    k.add(c.freePitchBox, M::ShiftDown, c.barWidthButtons[0]);
    // with equal classes the free list is disabled: Up goes to the class
    // maximum, the nearest box above
    auto aboveBar = KeyChains::Target([this]() -> QWidget* {
        return c_.freePitchBox->isEnabled() ? static_cast<QWidget*>(c_.freePitchBox) : c_.classMaxBox;
    });
    // With equal classes Up skips the bar width buttons and goes straight to the class width; with
    // free classes it stops at the first bar width button.
    auto aboveScales = KeyChains::Target([this]() -> QWidget* {
        return ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0 ? static_cast<QWidget*>(c_.classWidthBox) : c_.barWidthButtons[0];
    });
    for (int i = 0; i < 2; ++i) {
        k.add(c.barWidthButtons[i], M::Up, aboveBar);
        k.add(c.barWidthButtons[i], M::Down, c.scaleChecks[0]);
        k.add(c.barWidthButtons[i], M::Left, c.barWidthButtons[1 - i]);
        k.add(c.barWidthButtons[i], M::Right, c.barWidthButtons[1 - i]);
        k.add(c.scaleChecks[i], M::Up, aboveScales);
        k.add(c.scaleChecks[i], M::Down, c.nMaxBox);
        k.add(c.scaleChecks[i], M::Left, c.scaleChecks[1 - i]);
        k.add(c.scaleChecks[i], M::Right, c.scaleChecks[1 - i]);
    }
    k.add(c.nMaxBox, M::Enter, c.ignoreZeroPenCheck);
    k.add(c.nMaxBox, M::Up, c.scaleChecks[0]);
    k.add(c.nMaxBox, M::Down, c.ignoreZeroPenCheck);
    const std::array<QLineEdit*, 4> soil{c.TxbGammaT, c.TxbGammaSat, c.TxbFc, c.TxbD50};
    for (size_t i = 0; i < soil.size(); ++i) {
        k.add(soil[i], M::Enter, soil[(i + 1) % soil.size()]);
        k.add(soil[i], M::Down, soil[(i + 1) % soil.size()]);
        // The size is added before 1 is taken off, so the unsigned index cannot wrap below zero:
        // from TxbGammaT, (0 + 4 - 1) % 4 = 3, which is TxbD50.
        k.add(soil[i], M::Up, soil[(i + soil.size() - 1) % soil.size()]);
    }

    // Enter is consumed in the remaining controls of the window too
    for (QWidget* w : std::initializer_list<QWidget*>{c.reduceModeButtons[0], c.reduceModeButtons[1], c.yAxisButtons[0],
                                                      c.yAxisButtons[1], c.yAxisButtons[2], c.stDevButtons[0],
                                                      c.stDevButtons[1], c.typicalNCheck, c.ignoreZeroPenCheck,
                                                      c.pitchModeButtons[0], c.pitchModeButtons[1], c.scaleChecks[0],
                                                      c.scaleChecks[1]})
        k.consumeEnter(w);
    header_->installKeyChains(k);
}

}  // namespace nchi
