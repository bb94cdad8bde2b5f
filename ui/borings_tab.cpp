/*
 * Builds the tab's controls, ties them to project fields through a FieldBinder, and reacts to
 * document changes and focus moves. Edits go into the document, and a DocumentWatcher reports back
 * to documentChanged, which refreshes the boxes, labels and tool tips. Ten table rows serve two
 * pages of borings, so a row becomes a slot through boringIndex, and CurBoringRow records the
 * selected row. A file newly named by typing, dropping or browsing leads to fillWaterDepth and
 * fillLabList, which take further values from the files on disk. Groundwater levels and boring
 * names are cached by path until the document reports a data change.
 */
#include "ui/borings_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/formats/lab_tests.h"
#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "core/formats/nvalue_file.h"
#include "ui/chooser.h"
#include "ui/document_watcher.h"
#include "ui/field_binder.h"
#include "ui/key_chains.h"
#include "ui/settings_controls.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// Each entry is a description and a pattern, both ended by a bar. DialogChooser::nameFilters walks
// them in pairs: the five entries here split into eleven parts, and the empty eleventh has no
// partner and is skipped. The first entry is the one preselected in the dialog.
const char* kBoringNFilter =
    "すべてのファイル (*.*)|*.*|"
    "標準貫入試験ファイル (*.NC*)|*.NC*|"
    "柱状ZOLAファイル (*.BOR)|*.BOR|"
    "岩盤ZOLAファイル (*.GAN)|*.GAN|"
    "ボーリング交換用データ (*.xml)|*.xml|";
const char* kBoringClmFilter =
    "すべてのファイル (*.*)|*.*|"
    "地層区分ファイル (*.CLM)|*.CLM|"
    "柱状ZOLAファイル (*.BOR)|*.BOR|"
    "岩盤ZOLAファイル (*.GAN)|*.GAN|"
    "ボーリング交換用データ (*.xml)|*.xml|";

}  // namespace

BoringsTab::BoringsTab(ProjectDocument& doc, Chooser& chooser, QWidget* parent)
    : QWidget(parent), doc_(doc), chooser_(chooser) {
    // The order matters: build() already registers radio groups with the binder, and bind() and
    // bindBoringList() need the widgets that build() creates. The closing
    // documentChanged(kAspectAll) gives the controls their first contents, as the watcher only
    // reports later changes.
    binder_ = new FieldBinder(this, &doc_);
    build();
    bind();
    bindBoringList();
    auto* watcher = new DocumentWatcher(doc_, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, &BoringsTab::documentChanged);
    documentChanged(kAspectAll);
}

// ---- figure settings ----

