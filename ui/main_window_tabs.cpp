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

#include "core/base/file_kind.h"
#include "ui/chooser.h"
#include "ui/field_binder.h"
#include "ui/main_window.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// Creates the controls of the three settings tabs and ties them to the document's fields. The
// build methods store the widgets in c_ and bind the radio groups at once; the bind methods attach
// text boxes, check boxes and combo boxes, so each needs its build method to have run. One set of
// stratum controls serves the selected stratum, because its bindings receive a callback that
// supplies the index. Changes made outside the binder go through st_.doc, and small refresh
// methods bring captions, lists, enabling and the colour swatch back in line with the document.
const char* kFontNames[4] = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"};

// The width is computed once from the digit 0 in the box's font: with a digit 8 pixels wide and 6
// characters it is 8 * 6 + 14 = 62 pixels. chars sets the width alone; longer input is still
// accepted, and no validator is installed.
QLineEdit* numberBox(const QString& name, Qt::Alignment align, int chars = 6) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(align);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 14);
    return e;
}

// Button ids count from 0 in caption order and equal the index in out, so reordering captions
// changes which value a button stands for. The captions must not outnumber N, because the array
// access is unchecked. The group belongs to owner, but a QButtonGroup does not own its buttons:
// the caller has to put them into a layout to give them a parent.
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

// An ampersand in the text becomes an Alt shortcut that moves the focus to the buddy; without
// setBuddy it would have no effect. Such letters have to differ among controls visible together,
// but can recur on another tab, whose hidden widgets do not answer shortcuts.
QLabel* buddyLabel(const char* text, QWidget* buddy) {
    auto* l = new QLabel(qs(text));
    l->setBuddy(buddy);
    return l;
}

// An editable combo box that keeps what is typed: no completion from its
// list.
void plainEditable(QComboBox* box) {
    // setEditable has to come first: it creates the inner line edit together with a default
    // completer, which the last call then removes. NoInsert keeps Enter from adding the typed text
    // to the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

// The colour is packed with red in the lowest byte, then green, then blue, the reverse of the
// usual #rrggbb order. For example 0x0080FF gives red 255, green 128, blue 0, shown as #ff8000.
void setRgb(QLabel* swatch, int32_t bgr) {
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    swatch->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid #808080; }")
                              .arg(c.name()));
}

}  // namespace

// ---- tab 0: figure settings and the boring file list ----

