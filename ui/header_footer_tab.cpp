/*
 * Builds the tab's controls in code, ties them to fields of the project document through one
 * FieldBinder and refreshes them when the document reports a change. The constructor fixes the
 * order: the binder must exist before build(), which binds the radio groups, and bind() needs the
 * boxes that build() creates. Later changes reach documentChanged(), which brings the region list
 * up to date before the binder refreshes the values and then sets the fonts of the two text boxes.
 * installKeyChains() stands apart from this: it is called from outside, on a finished tab, and
 * adds the tab's focus rules to a table it is given.
 */
#include "ui/header_footer_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/analysis/seismic_code_tables.h"
#include "ui/document_watcher.h"
#include "ui/field_binder.h"
#include "ui/key_chains.h"
#include "ui/settings_controls.h"

namespace nchi {

namespace {

// The entries of both font combos. applyHeaderFonts() passes the project's font name to Qt as a
// family name, so an entry has to be spelled as the font family is, full-width letters included.
const char* kHeaderFontNames[4] = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"};

}  // namespace

HeaderFooterTab::HeaderFooterTab(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    binder_ = new FieldBinder(this, &doc_);
    build();
    bind();
    // The watcher is a child of the tab and so ends with it, as do its calls to documentChanged().
    auto* watcher = new DocumentWatcher(doc_, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, &HeaderFooterTab::documentChanged);
    // The watcher reports changes only, so the first fill is made by hand, as if every aspect had
    // changed.
    documentChanged(kAspectAll);
}

// Creates and lays out the controls. The radio groups are bound here as well, because their
// QButtonGroup pointers are local to this method; the other controls wait for bind().
void HeaderFooterTab::build() {
    auto* v = new QVBoxLayout(this);
    v->setSpacing(10);
    auto* hf = new QHBoxLayout;
    hf->setSpacing(10);
    // In each pair of captions, and in the loop below, index 0 is the header and 1 the footer. The
    // letter after & is the Alt shortcut. Header and footer use different letters, as both boxes
    // are visible at once and a letter used twice would no longer lead to one control.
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
        g->addWidget(BuddyLabel(textCaps[i], c_.headerTextBoxes[i]), 0, 0);
        g->addWidget(c_.headerTextBoxes[i], 0, 1, 1, 3);

        g->addWidget(new QLabel(QStringLiteral("位　置")), 1, 0);
        auto* posRow = new QHBoxLayout;
        // Header and footer get a group each, so that choosing a position in one does not clear
        // the choice in the other.
        QButtonGroup* grp = i == 0 ? RadioButtons(this, c_.headerPositionButtons, "headerPositionButtons", {"左(&U)", "中(&I)", "右(&O)"})
                                   : RadioButtons(this, c_.footerPositionButtons, "footerPositionButtons", {"左(&J)", "中(&K)", "右(&L)"});
        for (auto* r : (i == 0 ? c_.headerPositionButtons : c_.footerPositionButtons)) posRow->addWidget(r);
        posRow->addStretch();
        g->addLayout(posRow, 1, 1, 1, 3);

        c_.headerVtuneBoxes[i] = NumberBox(QStringLiteral("headerVtuneBoxes_%1").arg(i), Qt::AlignCenter);
        g->addWidget(BuddyLabel(vCaps[i], c_.headerVtuneBoxes[i]), 2, 0);
        g->addWidget(c_.headerVtuneBoxes[i], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("mm")), 2, 2);

        c_.headerFontBoxes[i] = new QComboBox;
        c_.headerFontBoxes[i]->setObjectName(QStringLiteral("headerFontBoxes_%1").arg(i));
        for (const char* fn : kHeaderFontNames) c_.headerFontBoxes[i]->addItem(qs(fn));
        g->addWidget(BuddyLabel(fontCaps[i], c_.headerFontBoxes[i]), 3, 0);
        g->addWidget(c_.headerFontBoxes[i], 3, 1, 1, 2);

        c_.headerSizeBoxes[i] = NumberBox(QStringLiteral("headerSizeBoxes_%1").arg(i), Qt::AlignCenter);
        g->addWidget(BuddyLabel(sizeCaps[i], c_.headerSizeBoxes[i]), 4, 0);
        g->addWidget(c_.headerSizeBoxes[i], 4, 1);
        g->addWidget(new QLabel(QStringLiteral("ポイント")), 4, 2);
        // Column 3 takes the spare width. The text box and the position row span into it, while
        // the number boxes and their units in columns 1 and 2 keep their own width.
        g->setColumnStretch(3, 1);
        hf->addWidget(box, 1);