void BoringsTab::build() {
    auto* h = new QHBoxLayout(this);
    h->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);

    auto* pos = new QGroupBox(QStringLiteral("図名の位置"));
    auto* pg = new QGridLayout(pos);
    auto* grpPos = RadioButtons(this, c_.titlePositionButtons, "titlePositionButtons",
                          {"左上(&U)", "中央上(&I)", "右上(&O)", "左下(&J)", "中央下(&K)", "右下(&L)"});
    // Three buttons to a grid row, so the grid mirrors the places on the paper: index 4 (中央下)
    // lands in row 1, column 1. The arrow chains in installKeyChains rely on the same 2 by 3
    // arrangement.
    for (int i = 0; i < 6; ++i) pg->addWidget(c_.titlePositionButtons[i], i / 3, i % 3);
    left->addWidget(pos);

    auto* dir = new QGroupBox(QStringLiteral("作図方向"));
    auto* dg = new QGridLayout(dir);
    auto* grpDir = RadioButtons(this, c_.directionButtons, "directionButtons", {"下へ(&B)", "右へ(&R)"});
    const char* arrows[2] = {"↓↓↓↓↓↓", "→→→→→→"};
    for (int i = 0; i < 2; ++i) {
        dg->addWidget(c_.directionButtons[i], 0, i);
        auto* a = new QLabel(qs(arrows[i]));
        a->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        a->setAlignment(Qt::AlignCenter);
        dg->addWidget(a, 1, i);
    }
    left->addWidget(dir);

    // Makes a titled group of two millimetre boxes. The array comes in by reference, so the new
    // boxes land directly in c_; the names are numbered, as in spacingBoxes_0 and spacingBoxes_1.
    // Each box must exist before its label, which takes it as buddy.
    auto pair = [](const char* title, std::array<QLineEdit*, 2>& boxes, const char* name,
                   const char* cap0, const char* cap1) {
        auto* box = new QGroupBox(qs(title));
        auto* g = new QHBoxLayout(box);
        const char* caps[2] = {cap0, cap1};
        for (int i = 0; i < 2; ++i) {
            boxes[i] = NumberBox(QStringLiteral("%1_%2").arg(qs(name)).arg(i), Qt::AlignRight);
            g->addWidget(BuddyLabel(caps[i], boxes[i]));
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
    auto* grpRed = RadioButtons(this, c_.reduceModeButtons, "reduceModeButtons", {"配置変更なし(&C)", "用紙にあわせて再配置(&M)"});
    for (auto* r : c_.reduceModeButtons) rv->addWidget(r);
    left->addWidget(red);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildBoringList());
    auto* lower = new QHBoxLayout;
    auto* yax = new QGroupBox(QStringLiteral("縦軸目盛り"));
    auto* yv = new QVBoxLayout(yax);
    auto* grpY = RadioButtons(this, c_.yAxisButtons, "yAxisButtons",
                        {"頻度（％） (&S)", "度数（個；個別目盛） (&D)", "度数（個；統一目盛） (&E)"});
    for (auto* r : c_.yAxisButtons) yv->addWidget(r);
    lower->addWidget(yax, 1);
    auto* sd = new QGroupBox(QStringLiteral("標準偏差(&G)"));
    auto* sv = new QGridLayout(sd);
    auto* grpSd = RadioButtons(this, c_.stDevButtons, "stDevButtons", {"母集団σ[1/n]", "標本ｓ[1/(n-1)]"});
    // Screen order and array order differ here: index 1, the sample deviation, stands to the left
    // of index 0, the population one. Code that uses stDevButtons must go by the index, not by the
    // place.
    sv->addWidget(c_.stDevButtons[1], 0, 0);
    sv->addWidget(c_.stDevButtons[0], 0, 1);
    // This caption is only a first text; updateTypicalNCaption replaces it when the figure aspect
    // is reported, so that the symbol follows the chosen deviation.
    c_.typicalNCheck = new QCheckBox(QStringLiteral("Ｎ-ｓ/2を表示する(&H)"));
    c_.typicalNCheck->setObjectName(QStringLiteral("typicalNCheck"));
    sv->addWidget(c_.typicalNCheck, 1, 0, 1, 2);
    sv->setRowStretch(2, 1);
    lower->addWidget(sd, 1);
    right->addLayout(lower);
    right->addStretch(1);

    h->addLayout(left, 0);
    h->addLayout(right, 1);

    // The number after each field is the highest button index of its group: 5 for six buttons, 1
    // for two, 2 for three. Adding or removing a button means changing it as well.
    binder_->radios(grpPos, FieldId::FigNamePos, 5);
    binder_->radios(grpDir, FieldId::DrawDir, 1);
    // Setting a title position or direction has nothing to do with a file row, so the browse
    // buttons go off. The handler runs on later edits, when buildBoringList has already created
    // those buttons.
    for (QObject* group : {static_cast<QObject*>(grpPos), static_cast<QObject*>(grpDir)})
        binder_->onEdited(group, [this] { setReferenceButtons(false); });
    // a reduce mode out of range leaves both buttons as they are
    binder_->radios(grpRed, FieldId::ReduceMode, 1, {}, true);
    binder_->radios(grpY, FieldId::YAxisMode, 2);
    binder_->radios(grpSd, FieldId::StDevMode, 1);
}

void BoringsTab::bind() {
    const FieldId pitch[2] = {FieldId::HistPitchV, FieldId::HistPitchH};
    const FieldId margin[2] = {FieldId::MarginLeft, FieldId::MarginTop};
    // The event filter lets eventFilter see the focus arrive in these boxes and turn the browse
    // buttons off; the binder alone handles their values.
    for (int i = 0; i < 2; ++i) {
        binder_->number(c_.spacingBoxes[i], pitch[i], "0");
        binder_->number(c_.marginBoxes[i], margin[i], "0");
        c_.spacingBoxes[i]->installEventFilter(this);
        c_.marginBoxes[i]->installEventFilter(this);
    }
    binder_->check(c_.typicalNCheck, FieldId::TypicalN);
}

void BoringsTab::updateTypicalNCaption() {
    // Only the symbol in the middle varies: with ｓ the caption reads "Ｎ-ｓ/2を表示する(&H)". The
    // shortcut is part of the replaced text and has to be repeated here.
    c_.typicalNCheck->setText(QStringLiteral("Ｎ-") + qs(SdSymbolOf(p().StDevMode)) +
                            QStringLiteral("/2を表示する(&H)"));
}

void BoringsTab::setReferenceButtons(bool enabled) {
    // Both buttons switch together whichever column has the focus, so from an N-value box the user
    // can also browse for the stratum file of the same row.
    c_.nFileBrowseButton->setEnabled(enabled);
    c_.stratumFileBrowseButton->setEnabled(enabled);
}

