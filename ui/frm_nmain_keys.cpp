// The Enter and arrow chains of the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/frm_nmain.h"
#include "ui/key_chains.h"

namespace nchi {

// Registers which control gets the focus on Enter and on the arrow keys, and how text boxes treat
// their content when focused. Fixed targets are passed as widget pointers. Targets that depend on
// the open tab, the pitch mode or a stored position are passed as functions, because those values
// change after this has run. The pointers in c_ are copied into the chains, so the tabs must be
// built before this is called, and a control replaced later would leave its chains pointing at the
// old one.
void FrmNmain::installKeyChains() {
    KeyChains& k = *keys_;
    using M = Move;
    using OnFocus = KeyChains::OnFocus;
    Controls& c = c_;
    auto stay = KeyChains::Target();  // consume the key, keep the focus

    // text boxes select their whole text when they get the focus
    std::vector<QWidget*> selectAll{c.Text1, c.TxbHisWid, c.TxbHisMax, c.TxtNMax, c.TxbFketa, c.TxbTketa};
    for (int i = 0; i < 2; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(c.TxbPitch[i]), static_cast<QWidget*>(c.TxbMergin[i]),
                           static_cast<QWidget*>(c.TxbHeader[i]), static_cast<QWidget*>(c.TxbVctl[i]),
                           static_cast<QWidget*>(c.TxbHdSz[i])})
            selectAll.push_back(w);
    }
    for (int r = 0; r < 10; ++r) {
        selectAll.push_back(c.TxbNfile[r]);
        selectAll.push_back(c.TxbCLfile[r]);
        selectAll.push_back(c.CmbFrmName[r]);
        selectAll.push_back(c.TxbWater[r]);
    }
    for (QWidget* w : {c.TxbGammaT, c.TxbGammaSat, c.TxbFc, c.TxbD50, c.TxbKhg}) selectAll.push_back(w);
    for (QWidget* w : selectAll) k.setFocusBehaviour(w, OnFocus::SelectAll);
    // The free pitch box starts with its caret at the front and nothing selected, so the first key
    // typed adds to the text instead of replacing it.
    k.setFocusBehaviour(c.CmbFreePit, OnFocus::CaretAtStart);

    // figure title
    auto byTab = [this](QWidget* t0, QWidget* t1) {
        // Text1 leads into whichever tab is open, so the index is read inside the function and not
        // when the chain is built. Index 0 gives t0, index 1 gives t1, and the header tab gives no
        // widget.
        return KeyChains::Target([this, t0, t1]() -> QWidget* {
            switch (c_.SSTab1->currentIndex()) {
            case 0: return t0;
            case 1: return t1;
            default: return nullptr;
            }
        });
    };
    k.add(c.Text1, {M::Enter, M::Down}, byTab(c.OptZumPos[0], c.CmbFrmName[0]));
    k.add(c.Text1, M::Up, byTab(c.TxbMergin[1], c.CmbFrmName[9]));

    // boring file list
    for (int r = 0; r < 10; ++r) {
        // Enter zigzags through the rows: TxbNfile[0], TxbCLfile[0], TxbNfile[1] and so on.
        k.add(c.TxbNfile[r], M::Enter, c.TxbCLfile[r]);
        k.add(c.TxbNfile[r], M::Up, r > 0 ? static_cast<QWidget*>(c.TxbNfile[r - 1]) : c.TxbMergin[1]);
        // Up and Down stay in one column and run on into the other: below TxbNfile[9] comes
        // TxbCLfile[0], and above TxbCLfile[0] comes TxbNfile[9].
        k.add(c.TxbNfile[r], M::Down, r < 9 ? c.TxbNfile[r + 1] : c.TxbCLfile[0]);
        k.add(c.TxbNfile[r], M::ShiftLeft, c.TxbCLfile[r]);
        k.add(c.TxbNfile[r], M::ShiftRight, c.TxbCLfile[r]);
        // The modulo closes the loop: from row 9, (9 + 1) % 10 = 0 leads back to the first file
        // box.
        k.add(c.TxbCLfile[r], M::Enter, c.TxbNfile[(r + 1) % 10]);
        k.add(c.TxbCLfile[r], M::Up, r > 0 ? c.TxbCLfile[r - 1] : c.TxbNfile[9]);
        k.add(c.TxbCLfile[r], M::Down, r < 9 ? c.TxbCLfile[r + 1] : c.TxbNfile[0]);
        k.add(c.TxbCLfile[r], M::ShiftLeft, c.TxbNfile[r]);
        k.add(c.TxbCLfile[r], M::ShiftRight, c.TxbNfile[r]);
    }

    // the groundwater depths: a column of their own
    for (int r = 0; r < 10; ++r) {
        k.add(c.TxbWater[r], M::Enter, c.TxbWater[(r + 1) % 10]);
        k.add(c.TxbWater[r], M::Down, c.TxbWater[(r + 1) % 10]);
        // Adding 9 steps back one row without a negative index: row 0 gives 9, row 5 gives 14 % 10
        // = 4.
        k.add(c.TxbWater[r], M::Up, c.TxbWater[(r + 9) % 10]);
        k.add(c.TxbWater[r], M::ShiftLeft, c.TxbCLfile[r]);
    }

    // tab 0 settings
    for (int i = 0; i < 6; ++i) {
        QWidget* w = c.OptZumPos[i];
        // The indexes follow the grid of two rows by three columns made in buildFigureTab, so the
        // button above is i - 3 and the one below i + 3. From button 1, Down goes to 4; from 4,
        // Down leaves the grid for OptDirct[0]. A change of the column count there has to be made
        // here too.
        k.add(w, M::Up, i <= 2 ? static_cast<QWidget*>(c.Text1) : c.OptZumPos[i - 3]);
        k.add(w, M::Down, i >= 3 ? static_cast<QWidget*>(c.OptDirct[0]) : c.OptZumPos[i + 3]);
        // Left and Right walk the six buttons in reading order across the row end, so Left from 3
        // goes to 2.
        k.add(w, M::Left, i == 0 ? static_cast<QWidget*>(c.Text1) : c.OptZumPos[i - 1]);
        k.add(w, M::Right, i == 5 ? c.OptDirct[0] : c.OptZumPos[i + 1]);
    }
    for (int i = 0; i < 2; ++i) {
        k.add(c.OptDirct[i], M::Up, c.OptZumPos[3]);
        k.add(c.OptDirct[i], M::Down, c.TxbPitch[0]);
        k.add(c.OptDirct[i], M::Left, c.OptDirct[1 - i]);
        k.add(c.OptDirct[i], M::Right, c.OptDirct[1 - i]);
        k.add(c.TxbPitch[i], M::Enter, i == 0 ? c.TxbPitch[1] : c.TxbMergin[0]);
        k.add(c.TxbPitch[i], M::Up, c.OptDirct[0]);
        k.add(c.TxbPitch[i], M::Down, c.TxbMergin[0]);
        k.add(c.TxbPitch[i], M::ShiftLeft, c.TxbPitch[1 - i]);
        k.add(c.TxbPitch[i], M::ShiftRight, c.TxbPitch[1 - i]);
        k.add(c.TxbMergin[i], M::Enter, i == 0 ? c.TxbMergin[1] : c.TxbNfile[0]);
        k.add(c.TxbMergin[i], M::Up, c.TxbPitch[0]);
        k.add(c.TxbMergin[i], M::Down, c.TxbNfile[0]);
        // The margin boxes change over on plain Left and Right as well as with Shift, while the
        // pitch boxes above register the Shift forms alone. With two boxes, 1 - i is the neighbour
        // on either side.
        for (M m : {M::Left, M::Right, M::ShiftLeft, M::ShiftRight}) k.add(c.TxbMergin[i], m, c.TxbMergin[1 - i]);
    }

    // tab 1 stratum settings
    auto pitchEntry = [this](int r) {
        // The mode is looked up for the stratum that row r shows at that moment, since paging puts
        // another stratum in the same row. The target has to be the box that setPitchEnabling
        // leaves enabled: the width for mode 0, otherwise the free list.
        return KeyChains::Target([this, r]() -> QWidget* {
            return ChoiceOf(stratumSetting(stratumIndex(r)).PitchMode, 1) == 0 ? static_cast<QWidget*>(c_.TxbHisWid) : c_.CmbFreePit;
        });
    };
    for (int r = 0; r < 10; ++r) {
        k.add(c.CmbFrmName[r], M::Enter, pitchEntry(r));
        // The vertical moves need Shift here, as plain Up and Down are what a combo box uses to
        // step through its own list.
        k.add(c.CmbFrmName[r], M::ShiftUp, c.CmbFrmName[(r + 9) % 10]);
        k.add(c.CmbFrmName[r], M::ShiftDown, c.CmbFrmName[(r + 1) % 10]);
    }
    k.add(c.TxbHisWid, M::Enter, c.TxbHisMax);
    k.add(c.TxbHisWid, M::Up, c.ChkNoOver);
    k.add(c.TxbHisWid, M::Down, c.TxtNMax);
    // Goes back to the name box of the selected row, read from the project when the key is
    // pressed.
    k.add(c.TxbHisWid, M::ShiftLeft, KeyChains::Target([this] {
              return static_cast<QWidget*>(c_.CmbFrmName[p().CurStratumRow]);
          }));
    k.add(c.TxbHisWid, M::ShiftRight, c.TxbHisMax);
    k.add(c.TxbHisMax, M::Enter, c.TxtNMax);
    k.add(c.TxbHisMax, M::Up, c.ChkNoOver);
    k.add(c.TxbHisMax, M::Down, c.TxtNMax);
    k.add(c.TxbHisMax, M::ShiftLeft, c.TxbHisWid);
    k.add(c.TxbHisMax, M::ShiftRight, c.TxtNMax);
    k.add(c.CmbFreePit, M::Enter, c.OptBarWid[0]);
    k.add(c.CmbFreePit, M::ShiftUp, c.OptHgmPit[1]);
    k.add(c.CmbFreePit, M::ShiftDown, c.OptBarWid[0]);
    // with equal classes the free list is disabled: Up goes to the class
    // maximum, the nearest box above
    auto aboveBar = KeyChains::Target([this]() -> QWidget* {
        return c_.CmbFreePit->isEnabled() ? static_cast<QWidget*>(c_.CmbFreePit) : c_.TxbHisMax;
    });
    // With equal classes Up skips the bar width buttons and lands on the class width; with free
    // classes it stops at the first bar width button.
    auto aboveScales = KeyChains::Target([this]() -> QWidget* {
        return ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0 ? static_cast<QWidget*>(c_.TxbHisWid) : c_.OptBarWid[0];
    });
    for (int i = 0; i < 2; ++i) {
        k.add(c.OptBarWid[i], M::Up, aboveBar);
        k.add(c.OptBarWid[i], M::Down, c.ChkRDCSc[0]);
        k.add(c.OptBarWid[i], M::Left, c.OptBarWid[1 - i]);
        k.add(c.OptBarWid[i], M::Right, c.OptBarWid[1 - i]);
        k.add(c.ChkRDCSc[i], M::Up, aboveScales);
        k.add(c.ChkRDCSc[i], M::Down, c.TxtNMax);
        k.add(c.ChkRDCSc[i], M::Left, c.ChkRDCSc[1 - i]);
        k.add(c.ChkRDCSc[i], M::Right, c.ChkRDCSc[1 - i]);
    }
    // The Enter chain of this tab ends at ChkNoOver, which is among the controls that consume
    // Enter at the end of this function.
    k.add(c.TxtNMax, M::Enter, c.ChkNoOver);
    k.add(c.TxtNMax, M::Up, c.ChkRDCSc[0]);
    k.add(c.TxtNMax, M::Down, c.ChkNoOver);
    const std::array<QLineEdit*, 4> soil{c.TxbGammaT, c.TxbGammaSat, c.TxbFc, c.TxbD50};
    for (size_t i = 0; i < soil.size(); ++i) {
        k.add(soil[i], M::Enter, soil[(i + 1) % soil.size()]);
        k.add(soil[i], M::Down, soil[(i + 1) % soil.size()]);
        // The size is added before subtracting because i is unsigned: for i = 0, (0 + 4 - 1) % 4 =
        // 3 wraps to the last box, where 0 - 1 would underflow.
        k.add(soil[i], M::Up, soil[(i + soil.size() - 1) % soil.size()]);
    }

    // tab 2 header, footer and other settings
    auto headerPos = KeyChains::Target([this] {
        // Enter goes to the button of the stored position, whereas Down and Shift+Right go to the
        // first button regardless of it. The limit of 2 fits the three buttons of the array.
        return static_cast<QWidget*>(c_.OptHdPos[ChoiceOf(p().HeaderPos, 2)]);
    });
    auto footerPos = KeyChains::Target([this] {
        return static_cast<QWidget*>(c_.OptFtPos[ChoiceOf(p().FooterPos, 2)]);
    });
    k.add(c.TxbHeader[0], M::Enter, headerPos);
    // Header and footer form a ring: Up from the header text reaches the footer size, and Up from
    // the footer text reaches the header size.
    k.add(c.TxbHeader[0], M::Up, c.TxbHdSz[1]);
    k.add(c.TxbHeader[0], M::Down, c.OptHdPos[0]);
    k.add(c.TxbHeader[0], M::ShiftLeft, c.TxbHdSz[1]);
    k.add(c.TxbHeader[0], M::ShiftRight, c.OptHdPos[0]);
    k.add(c.TxbHeader[1], M::Enter, footerPos);
    k.add(c.TxbHeader[1], M::Up, c.TxbHdSz[0]);
    k.add(c.TxbHeader[1], M::Down, c.OptFtPos[0]);
    k.add(c.TxbHeader[1], M::ShiftLeft, c.TxbHdSz[0]);
    k.add(c.TxbHeader[1], M::ShiftRight, c.OptFtPos[0]);
    for (int j = 0; j < 3; ++j) {
        k.add(c.OptHdPos[j], M::Enter, c.CmbHdFont[0]);
        k.add(c.OptFtPos[j], M::Enter, c.CmbHdFont[1]);
    }
    for (int i = 0; i < 2; ++i) {
        const auto pos = i == 0 ? headerPos : footerPos;
        k.add(c.TxbVctl[i], M::Enter, c.CmbHdFont[i]);
        k.add(c.TxbVctl[i], M::Up, c.TxbHeader[i]);
        k.add(c.TxbVctl[i], M::Down, c.TxbHdSz[i]);
        k.add(c.TxbVctl[i], M::ShiftLeft, pos);
        k.add(c.TxbVctl[i], M::ShiftRight, c.CmbHdFont[i]);
        k.add(c.CmbHdFont[i], M::Enter, c.TxbHdSz[i]);
        k.add(c.CmbHdFont[i], M::ShiftUp, pos);
        // Shift+Down crosses over to the text of the other block, not to the size box below.
        k.add(c.CmbHdFont[i], M::ShiftDown, c.TxbHeader[1 - i]);
        k.add(c.CmbHdFont[i], M::Left, c.TxbVctl[i]);
        k.add(c.CmbHdFont[i], M::Right, c.TxbHdSz[i]);
        k.add(c.TxbHdSz[i], M::Enter, c.TxbFketa);
        k.add(c.TxbHdSz[i], M::Up, c.TxbVctl[i]);
        k.add(c.TxbHdSz[i], M::Down, c.TxbFketa);
        k.add(c.TxbHdSz[i], M::ShiftLeft, c.CmbHdFont[i]);
        k.add(c.TxbHdSz[i], M::ShiftRight, c.TxbFketa);
    }
    k.add(c.TxbFketa, M::Enter, c.TxbTketa);
    k.add(c.TxbFketa, M::Up, c.TxbHdSz[1]);
    // Down is registered with the empty target so that the key is used up here; without an entry
    // it would not be handled by the chains.
    k.add(c.TxbFketa, M::Down, stay);
    k.add(c.TxbFketa, M::ShiftLeft, c.TxbTketa);
    k.add(c.TxbFketa, M::ShiftRight, c.TxbTketa);
    k.add(c.TxbTketa, M::Enter, c.ChkMaxMin);
    k.add(c.TxbTketa, M::Up, c.TxbFketa);
    k.add(c.TxbTketa, M::Down, c.ChkMaxMin);
    k.add(c.TxbTketa, M::ShiftLeft, c.TxbFketa);
    k.add(c.TxbTketa, M::ShiftRight, c.ChkMaxMin);

    // Enter is consumed in the remaining controls of the window too
    for (QWidget* w : std::initializer_list<QWidget*>{c.OptRedMode[0], c.OptRedMode[1], c.OptYaxis[0],
                                                      c.OptYaxis[1], c.OptYaxis[2], c.OptStDev[0],
                                                      c.OptStDev[1], c.ChkTypicalN, c.ChkNoOver,
                                                      c.ChkMaxMin, c.ChkHendouV, c.ChkSummary,
                                                      c.OptHgmPit[0], c.OptHgmPit[1], c.ChkRDCSc[0],
                                                      c.ChkRDCSc[1]})
        k.consumeEnter(w);
}

}  // namespace nchi