QWidget* MainWindow::buildFigureTab() {
    // The page is returned without a parent, so the caller has to take it over, for instance by
    // adding it to a tab widget. The nested layouts and controls become its children.
    auto* tab = new QWidget;
    auto* h = new QHBoxLayout(tab);
    h->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);

    auto* pos = new QGroupBox(QStringLiteral("図名の位置"));
    auto* pg = new QGridLayout(pos);
    auto* grpPos = radios(this, c_.titlePositionButtons, "titlePositionButtons",
                          {"左上(&U)", "中央上(&I)", "右上(&O)", "左下(&J)", "中央下(&K)", "右下(&L)"});
    // The id gives the cell: button 4 lands in row 4 / 3 = 1, column 4 % 3 = 1, the bottom centre.
    // The key chains rely on the same three-column arrangement.
    for (int i = 0; i < 6; ++i) pg->addWidget(c_.titlePositionButtons[i], i / 3, i % 3);
    left->addWidget(pos);

    auto* dir = new QGroupBox(QStringLiteral("作図方向"));
    auto* dg = new QGridLayout(dir);
    auto* grpDir = radios(this, c_.directionButtons, "directionButtons", {"下へ(&B)", "右へ(&R)"});
    const char* arrows[2] = {"↓↓↓↓↓↓", "→→→→→→"};
    for (int i = 0; i < 2; ++i) {
        dg->addWidget(c_.directionButtons[i], 0, i);
        auto* a = new QLabel(qs(arrows[i]));
        a->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        a->setAlignment(Qt::AlignCenter);
        dg->addWidget(a, 1, i);
    }
    left->addWidget(dir);

    // Fills the array passed by reference, so the boxes exist in c_ once the group is returned.
    // Index 0 is the vertical spacing in one group and the left margin in the other; bindFigureTab
    // lists its fields in the same order.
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
    left->addWidget(pair("ヒストグラム間隔", c_.spacingBoxes, "spacingBoxes", "縦(&Y)", "横(&X)"));
    left->addWidget(pair("用紙マージン", c_.marginBoxes, "marginBoxes", "左(&T)", "上(&V)"));

    auto* red = new QGroupBox(QStringLiteral("拡大縮小モード"));
    auto* rv = new QVBoxLayout(red);
    auto* grpRed = radios(this, c_.reduceModeButtons, "reduceModeButtons", {"配置変更なし(&C)", "用紙にあわせて再配置(&M)"});
    for (auto* r : c_.reduceModeButtons) rv->addWidget(r);
    left->addWidget(red);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildBoringList());
    auto* lower = new QHBoxLayout;
    auto* yax = new QGroupBox(QStringLiteral("縦軸目盛り"));
    auto* yv = new QVBoxLayout(yax);
    auto* grpY = radios(this, c_.yAxisButtons, "yAxisButtons",
                        {"頻度（％） (&S)", "度数（個；個別目盛） (&D)", "度数（個；統一目盛） (&E)"});
    for (auto* r : c_.yAxisButtons) yv->addWidget(r);
    lower->addWidget(yax, 1);
    auto* sd = new QGroupBox(QStringLiteral("標準偏差(&G)"));
    auto* sv = new QGridLayout(sd);
    auto* grpSd = radios(this, c_.stDevButtons, "stDevButtons", {"母集団σ[1/n]", "標本ｓ[1/(n-1)]"});
    // The sample formula stands on the left although its id is 1. The position in the grid is
    // independent of the id, so StDevMode still holds 0 for the population formula and 1 for the
    // sample formula.
    sv->addWidget(c_.stDevButtons[1], 0, 0);
    sv->addWidget(c_.stDevButtons[0], 0, 1);
    c_.typicalNCheck = new QCheckBox(QStringLiteral("Ｎ-ｓ/2を表示する(&H)"));
    c_.typicalNCheck->setObjectName(QStringLiteral("typicalNCheck"));
    sv->addWidget(c_.typicalNCheck, 1, 0, 1, 2);
    sv->setRowStretch(2, 1);
    lower->addWidget(sd, 1);
    right->addLayout(lower);
    right->addStretch(1);

    h->addLayout(left, 0);
    h->addLayout(right, 1);

    // The number after each field is the highest id in its group: 5 for six buttons counted from
    // 0, 1 for two. Adding a button means raising it as well.
    binder_->radios(grpPos, FieldId::FigNamePos, 5);
    binder_->radios(grpDir, FieldId::DrawDir, 1);
    for (QObject* group : {static_cast<QObject*>(grpPos), static_cast<QObject*>(grpDir)})
        binder_->onEdited(group, [this] { setReferenceButtons(false); });
    // a reduce mode out of range leaves both buttons as they are
    binder_->radios(grpRed, FieldId::ReduceMode, 1, {}, true);
    binder_->radios(grpY, FieldId::YAxisMode, 2);
    binder_->radios(grpSd, FieldId::StDevMode, 1);
    return tab;
}

void MainWindow::bindFigureTab() {
    // Both arrays follow the box order set in buildFigureTab. Swapping two entries would tie a box
    // to the other direction's field while its caption stayed the same.
    const FieldId pitch[2] = {FieldId::HistPitchV, FieldId::HistPitchH};
    const FieldId margin[2] = {FieldId::MarginLeft, FieldId::MarginTop};
    for (int i = 0; i < 2; ++i) {
        binder_->number(c_.spacingBoxes[i], pitch[i], "0");
        binder_->number(c_.marginBoxes[i], margin[i], "0");
        // With this filter the window sees the box's events before the box does, which lets
        // MainWindow react when the user enters or leaves it.
        c_.spacingBoxes[i]->installEventFilter(this);
        c_.marginBoxes[i]->installEventFilter(this);
    }
    binder_->check(c_.typicalNCheck, FieldId::TypicalN);
}

