// The three settings tabs of the main window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/file_kind.h"
#include "core/text.h"
#include "ui/chooser.h"
#include "ui/field_binder.h"
#include "ui/frm_nmain.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// Builds the three settings tabs and ties their controls to the document. The build functions
// create the widgets, store them in c_ and bind the radio groups on the spot, because the group
// pointers are local to them; the bind functions connect the boxes, lists and check boxes and need
// the widgets of their tab to exist. Edits go into the document through binder_ or st_.doc, and
// the remaining functions bring document values back to the screen. The controls of the stratum
// settings get their stratum from a function, so one set of controls serves whichever stratum is
// selected.
const char* kFontNames[4] = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"};

// The fixed width is the width of the digit 0 times chars, plus 14 pixels: three digits of 8
// pixels give 38. This limits the look and not the input, so longer numbers can still be typed.
// The box has no parent until a layout takes it.
QLineEdit* numberBox(const QString& name, Qt::Alignment align, int chars = 6) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(align);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 14);
    return e;
}

// Fills out in the order of the captions and gives every button its array index as group id, so
// the id can be stored as the setting's value and used as an index again. There must be no more
// captions than N, since the index is not checked. The group belongs to owner, but the buttons
// have no parent until they are put in a layout.
template <size_t N>
QButtonGroup* radios(QObject* owner, std::array<QRadioButton*, N>& out, const char* name,
                     std::initializer_list<const char*> captions) {
    auto* grp = new QButtonGroup(owner);
    int i = 0;
    for (const char* cap : captions) {
        out[static_cast<size_t>(i)] = new QRadioButton(qs(cap));
        out[static_cast<size_t>(i)]->setObjectName(QStringLiteral("%1_%2").arg(qs(name)).arg(i));
        grp->addButton(out[static_cast<size_t>(i)], i);
        ++i;
    }
    return grp;
}

// The buddy is what makes the & letter in the caption work: pressing it moves the focus to that
// widget. The widget therefore has to be created before its label.
QLabel* buddyLabel(const char* text, QWidget* buddy) {
    auto* l = new QLabel(qs(text));
    l->setBuddy(buddy);
    return l;
}

// An editable combo box that keeps what is typed: no completion from its
// list.
void plainEditable(QComboBox* box) {
    // This has to come first: the edit line, and the completer that goes with it, exist only once
    // the box is editable, and setCompleter does nothing without an edit line.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

// Red sits in the lowest byte, the reverse of the usual #rrggbb order: 0x0080FF splits into red
// 255, green 128 and blue 0, and is shown as #ff8000.
void setRgb(QLabel* swatch, int32_t bgr) {
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    swatch->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid #808080; }")
                              .arg(c.name()));
}

}  // namespace

// ---- tab 0: figure settings and the boring file list ----