// ---- boring file list ----

QWidget* BoringsTab::buildBoringList() {
    // Grid row 0 holds the headings, rows 1 to 10 the borings, row 11 the page and browse buttons
    // and row 12 the groundwater text. Table row r therefore sits in grid row r + 1, and another
    // boring row would push the fixed rows 11 to 13 down.
    auto* box = new QGroupBox(QStringLiteral("ボーリングファイル"));
    auto* g = new QGridLayout(box);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    auto* h1 = new QLabel(QStringLiteral("Ｎ値ファイル"));
    auto* h2 = new QLabel(QStringLiteral("地層区分ファイル"));
    h1->setAlignment(Qt::AlignCenter);
    h2->setAlignment(Qt::AlignCenter);
    auto* h3 = new QLabel(QStringLiteral("地下水位\n(GL-m)"));
    h3->setAlignment(Qt::AlignCenter);
    auto* h0 = new QLabel(QStringLiteral("孔名"));
    h0->setAlignment(Qt::AlignCenter);
    g->addWidget(h0, 0, 1);
    g->addWidget(h1, 0, 2);
    g->addWidget(h2, 0, 3);
    g->addWidget(h3, 0, 4);
    auto* h4 = new QLabel(QStringLiteral("調査時水位\n(GL-m)"));
    h4->setAlignment(Qt::AlignCenter);
    g->addWidget(h4, 0, 5);
    for (int r = 0; r < 10; ++r) {
        auto* lbl = new QLabel;
        lbl->setObjectName(QStringLiteral("rowLabels_%1").arg(r));
        // The width is measured from a two-digit label in the current font, which keeps the column
        // from shifting between the pages 1 to 10 and 11 to 20.
        lbl->setMinimumWidth(lbl->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        auto* n = new QLineEdit;
        n->setObjectName(QStringLiteral("nFileBoxes_%1").arg(r));
        auto* cl = new QLineEdit;
        cl->setObjectName(QStringLiteral("stratumFileBoxes_%1").arg(r));
        n->setAlignment(Qt::AlignRight);
        cl->setAlignment(Qt::AlignRight);
        lbl->setBuddy(n);
        c_.rowLabels[r] = lbl;
        c_.nFileBoxes[r] = n;
        c_.stratumFileBoxes[r] = cl;
        auto* name = new QLabel;
        name->setObjectName(QStringLiteral("boringNameLabels_%1").arg(r));
        // a delivered boring's name is often a place ("菅浜3号堤中央部")
        name->setFixedWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("佐田一号堤中央部")) + 6);
        // The name is read from a data file. Left to detect the format itself, a QLabel could take
        // a name with angle brackets for rich text and show it altered.
        name->setTextFormat(Qt::PlainText);
        c_.boringNameLabels[r] = name;
        g->addWidget(lbl, r + 1, 0);
        g->addWidget(name, r + 1, 1);
        g->addWidget(n, r + 1, 2);
        g->addWidget(cl, r + 1, 3);
        auto* w = new QLineEdit;
        w->setObjectName(QStringLiteral("waterDepthBoxes_%1").arg(r));
        w->setAlignment(Qt::AlignRight);
        w->setFixedWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 14);
        c_.waterDepthBoxes[r] = w;
        g->addWidget(w, r + 1, 4);
        // the level when the tests were made; blank: the design level
        auto* sw = new QLineEdit;
        sw->setObjectName(QStringLiteral("surveyWaterBoxes_%1").arg(r));
        sw->setAlignment(Qt::AlignRight);
        // setFixedWidth resizes a widget at once, so w->width() is already the final width
        // although no layout has run yet. The two depth columns thus stay equally wide.
        sw->setFixedWidth(w->width());
        sw->setToolTip(QStringLiteral("調査時（標準貫入試験の時）の地下水位（GL-m）。Ｎ値の有効上載圧に用います。空欄は地下水位と同じ。"));
        c_.surveyWaterBoxes[r] = sw;
        g->addWidget(sw, r + 1, 5);
    }
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);

    auto* pages = new QWidget;
    auto* ph = new QHBoxLayout(pages);
    ph->setContentsMargins(0, 0, 0, 0);
    auto* grp = new QButtonGroup(this);
    const char* captions[2] = {"1～10(&A)", "11～20(&Z)"};
    for (int i = 0; i < 2; ++i) {
        c_.boringPageButtons[i] = new QRadioButton(qs(captions[i]));
        c_.boringPageButtons[i]->setObjectName(QStringLiteral("boringPageButtons_%1").arg(i));
        grp->addButton(c_.boringPageButtons[i], i);
        ph->addWidget(c_.boringPageButtons[i]);
    }
    ph->addStretch();
    // The button id is the page number that boringIndex multiplies by ten: with page 1 chosen,
    // table row 3 stands for slot 13.
    binder_->radios(grp, FieldId::BoringPage, 1);
    // After a page change the same row means another boring, so browsing stays off until a file
    // box takes the focus again.
    binder_->onEdited(grp, [this] { setReferenceButtons(false); });

    c_.nFileBrowseButton = new QPushButton(QStringLiteral("参照(&Q)"));
    c_.nFileBrowseButton->setObjectName(QStringLiteral("nFileBrowseButton"));
    c_.stratumFileBrowseButton = new QPushButton(QStringLiteral("参照(&W)"));
    c_.stratumFileBrowseButton->setObjectName(QStringLiteral("stratumFileBrowseButton"));
    auto* b1 = new QHBoxLayout;
    b1->addWidget(pages);
    b1->addStretch();
    b1->addWidget(c_.nFileBrowseButton);
    auto* b2 = new QHBoxLayout;
    b2->addStretch();
    b2->addWidget(c_.stratumFileBrowseButton);
    g->addLayout(b1, 11, 1, 1, 2);
    g->addLayout(b2, 11, 3);
    c_.waterLevelsLabel = new QLabel;
    c_.waterLevelsLabel->setObjectName(QStringLiteral("waterLevelsLabel"));
    c_.waterLevelsLabel->setWordWrap(true);
    g->addWidget(c_.waterLevelsLabel, 12, 0, 1, 5);
    g->setRowStretch(13, 1);
    return box;
}