void MainWindow::updateTypicalNCaption() {
    // The symbol in the caption follows StDevMode, so this has to run again whenever that mode
    // changes. setText replaces the whole caption, which is why (&H) is repeated: without it the
    // Alt+H shortcut would be lost.
    c_.typicalNCheck->setText(QStringLiteral("Ｎ-") + qs(SdSymbolOf(p().StDevMode)) +
                            QStringLiteral("/2を表示する(&H)"));
}

// ---- tab 1: stratum settings ----

QWidget* MainWindow::buildStrataTab() {
    // Ten rows of widgets serve twenty strata in two pages. The widgets are numbered by row, 0 to
    // 9, and stratumIndex turns a row into the stratum it stands for, so a row number must not be
    // used as a stratum index.
    auto* tab = new QWidget;
    auto* h = new QHBoxLayout(tab);
    h->setSpacing(10);

    auto* names = new QGroupBox(QStringLiteral("地層名"));
    auto* g = new QGridLayout(names);
    g->setVerticalSpacing(3);
    // One group across the rows makes the ten buttons exclusive. The id is the row, which the
    // click handler below uses to find the name box.
    auto* rowGroup = new QButtonGroup(this);
    for (int r = 0; r < 10; ++r) {
        c_.stratumRowButtons[r] = new QRadioButton;
        c_.stratumRowButtons[r]->setObjectName(QStringLiteral("stratumRowButtons_%1").arg(r));
        rowGroup->addButton(c_.stratumRowButtons[r], r);
        c_.stratumNameBoxes[r] = new QComboBox;
        c_.stratumNameBoxes[r]->setObjectName(QStringLiteral("stratumNameBoxes_%1").arg(r));
        plainEditable(c_.stratumNameBoxes[r]);
        c_.stratumNameBoxes[r]->setMaxVisibleItems(16);
        c_.stratumRowLabels[r] = buddyLabel("", c_.stratumNameBoxes[r]);
        c_.stratumRowLabels[r]->setObjectName(QStringLiteral("stratumRowLabels_%1").arg(r));
        // Room for a two-digit number is reserved from the start, so the name column does not
        // shift when the page with strata 11 to 20 is shown.
        c_.stratumRowLabels[r]->setMinimumWidth(c_.stratumRowLabels[r]->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        g->addWidget(c_.stratumRowButtons[r], r, 0);
        g->addWidget(c_.stratumRowLabels[r], r, 1);
        g->addWidget(c_.stratumNameBoxes[r], r, 2);
    }
    g->setColumnStretch(2, 1);
    auto* pages = new QWidget;
    auto* ph = new QHBoxLayout(pages);
    ph->setContentsMargins(0, 4, 0, 0);
    auto* pageGroup = radios(this, c_.stratumPageButtons, "stratumPageButtons", {"1～10(&T)", "11～20(&B)"});
    ph->addWidget(c_.stratumPageButtons[0]);
    ph->addWidget(c_.stratumPageButtons[1]);
    ph->addStretch();
    g->addWidget(pages, 10, 0, 1, 3);
    auto* grouping = new QPushButton(QStringLiteral("地層名のまとめ(&G)..."));
    grouping->setObjectName(QStringLiteral("CmdGrouping"));
    grouping->setToolTip(QStringLiteral("ボーリングの層名を地層にまとめます"));
    connect(grouping, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("地層名のまとめ"), [&] { showGrouping(); });
    });
    auto* leftCol = new QVBoxLayout;
    leftCol->addWidget(names);
    leftCol->addWidget(grouping, 0, Qt::AlignLeft);
    leftCol->addStretch(1);
    h->addLayout(leftCol, 1);

    auto* opts = new QGroupBox(QStringLiteral("地層別の設定"));
    auto* ov = new QVBoxLayout(opts);
    ov->setSpacing(6);
    c_.stratumNameLabel = new QLabel;
    c_.stratumNameLabel->setObjectName(QStringLiteral("stratumNameLabel"));
    c_.stratumNameLabel->setStyleSheet(QStringLiteral("QLabel { color: #d00000; font-weight: bold; }"));
    // a long stratum name wraps instead of widening the window
    c_.stratumNameLabel->setWordWrap(true);
    ov->addWidget(c_.stratumNameLabel);

    auto* pit = new QGroupBox(QStringLiteral("ヒストグラムのＮ値分割幅"));
    auto* pg = new QGridLayout(pit);
    // Id 0 means equal classes and id 1 a free list. setPitchEnabling and the key chains compare
    // the mode with 0, so this order must be kept.
    auto* pitGroup = radios(this, c_.pitchModeButtons, "pitchModeButtons", {"等間隔(&S)", "任意(&R)"});
    c_.classWidthBox = numberBox(QStringLiteral("classWidthBox"), Qt::AlignRight);
    c_.classMaxBox = numberBox(QStringLiteral("classMaxBox"), Qt::AlignRight);
    c_.freePitchBox = new QComboBox;
    c_.freePitchBox->setObjectName(QStringLiteral("freePitchBox"));
    plainEditable(c_.freePitchBox);
    c_.freePitchBox->setMinimumContentsLength(24);
    // The size hint comes from the 24 characters set above and not from the longest item, so a
    // long preset does not widen the window.
    c_.freePitchBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pg->addWidget(c_.pitchModeButtons[0], 0, 0);
    auto* eq = new QHBoxLayout;
    eq->addWidget(buddyLabel("幅(&W)", c_.classWidthBox));
    eq->addWidget(c_.classWidthBox);
    eq->addSpacing(12);
    eq->addWidget(buddyLabel("最大値(&M)", c_.classMaxBox));
    eq->addWidget(c_.classMaxBox);
    eq->addStretch();
    pg->addLayout(eq, 0, 1);
    pg->addWidget(c_.pitchModeButtons[1], 1, 0);
    pg->addWidget(c_.freePitchBox, 1, 1);
    pg->setColumnStretch(1, 1);
    ov->addWidget(pit);

    auto* bar = new QGroupBox(QStringLiteral("棒グラフの幅"));
    auto* bh = new QHBoxLayout(bar);
    auto* barGroup = radios(this, c_.barWidthButtons, "barWidthButtons", {"等幅(&J)", "Ｎ値にあわせる(&A)"});
    bh->addWidget(c_.barWidthButtons[0]);
    bh->addWidget(c_.barWidthButtons[1]);
    bh->addStretch();
    ov->addWidget(bar);

    auto* scales = new QHBoxLayout;
    const char* scaleCaps[2] = {"相対密度目盛(&D)", "コンシステンシー目盛(&C)"};
    for (int i = 0; i < 2; ++i) {
        c_.scaleChecks[i] = new QCheckBox(qs(scaleCaps[i]));
        c_.scaleChecks[i]->setObjectName(QStringLiteral("scaleChecks_%1").arg(i));
        scales->addWidget(c_.scaleChecks[i]);
    }
    scales->addStretch();
    ov->addLayout(scales);

    auto* nmax = new QHBoxLayout;
    c_.nMaxBox = numberBox(QStringLiteral("nMaxBox"), Qt::AlignRight);
    nmax->addWidget(buddyLabel("最大Ｎ値（換算時）(&K)", c_.nMaxBox));
    nmax->addWidget(c_.nMaxBox);
    nmax->addStretch();
    ov->addLayout(nmax);

    c_.ignoreZeroPenCheck = new QCheckBox(QStringLiteral("５０／０は無視する（計算しない）(&I)"));
    c_.ignoreZeroPenCheck->setObjectName(QStringLiteral("ignoreZeroPenCheck"));
    ov->addWidget(c_.ignoreZeroPenCheck);

    auto* col = new QHBoxLayout;
    col->addWidget(new QLabel(QStringLiteral("棒グラフの色")));
    c_.colorSwatch = new QLabel;
    c_.colorSwatch->setObjectName(QStringLiteral("colorSwatch"));
    c_.colorSwatch->setFixedSize(64, 22);
    col->addWidget(c_.colorSwatch);
    c_.colorButton = new QPushButton(QStringLiteral("変更(&X)"));
    c_.colorButton->setObjectName(QStringLiteral("colorButton"));
    col->addWidget(c_.colorButton);
    col->addStretch();
    ov->addLayout(col);
    auto* rightCol = new QVBoxLayout;
    rightCol->addWidget(opts);
    rightCol->addWidget(buildSoilBox());
    rightCol->addStretch(1);
    h->addLayout(rightCol, 1);

    // idClicked is emitted for a user's click but not when code checks a button, so showing the
    // current row does not pull the focus away. The handler only moves the focus and writes
    // nothing to the document itself.
    connect(rowGroup, &QButtonGroup::idClicked, this, [this](int r) {
        c_.stratumNameBoxes[r]->setFocus(Qt::OtherFocusReason);
    });
    binder_->radios(pageGroup, FieldId::StratumPage, 1);
    // The binder receives a function instead of a number. A plain currentStratum() value would tie
    // the controls to whichever stratum was selected while the tab was being built.
    const auto current = [this] { return currentStratum(); };
    binder_->radios(pitGroup, FieldId::PitchMode, 1, current);
    binder_->onEdited(pitGroup, [this] {
        // Enabling comes before focusing, because the box to be entered was disabled under the
        // previous mode and setFocus has no effect on a disabled widget. The mode is read back
        // from the stratum's settings, so the new choice must be stored before this handler runs.
        setPitchEnabling();
        const bool equal = ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0;
        (equal ? static_cast<QWidget*>(c_.classWidthBox) : c_.freePitchBox)->setFocus(Qt::OtherFocusReason);
    });
    binder_->radios(barGroup, FieldId::BarWidthMode, 1, current);
    return tab;
}