QWidget* FrmNmain::buildFigureTab() {
    // Created without a parent, so the caller has to take over the returned page.
    auto* tab = new QWidget;
    auto* h = new QHBoxLayout(tab);
    h->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);

    auto* pos = new QGroupBox(QStringLiteral("図名の位置"));
    auto* pg = new QGridLayout(pos);
    auto* grpPos = radios(this, c_.OptZumPos, "OptZumPos",
                          {"左上(&U)", "中央上(&I)", "右上(&O)", "左下(&J)", "中央下(&K)", "右下(&L)"});
    // Six buttons fill two rows of three: index 4 goes to row 1, column 1, which is the lower
    // centre its caption names. The arrow keys in installKeyChains count on this layout.
    for (int i = 0; i < 6; ++i) pg->addWidget(c_.OptZumPos[i], i / 3, i % 3);
    left->addWidget(pos);

    auto* dir = new QGroupBox(QStringLiteral("作図方向"));
    auto* dg = new QGridLayout(dir);
    auto* grpDir = radios(this, c_.OptDirct, "OptDirct", {"下へ(&B)", "右へ(&R)"});
    const char* arrows[2] = {"↓↓↓↓↓↓", "→→→→→→"};
    for (int i = 0; i < 2; ++i) {
        dg->addWidget(c_.OptDirct[i], 0, i);
        auto* a = new QLabel(qs(arrows[i]));
        a->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        a->setAlignment(Qt::AlignCenter);
        dg->addWidget(a, 1, i);
    }
    left->addWidget(dir);

    // Fills both boxes of the array passed in and returns their group box. The object names get
    // the index as suffix, such as TxbPitch_0, and the edit is made before its label because the
    // label needs it as buddy.
    auto pair = [](const char* title, std::array<QLineEdit*, 2>& boxes, const char* name,
                   const char* cap0, const char* cap1) {
        auto* box = new QGroupBox(qs(title));
        auto* g = new QHBoxLayout(box);
        const char* caps[2] = {cap0, cap1};
        for (int i = 0; i < 2; ++i) {
            boxes[i] = numberBox(QStringLiteral("%1_%2").arg(qs(name)).arg(i), Qt::AlignRight);
            g->addWidget(buddyLabel(caps[i], boxes[i]));
            g->addWidget(boxes[i]);
            g->addWidget(new QLabel(QStringLiteral("mm")));
            if (i == 0) g->addSpacing(16);
        }
        g->addStretch();
        return box;
    };
    // Index 0 is the vertical pitch and the left margin, index 1 the horizontal pitch and the top
    // margin; bindFigureTab relies on the same order.
    left->addWidget(pair("ヒストグラム間隔", c_.TxbPitch, "TxbPitch", "縦(&Y)", "横(&X)"));
    left->addWidget(pair("用紙マージン", c_.TxbMergin, "TxbMergin", "左(&T)", "上(&V)"));

    auto* red = new QGroupBox(QStringLiteral("拡大縮小モード"));
    auto* rv = new QVBoxLayout(red);
    auto* grpRed = radios(this, c_.OptRedMode, "OptRedMode", {"配置変更なし(&C)", "用紙にあわせて再配置(&M)"});
    for (auto* r : c_.OptRedMode) rv->addWidget(r);
    left->addWidget(red);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildBoringList());
    auto* lower = new QHBoxLayout;
    auto* yax = new QGroupBox(QStringLiteral("縦軸目盛り"));
    auto* yv = new QVBoxLayout(yax);
    auto* grpY = radios(this, c_.OptYaxis, "OptYaxis",
                        {"頻度（％） (&S)", "度数（個；個別目盛） (&D)", "度数（個；統一目盛） (&E)"});
    for (auto* r : c_.OptYaxis) yv->addWidget(r);
    lower->addWidget(yax, 1);
    auto* sd = new QGroupBox(QStringLiteral("標準偏差(&G)"));
    auto* sv = new QGridLayout(sd);
    auto* grpSd = radios(this, c_.OptStDev, "OptStDev", {"母集団σ[1/n]", "標本ｓ[1/(n-1)]"});
    // The sample deviation has id 1 but stands on the left. The stored value follows the id, so
    // the buttons can change places without affecting saved projects.
    sv->addWidget(c_.OptStDev[1], 0, 0);
    sv->addWidget(c_.OptStDev[0], 0, 1);
    c_.ChkTypicalN = new QCheckBox(QStringLiteral("Ｎ-ｓ/2を表示する(&H)"));
    c_.ChkTypicalN->setObjectName(QStringLiteral("ChkTypicalN"));
    sv->addWidget(c_.ChkTypicalN, 1, 0, 1, 2);
    sv->setRowStretch(2, 1);
    lower->addWidget(sd, 1);
    right->addLayout(lower);
    right->addStretch(1);

    h->addLayout(left, 0);
    h->addLayout(right, 1);

    // The number passed with a group equals its highest button id: 5 for the six title positions,
    // 1 for a pair. It has to be raised when a button is added.
    binder_->radios(grpPos, FieldId::FigNamePos, 5);
    binder_->radios(grpDir, FieldId::DrawDir, 1);
    // Editing the title position or the drawing direction switches the reference buttons off; the
    // other groups of this tab have no such handler.
    for (QObject* group : {static_cast<QObject*>(grpPos), static_cast<QObject*>(grpDir)})
        binder_->onEdited(group, [this] { setReferenceButtons(false); });
    // a reduce mode out of range leaves both buttons as they are
    binder_->radios(grpRed, FieldId::ReduceMode, 1, {}, true);
    binder_->radios(grpY, FieldId::YAxisMode, 2);
    binder_->radios(grpSd, FieldId::StDevMode, 1);
    return tab;
}