void BoringsTab::bindBoringList() {
    // Each binding gets a function that works out the slot when asked, not a slot number. The same
    // ten rows of boxes can so serve both pages; capturing the number here would tie them for good
    // to the page shown at start.
    for (int r = 0; r < 10; ++r) {
        binder_->text(c_.nFileBoxes[r], FieldId::BoringNFile, [this, r] { return boringIndex(r); });
        binder_->text(c_.stratumFileBoxes[r], FieldId::BoringClmFile, [this, r] { return boringIndex(r); });
        c_.nFileBoxes[r]->installEventFilter(this);
        c_.stratumFileBoxes[r]->installEventFilter(this);
        binder_->number(c_.waterDepthBoxes[r], FieldId::WaterDepth, "0.00", [this, r] { return boringIndex(r); });
        c_.waterDepthBoxes[r]->installEventFilter(this);
        binder_->number(c_.surveyWaterBoxes[r], FieldId::SurveyWaterDepth, "0.00", [this, r] { return boringIndex(r); });
        c_.surveyWaterBoxes[r]->installEventFilter(this);
    }
    connect(c_.nFileBrowseButton, &QPushButton::clicked, this,
            [this] { Guarded(window(), QStringLiteral("参照"), [this] { chooseBoringFile(false); }); });
    connect(c_.stratumFileBrowseButton, &QPushButton::clicked, this,
            [this] { Guarded(window(), QStringLiteral("参照"), [this] { chooseBoringFile(true); }); });
}

// The order matters. The binder puts the new texts in the boxes first, since showRowLabels moves
// the cursor to the end of those texts. The caches are emptied before the levels and names are
// shown, or old file contents would appear again. The row labels come before showWaterLevels,
// which takes the row's caption from them.
void BoringsTab::documentChanged(unsigned aspects) {
    binder_->refresh(aspects);
    if (aspects & kAspectData) {
        water_.clear();
        names_.clear();
    }
    if (aspects & kAspectView) showRowLabels();
    if (aspects & (kAspectView | kAspectBorings | kAspectData)) {
        showWaterLevels();
        showBoringNames();
    }
    if (aspects & kAspectFigure) updateTypicalNCaption();
}

void BoringsTab::showRowLabels() {
    const auto& labels = fixedTables().RowKeyLabels;
    // The labels are indexed by slot, not by row, so they change with the page. A box that has the
    // focus keeps its cursor, which would otherwise jump to the end while the user is editing.
    binder_->quietly([&] {
        for (int r = 0; r < 10; ++r) {
            c_.rowLabels[r]->setText(qs(labels[static_cast<size_t>(boringIndex(r))]));
            // a file name shows its end
            for (QLineEdit* box : {c_.nFileBoxes[r], c_.stratumFileBoxes[r]})
                if (!box->hasFocus()) box->setCursorPosition(static_cast<int>(box->text().size()));
        }
    });
}

// ---- files dropped on the list ----