        binder_->radios(grp, i == 0 ? FieldId::HeaderPos : FieldId::FooterPos, 2);
    }
    v->addLayout(hf);

    auto* other = new QGroupBox(QStringLiteral("その他"));
    auto* og = new QGridLayout(other);
    c_.figureDecimalsBox = NumberBox(QStringLiteral("figureDecimalsBox"), Qt::AlignCenter, 3);
    c_.tableDecimalsBox = NumberBox(QStringLiteral("tableDecimalsBox"), Qt::AlignCenter, 3);
    auto* dec = new QHBoxLayout;
    // The row reads as one sentence across labels and boxes: the label after the first box starts
    // with that box's unit 桁 and goes on to name the second box. The wide spaces inside the
    // captions do the spacing.
    dec->addWidget(BuddyLabel("小数表示　　　　　ヒストグラム(&H)", c_.figureDecimalsBox));
    dec->addWidget(c_.figureDecimalsBox);
    dec->addWidget(BuddyLabel("桁　　　　　　一覧表(&F)", c_.tableDecimalsBox));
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
    auto* qv = new QVBoxLayout(quake);
    auto* qh = new QHBoxLayout;
    qv->addLayout(qh);
    auto* quakeGroup = new QButtonGroup(this);
    const char* types[2] = {"タイプⅠ（プレート境界型）", "タイプⅡ（内陸直下型）"};
    for (int i = 0; i < 2; ++i) {
        c_.quakeTypeButtons[i] = new QRadioButton(qs(types[i]));
        c_.quakeTypeButtons[i]->setObjectName(QStringLiteral("quakeTypeButtons_%1").arg(i));
        // The ids are 1 and 2, one more than the array index, and the binder works with ids: タイプⅠ
        // is quakeTypeButtons[0] with id 1. The edition group below counts from 0 instead.
        quakeGroup->addButton(c_.quakeTypeButtons[i], i + 1);
        qh->addWidget(c_.quakeTypeButtons[i]);
    }
    qh->addSpacing(24);
    c_.khgBox = NumberBox(QStringLiteral("khgBox"), Qt::AlignRight);
    qh->addWidget(BuddyLabel("設計水平震度 khgL", c_.khgBox));
    qh->addWidget(c_.khgBox);
    qh->addStretch();
    // the edition of the code and the region class: khgL of each boring
    // from its ground type where no khgL is typed
    auto* eh = new QHBoxLayout;
    qv->addLayout(eh);
    auto* editionGroup = new QButtonGroup(this);
    const char* editions[2] = {"平成29年道示", "平成24年道示"};
    for (int i = 0; i < 2; ++i) {
        c_.editionButtons[i] = new QRadioButton(qs(editions[i]));
        c_.editionButtons[i]->setObjectName(QStringLiteral("editionButtons_%1").arg(i));
        editionGroup->addButton(c_.editionButtons[i], i);
        eh->addWidget(c_.editionButtons[i]);
    }
    eh->addSpacing(24);
    c_.regionClassBox = new QComboBox;
    c_.regionClassBox->setObjectName(QStringLiteral("regionClassBox"));
    // The entries change with the edition, so the box is kept at least four characters wide
    // whatever the list holds.
    c_.regionClassBox->setMinimumContentsLength(4);
    c_.regionClassBox->setToolTip(QStringLiteral("khgL が空欄のとき、孔ごとの khgL を地域別補正係数と地盤種別から求めます"));
    // The box is still empty here, so the comparison inside cannot match and the list is filled:
    // it has at least its blank entry.
    fillRegionClasses();
    eh->addWidget(BuddyLabel("地域区分", c_.regionClassBox));
    eh->addWidget(c_.regionClassBox);
    eh->addStretch();
    auto* note = new QLabel(QStringLiteral("khgL を入力するとすべての孔に用います。空欄なら地域区分と孔の地盤種別から求め、どちらもなければ判定不能とします。"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: #606060; }"));
    qv->addWidget(note);
    v->addWidget(quake);
    v->addStretch();
    binder_->radios(quakeGroup, FieldId::EarthquakeType, 2);
    // The project holds an edition constant and not a button id, so this group is bound through a
    // pair of functions that convert. Reading gives 1 for kEdition2012 and 0 for any other value;
    // writing turns id 1 into kEdition2012 and the rest into kEdition2017. The ids must therefore
    // stay in the order of the captions in editions.
    binder_->radios(editionGroup,
                    FieldBinder::Value{[this] { return FieldValue(doc_.project().CodeEdition == kEdition2012 ? 1 : 0); },
                                       [this](const FieldValue& v) {
                                           doc_.set(FieldId::CodeEdition, 0, IntOf(v) == 1 ? kEdition2012 : kEdition2017);
                                       }},
                    1);
}

// The classes of the edition chosen, after a blank for none; a class of the
// other edition that the project holds stays in the list, so that it shows.
void HeaderFooterTab::fillRegionClasses() {
    QStringList items{QString()};
    for (const RegionClassRow& r : RegionClassesOf(doc_.project().CodeEdition)) items << qs(r.name);
    // With the entries blank, A and B and a held class C, the list becomes blank, A, B, C. A
    // project without a class matches the blank entry and adds nothing.
    const QString held = qs(doc_.project().RegionClass);
    if (!items.contains(held)) items << held;
    // This method runs at every design change, so the entries are compared first and an unchanged
    // list is left alone, together with its selection.
    QStringList now;
    for (int i = 0; i < c_.regionClassBox->count(); ++i) now << c_.regionClassBox->itemText(i);
    if (now == items) return;
    // clear() and addItems() move the current index, first to -1 and then to the blank entry.
    // quietly() is there so that the binder does not take this for an edit and write a blank class
    // to the project. The held class is selected again by the refresh() that follows in
    // documentChanged().
    binder_->quietly([&] {
        c_.regionClassBox->clear();
        c_.regionClassBox->addItems(items);
    });
}

// Binds what build() has not bound yet. The format strings set the decimals of the number boxes:
// one for positions and sizes, three for khgL.
void HeaderFooterTab::bind() {
    for (int i = 0; i < 2; ++i) {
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
    binder_->number(c_.khgBox, FieldId::Khg, "0.000");
    binder_->combo(c_.regionClassBox, FieldId::RegionClass);
}

void HeaderFooterTab::documentChanged(unsigned aspects) {
    // Has to come before refresh(): the combo can select only a class that is in its list, and a
    // new edition or project may bring a class that is not there yet.
    if (aspects & kAspectDesign) fillRegionClasses();
    binder_->refresh(aspects);
    if (aspects & kAspectHeaderFooter) applyHeaderFonts();
}

// The header and footer boxes show their text in the font chosen.
void HeaderFooterTab::applyHeaderFonts() {
    const std::string* names[2] = {&p().HeaderFont, &p().FooterFont};
    for (int i = 0; i < 2; ++i) {
        QFont font = c_.headerTextBoxes[i]->font();
        // Only the family is replaced, on a copy of the box's own font, so size and style stay. Qt
        // substitutes another font if the family is not installed.
        font.setFamilies({qs(*names[i])});
        c_.headerTextBoxes[i]->setFont(font);
    }
}

// Adds the rules of each control. Followed by Enter, the header runs from text to position, font,
// size, the two decimals boxes and the first check box, where Enter is consumed. The footer has
// the same chain from its own text box and joins at the decimals. Enter passes over the vertical
// adjustment, which is reached by arrows, such as Up from the size box.
void HeaderFooterTab::installKeyChains(KeyChains& k) {
    using M = Move;
    const Controls& c = c_;
    auto stay = KeyChains::Target();  // consume the key, keep the focus

    // text boxes select their whole text when they get the focus
    std::vector<QWidget*> selectAll{c.figureDecimalsBox, c.tableDecimalsBox};
    for (int i = 0; i < 2; ++i)
        for (QWidget* w : {static_cast<QWidget*>(c.headerTextBoxes[i]), static_cast<QWidget*>(c.headerVtuneBoxes[i]),
                           static_cast<QWidget*>(c.headerSizeBoxes[i])})
            selectAll.push_back(w);
    selectAll.push_back(c.khgBox);
    for (QWidget* w : selectAll) k.setFocusBehaviour(w, KeyChains::OnFocus::SelectAll);

    // A function and not a fixed widget, because the checked button can change after the chains
    // are installed: the project is read at each key press. The result of ChoiceOf() indexes three
    // buttons, so it must lie between 0 and 2.
    auto headerPos = KeyChains::Target([this] {
        return static_cast<QWidget*>(c_.headerPositionButtons[ChoiceOf(p().HeaderPos, 2)]);
    });
    auto footerPos = KeyChains::Target([this] {
        return static_cast<QWidget*>(c_.footerPositionButtons[ChoiceOf(p().FooterPos, 2)]);
    });
    // Enter goes to the button of the position chosen, Down to the first button. Text boxes use
    // Shift with Left and Right, since the plain keys move the caret.
    k.add(c.headerTextBoxes[0], M::Enter, headerPos);
    k.add(c.headerTextBoxes[0], M::Up, c.headerSizeBoxes[1]);
    k.add(c.headerTextBoxes[0], M::Down, c.headerPositionButtons[0]);
    k.add(c.headerTextBoxes[0], M::ShiftLeft, c.headerSizeBoxes[1]);
    k.add(c.headerTextBoxes[0], M::ShiftRight, c.headerPositionButtons[0]);
    k.add(c.headerTextBoxes[1], M::Enter, footerPos);
    k.add(c.headerTextBoxes[1], M::Up, c.headerSizeBoxes[0]);
    k.add(c.headerTextBoxes[1], M::Down, c.footerPositionButtons[0]);
    k.add(c.headerTextBoxes[1], M::ShiftLeft, c.headerSizeBoxes[0]);
    k.add(c.headerTextBoxes[1], M::ShiftRight, c.footerPositionButtons[0]);
    for (int j = 0; j < 3; ++j) {
        // Only Enter has a rule here. The arrow keys stay with Qt, which moves the choice within
        // the group.
        k.add(c.headerPositionButtons[j], M::Enter, c.headerFontBoxes[0]);
        k.add(c.footerPositionButtons[j], M::Enter, c.headerFontBoxes[1]);
    }
    for (int i = 0; i < 2; ++i) {
        const auto pos = i == 0 ? headerPos : footerPos;
        k.add(c.headerVtuneBoxes[i], M::Enter, c.headerFontBoxes[i]);
        k.add(c.headerVtuneBoxes[i], M::Up, c.headerTextBoxes[i]);
        k.add(c.headerVtuneBoxes[i], M::Down, c.headerSizeBoxes[i]);
        k.add(c.headerVtuneBoxes[i], M::ShiftLeft, pos);
        k.add(c.headerVtuneBoxes[i], M::ShiftRight, c.headerFontBoxes[i]);
        k.add(c.headerFontBoxes[i], M::Enter, c.headerSizeBoxes[i]);
        // The combo reverses the use of Shift: plain Up and Down change its entry, so leaving
        // upwards or downwards needs Shift, while plain Left and Right are free to move the focus.
        k.add(c.headerFontBoxes[i], M::ShiftUp, pos);
        // 1 - i is the other box: from the header font to the footer text, and from the footer
        // font back to the header text.
        k.add(c.headerFontBoxes[i], M::ShiftDown, c.headerTextBoxes[1 - i]);
        k.add(c.headerFontBoxes[i], M::Left, c.headerVtuneBoxes[i]);
        k.add(c.headerFontBoxes[i], M::Right, c.headerSizeBoxes[i]);
        k.add(c.headerSizeBoxes[i], M::Enter, c.figureDecimalsBox);
        k.add(c.headerSizeBoxes[i], M::Up, c.headerVtuneBoxes[i]);
        k.add(c.headerSizeBoxes[i], M::Down, c.figureDecimalsBox);
        k.add(c.headerSizeBoxes[i], M::ShiftLeft, c.headerFontBoxes[i]);
        k.add(c.headerSizeBoxes[i], M::ShiftRight, c.figureDecimalsBox);
    }
    k.add(c.figureDecimalsBox, M::Enter, c.tableDecimalsBox);
    // Both size boxes lead down to this box, but the way up goes to the footer's only.
    k.add(c.figureDecimalsBox, M::Up, c.headerSizeBoxes[1]);
    k.add(c.figureDecimalsBox, M::Down, stay);
    k.add(c.figureDecimalsBox, M::ShiftLeft, c.tableDecimalsBox);
    k.add(c.figureDecimalsBox, M::ShiftRight, c.tableDecimalsBox);
    k.add(c.tableDecimalsBox, M::Enter, c.maxMinCheck);
    k.add(c.tableDecimalsBox, M::Up, c.figureDecimalsBox);
    k.add(c.tableDecimalsBox, M::Down, c.maxMinCheck);
    k.add(c.tableDecimalsBox, M::ShiftLeft, c.figureDecimalsBox);
    k.add(c.tableDecimalsBox, M::ShiftRight, c.maxMinCheck);

    // Enter is consumed in the remaining controls too
    for (QWidget* w : std::initializer_list<QWidget*>{c.maxMinCheck, c.variationCheck, c.summaryCheck})
        k.consumeEnter(w);
}

}  // namespace nchi
