/*
 * Shows and edits the settings of one stratum at a time, picked by a page and by one of ten rows
 * on it. The controls are tied to document fields through a FieldBinder whose bindings ask for the
 * stratum at the time of use, so the same boxes serve whichever stratum is selected. Edits go into
 * the document; a DocumentWatcher then calls documentChanged(), which refreshes the parts the
 * aspects concern. The laboratory values need the statistics, so labStale_ puts off reading them
 * until the tab is visible. Controls have to be built before they are bound, and the binder must
 * exist before both.
 */
#include "ui/strata_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/analysis/liquefaction.h"
#include "core/analysis/lab_samples.h"
#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "core/formats/stratum_names.h"
#include "ui/chooser.h"
#include "ui/document_watcher.h"
#include "ui/field_binder.h"
#include "ui/key_chains.h"
#include "ui/settings_controls.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// Red sits in the lowest byte: 0x0000FF gives red 255, green 0, blue 0 and the style colour
// #ff0000. The colour button packs its value in the same order.
void ShowSwatchColour(QLabel* swatch, int32_t bgr) {
    const QColor c(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    swatch->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid #808080; }")
                              .arg(c.name()));
}

}  // namespace

StrataTab::StrataTab(ProjectDocument& doc, Chooser& chooser, QWidget* parent)
    : QWidget(parent), doc_(doc), chooser_(chooser) {
    // Made first, because build() already binds the radio groups with it.
    binder_ = new FieldBinder(this, &doc_);
    build();
    bind();
    auto* watcher = new DocumentWatcher(doc_, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, &StrataTab::documentChanged);
    // Fills the controls for the first time, as if everything had changed.
    documentChanged(kAspectAll);
}