BoringsTab::FileBox BoringsTab::fileBoxOf(const QWidget* w) const {
    // Only the widget's identity is compared, so null or another widget falls through to the
    // default FileBox with row -1. The row found is a row of the page shown; callers still need
    // boringIndex to get the slot.
    for (int r = 0; r < 10; ++r) {
        if (w == c_.nFileBoxes[r]) return {r, false};
        if (w == c_.stratumFileBoxes[r]) return {r, true};
    }
    return {};
}

void BoringsTab::takeDroppedFile(int row, bool stratumColumn, const std::string& path) {
    // The row must be 0 to 9; a result of -1 from fileBoxOf has to be sorted out before this call.
    // The path is stored first because fillWaterDepth and fillLabList read the slot back from the
    // document.
    const int slot = boringIndex(row);
    if (stratumColumn) {
        doc_.set(FieldId::BoringClmFile, slot, path);
    } else {
        // a boring log or exchange file names the stratum file too, as "参照" does
        doc_.set(FieldId::BoringNFile, slot, path);
        // A stratum file already named is kept; only an empty one takes over the dropped path. A
        // plain N-value file holds no strata for this purpose and is not copied.
        if (FileKindOf(path) != FileKind::NValue && p().Borings[static_cast<size_t>(slot)].ClmFile.empty())
            doc_.set(FieldId::BoringClmFile, slot, path);
    }
    fillWaterDepth(slot);
    fillLabList(slot);
}

// ---- the boring files and their groundwater ----

void BoringsTab::chooseBoringFile(bool stratumColumn) {
    // Cancelling leaves the slot untouched. The row comes from CurBoringRow because the click may
    // have moved the focus from the file box to the button. At the end the focus returns to the
    // box of the chosen column. Unlike a drop, this does not copy an N-value path into the stratum
    // column itself; boringFileLeft does so once the N-value box is left.
    const auto path = chooser_.openFile(window(), qs(stratumColumn ? kBoringClmFilter : kBoringNFilter));
    if (!path) return;
    const int row = p().CurBoringRow;
    doc_.set(stratumColumn ? FieldId::BoringClmFile : FieldId::BoringNFile, boringIndex(row), ss(*path));
    fillWaterDepth(boringIndex(row));
    fillLabList(boringIndex(row));
    (stratumColumn ? c_.stratumFileBoxes[row] : c_.nFileBoxes[row])->setFocus(Qt::OtherFocusReason);
}

void BoringsTab::boringFileLeft(int row) {
    // Run when the focus leaves an N-value box. If the file is a boring log or exchange file and
    // the stratum box is empty, the same path goes there too; a plain N-value file, an empty path
    // or a filled stratum box changes nothing.
    const BoringSlot& slot = p().Borings[static_cast<size_t>(boringIndex(row))];
    if (slot.NFile.empty()) return;
    if (FileKindOf(slot.NFile) != FileKind::NValue && c_.stratumFileBoxes[row]->text().isEmpty())
        c_.stratumFileBoxes[row]->setText(qs(slot.NFile));
}

const std::optional<BoringWater>& BoringsTab::waterOf(const BoringSlot& slot) {
    // The result is a reference, so "nothing found" needs an object that outlives the call. The
    // other results point into water_ and end when that map is cleared, which a further call may
    // do; callers should use them at once or copy what they need.
    static const std::optional<BoringWater> none;
    // as WaterOfBoring: the N-value file, else the stratum file
    for (const std::string* path : {&slot.NFile, &slot.ClmFile}) {
        if (path->empty()) continue;
        auto at = water_.find(*path);
        if (at == water_.end()) {
            // a path being typed names many files that are not there
            if (water_.size() > 200) water_.clear();
            // An empty result is stored as well, so a missing or unreadable file is tried once and
            // not on each refresh, until water_ is cleared. In the loop an empty result means
            // going on to the stratum file.
            std::optional<BoringWater> read;
            try {
                read = WaterOfFile(*path);
            } catch (const std::exception&) {
                // a file that cannot be read shows no levels; the statistics report it
            }
            at = water_.emplace(*path, std::move(read)).first;
        }
        if (at->second) return at->second;
    }
    return none;
}

void BoringsTab::fillWaterDepth(int slot) {
    const BoringSlot& s = p().Borings[static_cast<size_t>(slot)];
    // Nothing is left to fill when both depths are set, and the file need not be read.
    if (s.WaterDepth && s.SurveyWaterDepth) return;
    // the level measured: the design level and the level of the tests
    const auto& w = waterOf(s);
    if (!w || !w->Shallowest) return;
    // The level is copied out before the edit, because w refers into water_ and the change report
    // of an edit can reach documentChanged, which may empty that cache.
    const double level = *w->Shallowest;
    doc_.edit("地下水位", [slot, level](NchiProject& q, AppSettings&) {
        BoringSlot& b = q.Borings[static_cast<size_t>(slot)];
        // The two depths are filled independently, so a typed value is never overwritten. With
        // 1.50 typed as design level, a blank survey level and a shallowest level of 2.30, only
        // the survey level becomes 2.30.
        if (!b.WaterDepth) b.WaterDepth = level;
        if (!b.SurveyWaterDepth) b.SurveyWaterDepth = level;
    });
}