// Needs the boxes made by buildFigureTab. The two arrays translate a box index into its field, so
// their order has to match the captions given there.
void FrmNmain::bindFigureTab() {
    const FieldId pitch[2] = {FieldId::HistPitchV, FieldId::HistPitchH};
    const FieldId margin[2] = {FieldId::MarginLeft, FieldId::MarginTop};
    for (int i = 0; i < 2; ++i) {
        binder_->number(c_.TxbPitch[i], pitch[i], "0");
        binder_->number(c_.TxbMergin[i], margin[i], "0");
        // The filter lets the window see the events of these boxes before the boxes handle them.
        c_.TxbPitch[i]->installEventFilter(this);
        c_.TxbMergin[i]->installEventFilter(this);
    }
    binder_->check(c_.ChkTypicalN, FieldId::TypicalN);
}

// Puts the symbol of the chosen deviation into the caption in place of the fixed one set at
// creation, so it has to be called again after StDevMode changes. The whole caption is rebuilt,
// including &H, because setText also resets the shortcut.
void FrmNmain::updateTypicalNCaption() {
    c_.ChkTypicalN->setText(QStringLiteral("Ｎ-") + qs(SdSymbolOf(p().StDevMode)) +
                            QStringLiteral("/2を表示する(&H)"));
}

// ---- tab 1: stratum settings ----