// The selected stratum's unit weights, fines content and mean grain size,
// as the liquefaction check takes them; a blank unit weight shows the
// value used instead.
QWidget* MainWindow::buildSoilBox() {
    auto* box = new QGroupBox(QStringLiteral("液状化判定の土質定数"));
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(4);
    struct Row {
        // Address of the pointer in c_, so that the loop can create a box and store it in the
        // right member.
        QLineEdit** edit;
        const char* name;
        const char* caption;
        const char* unit;
        const char* placeholder;
    };
    const Row rows[] = {
        {&c_.TxbGammaT, "TxbGammaT", "単位体積重量 γt（地下水位以浅）", "kN/m³", "18.0"},
        {&c_.TxbGammaSat, "TxbGammaSat", "飽和単位体積重量 γsat（地下水位以深）", "kN/m³", "19.0"},
        {&c_.TxbFc, "TxbFc", "細粒分含有率 Fc", "%", ""},
        {&c_.TxbD50, "TxbD50", "平均粒径 D50", "mm", ""},
    };
    int r = 0;
    for (const Row& row : rows) {
        QLineEdit* e = numberBox(qs(row.name), Qt::AlignRight);
        // A placeholder is only drawn while the box is empty and is not part of its text, so the
        // field stays blank. The literals 18.0 and 19.0 therefore have to be kept equal to the
        // values the calculation uses for a blank unit weight.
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
    // After the loop r is 4, the row below the last constant. The note spans four columns, the
    // last of which is otherwise empty and takes up the spare width so that boxes and units stay
    // together on the left.
    g->addWidget(note, r, 0, 1, 4);
    g->setColumnStretch(3, 1);
    return box;
}

void MainWindow::bindStrataTab() {
    for (int r = 0; r < 10; ++r) {
        // r is captured by value because the callback outlives the loop, and stratumIndex runs
        // inside it so that the same box follows the page: row 0 is the first stratum on one page
        // and the eleventh on the other.
        binder_->combo(c_.stratumNameBoxes[r], FieldId::StratumName, [this, r] { return stratumIndex(r); });
        c_.stratumNameBoxes[r]->installEventFilter(this);
    }
    const auto current = [this] { return currentStratum(); };
    binder_->number(c_.classWidthBox, FieldId::ClassWidth, "0", current);
    binder_->number(c_.classMaxBox, FieldId::ClassMax, "0", current);
    binder_->number(c_.nMaxBox, FieldId::NMaxConv, "0", current);
    binder_->combo(c_.freePitchBox, FieldId::FreePitch, current);
    c_.freePitchBox->installEventFilter(this);
    binder_->check(c_.scaleChecks[0], FieldId::RelDensityScale, current);
    binder_->check(c_.scaleChecks[1], FieldId::ConsistencyScale, current);
    binder_->check(c_.ignoreZeroPenCheck, FieldId::IgnoreZeroPen, current);
    binder_->number(c_.TxbGammaT, FieldId::GammaT, "0.0", current);
    binder_->number(c_.TxbGammaSat, FieldId::GammaSat, "0.0", current);
    binder_->number(c_.TxbFc, FieldId::Fc, "0.0", current);
    binder_->number(c_.TxbD50, FieldId::D50, "0.000", current);
    connect(c_.colorButton, &QPushButton::clicked, this, [this] {
        const auto c = chooser_.color(this);
        // No colour chosen: the document keeps the old one.
        if (!c) return;
        // Packs the bytes in the order setRgb unpacks: red 255, green 128, blue 0 gives 255 + 128
        // * 256 = 33023, or 0x0080FF. Both places have to change together, or red and blue would
        // be exchanged.
        const int32_t rgb = c->red() | (c->green() << 8) | (c->blue() << 16);
        st_.doc.set(FieldId::BarColor, currentStratum(), rgb);
    });
}

// row is the position within the page, 0 to 9, not the stratum number. The project holds a single
// current row, so the index argument is 0.
void MainWindow::selectStratumRow(int row) { st_.doc.set(FieldId::CurStratumRow, 0, row); }

void MainWindow::setPitchEnabling() {
    // Either the two class boxes or the free list is enabled, not both. It has to run after a
    // change of stratum as well as of mode, since the key chains test whether freePitchBox is
    // enabled to choose where Up leads.
    const bool equal = ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0;
    c_.classWidthBox->setEnabled(equal);
    c_.classMaxBox->setEnabled(equal);
    c_.freePitchBox->setEnabled(!equal);
}

void MainWindow::freePitchLeft() {
    const std::string text = ss(c_.freePitchBox->currentText());
    bool promoted = false;
    // The list is changed inside editPresets, so the document takes part in the change, and the
    // result comes back through promoted. If it is true, the box takes its text from the head of
    // the stored list instead of from what was typed, which keeps the two the same.
    st_.doc.editPresets([&](PitchPresets& presets) { promoted = PromotePreset(presets, text); });
    if (promoted) c_.freePitchBox->setEditText(qs(st_.doc.presets()[0]));
}

// Refreshes the parts of the stratum tab that have no binding of their own: the name heading, the
// enabling of the class inputs and the colour swatch. It has to run when another stratum is
// selected or one of these values changes.
void MainWindow::showStratumExtras() {
    const StratumSetting& s = stratumSetting(currentStratum());
    c_.stratumNameLabel->setText(QStringLiteral("地層名： ") + qs(s.Name));
    setPitchEnabling();
    setRgb(c_.colorSwatch, ColourOf(s.BarColor));
}

void MainWindow::fillPresetList() {
    binder_->quietly([this] {
        // Clearing an editable combo box also wipes its text, and the first item added to an empty
        // one becomes current. The text is therefore saved here and put back at the end; otherwise
        // the first preset would replace what the stratum holds. These steps emit change signals,
        // hence the quietly call around them.
        const QString text = c_.freePitchBox->currentText();
        c_.freePitchBox->clear();
        for (const std::string& preset : st_.doc.presets())
            if (!preset.empty()) c_.freePitchBox->addItem(qs(preset));
        setComboText(c_.freePitchBox, text);
    });
}

void MainWindow::buildStratumNameList() {
    foundNames_ = CollectStratumNames(p());
    QStringList items;
    // Blank names are left out of the drop-down lists but stay in foundNames_, so positions can
    // differ: with names A, blank, B, the last is entry 2 in foundNames_ but item 1 in a box. Look
    // names up by text, not by item number.
    for (const auto& n : foundNames_)
        if (!n.empty()) items << qs(n);
    binder_->quietly([&] {
        for (auto* cb : c_.stratumNameBoxes) {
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
    // A single exchange file among the borings is enough to stop here. The drop-down lists are
    // already filled by then, so the names can still be picked by hand.
    if (exchange) return;
    st_.doc.edit(kAspectStrata, [&](NchiProject& p, AppSettings&) { AutoNameStrata(p, foundNames_); });
}

// ---- tab 2: header, footer and other settings ----

QWidget* MainWindow::buildHeaderTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->setSpacing(10);
    auto* hf = new QHBoxLayout;
    hf->setSpacing(10);
    // In these arrays and in the loop below, index 0 is the header and 1 the footer. bindHeaderTab
    // and applyHeaderFonts depend on the same order.
    const char* titles[2] = {"ヘッダ", "フッタ"};
    const char* textCaps[2] = {"文字列(&T)", "文字列(&B)"};
    const char* vCaps[2] = {"縦位置調整(&A)", "縦位置調整(&Z)"};
    const char* fontCaps[2] = {"フォント(&W)", "フォント(&D)"};
    const char* sizeCaps[2] = {"サイズ(&R)", "サイズ(&G)"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QGroupBox(qs(titles[i]));
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(6);
        c_.headerTextBoxes[i] = new QLineEdit;
        c_.headerTextBoxes[i]->setObjectName(QStringLiteral("headerTextBoxes_%1").arg(i));
        g->addWidget(buddyLabel(textCaps[i], c_.headerTextBoxes[i]), 0, 0);
        g->addWidget(c_.headerTextBoxes[i], 0, 1, 1, 3);

        g->addWidget(new QLabel(QStringLiteral("位　置")), 1, 0);
        auto* posRow = new QHBoxLayout;
        // Header and footer need separate groups, as buttons within one group exclude each other
        // and choosing a footer position would clear the header's.
        QButtonGroup* grp = i == 0 ? radios(this, c_.headerPositionButtons, "headerPositionButtons", {"左(&U)", "中(&I)", "右(&O)"})
                                   : radios(this, c_.footerPositionButtons, "footerPositionButtons", {"左(&J)", "中(&K)", "右(&L)"});
        for (auto* r : (i == 0 ? c_.headerPositionButtons : c_.footerPositionButtons)) posRow->addWidget(r);
        posRow->addStretch();
        g->addLayout(posRow, 1, 1, 1, 3);

        c_.headerVtuneBoxes[i] = numberBox(QStringLiteral("headerVtuneBoxes_%1").arg(i), Qt::AlignCenter);
        g->addWidget(buddyLabel(vCaps[i], c_.headerVtuneBoxes[i]), 2, 0);
        g->addWidget(c_.headerVtuneBoxes[i], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("mm")), 2, 2);

        c_.headerFontBoxes[i] = new QComboBox;
        c_.headerFontBoxes[i]->setObjectName(QStringLiteral("headerFontBoxes_%1").arg(i));
        for (const char* fn : kFontNames) c_.headerFontBoxes[i]->addItem(qs(fn));
        g->addWidget(buddyLabel(fontCaps[i], c_.headerFontBoxes[i]), 3, 0);
        g->addWidget(c_.headerFontBoxes[i], 3, 1, 1, 2);

        c_.headerSizeBoxes[i] = numberBox(QStringLiteral("headerSizeBoxes_%1").arg(i), Qt::AlignCenter);
        g->addWidget(buddyLabel(sizeCaps[i], c_.headerSizeBoxes[i]), 4, 0);
        g->addWidget(c_.headerSizeBoxes[i], 4, 1);
        g->addWidget(new QLabel(QStringLiteral("ポイント")), 4, 2);
        g->setColumnStretch(3, 1);
        hf->addWidget(box, 1);

        binder_->radios(grp, i == 0 ? FieldId::HeaderPos : FieldId::FooterPos, 2);
    }
    v->addLayout(hf);

    auto* other = new QGroupBox(QStringLiteral("その他"));
    auto* og = new QGridLayout(other);
    c_.figureDecimalsBox = numberBox(QStringLiteral("figureDecimalsBox"), Qt::AlignCenter, 3);
    c_.tableDecimalsBox = numberBox(QStringLiteral("tableDecimalsBox"), Qt::AlignCenter, 3);
    auto* dec = new QHBoxLayout;
    dec->addWidget(buddyLabel("小数表示　　　　　ヒストグラム(&H)", c_.figureDecimalsBox));
    dec->addWidget(c_.figureDecimalsBox);
    // This label does two jobs: it starts with the unit of the box before it and ends with the
    // caption of the box after it, which is also its buddy.
    dec->addWidget(buddyLabel("桁　　　　　　一覧表(&F)", c_.tableDecimalsBox));
    dec->addWidget(c_.tableDecimalsBox);
    dec->addWidget(new QLabel(QStringLiteral("桁")));
    dec->addStretch();
    og->addLayout(dec, 0, 0, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("N値一覧表")), 1, 0);
    auto* checks = new QHBoxLayout;
    c_.maxMinCheck = new QCheckBox(QStringLiteral("最大、最小N値(&M)"));
    c_.maxMinCheck->setObjectName(QStringLiteral("maxMinCheck"));
    c_.variationCheck = new QCheckBox(QStringLiteral("変動係数(&V)"));
    c_.variationCheck->setObjectName(QStringLiteral("variationCheck"));
    c_.summaryCheck = new QCheckBox(QStringLiteral("結果のまとめ(&S)"));
    c_.summaryCheck->setObjectName(QStringLiteral("summaryCheck"));
    checks->addWidget(c_.maxMinCheck);
    checks->addSpacing(12);
    checks->addWidget(c_.variationCheck);
    checks->addSpacing(12);
    checks->addWidget(c_.summaryCheck);
    checks->addStretch();
    og->addLayout(checks, 2, 0, 1, 2);
    og->setColumnStretch(1, 1);
    v->addWidget(other);

    auto* quake = new QGroupBox(QStringLiteral("液状化判定の地震動"));
    auto* qh = new QHBoxLayout(quake);
    auto* quakeGroup = new QButtonGroup(this);
    const char* types[2] = {"タイプⅠ（プレート境界型）", "タイプⅡ（内陸直下型）"};
    for (int i = 0; i < 2; ++i) {
        c_.OptQuake[i] = new QRadioButton(qs(types[i]));
        c_.OptQuake[i]->setObjectName(QStringLiteral("OptQuake_%1").arg(i));
        // The ids are 1 and 2 here, not 0 and 1, because EarthquakeType counts from 1. That is why
        // the group is built by hand instead of with radios(), which numbers from 0. The object
        // names still count from 0, so OptQuake_0 has id 1.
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

void MainWindow::bindHeaderTab() {
    for (int i = 0; i < 2; ++i) {
        // h selects the header's field for index 0 and the footer's for index 1, so each pair of
        // boxes needs just one line.
        const bool h = i == 0;
        binder_->text(c_.headerTextBoxes[i], h ? FieldId::HeaderText : FieldId::FooterText);
        binder_->number(c_.headerVtuneBoxes[i], h ? FieldId::HeaderVtune : FieldId::FooterVtune, "0.0");
        binder_->number(c_.headerSizeBoxes[i], h ? FieldId::HeaderSize : FieldId::FooterSize, "0.0");
        binder_->combo(c_.headerFontBoxes[i], h ? FieldId::HeaderFont : FieldId::FooterFont);
    }
    binder_->clampedInt(c_.figureDecimalsBox, FieldId::FigDcml);
    binder_->clampedInt(c_.tableDecimalsBox, FieldId::TabDcml);
    binder_->check(c_.maxMinCheck, FieldId::ExpMaxMin, {}, true);
    binder_->check(c_.variationCheck, FieldId::ExpVcoef, {}, true);
    binder_->check(c_.summaryCheck, FieldId::ExpSummary, {}, true);
    binder_->number(c_.TxbKhg, FieldId::Khg, "0.000");
}

void MainWindow::applyHeaderFonts() {
    const std::string* names[2] = {&p().HeaderFont, &p().FooterFont};
    for (int i = 0; i < 2; ++i) {
        // Starting from a copy of the box's current font keeps its size and style, and only the
        // family is replaced. The text is thus previewed in the chosen typeface while HeaderSize
        // and FooterSize leave the box unchanged. It has to run again after either font name
        // changes.
        QFont font = c_.headerTextBoxes[i]->font();
        font.setFamilies({qs(*names[i])});
        c_.headerTextBoxes[i]->setFont(font);
    }
}

}  // namespace nchi