void BoringsTab::fillLabList(int slot) {
    // Works on a copy whose old list is blanked, as FillBlankLabList then derives the list anew
    // from the files now named. If none is found, the blank result also replaces the previous
    // boring's list.
    BoringSlot wanted = p().Borings[static_cast<size_t>(slot)];
    wanted.LabFile.clear();
    wanted.LabFolder.clear();
    try {
        FillBlankLabList(wanted);
    } catch (const std::exception&) {
        // a folder that cannot be looked at names no list; the statistics report a list that cannot be read
    }
    const BoringSlot& now = p().Borings[static_cast<size_t>(slot)];
    // Without this check, leaving a box would write an edit to the document even when the list
    // stays the same.
    if (wanted.LabFile == now.LabFile && wanted.LabFolder == now.LabFolder) return;
    // Inside the lambda p is the project being edited and hides the member function p() used
    // elsewhere in the class.
    doc_.edit("土質試験ファイル", [&](NchiProject& p, AppSettings&) {
        BoringSlot& b = p.Borings[static_cast<size_t>(slot)];
        b.LabFile = wanted.LabFile;
        b.LabFolder = wanted.LabFolder;
    });
}

namespace {

QString levelText(const BoringXml::WaterLevel& level) {
    // Joins date, state and depth with spaces. The state is dropped when empty, while a missing
    // date or depth gets a wording of its own: no date, no state and a depth of 1.2 give "日付なし
    // GL-1.20m".
    QStringList parts;
    parts << (level.Date.empty() ? QStringLiteral("日付なし") : qs(level.Date));
    if (!level.State.empty()) parts << qs(level.State);
    parts << (level.Depth ? QStringLiteral("GL-%1m").arg(qs(formatNumber(*level.Depth, "0.00")))
                          : QStringLiteral("水位なし"));
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// Beside each depth, the levels its exchange file records: in the box's
// tool tip, and for the selected row under the table.
const std::string& BoringsTab::boringNameOf(const std::string& nFile) {
    // Looks the path up in names_ and reads the file only the first time. An empty path, a missing
    // file and a file that does not read as N-value data all give an empty name, which is cached
    // too. The reference returned lasts until names_ is cleared, so the caller converts it at
    // once.
    auto at = names_.find(nFile);
    if (at == names_.end()) {
        if (names_.size() > 200) names_.clear();
        std::string name;
        if (!nFile.empty() && fileExists(nFile)) {
            BoringLog log(doc_.settings().MaxData);
            if (ReadNValueFile(nFile, log).kind == ReadKind::Read) name = log.PointNo;
        }
        at = names_.emplace(nFile, std::move(name)).first;
    }
    return at->second;
}

// Each row names its boring beside its file, whose whole path is the box's
// tool tip (a long path shows only its end).
void BoringsTab::showBoringNames() {
    for (int r = 0; r < 10; ++r) {
        const BoringSlot& slot = p().Borings[static_cast<size_t>(boringIndex(r))];
        const QString name = qs(boringNameOf(slot.NFile));
        QLabel* label = c_.boringNameLabels[r];
        // The label has a fixed width, so its width can be trusted before the window is laid out.
        // A name too long for it ends in an ellipsis, and the tool tip gives it in full.
        label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->width()));
        label->setToolTip(name);
        c_.nFileBoxes[r]->setToolTip(qs(slot.NFile));
        c_.stratumFileBoxes[r]->setToolTip(qs(slot.ClmFile));
    }
}