QWidget* FrmNmain::buildStrataTab() {
    auto* tab = new QWidget;
    auto* h = new QHBoxLayout(tab);
    h->setSpacing(10);

    auto* names = new QGroupBox(QStringLiteral("地層名"));
    auto* g = new QGridLayout(names);
    g->setVerticalSpacing(3);
    auto* rowGroup = new QButtonGroup(this);
    for (int r = 0; r < 10; ++r) {
        // The ten rows serve twenty strata. Row r has no stratum of its own; stratumIndex(r) says
        // which one it shows, and the group id set here is the row and not the stratum.
        c_.OptFrmSel[r] = new QRadioButton;
        c_.OptFrmSel[r]->setObjectName(QStringLiteral("OptFrmSel_%1").arg(r));
        rowGroup->addButton(c_.OptFrmSel[r], r);
        c_.CmbFrmName[r] = new QComboBox;
        c_.CmbFrmName[r]->setObjectName(QStringLiteral("CmbFrmName_%1").arg(r));
        plainEditable(c_.CmbFrmName[r]);
        c_.CmbFrmName[r]->setMaxVisibleItems(16);
        // The label starts empty and is made wide enough for "(20)", so the name boxes keep their
        // place when the numbers grow from one digit to two.
        c_.LblFrmNo[r] = buddyLabel("", c_.CmbFrmName[r]);
        c_.LblFrmNo[r]->setObjectName(QStringLiteral("LblFrmNo_%1").arg(r));
        c_.LblFrmNo[r]->setMinimumWidth(c_.LblFrmNo[r]->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        g->addWidget(c_.OptFrmSel[r], r, 0);
        g->addWidget(c_.LblFrmNo[r], r, 1);
        g->addWidget(c_.CmbFrmName[r], r, 2);
    }
    g->setColumnStretch(2, 1);
    auto* pages = new QWidget;
    auto* ph = new QHBoxLayout(pages);
    ph->setContentsMargins(0, 4, 0, 0);
    auto* pageGroup = radios(this, c_.OptFNOsel, "OptFNOsel", {"1～10(&T)", "11～20(&B)"});
    ph->addWidget(c_.OptFNOsel[0]);
    ph->addWidget(c_.OptFNOsel[1]);
    ph->addStretch();
    // Row 10 is the first free one below the ten name rows 0 to 9.
    g->addWidget(pages, 10, 0, 1, 3);
    auto* grouping = new QPushButton(QStringLiteral("地層名のまとめ(&G)..."));
    grouping->setObjectName(QStringLiteral("CmdGrouping"));
    grouping->setToolTip(QStringLiteral("ボーリングの層名を地層にまとめます"));
    connect(grouping, &QPushButton::clicked, this, [this] { Guarded([&] { showGrouping(); }); });
    auto* leftCol = new QVBoxLayout;
    leftCol->addWidget(names);
    leftCol->addWidget(grouping, 0, Qt::AlignLeft);
    leftCol->addStretch(1);
    h->addLayout(leftCol, 1);

    auto* opts = new QGroupBox(QStringLiteral("地層別の設定"));
    auto* ov = new QVBoxLayout(opts);
    ov->setSpacing(6);
    c_.LblFrmName = new QLabel;
    c_.LblFrmName->setObjectName(QStringLiteral("LblFrmName"));
    c_.LblFrmName->setStyleSheet(QStringLiteral("QLabel { color: #d00000; font-weight: bold; }"));
    // a long stratum name wraps instead of widening the window
    c_.LblFrmName->setWordWrap(true);
    ov->addWidget(c_.LblFrmName);

    auto* pit = new QGroupBox(QStringLiteral("ヒストグラムのＮ値分割幅"));
    auto* pg = new QGridLayout(pit);
    auto* pitGroup = radios(this, c_.OptHgmPit, "OptHgmPit", {"等間隔(&S)", "任意(&R)"});
    c_.TxbHisWid = numberBox(QStringLiteral("TxbHisWid"), Qt::AlignRight);
    c_.TxbHisMax = numberBox(QStringLiteral("TxbHisMax"), Qt::AlignRight);
    c_.CmbFreePit = new QComboBox;
    c_.CmbFreePit->setObjectName(QStringLiteral("CmbFreePit"));
    plainEditable(c_.CmbFreePit);
    // Together with the size policy below, this takes the width from 24 characters and not from
    // the longest entry, so a long preset cannot widen the window.
    c_.CmbFreePit->setMinimumContentsLength(24);
    c_.CmbFreePit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pg->addWidget(c_.OptHgmPit[0], 0, 0);
    auto* eq = new QHBoxLayout;
    eq->addWidget(buddyLabel("幅(&W)", c_.TxbHisWid));
    eq->addWidget(c_.TxbHisWid);
    eq->addSpacing(12);
    eq->addWidget(buddyLabel("最大値(&M)", c_.TxbHisMax));
    eq->addWidget(c_.TxbHisMax);
    eq->addStretch();
    pg->addLayout(eq, 0, 1);
    pg->addWidget(c_.OptHgmPit[1], 1, 0);
    pg->addWidget(c_.CmbFreePit, 1, 1);
    pg->setColumnStretch(1, 1);
    ov->addWidget(pit);

    auto* bar = new QGroupBox(QStringLiteral("棒グラフの幅"));
    auto* bh = new QHBoxLayout(bar);
    auto* barGroup = radios(this, c_.OptBarWid, "OptBarWid", {"等幅(&J)", "Ｎ値にあわせる(&A)"});
    bh->addWidget(c_.OptBarWid[0]);
    bh->addWidget(c_.OptBarWid[1]);
    bh->addStretch();
    ov->addWidget(bar);

    auto* scales = new QHBoxLayout;
    const char* scaleCaps[2] = {"相対密度目盛(&D)", "コンシステンシー目盛(&C)"};
    for (int i = 0; i < 2; ++i) {
        c_.ChkRDCSc[i] = new QCheckBox(qs(scaleCaps[i]));
        c_.ChkRDCSc[i]->setObjectName(QStringLiteral("ChkRDCSc_%1").arg(i));
        scales->addWidget(c_.ChkRDCSc[i]);
    }
    scales->addStretch();
    ov->addLayout(scales);

    auto* nmax = new QHBoxLayout;
    c_.TxtNMax = numberBox(QStringLiteral("TxtNMax"), Qt::AlignRight);
    nmax->addWidget(buddyLabel("最大Ｎ値（換算時）(&K)", c_.TxtNMax));
    nmax->addWidget(c_.TxtNMax);
    nmax->addStretch();
    ov->addLayout(nmax);

    c_.ChkNoOver = new QCheckBox(QStringLiteral("５０／０は無視する（計算しない）(&I)"));
    c_.ChkNoOver->setObjectName(QStringLiteral("ChkNoOver"));
    ov->addWidget(c_.ChkNoOver);

    auto* col = new QHBoxLayout;
    col->addWidget(new QLabel(QStringLiteral("棒グラフの色")));
    // A plain label used as a colour swatch: setRgb paints it through its style sheet, and the
    // colour is changed with the button beside it.
    c_.TxbColor = new QLabel;
    c_.TxbColor->setObjectName(QStringLiteral("TxbColor"));
    c_.TxbColor->setFixedSize(64, 22);
    col->addWidget(c_.TxbColor);
    c_.CmdColor = new QPushButton(QStringLiteral("変更(&X)"));
    c_.CmdColor->setObjectName(QStringLiteral("CmdColor"));
    col->addWidget(c_.CmdColor);
    col->addStretch();
    ov->addLayout(col);
    auto* rightCol = new QVBoxLayout;
    rightCol->addWidget(opts);
    rightCol->addWidget(buildSoilBox());
    rightCol->addStretch(1);
    h->addLayout(rightCol, 1);

    // The click merely moves the focus to the name box of that row. idClicked is sent for clicks
    // by the user and not for setChecked, so marking a row from code does not pull the focus away.
    connect(rowGroup, &QButtonGroup::idClicked, this, [this](int r) {
        c_.CmbFrmName[r]->setFocus(Qt::OtherFocusReason);
    });
    binder_->radios(pageGroup, FieldId::StratumPage, 1);
    // Passed as a function because the selected stratum changes while the bindings stay; an index
    // taken here would tie the controls to one stratum.
    const auto current = [this] { return currentStratum(); };
    binder_->radios(pitGroup, FieldId::PitchMode, 1, current);
    // The mode is read back from the document, so the binding above must have stored it by the
    // time this runs. The boxes are enabled before the focus moves, because a disabled widget
    // cannot take the focus.
    binder_->onEdited(pitGroup, [this] {
        setPitchEnabling();
        const bool equal = ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0;
        (equal ? static_cast<QWidget*>(c_.TxbHisWid) : c_.CmbFreePit)->setFocus(Qt::OtherFocusReason);
    });
    binder_->radios(barGroup, FieldId::BarWidthMode, 1, current);
    return tab;
}

// The selected stratum's unit weights, fines content and mean grain size,
// as the liquefaction check takes them; a blank unit weight shows the
// value used instead.
QWidget* FrmNmain::buildSoilBox() {
    auto* box = new QGroupBox(QStringLiteral("液状化判定の土質定数"));
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(4);
    // One line of the table below. edit points to the member of c_ to be filled, which lets a
    // single loop create the four boxes and still leave each in its own named member.
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        const char* unit;
        const char* placeholder;
    };
    // The last column is grey text shown while a box is empty and is not stored as a value. It has
    // to agree with the unit weights the calculation falls back on; a change here alone would show
    // the wrong ones.
    const Row rows[] = {
        {&c_.TxbGammaT, "TxbGammaT", "単位体積重量 γt（地下水位以浅）", "kN/m³", "18.0"},
        {&c_.TxbGammaSat, "TxbGammaSat", "飽和単位体積重量 γsat（地下水位以深）", "kN/m³", "19.0"},
        {&c_.TxbFc, "TxbFc", "細粒分含有率 Fc", "%", ""},
        {&c_.TxbD50, "TxbD50", "平均粒径 D50", "mm", ""},
    };
    int r = 0;
    for (const Row& row : rows) {
        QLineEdit* e = numberBox(qs(row.name), Qt::AlignRight);
        e->setPlaceholderText(qs(row.placeholder));
        *row.edit = e;
        g->addWidget(buddyLabel(row.caption, e), r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(new QLabel(qs(row.unit)), r, 2);
        ++r;
    }
    auto* note = new QLabel(QStringLiteral("空欄の γ は灰色の値で計算します。Fc が空欄の層は液状化を判定しません。"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: #606060; }"));
    // After the loop r is 4, the first row below the four boxes. The note spans the empty column 3
    // as well, which takes up the spare width.
    g->addWidget(note, r, 0, 1, 4);
    g->setColumnStretch(3, 1);
    return box;
}

void FrmNmain::bindStrataTab() {
    for (int r = 0; r < 10; ++r) {
        // r is captured by value because the function is used long after the loop has ended. The
        // name boxes ask for the stratum of their own row, while the other controls of this tab
        // ask for the selected one.
        binder_->combo(c_.CmbFrmName[r], FieldId::StratumName, [this, r] { return stratumIndex(r); });
        c_.CmbFrmName[r]->installEventFilter(this);
    }
    const auto current = [this] { return currentStratum(); };
    binder_->number(c_.TxbHisWid, FieldId::ClassWidth, "0", current);
    binder_->number(c_.TxbHisMax, FieldId::ClassMax, "0", current);
    binder_->number(c_.TxtNMax, FieldId::NMaxConv, "0", current);
    binder_->combo(c_.CmbFreePit, FieldId::FreePitch, current);
    c_.CmbFreePit->installEventFilter(this);
    binder_->check(c_.ChkRDCSc[0], FieldId::RelDensityScale, current);
    binder_->check(c_.ChkRDCSc[1], FieldId::ConsistencyScale, current);
    binder_->check(c_.ChkNoOver, FieldId::IgnoreZeroPen, current);
    binder_->number(c_.TxbGammaT, FieldId::GammaT, "0.0", current);
    binder_->number(c_.TxbGammaSat, FieldId::GammaSat, "0.0", current);
    binder_->number(c_.TxbFc, FieldId::Fc, "0.0", current);
    // Three decimals are needed for grain sizes in millimetres: 0.075 would read 0.1 in the format
    // of the three fields above.
    binder_->number(c_.TxbD50, FieldId::D50, "0.000", current);
    connect(c_.CmdColor, &QPushButton::clicked, this, [this] {
        const auto c = chooser_.color(this);
        // No colour was chosen, so the stratum keeps the one it has.
        if (!c) return;
        // Packs the colour in the order setRgb unpacks it, with red lowest: red 255, green 128,
        // blue 0 gives 255 + 128 * 256 = 33023, or 0x0080FF.
        const int32_t rgb = c->red() | (c->green() << 8) | (c->blue() << 16);
        st_.doc.set(FieldId::BarColor, currentStratum(), rgb);
    });
}

// The selected row is kept once for the project, hence the index 0. The row is passed on unchecked
// and later indexes the ten name boxes, so it must lie between 0 and 9.
void FrmNmain::selectStratumRow(int row) { st_.doc.set(FieldId::CurStratumRow, 0, row); }

// Enables either the two equal class boxes or the free list, according to the stored mode. It has
// to run after a change of the mode or of the selected stratum; the Up key from the bar width
// buttons also goes by the enabled state set here.
void FrmNmain::setPitchEnabling() {
    const bool equal = ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0;
    c_.TxbHisWid->setEnabled(equal);
    c_.TxbHisMax->setEnabled(equal);
    c_.CmbFreePit->setEnabled(!equal);
}

// Offers the text of the free list to PromotePreset and, if that reports a promotion, shows the
// first preset in the box. Otherwise the text stays as typed.
void FrmNmain::freePitchLeft() {
    const std::string text = ss(c_.CmbFreePit->currentText());
    bool promoted = false;
    // promoted is filled in by reference and read on the next line, so this works only because the
    // function is run before editPresets returns.
    st_.doc.editPresets([&](PitchPresets& presets) { promoted = PromotePreset(presets, text); });
    if (promoted) c_.CmbFreePit->setEditText(qs(st_.doc.presets()[0]));
}

// Brings the parts without a binding up to date: the name in red, the enabled boxes and the colour
// swatch. It reads the selected stratum from the document, so it has to be called after the
// selection or one of these values changes.
void FrmNmain::showStratumExtras() {
    const StratumSetting& s = stratumSetting(currentStratum());
    c_.LblFrmName->setText(QStringLiteral("地層名： ") + qs(s.Name));
    setPitchEnabling();
    setRgb(c_.TxbColor, ColourOf(s.BarColor));
}

void FrmNmain::fillPresetList() {
    // Clearing an editable list also empties its edit line, and the first item added then puts its
    // own text there. The text is therefore saved and put back, and the bindings are kept quiet so
    // that these passing values are not stored as the stratum's free pitch.
    binder_->quietly([this] {
        const QString text = c_.CmbFreePit->currentText();
        c_.CmbFreePit->clear();
        for (const std::string& preset : st_.doc.presets())
            if (!preset.empty()) c_.CmbFreePit->addItem(qs(preset));
        setComboText(c_.CmbFreePit, text);
    });
}

// Collects the names found in the project, offers them in the ten name boxes and then lets
// AutoNameStrata fill in settings. The names stay in foundNames_ for later use.
void FrmNmain::buildStratumNameList() {
    foundNames_ = CollectStratumNames(p());
    QStringList items;
    for (const auto& n : foundNames_)
        if (!n.empty()) items << qs(n);
    // Refilling changes the text of the boxes, which must not reach the document as edited names.
    // Unlike fillPresetList this does not put the old text back, so the boxes have to be shown
    // afresh from the document.
    binder_->quietly([&] {
        for (auto* cb : c_.CmbFrmName) {
            cb->clear();
            cb->addItems(items);
        }
    });
    // names found fill the empty settings; that alone is no change to save.
    // The layers of exchange data are grouped in "地層名のまとめ" instead:
    // they carry many more names than there are strata.
    const bool exchange = std::any_of(p().Borings.begin(), p().Borings.end(), [](const BoringSlot& b) {
        return FileKindOf(b.ClmFile) == FileKind::ExchangeXml;
    });
    // One boring with an exchange file is enough to skip the naming, even if the others are of
    // another kind. The lists have been filled by then in either case.
    if (exchange) return;
    // Inside the function p is the project handed in for editing, which hides the p() used above.
    st_.doc.edit(kAspectStrata, [&](NchiProject& p, AppSettings&) { AutoNameStrata(p, foundNames_); });
}

// ---- tab 2: header, footer and other settings ----

QWidget* FrmNmain::buildHeaderTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setSpacing(10);
    auto* hf = new QHBoxLayout;
    hf->setSpacing(10);
    const char* titles[2] = {"ヘッダ", "フッタ"};
    const char* textCaps[2] = {"文字列(&T)", "文字列(&B)"};
    const char* vCaps[2] = {"縦位置調整(&A)", "縦位置調整(&Z)"};
    const char* fontCaps[2] = {"フォント(&W)", "フォント(&D)"};
    const char* sizeCaps[2] = {"サイズ(&R)", "サイズ(&G)"};
    // Index 0 is the header and 1 the footer in these arrays; bindHeaderTab and the key chains use
    // the same order.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(qs(titles[i]));
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(6);
        c_.TxbHeader[i] = new QLineEdit;
        c_.TxbHeader[i]->setObjectName(QStringLiteral("TxbHeader_%1").arg(i));
        g->addWidget(buddyLabel(textCaps[i], c_.TxbHeader[i]), 0, 0);
        g->addWidget(c_.TxbHeader[i], 0, 1, 1, 3);

        g->addWidget(new QLabel(QStringLiteral("位　置")), 1, 0);
        auto* posRow = new QHBoxLayout;
        // Both blocks are visible at once, so their captions need different shortcut letters: a
        // letter used twice would be ambiguous and trigger neither button directly.
        QButtonGroup* grp = i == 0 ? radios(this, c_.OptHdPos, "OptHdPos", {"左(&U)", "中(&I)", "右(&O)"})
                                   : radios(this, c_.OptFtPos, "OptFtPos", {"左(&J)", "中(&K)", "右(&L)"});
        for (auto* r : (i == 0 ? c_.OptHdPos : c_.OptFtPos)) posRow->addWidget(r);
        posRow->addStretch();
        g->addLayout(posRow, 1, 1, 1, 3);

        c_.TxbVctl[i] = numberBox(QStringLiteral("TxbVctl_%1").arg(i), Qt::AlignCenter);
        g->addWidget(buddyLabel(vCaps[i], c_.TxbVctl[i]), 2, 0);
        g->addWidget(c_.TxbVctl[i], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("mm")), 2, 2);

        c_.CmbHdFont[i] = new QComboBox;
        c_.CmbHdFont[i]->setObjectName(QStringLiteral("CmbHdFont_%1").arg(i));
        // This list is not editable, so a font can be picked from the four names but not typed.
        for (const char* fn : kFontNames) c_.CmbHdFont[i]->addItem(qs(fn));
        g->addWidget(buddyLabel(fontCaps[i], c_.CmbHdFont[i]), 3, 0);
        g->addWidget(c_.CmbHdFont[i], 3, 1, 1, 2);

        c_.TxbHdSz[i] = numberBox(QStringLiteral("TxbHdSz_%1").arg(i), Qt::AlignCenter);
        g->addWidget(buddyLabel(sizeCaps[i], c_.TxbHdSz[i]), 4, 0);
        g->addWidget(c_.TxbHdSz[i], 4, 1);
        g->addWidget(new QLabel(QStringLiteral("ポイント")), 4, 2);
        g->setColumnStretch(3, 1);
        hf->addWidget(box, 1);

        binder_->radios(grp, i == 0 ? FieldId::HeaderPos : FieldId::FooterPos, 2);
    }
    v->addLayout(hf);

    auto* other = new QGroupBox(QStringLiteral("その他"));
    auto* og = new QGridLayout(other);
    c_.TxbFketa = numberBox(QStringLiteral("TxbFketa"), Qt::AlignCenter, 3);
    c_.TxbTketa = numberBox(QStringLiteral("TxbTketa"), Qt::AlignCenter, 3);
    auto* dec = new QHBoxLayout;
    dec->addWidget(buddyLabel("小数表示　　　　　ヒストグラム(&H)", c_.TxbFketa));
    dec->addWidget(c_.TxbFketa);
    dec->addWidget(buddyLabel("桁　　　　　　一覧表(&F)", c_.TxbTketa));
    dec->addWidget(c_.TxbTketa);
    dec->addWidget(new QLabel(QStringLiteral("桁")));
    dec->addStretch();
    og->addLayout(dec, 0, 0, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("N値一覧表")), 1, 0);
    auto* checks = new QHBoxLayout;
    c_.ChkMaxMin = new QCheckBox(QStringLiteral("最大、最小N値(&M)"));
    c_.ChkMaxMin->setObjectName(QStringLiteral("ChkMaxMin"));
    c_.ChkHendouV = new QCheckBox(QStringLiteral("変動係数(&V)"));
    c_.ChkHendouV->setObjectName(QStringLiteral("ChkHendouV"));
    c_.ChkSummary = new QCheckBox(QStringLiteral("結果のまとめ(&S)"));
    c_.ChkSummary->setObjectName(QStringLiteral("ChkSummary"));
    checks->addWidget(c_.ChkMaxMin);
    checks->addSpacing(12);
    checks->addWidget(c_.ChkHendouV);
    checks->addSpacing(12);
    checks->addWidget(c_.ChkSummary);
    checks->addStretch();
    og->addLayout(checks, 2, 0, 1, 2);
    og->setColumnStretch(1, 1);
    v->addWidget(other);

    auto* quake = new QGroupBox(QStringLiteral("液状化判定の地震動"));
    auto* qh = new QHBoxLayout(quake);
    // Built by hand because the ids have to start at 1: type Ⅰ is stored as 1 and type Ⅱ as 2,
    // whereas radios() would number them 0 and 1.
    auto* quakeGroup = new QButtonGroup(this);
    const char* types[2] = {"タイプⅠ（プレート境界型）", "タイプⅡ（内陸直下型）"};
    for (int i = 0; i < 2; ++i) {
        c_.OptQuake[i] = new QRadioButton(qs(types[i]));
        c_.OptQuake[i]->setObjectName(QStringLiteral("OptQuake_%1").arg(i));
        quakeGroup->addButton(c_.OptQuake[i], i + 1);
        qh->addWidget(c_.OptQuake[i]);
    }
    qh->addSpacing(24);
    c_.TxbKhg = numberBox(QStringLiteral("TxbKhg"), Qt::AlignRight);
    qh->addWidget(buddyLabel("設計水平震度 khgL", c_.TxbKhg));
    qh->addWidget(c_.TxbKhg);
    qh->addStretch();
    v->addWidget(quake);
    v->addStretch();
    binder_->radios(quakeGroup, FieldId::EarthquakeType, 2);
    return tab;
}