// Most controls are made without a parent and get one when their layout is attached to a widget; a
// control left out of the layouts would have no owner. The pointers in c_ do not own anything.
void StrataTab::build() {
    auto* h = new QHBoxLayout(this);
    h->setSpacing(10);

    auto* names = new QGroupBox(QStringLiteral("地層名"));
    auto* g = new QGridLayout(names);
    g->setVerticalSpacing(3);
    // The ids are the rows 0 to 9 on the page, not stratum numbers; stratumIndex() makes one from
    // the other.
    auto* rowGroup = new QButtonGroup(this);
    for (int r = 0; r < 10; ++r) {
        c_.stratumRowButtons[r] = new QRadioButton;
        c_.stratumRowButtons[r]->setObjectName(QStringLiteral("stratumRowButtons_%1").arg(r));
        rowGroup->addButton(c_.stratumRowButtons[r], r);
        c_.stratumNameBoxes[r] = new QComboBox;
        c_.stratumNameBoxes[r]->setObjectName(QStringLiteral("stratumNameBoxes_%1").arg(r));
        MakePlainEditable(c_.stratumNameBoxes[r]);
        c_.stratumNameBoxes[r]->setMaxVisibleItems(16);
        // Left empty here: showRowLabels() sets the text, as it changes with the page.
        c_.stratumRowLabels[r] = BuddyLabel("", c_.stratumNameBoxes[r]);
        c_.stratumRowLabels[r]->setObjectName(QStringLiteral("stratumRowLabels_%1").arg(r));
        // Wide enough for the label "(20)", so the column of names does not shift when the page
        // changes.
        c_.stratumRowLabels[r]->setMinimumWidth(c_.stratumRowLabels[r]->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        g->addWidget(c_.stratumRowButtons[r], r, 0);
        g->addWidget(c_.stratumRowLabels[r], r, 1);
        g->addWidget(c_.stratumNameBoxes[r], r, 2);
    }
    g->setColumnStretch(2, 1);
    auto* pages = new QWidget;
    auto* ph = new QHBoxLayout(pages);
    ph->setContentsMargins(0, 4, 0, 0);
    auto* pageGroup = RadioButtons(this, c_.stratumPageButtons, "stratumPageButtons", {"1～10(&T)", "11～20(&B)"});
    ph->addWidget(c_.stratumPageButtons[0]);
    ph->addWidget(c_.stratumPageButtons[1]);
    ph->addStretch();
    g->addWidget(pages, 10, 0, 1, 3);
    auto* grouping = new QPushButton(QStringLiteral("地層名のまとめ(&G)..."));
    grouping->setObjectName(QStringLiteral("groupingButton"));
    grouping->setToolTip(QStringLiteral("ボーリングの層名を地層にまとめます"));
    c_.groupingButton = grouping;
    // The tab just passes the request on as its own signal.
    connect(grouping, &QPushButton::clicked, this, &StrataTab::groupingRequested);
    auto* leftCol = new QVBoxLayout;
    leftCol->addWidget(names);
    leftCol->addWidget(grouping, 0, Qt::AlignLeft);
    leftCol->addWidget(buildLabBox());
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
    auto* pitGroup = RadioButtons(this, c_.pitchModeButtons, "pitchModeButtons", {"等間隔(&S)", "任意(&R)"});
    c_.classWidthBox = NumberBox(QStringLiteral("classWidthBox"), Qt::AlignRight);
    c_.classMaxBox = NumberBox(QStringLiteral("classMaxBox"), Qt::AlignRight);
    c_.freePitchBox = new QComboBox;
    c_.freePitchBox->setObjectName(QStringLiteral("freePitchBox"));
    MakePlainEditable(c_.freePitchBox);
    c_.freePitchBox->setMinimumContentsLength(24);
    // Sized by 24 characters and not by the longest entry, so that a long preset does not widen
    // the tab.
    c_.freePitchBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pg->addWidget(c_.pitchModeButtons[0], 0, 0);
    auto* eq = new QHBoxLayout;
    eq->addWidget(BuddyLabel("幅(&W)", c_.classWidthBox));
    eq->addWidget(c_.classWidthBox);
    eq->addSpacing(12);
    eq->addWidget(BuddyLabel("最大値(&M)", c_.classMaxBox));
    eq->addWidget(c_.classMaxBox);
    eq->addStretch();
    pg->addLayout(eq, 0, 1);
    pg->addWidget(c_.pitchModeButtons[1], 1, 0);
    pg->addWidget(c_.freePitchBox, 1, 1);
    pg->setColumnStretch(1, 1);
    ov->addWidget(pit);

    auto* bar = new QGroupBox(QStringLiteral("棒グラフの幅"));
    auto* bh = new QHBoxLayout(bar);
    auto* barGroup = RadioButtons(this, c_.barWidthButtons, "barWidthButtons", {"等幅(&J)", "Ｎ値にあわせる(&A)"});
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
    c_.nMaxBox = NumberBox(QStringLiteral("nMaxBox"), Qt::AlignRight);
    nmax->addWidget(BuddyLabel("最大Ｎ値（換算時）(&K)", c_.nMaxBox));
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

    // The row chosen is the stratum the panel shows, at once: the focus that
    // follows may arrive later (a window that is not active yet gets it on
    // activation).
    connect(rowGroup, &QButtonGroup::idClicked, this, [this](int r) {
        // The row is set before the focus moves. When the name box then gets the focus,
        // eventFilter() finds its row already selected and sets nothing a second time.
        selectStratumRow(r);
        c_.stratumNameBoxes[r]->setFocus(Qt::OtherFocusReason);
    });
    binder_->radios(pageGroup, FieldId::StratumPage, 1);
    // Asked again at each use, so a binding made once follows the selection.
    const auto current = [this] { return currentStratum(); };
    binder_->radios(pitGroup, FieldId::PitchMode, 1, current);
    // The boxes are enabled or disabled first, since a disabled widget cannot take the focus.
    // After that the caret goes to the first box of the mode chosen: the class width for equal
    // classes, the free list otherwise.
    binder_->onEdited(pitGroup, [this] {
        setPitchEnabling();
        const bool equal = ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0;
        (equal ? static_cast<QWidget*>(c_.classWidthBox) : c_.freePitchBox)->setFocus(Qt::OtherFocusReason);
    });
    binder_->radios(barGroup, FieldId::BarWidthMode, 1, current);
}

// The selected stratum's unit weights, fines content and mean grain size,
// as the liquefaction check takes them; a blank unit weight shows the
// value used instead.
QWidget* StrataTab::buildSoilBox() {
    auto* box = new QGroupBox(QStringLiteral("液状化判定の土質定数"));
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(4);
    // edit is the address of the pointer in c_, so one loop can make the boxes and still leave
    // each in its own member.
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        const char* unit;
        const char* placeholder;
    };
    const Row rows[] = {
        {&c_.gammaTBox, "gammaTBox", "単位体積重量 γt（地下水位以浅）", "kN/m³", "18.0"},
        {&c_.gammaSatBox, "gammaSatBox", "飽和単位体積重量 γsat（地下水位以深）", "kN/m³", "19.0"},
        {&c_.fcBox, "fcBox", "細粒分含有率 Fc", "%", ""},
        {&c_.d50Box, "d50Box", "平均粒径 D50", "mm", ""},
        {&c_.d10Box, "d10Box", "10%粒径 D10", "mm", ""},
        {&c_.ipBox, "ipBox", "塑性指数 Ip", "", ""},
    };
    int r = 0;
    for (const Row& row : rows) {
        QLineEdit* e = NumberBox(qs(row.name), Qt::AlignRight);
        // A placeholder is seen while the box is empty and is not its text, so the field stays
        // blank in the document.
        e->setPlaceholderText(qs(row.placeholder));
        *row.edit = e;
        g->addWidget(BuddyLabel(row.caption, e), r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(new QLabel(qs(row.unit)), r, 2);
        ++r;
    }
    // NP beside Ip; the diluvial switch under the values
    c_.ipNonPlasticCheck = new QCheckBox(QStringLiteral("NP（非塑性）"));
    c_.ipNonPlasticCheck->setObjectName(QStringLiteral("ipNonPlasticCheck"));
    // r is 6 after the loop, so r - 1 is row 5, that of Ip, whose unit is empty and leaves the
    // cell free. Ip therefore has to stay the last entry of rows.
    g->addWidget(c_.ipNonPlasticCheck, r - 1, 2);
    c_.diluvialCheck = new QCheckBox(QStringLiteral("洪積層（判定対象外）"));
    c_.diluvialCheck->setObjectName(QStringLiteral("diluvialCheck"));
    c_.diluvialCheck->setToolTip(QStringLiteral("地層記号の年代が D（Dg、Ds、Dc など）の地層は初めから選ばれています"));
    // Takes row 6 and moves r on, so that the note below lands in row 7.
    g->addWidget(c_.diluvialCheck, r++, 0, 1, 3);
    auto* note = new QLabel(QStringLiteral(
        "空欄の γ は灰色の値で計算します。Fc が空欄の砂質土があると、その孔は判定不能とします。"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: #606060; }"));
    g->addWidget(note, r, 0, 1, 4);
    g->setColumnStretch(3, 1);
    return box;
}

// The values of the selected stratum's laboratory samples beside its
// inputs: the count, mean and range of each, and a button that types the
// means of Fc, D50, D10, Ip and γt into the inputs (one step to undo).
QWidget* StrataTab::buildLabBox() {
    // The grid has the summary in row 0, the headings in row 1, six rows of values from row 2 to
    // row 7 and the button in row 8. A further value would need the button moved down.
    auto* box = new QGroupBox(QStringLiteral("土質試験（選択した地層の試料）"));
    box->setObjectName(QStringLiteral("labBox"));
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    c_.labSummaryLabel = new QLabel;
    c_.labSummaryLabel->setObjectName(QStringLiteral("labSummaryLabel"));
    c_.labSummaryLabel->setWordWrap(true);
    g->addWidget(c_.labSummaryLabel, 0, 0, 1, 4);
    int col = 0;
    for (const char* heading : {"", "試料数", "平均", "範囲"}) {
        auto* l = new QLabel(qs(heading));
        l->setStyleSheet(QStringLiteral("QLabel { color: #606060; }"));
        g->addWidget(l, 1, col, col == 0 ? Qt::AlignLeft : Qt::AlignRight);
        ++col;
    }
    // The order must be that of spreads and decimals in showLabValues(), which fills the labels by
    // the same index.
    const char* rows[] = {"細粒分含有率 Fc (%)",   "平均粒径 D50 (mm)",   "10%粒径 D10 (mm)",
                          "塑性指数 Ip",           "γt = ρt·9.81 (kN/m³)", "一軸圧縮強さ qu (kN/m²)"};
    for (size_t i = 0; i < 6; ++i) {
        const int r = static_cast<int>(i) + 2;
        g->addWidget(new QLabel(qs(rows[i])), r, 0);
        c_.labCountLabels[i] = new QLabel;
        c_.labMeanLabels[i] = new QLabel;
        c_.labRangeLabels[i] = new QLabel;
        c_.labCountLabels[i]->setObjectName(QStringLiteral("labCountLabels_%1").arg(i));
        c_.labMeanLabels[i]->setObjectName(QStringLiteral("labMeanLabels_%1").arg(i));
        c_.labRangeLabels[i]->setObjectName(QStringLiteral("labRangeLabels_%1").arg(i));
        g->addWidget(c_.labCountLabels[i], r, 1, Qt::AlignRight);
        g->addWidget(c_.labMeanLabels[i], r, 2, Qt::AlignRight);
        g->addWidget(c_.labRangeLabels[i], r, 3, Qt::AlignRight);
    }
    c_.labCopyButton = new QPushButton(QStringLiteral("平均値を入力値に写す(&M)"));
    c_.labCopyButton->setObjectName(QStringLiteral("labCopyButton"));
    c_.labCopyButton->setToolTip(QStringLiteral("試料の Fc、D50、D10、Ip、γt の平均値を入力値にします（元に戻せます）"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(c_.labCopyButton);
    g->addLayout(buttons, 8, 0, 1, 4);
    g->setColumnStretch(0, 1);
    connect(c_.labCopyButton, &QPushButton::clicked, this,
            [this] { Guarded(window(), QStringLiteral("平均値を入力値に写す"), [this] { copyLabMeans(); }); });
    return box;
}

void StrataTab::bind() {
    for (int r = 0; r < 10; ++r) {
        // Each box is bound to its row and the stratum is worked out at use, so turning the page
        // shows ten other names in the same boxes.
        binder_->combo(c_.stratumNameBoxes[r], FieldId::StratumName, [this, r] { return stratumIndex(r); });
        // Lets eventFilter() see the focus arrive and select the row.
        c_.stratumNameBoxes[r]->installEventFilter(this);
    }
    const auto current = [this] { return currentStratum(); };
    binder_->number(c_.classWidthBox, FieldId::ClassWidth, "0", current);
    binder_->number(c_.classMaxBox, FieldId::ClassMax, "0", current);
    binder_->number(c_.nMaxBox, FieldId::NMaxConv, "0", current);
    binder_->combo(c_.freePitchBox, FieldId::FreePitch, current);
    // Lets eventFilter() see the focus leave, when the text typed is offered to the presets.
    c_.freePitchBox->installEventFilter(this);
    binder_->check(c_.scaleChecks[0], FieldId::RelDensityScale, current);
    binder_->check(c_.scaleChecks[1], FieldId::ConsistencyScale, current);
    binder_->check(c_.ignoreZeroPenCheck, FieldId::IgnoreZeroPen, current);
    binder_->number(c_.gammaTBox, FieldId::GammaT, "0.0", current);
    binder_->number(c_.gammaSatBox, FieldId::GammaSat, "0.0", current);
    binder_->number(c_.fcBox, FieldId::Fc, "0.0", current);
    binder_->number(c_.d50Box, FieldId::D50, "0.000", current);
    binder_->number(c_.d10Box, FieldId::D10, "0.000", current);
    binder_->number(c_.ipBox, FieldId::Ip, "0.0", current);
    binder_->check(c_.ipNonPlasticCheck, FieldId::IpNonPlastic, current);
    // ticked as the stratum's name says until the engineer decides
    binder_->check(c_.diluvialCheck,
                   FieldBinder::Value{[this] { return FieldValue(StratumIsDiluvial(stratumSetting(currentStratum())) ? 1 : 0); },
                                      [this](const FieldValue& v) {
                                          // A click stores the decision in the field itself. The
                                          // reading side above asks StratumIsDiluvial() with the
                                          // whole setting instead, which is how the tick can be
                                          // there before anything is decided.
                                          doc_.set(FieldId::Diluvial, currentStratum(), IntOf(v));
                                      }});
    connect(c_.colorButton, &QPushButton::clicked, this, [this] {
        Guarded(window(), QStringLiteral("色の選択"), [this] {
            const auto c = chooser_.color(window());
            // A cancelled dialog leaves the colour as it is.
            if (!c) return;
            // Red goes into the low byte, as ShowSwatchColour() reads it: red 255, green 128 and
            // blue 0 make 255 + 128 * 256 = 33023.
            const int32_t rgb = c->red() | (c->green() << 8) | (c->blue() << 16);
            doc_.set(FieldId::BarColor, currentStratum(), rgb);
        });
    });
}

// row counts from 0 within the page. The selection is a field of the document, so the panel
// follows through documentChanged() and not from here.
void StrataTab::selectStratumRow(int row) { doc_.set(FieldId::CurStratumRow, 0, row); }

// Equal classes need a width and a maximum, free ones the list, so one side is enabled at a time.
// Runs after a click on the mode and whenever the stratum shown changes.
void StrataTab::setPitchEnabling() {
    const bool equal = ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0;
    c_.classWidthBox->setEnabled(equal);
    c_.classMaxBox->setEnabled(equal);
    c_.freePitchBox->setEnabled(!equal);
}

// Offers the text typed to the presets when the box loses the focus. promoted is set inside the
// edit function and read after it, so editPresets() has to run the function before it returns.
void StrataTab::freePitchLeft() {
    const std::string text = ss(c_.freePitchBox->currentText());
    bool promoted = false;
    doc_.editPresets([&](PitchPresets& presets) { promoted = PromotePreset(presets, text); });
    // fillPresetList() puts back the text that was in the box, so the first preset has to be shown
    // explicitly here.
    if (promoted) c_.freePitchBox->setEditText(qs(doc_.presets()[0]));
}

// Covers what no binding does: the heading with the name, the enabling of the class boxes and the
// colour swatch.
void StrataTab::showStratumExtras() {
    const StratumSetting& s = stratumSetting(currentStratum());
    c_.stratumNameLabel->setText(QStringLiteral("地層名： ") + qs(s.Name));
    setPitchEnabling();
    ShowSwatchColour(c_.colorSwatch, ColourOf(s.BarColor));
}

// Runs quietly, so that refilling the list is not taken for an edit of the stratum's field.
void StrataTab::fillPresetList() {
    binder_->quietly([this] {
        // clear() empties the edit field and the first entry added would then show up in it, so
        // the text is kept and put back at the end.
        const QString text = c_.freePitchBox->currentText();
        c_.freePitchBox->clear();
        for (const std::string& preset : doc_.presets())
            if (!preset.empty()) c_.freePitchBox->addItem(qs(preset));
        setComboText(c_.freePitchBox, text);
    });
}

void StrataTab::collectStratumNames() {
    // Kept in a member, as the same names fill the lists here and the empty settings below.
    foundNames_ = CollectStratumNames(p());
    QStringList items;
    for (const auto& n : foundNames_)
        if (!n.empty()) items << qs(n);
    binder_->quietly([&] {
        // The ten boxes offer the same names, whichever page is shown.
        for (auto* cb : c_.stratumNameBoxes) setComboItems(cb, items);
    });
    // the lists refilled, each box shows its own name again (not the list's first)
    binder_->refresh(kAspectStrata);
    // names found fill the empty settings; that alone is no change to save.
    // The layers of exchange data are grouped in "地層名のまとめ" instead:
    // they carry many more names than there are strata.
    const bool exchange = std::any_of(p().Borings.begin(), p().Borings.end(), [](const BoringSlot& b) {
        return FileKindOf(b.ClmFile) == FileKind::ExchangeXml;
    });
    // One boring from an exchange file is enough to leave the naming to the user, even if the
    // others are of another kind. The lists have been filled by then.
    if (exchange) return;
    // This edit names an aspect and not a step, unlike the copying of the laboratory means.
    doc_.edit(kAspectStrata, [&](NchiProject& p, AppSettings&) { AutoNameStrata(p, foundNames_); });
}

// Brings the row buttons and labels in line with the selected row and page. It runs quietly, so
// that checking a button here does not count as the user's choice.
void StrataTab::showRowLabels() {
    const auto& labels = fixedTables().RowKeyLabels;
    binder_->quietly([&] {
        // The clamp keeps a stored row outside 0 to 9 from indexing past the ten buttons.
        c_.stratumRowButtons[static_cast<size_t>(std::clamp(p().CurStratumRow, 0, 9))]->setChecked(true);
        for (int r = 0; r < 10; ++r) {
            // The label belongs to the stratum and not to the row, so it is looked up through
            // stratumIndex() again after each change of page.
            c_.stratumRowLabels[r]->setText(qs(labels[static_cast<size_t>(stratumIndex(r))]));
            // a stratum name shows its start
            if (!c_.stratumNameBoxes[r]->hasFocus()) c_.stratumNameBoxes[r]->lineEdit()->setCursorPosition(0);
        }
    });
}

// The bound fields are refreshed first and the parts the binder does not know after them. A change
// of page or row comes as kAspectView and so touches labels, extras and laboratory values alike.
void StrataTab::documentChanged(unsigned aspects) {
    binder_->refresh(aspects);
    if (aspects & kAspectView) showRowLabels();
    if (aspects & (kAspectView | kAspectStrata)) showStratumExtras();
    if (aspects & kAspectPresets) fillPresetList();
    if (aspects & (kAspectView | kStatisticsAspects)) {
        // the samples come from the statistics, read when the tab is in view
        labStale_ = true;
        // While the tab is hidden just the mark is set, so several changes in a row cost one
        // reading in showEvent().
        if (isVisible()) showLabValues();
    }
}

void StrataTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // If nothing has changed since the last reading, the labels still hold and the statistics are
    // not asked again.
    if (labStale_) showLabValues();
}

namespace {

std::string labNumber(double v, int decimals) { return formatNumber(v, DecimalFormatOf(decimals)); }

}  // namespace

// Fills the table for the selected stratum. Each outcome, a failure included, ends with the six
// rows rewritten, so no figures of the stratum shown before are left standing.
void StrataTab::showLabValues() {
    // Cleared before the attempt, so a failing run is not repeated each time the tab is shown, but
    // after the next change that concerns it.
    labStale_ = false;
    const int index = currentStratum();
    const StratumSetting& s = stratumSetting(index);
    StratumLabValues v;
    int samples = 0;
    QString problem;
    // A failure of the statistics becomes text in the summary and does not escape into the event
    // or signal that asked for the values. v then keeps its initial state.
    try {
        const StatisticsResult& stats = doc_.statistics();
        for (const auto& list : stats.Samples) samples += static_cast<int>(list.size());
        // Samples are placed by stratum; a setting without a name stands for none and gets no
        // values. samples above counts those of the whole project, for the comparison in the
        // summary.
        if (!s.Name.empty()) v = StratumLabValuesOf(PlaceSamples(stats))[static_cast<size_t>(index)];
    } catch (...) {
        problem = QStringLiteral("土質試験の値を求められませんでした（%1）").arg(qs(ExceptionReason(std::current_exception())));
    }
    QString summary;
    // The first reason that applies is told: a failure, then no samples in the project, then a
    // setting without a name. The count comes when none of them holds.
    if (!problem.isEmpty())
        summary = problem;
    else if (samples == 0)
        summary = QStringLiteral("土質試験の試料がありません（納品フォルダの TEST から取り込みます）。");
    else if (s.Name.empty())
        summary = QStringLiteral("地層名のない設定です。");
    else
        summary = QStringLiteral("試料 %1 個（全 %2 個のうち、中点の深度がこの地層の層にあるもの）%3")
                      .arg(v.Samples)
                      .arg(samples)
                      .arg(v.NonPlastic > 0 ? QStringLiteral("、NP %1 個").arg(v.NonPlastic) : QString());
    c_.labSummaryLabel->setText(summary);
    // Same order as the captions in buildLabBox().
    const std::array<const LabSpread*, 6> spreads{&v.Fc, &v.D50, &v.D10, &v.Ip, &v.GammaT, &v.Qu};
    // Decimals per row: Fc has 1, D50 has 3, D10 has 4 and the others have 1.
    const std::array<int, 6> decimals{1, 3, 4, 1, 1, 1};
    for (size_t i = 0; i < spreads.size(); ++i) {
        const LabSpread& sp = *spreads[i];
        c_.labCountLabels[i]->setText(QString::number(sp.Count));
        // Without samples there is no mean or range to show, so a dash stands in and the range
        // stays empty.
        c_.labMeanLabels[i]->setText(sp.Count > 0 ? qs(labNumber(sp.Mean, decimals[i])) : QStringLiteral("－"));
        c_.labRangeLabels[i]->setText(sp.Count > 0 ? qs(labNumber(sp.Min, decimals[i]) + " 〜 " +
                                                          labNumber(sp.Max, decimals[i]))
                                                   : QString());
    }
    const LabMeansAsInputs in = LabMeansAsInputsOf(v);
    // Enabled when there is something to copy, judged by the same LabMeansAsInputsOf() that
    // copyLabMeans() takes its values from.
    c_.labCopyButton->setEnabled(in.any());
}

// Computes the means anew and does not read the labels, whose figures are rounded for display.
void StrataTab::copyLabMeans() {
    const int index = currentStratum();
    const StratumSetting& s = stratumSetting(index);
    if (s.Name.empty()) return;
    // Worked out before the edit begins, so an exception from the statistics leaves the project
    // untouched.
    const LabMeansAsInputs in =
        LabMeansAsInputsOf(StratumLabValuesOf(PlaceSamples(doc_.statistics()))[static_cast<size_t>(index)]);
    doc_.edit("土質試験の平均値", [&](NchiProject& p, AppSettings&) {
        StratumSetting& t = p.Strata[static_cast<size_t>(index)];
        // A value without a mean leaves the input as it was: with a mean for Fc and none for D50,
        // Fc is replaced and a D50 typed earlier stays.
        if (in.Fc) t.Fc = in.Fc;
        if (in.D50) t.D50 = in.D50;
        if (in.D10) t.D10 = in.D10;
        // A value for Ip and the NP mark exclude each other. A mean clears the mark; without a
        // mean, samples found non-plastic clear the value and set the mark. With neither, both
        // stay.
        if (in.Ip) {
            t.Ip = in.Ip;
            t.IpNonPlastic = 0;
        } else if (in.NonPlastic) {
            t.Ip.reset();
            t.IpNonPlastic = 1;
        }
        if (in.GammaT) t.GammaT = in.GammaT;
    });
}

bool StrataTab::eventFilter(QObject* watched, QEvent* event) {
    // The name box with the focus is the selected row's, whatever brought
    // the focus there (also the window's activation).
    if (event->type() == QEvent::FocusIn) {
        // The row is compared first, so that focus coming to the row already selected causes no
        // edit.
        for (int r = 0; r < 10; ++r)
            if (watched == c_.stratumNameBoxes[r] && p().CurStratumRow != r) selectStratumRow(r);
    }
    // Not each loss of focus counts: controlFocusChange() has to accept the event before the text
    // is offered to the presets.
    if (event->type() == QEvent::FocusOut && controlFocusChange(event) && watched == c_.freePitchBox)
        freePitchLeft();
    // The filter just watches; the event goes on to the box itself.
    return QWidget::eventFilter(watched, event);
}

// Tells KeyChains which control a key leads to from each control. Where the target depends on the
// document it is given as a function, so that it is chosen when the key is pressed and not now.
void StrataTab::installKeyChains(KeyChains& k) {
    using M = Move;
    // For targets that are fixed. The deferred ones capture this and read c_, as this local name
    // is gone by the time they run.
    const Controls& c = c_;

    // text boxes select their whole text when they get the focus
    std::vector<QWidget*> selectAll{c.classWidthBox, c.classMaxBox, c.nMaxBox};
    for (QWidget* w : c.stratumNameBoxes) selectAll.push_back(w);
    for (QWidget* w : {c.gammaTBox, c.gammaSatBox, c.fcBox, c.d50Box}) selectAll.push_back(w);
    for (QWidget* w : selectAll) k.setFocusBehaviour(w, KeyChains::OnFocus::SelectAll);
    k.setFocusBehaviour(c.freePitchBox, KeyChains::OnFocus::CaretAtStart);

    // Asks for the stratum of the box's own row and not for the selected one, so the answer does
    // not depend on the selection being up to date.
    auto pitchEntry = [this](int r) {
        return KeyChains::Target([this, r]() -> QWidget* {
            return ChoiceOf(stratumSetting(stratumIndex(r)).PitchMode, 1) == 0 ? static_cast<QWidget*>(c_.classWidthBox) : c_.freePitchBox;
        });
    };
    for (int r = 0; r < 10; ++r) {
        k.add(c.stratumNameBoxes[r], M::Enter, pitchEntry(r));
        // Goes round in a ring: from row 0 up to (0 + 9) % 10 = 9, and from row 9 down to 0.
        // Adding 9 instead of taking 1 away keeps the number from going negative.
        k.add(c.stratumNameBoxes[r], M::ShiftUp, c.stratumNameBoxes[(r + 9) % 10]);
        k.add(c.stratumNameBoxes[r], M::ShiftDown, c.stratumNameBoxes[(r + 1) % 10]);
    }
    k.add(c.classWidthBox, M::Enter, c.classMaxBox);
    k.add(c.classWidthBox, M::Up, c.ignoreZeroPenCheck);
    k.add(c.classWidthBox, M::Down, c.nMaxBox);
    // Leads back to the name box of the row selected at that moment.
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
    // With free classes the class width box is disabled and could not take the focus, so Up goes
    // to the first bar width button.
    auto aboveScales = KeyChains::Target([this]() -> QWidget* {
        return ChoiceOf(stratumSetting(currentStratum()).PitchMode, 1) == 0 ? static_cast<QWidget*>(c_.classWidthBox) : c_.barWidthButtons[0];
    });
    for (int i = 0; i < 2; ++i) {
        k.add(c.barWidthButtons[i], M::Up, aboveBar);
        k.add(c.barWidthButtons[i], M::Down, c.scaleChecks[0]);
        // 1 - i is the other one of the pair, so Left and Right both switch between the two.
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
    // These four boxes form a ring for Enter, Up and Down: Enter in the D50 box returns to the
    // first box.
    const std::array<QLineEdit*, 4> soil{c.gammaTBox, c.gammaSatBox, c.fcBox, c.d50Box};
    for (size_t i = 0; i < soil.size(); ++i) {
        k.add(soil[i], M::Enter, soil[(i + 1) % soil.size()]);
        k.add(soil[i], M::Down, soil[(i + 1) % soil.size()]);
        // The size is added before 1 is taken away because i is unsigned: for i = 0 this gives 3,
        // where i - 1 would wrap to a huge number.
        k.add(soil[i], M::Up, soil[(i + soil.size() - 1) % soil.size()]);
    }

    // Enter is consumed in the remaining controls too
    for (QWidget* w : std::initializer_list<QWidget*>{c.ignoreZeroPenCheck, c.pitchModeButtons[0], c.pitchModeButtons[1],
                                                      c.scaleChecks[0], c.scaleChecks[1]})
        k.consumeEnter(w);
}

}  // namespace nchi