void BoringsTab::showWaterLevels() {
    for (int r = 0; r < 10; ++r) {
        const auto& w = waterOf(p().Borings[static_cast<size_t>(boringIndex(r))]);
        QStringList lines;
        if (w)
            for (const auto& level : w->Levels) lines << levelText(level);
        QString tip = QStringLiteral("地下水位（GL-m）。空欄は地下水位なし。");
        // Three cases are told apart: without groundwater data the tip has only its general text,
        // data without levels adds 記録なし, and otherwise the levels follow one to a line.
        if (w) {
            tip += QStringLiteral("\n交換用データの孔内水位：");
            tip += lines.isEmpty() ? QStringLiteral("記録なし") : QStringLiteral("\n") + lines.join(QStringLiteral("\n"));
        }
        c_.waterDepthBoxes[r]->setToolTip(tip);
        // The tool tips are set for all ten rows, but the text under the table belongs to one.
        // Clamping makes sure that some row matches: a stored 12 counts as row 9.
        if (r != std::clamp(p().CurBoringRow, 0, 9)) continue;
        QString label;
        // The row label marks its shortcut with an ampersand, which waterLevelsLabel, having no
        // buddy, would show as a plain character.
        const QString row = QString(c_.rowLabels[r]->text()).remove(QLatin1Char('&'));
        if (w)
            label = QStringLiteral("%1 の孔内水位：").arg(row) +
                    (lines.isEmpty() ? QStringLiteral("記録なし") : lines.join(QStringLiteral("、")));
        // the laboratory list the row's boring takes its samples from
        if (const BoringSlot& slot = p().Borings[static_cast<size_t>(boringIndex(r))]; !slot.LabFile.empty()) {
            // The line break is needed only when a groundwater text stands above; a row with just
            // a laboratory list starts on the first line.
            if (!label.isEmpty()) label += QStringLiteral("\n");
            label += QStringLiteral("%1 の土質試験：").arg(row) + qs(slot.LabFile) +
                     (slot.LabFolder.empty() ? QString() : QStringLiteral("（%1）").arg(qs(slot.LabFolder)));
        }
        // Set even when the text is empty, which removes what the previously selected row left
        // there.
        c_.waterLevelsLabel->setText(label);
    }
}

// ---- focus reactions ----