// Needs the widgets made by buildHeaderTab, which has already bound the position and earthquake
// groups. Both blocks share one loop, with h choosing the header field or its footer counterpart.
void FrmNmain::bindHeaderTab() {
    for (int i = 0; i < 2; ++i) {
        const bool h = i == 0;
        binder_->text(c_.TxbHeader[i], h ? FieldId::HeaderText : FieldId::FooterText);
        binder_->number(c_.TxbVctl[i], h ? FieldId::HeaderVtune : FieldId::FooterVtune, "0.0");
        binder_->number(c_.TxbHdSz[i], h ? FieldId::HeaderSize : FieldId::FooterSize, "0.0");
        binder_->combo(c_.CmbHdFont[i], h ? FieldId::HeaderFont : FieldId::FooterFont);
    }
    // The two decimal counts are whole numbers and go through clampedInt, while the sizes and
    // offsets above are shown with one decimal.
    binder_->clampedInt(c_.TxbFketa, FieldId::FigDcml);
    binder_->clampedInt(c_.TxbTketa, FieldId::TabDcml);
    binder_->check(c_.ChkMaxMin, FieldId::ExpMaxMin, {}, true);
    binder_->check(c_.ChkHendouV, FieldId::ExpVcoef, {}, true);
    binder_->check(c_.ChkSummary, FieldId::ExpSummary, {}, true);
    binder_->number(c_.TxbKhg, FieldId::Khg, "0.000");
}

// Shows the header and footer text in the font family chosen for it, so it has to be called again
// after either font changes.
void FrmNmain::applyHeaderFonts() {
    const std::string* names[2] = {&p().HeaderFont, &p().FooterFont};
    for (int i = 0; i < 2; ++i) {
        // Starting from the font the box has now keeps its size and weight; the size set for
        // printing does not change the height of the box.
        QFont font = c_.TxbHeader[i]->font();
        font.setFamilies({qs(*names[i])});
        c_.TxbHeader[i]->setFont(font);
    }
}

}  // namespace nchi