bool BoringsTab::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    // The row of the file box with the focus is the selected row, whatever
    // brought the focus there (also the window's activation after a modal
    // window, when a click's focus arrives late).
    if (in)
        for (int r = 0; r < 10; ++r)
            if ((watched == c_.nFileBoxes[r] || watched == c_.stratumFileBoxes[r]) && p().CurBoringRow != r)
                doc_.set(FieldId::CurBoringRow, 0, r);
    // Focus events that controlFocusChange does not accept stop here, after the row was selected.
    // The buttons and fileAtFocus_ then stay as they were, and no file counts as left. Events are
    // always handed on to the base class, so the boxes still handle them themselves.
    if ((!in && !out) || !controlFocusChange(event)) return QWidget::eventFilter(watched, event);

    if (in && (watched == c_.spacingBoxes[0] || watched == c_.spacingBoxes[1] || watched == c_.marginBoxes[0] ||
               watched == c_.marginBoxes[1]))
        setReferenceButtons(false);
    for (int r = 0; r < 10; ++r) {
        if (watched == c_.nFileBoxes[r] || watched == c_.stratumFileBoxes[r]) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (in) {
                doc_.set(FieldId::CurBoringRow, 0, r);
                setReferenceButtons(true);
                // One remembered text is enough, since Qt sends the focus-out of the old box
                // before the focus-in of the new one.
                fileAtFocus_ = box->text();
            } else {
                // The path is copied to the stratum box first, so that the look-ups that follow
                // come after it. They run only if the text changed during the stay: a depth the
                // user blanked on purpose is not filled again by merely passing through the file
                // box.
                if (watched == c_.nFileBoxes[r]) boringFileLeft(r);
                if (box->text() != fileAtFocus_) {
                    fillWaterDepth(boringIndex(r));
                    fillLabList(boringIndex(r));
                }
            }
        }
        if (in && (watched == c_.waterDepthBoxes[r] || watched == c_.surveyWaterBoxes[r])) {
            // Selecting the row here makes the text under the table follow the depth boxes too,
            // while browsing is reserved for the file boxes.
            doc_.set(FieldId::CurBoringRow, 0, r);
            setReferenceButtons(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoringsTab::installKeyChains(KeyChains& k, QWidget* titleBox) {
    using M = Move;
    const Controls& c = c_;

    // text boxes select their whole text when they get the focus
    std::vector<QWidget*> selectAll;
    for (int i = 0; i < 2; ++i) {
        selectAll.push_back(c.spacingBoxes[i]);
        selectAll.push_back(c.marginBoxes[i]);
    }
    for (int r = 0; r < 10; ++r) {
        selectAll.push_back(c.nFileBoxes[r]);
        selectAll.push_back(c.stratumFileBoxes[r]);
        selectAll.push_back(c.waterDepthBoxes[r]);
        selectAll.push_back(c.surveyWaterBoxes[r]);
    }
    for (QWidget* w : selectAll) k.setFocusBehaviour(w, KeyChains::OnFocus::SelectAll);

    // boring file list
    for (int r = 0; r < 10; ++r) {
        // Enter goes across and then down: N-value box, stratum box, next row's N-value box, and
        // from row 9 back to row 0 of the same page. Down runs through one column and then the
        // other, in a ring. Up does the reverse, except that the first N-value box leads out to
        // the second margin box. With two columns, both Shift arrows reach the same neighbour.
        k.add(c.nFileBoxes[r], M::Enter, c.stratumFileBoxes[r]);
        k.add(c.nFileBoxes[r], M::Up, r > 0 ? static_cast<QWidget*>(c.nFileBoxes[r - 1]) : c.marginBoxes[1]);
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
        // Adding 9 modulo 10 steps back one row without going negative: row 0 goes to 9, row 5 to
        // 4. The file boxes' chains do not lead into these columns, though Shift+Left leads back
        // from here.
        k.add(c.waterDepthBoxes[r], M::Enter, c.waterDepthBoxes[(r + 1) % 10]);
        k.add(c.waterDepthBoxes[r], M::Down, c.waterDepthBoxes[(r + 1) % 10]);
        k.add(c.waterDepthBoxes[r], M::Up, c.waterDepthBoxes[(r + 9) % 10]);
        k.add(c.waterDepthBoxes[r], M::ShiftLeft, c.stratumFileBoxes[r]);
        k.add(c.waterDepthBoxes[r], M::ShiftRight, c.surveyWaterBoxes[r]);
        k.add(c.surveyWaterBoxes[r], M::Enter, c.surveyWaterBoxes[(r + 1) % 10]);
        k.add(c.surveyWaterBoxes[r], M::Down, c.surveyWaterBoxes[(r + 1) % 10]);
        k.add(c.surveyWaterBoxes[r], M::Up, c.surveyWaterBoxes[(r + 9) % 10]);
        k.add(c.surveyWaterBoxes[r], M::ShiftLeft, c.waterDepthBoxes[r]);
    }

    // figure settings
    for (int i = 0; i < 6; ++i) {
        QWidget* w = c.titlePositionButtons[i];
        // Up and Down move by three, one grid row; Left and Right run through all six in reading
        // order. From index 4, Up gives 1, Left 3, Right 5, and Down leaves for the direction
        // buttons. Leaving at the top or before the first goes to titleBox.
        k.add(w, M::Up, i <= 2 ? titleBox : c.titlePositionButtons[i - 3]);
        k.add(w, M::Down, i >= 3 ? static_cast<QWidget*>(c.directionButtons[0]) : c.titlePositionButtons[i + 3]);
        k.add(w, M::Left, i == 0 ? titleBox : c.titlePositionButtons[i - 1]);
        k.add(w, M::Right, i == 5 ? c.directionButtons[0] : c.titlePositionButtons[i + 1]);
    }
    for (int i = 0; i < 2; ++i) {
        k.add(c.directionButtons[i], M::Up, c.titlePositionButtons[3]);
        k.add(c.directionButtons[i], M::Down, c.spacingBoxes[0]);
        k.add(c.directionButtons[i], M::Left, c.directionButtons[1 - i]);
        k.add(c.directionButtons[i], M::Right, c.directionButtons[1 - i]);
        // Enter passes through both spacing boxes, then both margin boxes, and on to the first
        // N-value box, joining the settings to the file list. With pairs, 1 - i is the other
        // member.
        k.add(c.spacingBoxes[i], M::Enter, i == 0 ? c.spacingBoxes[1] : c.marginBoxes[0]);
        k.add(c.spacingBoxes[i], M::Up, c.directionButtons[0]);
        k.add(c.spacingBoxes[i], M::Down, c.marginBoxes[0]);
        k.add(c.spacingBoxes[i], M::ShiftLeft, c.spacingBoxes[1 - i]);
        k.add(c.spacingBoxes[i], M::ShiftRight, c.spacingBoxes[1 - i]);
        k.add(c.marginBoxes[i], M::Enter, i == 0 ? c.marginBoxes[1] : c.nFileBoxes[0]);
        k.add(c.marginBoxes[i], M::Up, c.spacingBoxes[0]);
        k.add(c.marginBoxes[i], M::Down, c.nFileBoxes[0]);
        // The margin boxes chain the plain arrows as well as the Shift ones; the spacing boxes
        // above chain only the Shift ones.
        for (M m : {M::Left, M::Right, M::ShiftLeft, M::ShiftRight}) k.add(c.marginBoxes[i], m, c.marginBoxes[1 - i]);
    }

    // Enter is consumed in the remaining controls too
    for (QWidget* w : std::initializer_list<QWidget*>{c.reduceModeButtons[0], c.reduceModeButtons[1], c.yAxisButtons[0],
                                                      c.yAxisButtons[1], c.yAxisButtons[2], c.stDevButtons[0],
                                                      c.stDevButtons[1], c.typicalNCheck})
        k.consumeEnter(w);
}

}  // namespace nchi
