/*
 * Builds the N-value entry window and keeps its boxes, the log log_ and the table sheet_ in step.
 * Header edits go through binder_ into log_; cell edits go from textChanged through a range check
 * into sheet_, whose values are read back from log_ to fill totals and rewritten texts. Only a few
 * rows are visible, so scrolling, opening or inserting changes which data row a box stands for,
 * and showRows refills them all. Refills run under FieldBinder::Quiet, so that they do not count
 * as edits. Focus events apply the enter and leave rules of each cell, and leftAlready_ holds back
 * a leave rule that was already applied or no longer fits the data.
 */
#include "ui/nvalue_editor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "ui/chooser.h"
#include "ui/field_binder.h"
#include "ui/file_drop.h"
#include "ui/about_dialog.h"
#include "ui/usage_window.h"
#include "ui/key_chains.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

namespace nchi {

namespace {

// Caption and pattern alternate, separated by "|", and each pair ends with another "|".
const char* kOpenFilter =
    "すべてのファイル (*.*)|*.*|"
    "標準貫入試験ファイル (*.NC*)|*.NC*|"
    "柱状ZOLAファイル (*.BOR)|*.BOR|"
    "岩盤柱状ZOLAファイル (*.GAN)|*.GAN|"
    "ボーリング交換用データ (*.xml)|*.xml|";
const char* kSaveFilter = "標準貫入試験ファイル (*.NCH)|*.NCH|";
const char* kCloseSaveFilter = "標準貫入試験ファイル (*.NCH)|*.NCH|すべてのファイル (*.*)|*.*|";
const char* kNotNValueFile = "標準貫入試験ファイルではありません";

// The blow boxes and the penetration boxes are each one flat array of this length, indexed by
// increment * kRows + visible row.
constexpr int kCells = NValueEditor::kRows * NValueEditor::kIncrements;

// Decides whether a path may be saved in place. A file of another kind can be opened here, but it
// is saved under a new N-value name.
bool isNValueName(const QString& path) { return FileKindOf(path.toStdString()) == FileKind::NValue; }

// The name offered for saving a file of another kind: its name up to the
// first "." with the extension .NCH, in the same folder.
QString nValueNameFor(const QString& path) {
    // An empty path stays empty, so untitled data offers no name, and a file that already is an
    // N-value file keeps its own.
    if (path.isEmpty() || isNValueName(path)) return path;
    return QString::fromStdString(ReplaceExtensions(path.toStdString(), "NCH"));
}

// Month and day carry no leading zero, so March is written "3" and not "03". isDateText accepts
// this form.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/M/d")); }

// The forms the date boxes take: "yyyy/m/d", "yyyy-mm-dd" and
// "yyyy年m月d日", each naming a real day. An empty box is allowed.
bool isDateText(const QString& text) {
    // Blanks around the text do not matter to the check, but the stored date keeps them, as the
    // box's text goes to log_ untrimmed.
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$")),
        QRegularExpression(QStringLiteral("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$")),
    };
    // The first form that matches decides. The pattern limits only the number of digits;
    // QDate::isValid then refuses month 13 or 30 February.
    for (const auto& re : forms) {
        const auto m = re.match(t);
        if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
    }
    return false;
}

// The log keeps line ends as CR LF while QPlainTextEdit hands out a bare LF, so notes are
// converted in both directions. Comparisons have to be made in one form: the edit handler compares
// stored texts, showAll compares shown ones.
QString notesShown(const std::string& notes) {
    return qs(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// The text is taken by value because replace changes it in place. It must hold bare LFs, as
// toPlainText gives them; a text that already has CR LF would get a second CR.
std::string notesStored(QString text) { return ss(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"))); }

QString intText(long v) { return QString::number(v); }

// Tells a real move between fields from a switch to another window or an opened popup, where the
// user is still in the same field and no enter or leave rule should run. The cast is valid only
// for focus events, so the caller checks the type first.
bool movesFocus(const QEvent* e) {
    const auto r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Creates a right-aligned box of fixed width. A negative index gives the bare object name;
// otherwise the index is appended, so "depthBoxes" with 2 becomes "depthBoxes(2)".
QLineEdit* editorNumberBox(QWidget* parent, const char* name, int index, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(index < 0 ? qs(name) : qs(name) + QStringLiteral("(%1)").arg(index));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(width);
    return e;
}

}  // namespace

// The order of construction matters: the menus come before the menu bar and toolbar that look them
// up, the boxes before the connections and key chains that take their pointers, and the first
// clearData after the connections. The two callbacks given to file_ tell it whether there are
// unsaved edits and how to save them.
NValueEditor::NValueEditor(AppState& state, Chooser& chooser, QWidget* parent)
    : QWidget(parent), st_(state), chooser_(chooser), sheet_(state.settings().MaxData),
      file_(chooser, *this, qs(kNDataPromptTitle), [this] { return log_.NDataDirty != 0; },
            [this] { return saveBeforeLeaving(); }) {
    setObjectName(QStringLiteral("NValueEditor"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    keys_ = new KeyChains(this);
    binder_ = new FieldBinder(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 4);
    v->setSpacing(4);
    buildMenus();
    auto* bar = new QMenuBar(this);
    v->setMenuBar(bar);
    // The menus are direct children of this window at this point, so the search finds the ones
    // buildMenus has just made, in the order of their creation.
    for (QMenu* m : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) bar->addMenu(m);
    buildToolbar(this);
    v->addWidget(c_.toolbar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(6);
    body->addWidget(buildHeader());
    body->addWidget(buildRows());
    c_.ownerLabel = new QLabel(this);
    c_.ownerLabel->setObjectName(QStringLiteral("ownerLabel"));
    c_.ownerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With an ignored horizontal size hint a long owner caption cannot force the window to become
    // wider.
    c_.ownerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    body->addWidget(c_.ownerLabel);
    v->addLayout(body);

    connectHeader();
    connectRows();
    installKeyChains();

    // the lists of recently used texts, the boxes themselves empty
    const std::string itemsPath = st_.project().ProgramDir + kItemListsFileName;
    const Status itemsRead = ReadItemLists(itemsPath, items_);
    // a file that failed to read is not replaced by what was left of it
    itemsRead_ = itemsRead.ok;
    for (int l = 0; l < kItemListCount; ++l) fillItemList(l);
    // The count has to be set before clearData, which leaves it alone and shows it through the
    // binder's refresh.
    log_.MaxBlows = 50;
    clearData();
    c_.ownerLabel->setText(qs(st_.project().OwnerCaption));
    // No cell has been entered yet, so there is no row for Insert and Delete to act on.
    setRowButtons(false);
    // The error is reported last, when the window behind the message is completely built and
    // filled.
    if (!itemsRead) ShowFileError(chooser_, this, itemsRead.error);

    // a file of N-values dropped on the window opens as "開く" does
    new FileDropTarget(
        this, [](const QString& path) { return NamesNValues(FileKindOf(ss(path))); },
        [this](const QString& path) {
            // OpenPath replaces the data without asking, so the question about unsaved edits has
            // to come first.
            if (file_.mayDiscard()) OpenPath(path);
        });
}

NValueEditor::~NValueEditor() {
    // The help window has no parent, so it would outlive the editor if it were not closed here.
    // Closing also deletes it, because showHelp sets WA_DeleteOnClose.
    if (help_) help_->close();
}

// ---- building ----

// The file commands answer the standard keys; Ctrl+W closes the editor.
void NValueEditor::buildMenus() {
    // Every command is registered in commands_ under its object name. The toolbar later finds the
    // action by that name, so a renamed item must be renamed in buildToolbar too.
    auto item = [this](QMenu* menu, const char* name, const char* caption, auto slot) {
        return commands_.addItem(*menu, name, caption, this, slot);
    };
    auto* file = new QMenu(QStringLiteral("ファイル(&F)"), this);
    file->setObjectName(QStringLiteral("mnuFile"));
    SetStandardKeys(*item(file, "mnuNew", "新規作成(&N)", [this] { NewData(); }), QKeySequence::New);
    SetStandardKeys(*item(file, "mnuOpen", "開く(&O)", [this] { OpenFile(); }), QKeySequence::Open);
    file->addSeparator();
    SetStandardKeys(*item(file, "mnuSaveAs", "名前を付けて保存(&A)", [this] { SaveFileAs(); }), QKeySequence::SaveAs);
    SetStandardKeys(*item(file, "mnuSave", "上書保存(&S)", [this] { SaveFile(); }), QKeySequence::Save);
    file->addSeparator();
    SetStandardKeys(*item(file, "mnuEnd", "終了(&E)", [this] { close(); }), QKeySequence::Close);
    auto* help = new QMenu(QStringLiteral("ヘルプ(&H)"), this);
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuReadme", "使用方法(&R)", [this] { showHelp(); });
    item(help, "mnuAbout", "バージョン情報(&V)", [this] { showAbout(); });
}

// Each button is tied to the action of an existing menu item, so buildMenus must have run before.
void NValueEditor::buildToolbar(QWidget* parent) {
    c_.toolbar = new QToolBar(QStringLiteral("Toolbar1"), parent);
    c_.toolbar->setObjectName(QStringLiteral("toolbar"));
    c_.toolbar->setIconSize(QSize(24, 24));
    auto button = [this](const char* key, const char* tip, const char* icon, const char* menuName) {
        commands_.addButton(*c_.toolbar, qs(key), qs(tip), qs(icon), menuItem(qs(menuName)));
    };
    button("新規作成", "[ファイル]-[新規作成]", ":/icons/new.svg", "mnuNew");
    button("開く", "[ファイル]-[開く]", ":/icons/open.svg", "mnuOpen");
    // The button labelled "保存" asks for a name, like "名前を付けて保存"; saving under the current name is
    // the separate button after it.
    button("保存", "[ファイル]-[保存]", ":/icons/saveas.svg", "mnuSaveAs");
    button("上書保存", "[ファイル]-[上書保存]", ":/icons/save.svg", "mnuSave");
}

QAction* NValueEditor::menuItem(const QString& name) const { return commands_.item(name); }
QAction* NValueEditor::toolButton(const QString& key) const { return commands_.button(key); }

QWidget* NValueEditor::buildHeader() {
    auto* box = new QWidget(this);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 4, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // The buddy makes the letter after "&" in the caption a shortcut to the field.
    auto label = [box](const char* text, QWidget* buddy) {
        auto* l = new QLabel(qs(text), box);
        l->setBuddy(buddy);
        return l;
    };
    auto combo = [box](const char* name) {
        auto* cb = new QComboBox(box);
        cb->setObjectName(qs(name));
        cb->setEditable(true);
        // NoInsert keeps the combo box from adding typed texts by itself. The lists are filled
        // from items_ alone, by fillItemList.
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMaxVisibleItems(kItemListLength);
        // The width follows the minimum contents length and not the longest entry, so a long
        // recent text does not stretch the window.
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(16);
        cb->setCompleter(nullptr);  // the text is what the user types
        return cb;
    };
    // Widths are counted in digits of the current font plus a fixed margin, so the boxes follow a
    // change of font.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    c_.siteBoxes[0] = combo("siteBoxes(0)");
    c_.siteBoxes[1] = combo("siteBoxes(1)");
    c_.testerBox = combo("testerBox");
    c_.groundHeightBox = editorNumberBox(box, "groundHeightBox", -1, digit * 9 + 12);
    for (int k = 0; k < 2; ++k) {
        c_.testDateBoxes[k] = new QLineEdit(box);
        c_.testDateBoxes[k]->setObjectName(QStringLiteral("testDateBoxes(%1)").arg(k));
        c_.testDateBoxes[k]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000年00月00日")) + 16);
    }
    c_.maxBlowsBox = editorNumberBox(box, "maxBlowsBox", -1, digit * 6 + 12);
    c_.notesBox = new QPlainTextEdit(box);
    c_.notesBox->setObjectName(QStringLiteral("notesBox"));
    c_.notesBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the notes as it leaves the other fields, and is not typed into the text.
    c_.notesBox->setTabChangesFocus(true);
    c_.notesBox->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);

    g->addWidget(label("調査件名(&K)", c_.siteBoxes[0]), 0, 0);
    g->addWidget(c_.siteBoxes[0], 0, 1, 1, 7);
    g->addWidget(label("地点番号(&N)", c_.siteBoxes[1]), 1, 0);
    g->addWidget(c_.siteBoxes[1], 1, 1, 1, 3);
    g->addWidget(label("地盤高(&G)", c_.groundHeightBox), 1, 4, Qt::AlignRight);
    auto* glh = new QHBoxLayout;
    glh->setSpacing(4);
    glh->addWidget(c_.groundHeightBox);
    glh->addWidget(new QLabel(QStringLiteral("ｍ"), box));
    glh->addStretch(1);
    g->addLayout(glh, 1, 5, 1, 3);
    g->addWidget(label("試  験  日(&T)", c_.testDateBoxes[0]), 2, 0);
    g->addWidget(c_.testDateBoxes[0], 2, 1);
    g->addWidget(new QLabel(QStringLiteral("～"), box), 2, 2, Qt::AlignHCenter);
    g->addWidget(c_.testDateBoxes[1], 2, 3);
    g->addWidget(label("最大打撃数(&S)", c_.maxBlowsBox), 2, 4, Qt::AlignRight);
    g->addWidget(c_.maxBlowsBox, 2, 5);
    g->addWidget(label("試  験  者(&M)", c_.testerBox), 3, 0);
    g->addWidget(c_.testerBox, 3, 1, 1, 3);
    g->addWidget(label("特記事項(&X)", c_.notesBox), 4, 0, Qt::AlignTop);
    g->addWidget(c_.notesBox, 4, 1, 1, 7);
    g->setColumnStretch(7, 1);
    return box;
}

// Lays out the visible rows. These boxes are created once and never move; scrolling changes only
// the data row they show.
QWidget* NValueEditor::buildRows() {
    auto* frame = new QGroupBox(this);
    auto* outer = new QHBoxLayout(frame);
    outer->setContentsMargins(8, 6, 4, 6);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(1);
    outer->addLayout(g);

    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int cellW = digit * 4 + 12;
    // columns: 0 No., 1 depth, 2 row label, 3..8 increments, 9 "N=", 10 totals
    auto* hNo = new QLabel(QStringLiteral("No."), frame);
    auto* hDepth = new QLabel(QStringLiteral("開始深度(ｍ)  (&D)"), frame);
    auto* hCells = new QLabel(QStringLiteral("打撃数と貫入量(cm)  (&N)"), frame);
    g->addWidget(hNo, 0, 0, Qt::AlignHCenter);
    g->addWidget(hDepth, 0, 1, Qt::AlignHCenter);
    g->addWidget(hCells, 0, 2, 1, 9, Qt::AlignHCenter);
    g->setRowMinimumHeight(0, hNo->sizeHint().height() + 4);

    for (int i = 0; i < kRows; ++i) {
        const int top = 1 + i * 3;  // two lines of cells and a gap
        c_.rowNumberBoxes[i] = editorNumberBox(frame, "rowNumberBoxes", i, digit * 5 + 10);
        c_.rowNumberBoxes[i]->setReadOnly(true);
        // The number is computed and cannot be edited, so the box takes no focus and stays out of
        // the tab order.
        c_.rowNumberBoxes[i]->setFocusPolicy(Qt::NoFocus);
        c_.rowNumberBoxes[i]->setAlignment(Qt::AlignCenter);
        c_.depthBoxes[i] = editorNumberBox(frame, "depthBoxes", i, digit * 7 + 12);
        g->addWidget(c_.rowNumberBoxes[i], top, 0, 2, 1, Qt::AlignVCenter);
        g->addWidget(c_.depthBoxes[i], top, 1, 2, 1, Qt::AlignVCenter);
        g->addWidget(new QLabel(QStringLiteral("打撃数"), frame), top, 2);
        g->addWidget(new QLabel(QStringLiteral("貫入量"), frame), top + 1, 2);
        for (int k = 0; k < kIncrements; ++k) {
            // Cells are numbered down the rows first, then by increment. With five rows, increment
            // 2 of visible row 3 is cell 2 * 5 + 3 = 13, and the next increment of that row is 13
            // + 5 = 18. cellOf, incrementChanged and the key chains undo this with / and %.
            const int c = k * kRows + i;
            c_.blowBoxes[c] = editorNumberBox(frame, "blowBoxes", c, cellW);
            c_.penetrationBoxes[c] = editorNumberBox(frame, "penetrationBoxes", c, cellW);
            g->addWidget(c_.blowBoxes[c], top, 3 + k);
            g->addWidget(c_.penetrationBoxes[c], top + 1, 3 + k);
        }
        g->addWidget(new QLabel(QStringLiteral("N="), frame), top, 9, 2, 1, Qt::AlignVCenter | Qt::AlignRight);
        c_.blowSumBoxes[i] = editorNumberBox(frame, "blowSumBoxes", i, cellW);
        c_.penetrationSumBoxes[i] = editorNumberBox(frame, "penetrationSumBoxes", i, cellW);
        for (QLineEdit* r : {c_.blowSumBoxes[i], c_.penetrationSumBoxes[i]}) {
            r->setReadOnly(true);
            QPalette pal = r->palette();
            // A read-only QLineEdit normally keeps the colours of an editable one, so the totals
            // get a darker base to set them apart.
            pal.setColor(QPalette::Base, pal.color(QPalette::Window).darker(108));
            r->setPalette(pal);
        }
        g->addWidget(c_.blowSumBoxes[i], top, 10);
        g->addWidget(c_.penetrationSumBoxes[i], top + 1, 10);
        // The last row has no gap line below it.
        if (i + 1 < kRows) g->setRowMinimumHeight(top + 2, 6);
    }
    hDepth->setBuddy(c_.depthBoxes[0]);
    hCells->setBuddy(c_.blowBoxes[0]);

    c_.rowScrollBar = new QScrollBar(Qt::Vertical, frame);
    c_.rowScrollBar->setObjectName(QStringLiteral("rowScrollBar"));
    // The bar's value is the top row plus 4, so 4 stands for an unscrolled table. refreshExtent,
    // clearData and the valueChanged handler all use this offset and have to change together.
    c_.rowScrollBar->setRange(4, 4);
    c_.rowScrollBar->setSingleStep(1);
    c_.rowScrollBar->setPageStep(5);
    outer->addSpacing(4);
    outer->addWidget(c_.rowScrollBar);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    c_.insertButton = new QPushButton(QStringLiteral("挿入(&I)"), frame);
    c_.insertButton->setObjectName(QStringLiteral("insertButton"));
    c_.deleteButton = new QPushButton(QStringLiteral("削除(&K)"), frame);
    c_.deleteButton->setObjectName(QStringLiteral("deleteButton"));
    for (QPushButton* b : {c_.insertButton, c_.deleteButton}) {
        b->setFocusPolicy(Qt::NoFocus);  // the row cell keeps the focus
        buttons->addWidget(b);
    }
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->addStretch(1);
    return frame;
}

// ---- header fields ----

void NValueEditor::connectHeader() {
    // a text of the file's header: an edit that changes it marks the data
    // changed
    auto text = [this](std::string BoringLog::*field) {
        return FieldBinder::Value{[this, field]() -> FieldValue { return log_.*field; },
                                  [this, field](const FieldValue& v) {
                                      const std::string& t = std::get<std::string>(v);
                                      // The comparison keeps a text that is set again to the same
                                      // value from marking the data as changed.
                                      if (log_.*field == t) return;
                                      log_.*field = t;
                                      markChanged();
                                  }};
    };
    binder_->combo(c_.siteBoxes[0], text(&BoringLog::SiteTitle));
    binder_->combo(c_.siteBoxes[1], text(&BoringLog::PointNo));
    binder_->combo(c_.testerBox, text(&BoringLog::Tester));
    binder_->text(c_.groundHeightBox, {[this]() -> FieldValue { return ss(Shown(log_.GroundHeight, "0.00")); },
                              [this](const FieldValue& v) {
                                  // The typed text is compared as a number, so another way of
                                  // writing the same height is no change. A value that toSingle
                                  // does not accept is stored as 0.
                                  const float h = toSingle(BoxValue(qs(std::get<std::string>(v)))).value_or(0.0f);
                                  if (h == log_.GroundHeight) return;
                                  log_.GroundHeight = h;
                                  markChanged();
                              }});
    for (int k = 0; k < 2; ++k) {
        binder_->text(c_.testDateBoxes[k],
                      {[this, k]() -> FieldValue { return log_.TestDate[static_cast<size_t>(k)]; },
                       [this, k](const FieldValue& v) {
                           // The text is stored as typed, readable or not. The check with
                           // isDateText comes only when the box loses the focus.
                           auto& date = log_.TestDate[static_cast<size_t>(k)];
                           if (date == std::get<std::string>(v)) return;
                           date = std::get<std::string>(v);
                           markChanged();
                       }});
    }
    // An edit passes through maxBlowsOf before it is stored, so log_ can differ from the typed
    // text until eventFilter rewrites the box.
    binder_->text(c_.maxBlowsBox, {[this]() -> FieldValue { return ss(intText(log_.MaxBlows)); },
                                    [this](const FieldValue& v) {
                                        const double typed = BoxValue(qs(std::get<std::string>(v)));
                                        // while a number is being typed the rule of 10 applies to the
                                        // value only; the box is corrected when it is left
                                        const int n = NValueSheet::maxBlowsOf(typed);
                                        if (n == log_.MaxBlows) return;
                                        log_.MaxBlows = n;
                                        markChanged();
                                    }});
    connect(c_.notesBox, &QPlainTextEdit::textChanged, this, [this] {
        // The notes are not bound through binder_, so the handler itself has to ignore texts set
        // by a refresh.
        if (binder_->refreshing()) return;
        const std::string v = notesStored(c_.notesBox->toPlainText());
        if (v == log_.Notes) return;
        log_.Notes = v;
        markChanged();
    });
    // These are the header fields with a rule for entering or leaving; eventFilter sees their
    // focus events through this filter. connectRows does the same for the cells.
    for (QWidget* w : {static_cast<QWidget*>(c_.siteBoxes[0]), static_cast<QWidget*>(c_.siteBoxes[1]),
                       static_cast<QWidget*>(c_.groundHeightBox), static_cast<QWidget*>(c_.testDateBoxes[0]),
                       static_cast<QWidget*>(c_.testDateBoxes[1]), static_cast<QWidget*>(c_.testerBox),
                       static_cast<QWidget*>(c_.maxBlowsBox), static_cast<QWidget*>(c_.notesBox)})
        w->installEventFilter(this);
}

// Lists 0 and 1 belong to the two site boxes and any other number to the tester, so list must be
// 0, 1 or 2 to match items_.
QComboBox* NValueEditor::itemBox(int list) const { return list < 2 ? c_.siteBoxes[static_cast<size_t>(list)] : c_.testerBox; }

// Refills a drop-down list without touching the text being shown. Clearing an editable combo box
// also clears its text, so the text is saved first and put back; Quiet keeps both steps from being
// taken as edits.
void NValueEditor::fillItemList(int list) {
    QComboBox* box = itemBox(list);
    const FieldBinder::Quiet quiet(*binder_);
    const QString text = box->currentText();
    box->clear();
    for (const std::string& e : items_[static_cast<size_t>(list)])
        if (!e.empty()) box->addItem(qs(e));
    box->setEditText(text);
}

// Called when a list field loses the focus, so a text is remembered once it is finished and not at
// each key. The drop-down is rebuilt only when PromoteItem returns true.
void NValueEditor::itemLeft(int list) {
    const std::string t = ss(itemBox(list)->currentText());
    // a double quote cannot be stored in the list file
    if (t.find('"') != std::string::npos) return;
    if (PromoteItem(items_[static_cast<size_t>(list)], t)) fillItemList(list);
}

// ---- rows ----

void NValueEditor::connectRows() {
    for (int i = 0; i < kRows; ++i) {
        // The handlers run at every change of text, including the changes that showRows, enterCell
        // and leaveCell make, so each tells a refill from an edit by binder_->refreshing().
        connect(c_.depthBoxes[i], &QLineEdit::textChanged, this, [this, i] { depthChanged(i); });
        c_.depthBoxes[i]->installEventFilter(this);
        c_.blowSumBoxes[i]->installEventFilter(this);
        c_.penetrationSumBoxes[i]->installEventFilter(this);
    }
    for (int c = 0; c < kCells; ++c) {
        connect(c_.blowBoxes[c], &QLineEdit::textChanged, this, [this, c] { blowChanged(c); });
        connect(c_.penetrationBoxes[c], &QLineEdit::textChanged, this, [this, c] { penChanged(c); });
        c_.blowBoxes[c]->installEventFilter(this);
        c_.penetrationBoxes[c]->installEventFilter(this);
    }
    connect(c_.rowScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        // Turns the bar's value back into a top row: 6 means that data row 2 is at the top.
        // Nothing is redrawn when the table already stands there.
        if (v - 4 != sheet_.topRow()) setTopRow(v - 4);
    });
    connect(c_.insertButton, &QPushButton::clicked, this,
            [this] { Guarded(this, QStringLiteral("挿入"), [this] { insertRow(); }); });
    connect(c_.deleteButton, &QPushButton::clicked, this,
            [this] { Guarded(this, QStringLiteral("削除"), [this] { deleteRow(); }); });
}

// Finds the kind, increment and visible row of a box by its pointer. With five rows, blow box 13
// gives increment 13 / 5 = 2 and row 13 % 5 = 3. Other widgets, the totals among them, give a
// default Cell, which callers recognise by Kind::None.
NValueEditor::Cell NValueEditor::cellOf(const QObject* w) const {
    for (int i = 0; i < kRows; ++i)
        if (c_.depthBoxes[i] == w) return {Kind::Depth, 0, i};
    for (int c = 0; c < kCells; ++c) {
        if (c_.blowBoxes[c] == w) return {Kind::Blow, c / kRows, c % kRows};
        if (c_.penetrationBoxes[c] == w) return {Kind::Pen, c / kRows, c % kRows};
    }
    return {};
}

bool NValueEditor::cellEmpty(const QLineEdit* e) const { return e->text().trimmed().isEmpty(); }

// A cell value within the 16-bit range of the table; a text beyond it is
// refused and the box shows again what it had.
bool NValueEditor::acceptValue(QLineEdit* box, int& value) {
    const std::optional<int> v = NValueSheet::cellValue(BoxValue(box->text()));
    if (!v) {
        // Putting the old text back would run textChanged again, so the signals are held while it
        // is done.
        const QSignalBlocker block(box);
        box->setText(box->property("accepted").toString());
        QApplication::beep();
        return false;
    }
    value = *v;
    // The property keeps the last text that passed, which is what a later refusal restores. It has
    // to be updated for refills as well, or a refused key would bring back the text of another
    // row.
    box->setProperty("accepted", box->text());
    return true;
}

void NValueEditor::depthChanged(int i) {
    QLineEdit* box = c_.depthBoxes[i];
    if (binder_->refreshing()) {
        // A refill only records its text as the accepted one. This depends on the box still
        // sending textChanged under Quiet, so refills must not block the signals of the cells.
        box->setProperty("accepted", box->text());
        return;
    }
    // A visible row below the end of the table has no data row behind it, and nothing may be
    // stored for it.
    if (!inTable(i)) return;
    const double d = BoxValue(box->text());
    const std::optional<float> v = toSingle(d);
    if (!v) {
        // A depth that does not fit a single-precision value is undone as acceptValue does it,
        // with the signals held so that this handler is not entered again.
        const QSignalBlocker block(box);
        box->setText(box->property("accepted").toString());
        QApplication::beep();
        return;
    }
    box->setProperty("accepted", box->text());
    sheet_.setDepth(i, *v);
}

// Updates the blow total after a blow was edited. Element 6 holds the row's total, after the
// increments 0 to 5. A total of 0 is shown as "0" if the row has a depth and left blank if it has
// none.
void NValueEditor::showBlowTotal(int i) {
    const int r = dataRow(i);
    const int sum = log_.Blows[static_cast<size_t>(r)][6];
    c_.blowSumBoxes[i]->setText(sum <= 0 && cellEmpty(c_.depthBoxes[i]) ? QString() : intText(sum));
}

void NValueEditor::showTotals(int i) {
    const auto& b = log_.Blows[static_cast<size_t>(dataRow(i))];
    const auto& p = log_.Pen[static_cast<size_t>(dataRow(i))];
    // Both totals are blank only when neither is above zero. With 0 blows and 15 cm of penetration
    // the boxes show "0" and "15".
    if (b[6] <= 0 && p[6] <= 0) {
        c_.blowSumBoxes[i]->clear();
        c_.penetrationSumBoxes[i]->clear();
    } else {
        c_.blowSumBoxes[i]->setText(intText(b[6]));
        c_.penetrationSumBoxes[i]->setText(intText(p[6]));
    }
}

// A blow or penetration cell was edited: the increment and its row total
// take the value. Returns the visible row, or -1 when nothing was taken.
int NValueEditor::incrementChanged(QLineEdit* box, int c, NValueSheet::Series series) {
    if (binder_->refreshing()) {
        box->setProperty("accepted", box->text());
        return -1;
    }
    const int i = c % kRows, k = c / kRows;
    // The row is checked before the value, so that a box outside the table neither beeps nor
    // reaches sheet_.
    if (!inTable(i)) return -1;
    int v = 0;
    if (!acceptValue(box, v)) return -1;
    sheet_.setIncrement(series, k, i, v);
    return i;
}

void NValueEditor::blowChanged(int c) {
    // The total is redrawn only after the value was taken, since it is read back from log_. A
    // refill returns -1 and leaves the totals to showRows.
    if (const int i = incrementChanged(c_.blowBoxes[c], c, NValueSheet::Series::Blows); i >= 0) showBlowTotal(i);
}

void NValueEditor::penChanged(int c) {
    if (const int i = incrementChanged(c_.penetrationBoxes[c], c, NValueSheet::Series::Pen); i >= 0) showTotals(i);
}

// A cell got the focus: the row becomes the one Insert and Delete act on,
// and an empty depth or penetration is proposed.
void NValueEditor::enterCell(QWidget* w) {
    const Cell cell = cellOf(w);
    if (cell.kind == Kind::None) return;
    // This is the visible row. insertRow and deleteRow use it again after the table has changed,
    // to find the box that gets the focus.
    selRow_ = cell.i;
    setRowButtons(true);
    if (!inTable(cell.i)) return;
    if (cell.kind == Kind::Depth) {
        // The proposal is set with the signals on, so depthChanged stores it just like a typed
        // depth.
        if (cellEmpty(c_.depthBoxes[cell.i]))
            if (const auto depth = sheet_.proposedDepth(cell.i)) c_.depthBoxes[cell.i]->setText(Shown(*depth, "0.00"));
    } else if (cell.kind == Kind::Pen) {
        QLineEdit* box = c_.penetrationBoxes[cell.k * kRows + cell.i];
        if (!cellEmpty(box)) return;
        // The first increment has no predecessor and counts as having none missing. For the others
        // the box is looked at, one increment back in the same row, which is kRows lower in the
        // array.
        const bool previousEmpty = cell.k > 0 && cellEmpty(c_.penetrationBoxes[(cell.k - 1) * kRows + cell.i]);
        if (sheet_.proposesPenetration(cell.k, cell.i, previousEmpty))
            box->setText(intText(NValueSheet::kProposedPenetration));
    }
    // With the text selected, the next key replaces a proposed value instead of adding to it.
    if (auto* le = qobject_cast<QLineEdit*>(w)) le->selectAll();
}

// A cell lost the focus: its text is rewritten in its pattern, and a blow
// or penetration that cannot belong to the test is emptied.
void NValueEditor::leaveCell(QWidget* w) {
    const Cell cell = cellOf(w);
    if (cell.kind == Kind::None || !inTable(cell.i)) return;
    const size_t r = static_cast<size_t>(dataRow(cell.i));
    const bool noDepth = cellEmpty(c_.depthBoxes[cell.i]);
    if (cell.kind == Kind::Depth) {
        // The text comes from log_, which already has the value from the last key, so "1.5"
        // becomes "1.50". An empty depth stays empty and is not turned into 0.00.
        if (!noDepth) c_.depthBoxes[cell.i]->setText(Shown(log_.Depth[r], "0.00"));
        return;
    }
    const size_t k = static_cast<size_t>(cell.k);
    if (cell.kind == Kind::Blow) {
        // Whether the blow may stay is decided by sheet_ from the increment, the row and the
        // missing depth. The new text goes through blowChanged if it differs, so the table and the
        // total follow it.
        c_.blowBoxes[cell.k * kRows + cell.i]->setText(sheet_.keepsBlow(cell.k, cell.i, noDepth) ? intText(log_.Blows[r][k])
                                                                                               : QString());
    } else {
        c_.penetrationBoxes[cell.k * kRows + cell.i]->setText(
            sheet_.keepsPenetration(cell.k, cell.i, noDepth) ? intText(log_.Pen[r][k]) : QString());
    }
}

// ---- showing ----

void NValueEditor::showCaption() {
    // "[*]" is Qt's place for the mark of a modified window; it stays invisible while the window
    // counts as unmodified.
    setWindowTitle(qs(kNDataCaption) + QStringLiteral(" - ") + file_.shownName() + QStringLiteral("[*]"));
    file_.showChanged();
}

// Shows log_ in the whole window after it was replaced or saved. The header comes from the binder,
// the notes are set separately since they are not bound, and the rows fetch their own contents.
void NValueEditor::showAll() {
    showCaption();
    {
        const FieldBinder::Quiet quiet(*binder_);
        binder_->refresh();
        // Setting the text again would move the cursor to the start and drop the undo history, so
        // this is done only when the notes really differ.
        if (c_.notesBox->toPlainText() != notesShown(log_.Notes)) c_.notesBox->setPlainText(notesShown(log_.Notes));
    }
    showRows();
}

// Recounts the rows and sets the scroll range: the rows in use and one
// more can be brought into view, never a row beyond the table.
void NValueEditor::refreshExtent() {
    sheet_.refreshExtent();
    const NValueSheet::ScrollRange range = sheet_.scrollRange();
    // Without the block, a change of range or value would call setTopRow, which comes back here
    // through showRows.
    const QSignalBlocker block(c_.rowScrollBar);
    c_.rowScrollBar->setEnabled(range.enabled);
    c_.rowScrollBar->setRange(range.minimum, range.maximum);
    c_.rowScrollBar->setValue(sheet_.topRow() + 4);
}

// Refills every visible row from sheet_. The extent is brought up to date first, and Quiet makes
// the change handlers record the new texts as accepted without storing them.
void NValueEditor::showRows() {
    refreshExtent();
    const FieldBinder::Quiet quiet(*binder_);
    const auto shown = [](const std::optional<int>& v) { return v ? intText(*v) : QString(); };
    for (int i = 0; i < kRows; ++i) {
        const NValueSheet::RowView row = sheet_.row(i);
        c_.rowNumberBoxes[i]->setText(row.inTable ? intText(row.number) : QString());
        // Rows past the end of the table are emptied and disabled, so they cannot take the focus.
        c_.depthBoxes[i]->setEnabled(row.inTable);
        c_.depthBoxes[i]->setText(row.depth ? Shown(*row.depth, "0.00") : QString());
        for (int k = 0; k < kIncrements; ++k) {
            const size_t ks = static_cast<size_t>(k);
            c_.blowBoxes[k * kRows + i]->setEnabled(row.inTable);
            c_.penetrationBoxes[k * kRows + i]->setEnabled(row.inTable);
            // A missing value gives an empty box, which is different from a stored 0 shown as "0".
            c_.blowBoxes[k * kRows + i]->setText(shown(row.blows[ks]));
            c_.penetrationBoxes[k * kRows + i]->setText(shown(row.pens[ks]));
        }
        c_.blowSumBoxes[i]->setText(shown(row.blowSum));
        c_.penetrationSumBoxes[i]->setText(shown(row.penSum));
    }
}

// The rows must be redrawn right after the move. Until then the boxes still show the old rows
// while edits would go to the new ones.
void NValueEditor::setTopRow(int top) {
    sheet_.setTopRow(top);
    showRows();
}

// Leaves the cell (its rule applied now, for the row it shows), scrolls the
// rows and moves the focus; the chains need not move it any more.
QWidget* NValueEditor::scrollThen(QWidget* from, int delta, QWidget* to) {
    // This has to come before the scroll: afterwards the same box stands for another data row, and
    // the rule would judge the wrong value.
    leaveCell(from);
    // Moving the focus below sends a FocusOut for this box. The mark makes eventFilter skip that
    // one, as the rule has been applied.
    leftAlready_ = from;
    setTopRow(sheet_.topRow() + delta);
    // Scrolling within the same box produces no focus event, so the enter rule is called directly
    // for the row that has come into it.
    if (to == from) {
        leftAlready_ = nullptr;
        enterCell(to);
    } else {
        to->setFocus(Qt::OtherFocusReason);
    }
    leftAlready_ = nullptr;
    return nullptr;
}

// Enter in a penetration cell: on to the next increment until the test
// reaches 30 cm or the maximum blow count, then to the next depth.
QWidget* NValueEditor::penEnter(int c) {
    const int k = c / kRows, i = c % kRows;
    long blows = 0, pen = 0;
    // The sums cover this row from its first increment up to the one being left, as the boxes show
    // them. For k = 2 with 4, 5 and 6 blows at 10 cm each, they are 15 blows and 30 cm.
    for (int j = 0; j <= k; ++j) {
        blows += std::lround(BoxValue(c_.blowBoxes[j * kRows + i]->text()));
        pen += std::lround(BoxValue(c_.penetrationBoxes[j * kRows + i]->text()));
    }
    switch (sheet_.afterPenetration(k, i, blows, pen)) {
    // Adding kRows stays in the row and goes one increment on, from the penetration cell to the
    // next blow cell.
    case NValueSheet::AfterPenetration::NextIncrement: return c_.blowBoxes[c + kRows];
    case NValueSheet::AfterPenetration::NextDepth: return c_.depthBoxes[i + 1];
    case NValueSheet::AfterPenetration::ScrollToNextDepth:
        refreshExtent();
        // After scrolling by one, the row that follows is the lowest visible one, so its depth box
        // gets the focus.
        return scrollThen(c_.penetrationBoxes[c], 1, c_.depthBoxes[kRows - 1]);
    case NValueSheet::AfterPenetration::Stay: break;
    }
    refreshExtent();
    return nullptr;
}

void NValueEditor::setRowButtons(bool enabled) {
    c_.insertButton->setEnabled(enabled);
    c_.deleteButton->setEnabled(enabled);
}

void NValueEditor::insertRow() {
    // sheet_ can refuse the insertion; then nothing has changed and a beep is the only answer.
    if (!sheet_.insertRow(selRow_)) {
        QApplication::beep();
        return;
    }
    showRows();
    MoveFocusTo(c_.depthBoxes[selRow_]);
}

void NValueEditor::deleteRow() {
    if (!sheet_.deleteRow(selRow_)) return;
    showRows();
    // The focus goes to the depth in the same visible place, where another data row may now be
    // shown.
    MoveFocusTo(c_.depthBoxes[selRow_]);
}

// ---- events ----

bool NValueEditor::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Only focus changes matter here. Returning false below lets the box handle the event itself
    // as well.
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return QWidget::eventFilter(watched, event);
    if (!movesFocus(event)) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (type == QEvent::FocusIn) {
        if (cellOf(w).kind != Kind::None)
            enterCell(w);
        else if (w != c_.blowSumBoxes[0] && w != c_.blowSumBoxes[1] && w != c_.blowSumBoxes[2] && w != c_.blowSumBoxes[3] && w != c_.blowSumBoxes[4])
            setRowButtons(false);
        return false;
    }
    // focus out
    if (watched == leftAlready_) {
        // The mark holds for one FocusOut only; the next time this box is left, its rule applies
        // again.
        leftAlready_ = nullptr;
        return false;
    }
    if (cellOf(w).kind != Kind::None) {
        leaveCell(w);
    } else if (w == c_.siteBoxes[0] || w == c_.siteBoxes[1]) {
        itemLeft(w == c_.siteBoxes[0] ? 0 : 1);
    } else if (w == c_.testerBox) {
        itemLeft(2);
    } else if (w == c_.groundHeightBox) {
        // An emptied height stays empty in the box, although log_ then holds a number for it.
        if (!cellEmpty(c_.groundHeightBox)) c_.groundHeightBox->setText(Shown(log_.GroundHeight, "0.00"));
    } else if (w == c_.maxBlowsBox) {
        // Replaces the typed text by the count that maxBlowsOf made of it.
        c_.maxBlowsBox->setText(intText(log_.MaxBlows));
    } else if (w == c_.testDateBoxes[0] || w == c_.testDateBoxes[1]) {
        auto* box = static_cast<QLineEdit*>(w);
        if (!isDateText(box->text())) {
            // a date that cannot be read keeps the focus in its box
            QMetaObject::invokeMethod(
                box, [box] { box->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        }
    }
    return false;
}

void NValueEditor::wheelEvent(QWheelEvent* event) {
    // Turning the wheel over the window scrolls the rows through the bar, whose valueChanged
    // handler then does the work. A disabled bar means there is nothing to scroll.
    if (c_.rowScrollBar->isEnabled()) QApplication::sendEvent(c_.rowScrollBar, event);
}

// Sets up which field each key leads to. A target is either a fixed widget or a function that is
// asked when the key is pressed; a function that returns nullptr moves nothing, or has already
// moved the focus itself, as scrollThen does.
void NValueEditor::installKeyChains() {
    KeyChains& k = *keys_;
    using M = Move;
    using OnFocus = KeyChains::OnFocus;
    // This names the member and not a local copy, so the functions that capture it by reference
    // stay valid after this method returns.
    Controls& c = c_;
    for (QWidget* w : {static_cast<QWidget*>(c.siteBoxes[0]), static_cast<QWidget*>(c.siteBoxes[1]),
                       static_cast<QWidget*>(c.groundHeightBox), static_cast<QWidget*>(c.testDateBoxes[0]),
                       static_cast<QWidget*>(c.testDateBoxes[1]), static_cast<QWidget*>(c.testerBox),
                       static_cast<QWidget*>(c.maxBlowsBox)})
        k.setFocusBehaviour(w, OnFocus::SelectAll);
    for (int i = 0; i < kRows; ++i) k.setFocusBehaviour(c.depthBoxes[i], OnFocus::SelectAll);
    for (int j = 0; j < kCells; ++j) {
        k.setFocusBehaviour(c.blowBoxes[j], OnFocus::SelectAll);
        k.setFocusBehaviour(c.penetrationBoxes[j], OnFocus::SelectAll);
    }

    // header
    k.add(c.siteBoxes[0], {M::Enter, M::Down}, [&c] { return static_cast<QWidget*>(c.siteBoxes[1]); });
    // Up in the first field wraps round to the last penetration cell at the bottom of the rows.
    k.add(c.siteBoxes[0], M::Up, c.penetrationBoxes[kCells - 1]);
    k.add(c.siteBoxes[1], {M::Enter, M::Down}, [&c] { return static_cast<QWidget*>(c.testDateBoxes[0]); });
    k.add(c.siteBoxes[1], M::Up, c.siteBoxes[0]);
    k.add(c.groundHeightBox, {M::Enter, M::Down}, [&c] { return static_cast<QWidget*>(c.testDateBoxes[0]); });
    k.add(c.groundHeightBox, M::Up, c.siteBoxes[1]);
    k.add(c.testDateBoxes[0], {M::Enter, M::Down, M::ShiftRight}, [&c] { return static_cast<QWidget*>(c.testDateBoxes[1]); });
    k.add(c.testDateBoxes[0], {M::Up, M::ShiftLeft}, [&c] { return static_cast<QWidget*>(c.groundHeightBox); });
    k.add(c.testDateBoxes[1], {M::Enter, M::Down, M::ShiftRight}, [&c] { return static_cast<QWidget*>(c.testerBox); });
    k.add(c.testDateBoxes[1], {M::Up, M::ShiftLeft}, [&c] { return static_cast<QWidget*>(c.testDateBoxes[0]); });
    k.add(c.testerBox, {M::Enter, M::ShiftDown}, [&c] { return static_cast<QWidget*>(c.depthBoxes[0]); });
    k.add(c.testerBox, M::ShiftUp, c.testDateBoxes[1]);
    k.consumeEnter(c.maxBlowsBox);

    for (int i = 0; i < kRows; ++i) {
        QWidget* dp = c.depthBoxes[i];
        k.add(dp, M::Enter, c.blowBoxes[i]);
        k.add(dp, M::ShiftRight, c.blowBoxes[i]);
        k.add(dp, M::ShiftLeft, c.penetrationBoxes[(kIncrements - 1) * kRows + i]);
        // Between visible rows the focus simply moves. At the lowest row the table scrolls by one
        // instead and the focus stays in the same box, as long as sheet_ allows it; the top row
        // does the same upwards.
        if (i < kRows - 1)
            k.add(dp, M::Down, c.depthBoxes[i + 1]);
        else
            k.add(dp, M::Down, [this, dp] { return sheet_.canScrollDown() ? scrollThen(dp, 1, dp) : nullptr; });
        if (i > 0)
            k.add(dp, M::Up, c.depthBoxes[i - 1]);
        else
            k.add(dp, M::Up, [this, dp] { return sheet_.topRow() > 0 ? scrollThen(dp, -1, dp) : nullptr; });
        // The blow total can be reached from the last increment, and this is the way back to it.
        k.add(c.blowSumBoxes[i], M::ShiftLeft, c.blowBoxes[(kIncrements - 1) * kRows + i]);
        k.consumeEnter(c.blowSumBoxes[i]);
    }
    for (int j = 0; j < kCells; ++j) {
        const int inc = j / kRows, i = j % kRows;
        QWidget* t = c.blowBoxes[j];
        QWidget* d = c.penetrationBoxes[j];
        // The order within a row is blow, then its penetration, so both keys go straight down to
        // the cell below.
        k.add(t, {M::Enter, M::Down}, [d] { return d; });
        // Cell j - 1 is the row above in the same increment only when i > 0; for i = 0 it would be
        // the lowest row of the increment before. The top row therefore scrolls up and goes to its
        // own penetration box, which then shows the row above.
        if (i > 0)
            k.add(t, M::Up, c.penetrationBoxes[j - 1]);
        else
            k.add(t, M::Up, [this, t, d] { return sheet_.topRow() > 0 ? scrollThen(t, -1, d) : nullptr; });
        k.add(t, M::ShiftRight, inc < kIncrements - 1 ? static_cast<QWidget*>(c.blowBoxes[j + kRows]) : c.blowSumBoxes[i]);
        k.add(t, M::ShiftLeft, inc > 0 ? static_cast<QWidget*>(c.blowBoxes[j - kRows]) : c.depthBoxes[i]);

        k.add(d, M::Enter, [this, j] { return penEnter(j); });
        if (i < kRows - 1)
            k.add(d, M::Down, c.blowBoxes[j + 1]);
        else
            k.add(d, M::Down, [this, d, t] { return sheet_.canScrollDown() ? scrollThen(d, 1, t) : nullptr; });
        k.add(d, M::Up, t);
        // From the last increment the way right leads to the depth of the next row, and in the
        // lowest row to the same depth box after a scroll by one.
        if (inc < kIncrements - 1)
            k.add(d, M::ShiftRight, c.penetrationBoxes[j + kRows]);
        else if (i < kRows - 1)
            k.add(d, M::ShiftRight, c.depthBoxes[i + 1]);
        else
            k.add(d, M::ShiftRight,
                  [this, d] { return sheet_.canScrollDown() ? scrollThen(d, 1, c_.depthBoxes[kRows - 1]) : nullptr; });
        k.add(d, M::ShiftLeft, inc > 0 ? static_cast<QWidget*>(c.penetrationBoxes[j - kRows]) : c.blowBoxes[(kIncrements - 1) * kRows + i]);
    }
}

// ---- file commands ----

void NValueEditor::clearData() {
    log_.PointNo.clear();
    log_.GroundHeight = 0;
    log_.TestDate = {ss(today()), ss(today())};
    log_.Tester.clear();
    log_.Notes.clear();
    // The table is sized again here from the settings, so a changed MaxData takes effect with the
    // next new data.
    sheet_.reset(st_.settings().MaxData);
    file_.clear();
    showCaption();

    {
    const FieldBinder::Quiet quiet(*binder_);
    binder_->refresh();
    c_.notesBox->clear();
    for (int i = 0; i < kRows; ++i) {
        c_.rowNumberBoxes[i]->setText(intText(i + 1));
        c_.depthBoxes[i]->clear();
        c_.blowSumBoxes[i]->clear();
        c_.penetrationSumBoxes[i]->clear();
        // A table smaller than the window leaves the lower rows disabled; with MaxData 3, only the
        // first three can be entered.
        c_.depthBoxes[i]->setEnabled(i + 1 <= maxData());
    }
    for (int j = 0; j < kCells; ++j) {
        c_.blowBoxes[j]->clear();
        c_.penetrationBoxes[j]->clear();
    }
    }
    {
        // The bar goes back to the unscrolled position without calling setTopRow.
        const QSignalBlocker block(c_.rowScrollBar);
        c_.rowScrollBar->setRange(4, 4);
        c_.rowScrollBar->setValue(4);
        c_.rowScrollBar->setEnabled(false);
    }
    // Cleared last, so that nothing done while emptying the boxes can leave the new data marked as
    // changed.
    log_.NDataDirty = 0;
}

void NValueEditor::NewData() {
    if (!file_.mayDiscard()) return;
    // the cell that has the focus shows other data now: no leave rule
    leftAlready_ = focusWidget();
    clearData();
    MoveFocusTo(c_.siteBoxes[1]);
    // The mark is removed even if no FocusOut came, for example when the focus was already in the
    // target. Otherwise the rule would be skipped the next time that box is left.
    leftAlready_ = nullptr;
}

void NValueEditor::OpenFile() {
    if (const std::optional<QString> path = file_.chooseToOpen(qs(kOpenFilter))) OpenPath(*path);
}

void NValueEditor::OpenPath(const QString& chosen) {
    const std::optional<QString> path = chosen;
    // read into a fresh table, so that a file that cannot be read leaves the
    // editor as it was
    BoringLog read(st_.settings().MaxData);
    // The read starts with the current title and maximum count and with today's dates, the same
    // values clearData leaves behind.
    read.SiteTitle = log_.SiteTitle;
    read.MaxBlows = log_.MaxBlows;
    read.TestDate = {ss(today()), ss(today())};
    const ReadResult result = ReadNValueFile(ss(*path), read);
    if (result.kind == ReadKind::Failed) {
        ShowFileError(chooser_, this, result.status.error);
        return;
    }
    if (result.kind == ReadKind::Unrecognised) {
        ShowFileError(chooser_, this, ss(*path), kNotNValueFile);
        return;
    }
    // From here on the old data is gone. Both kinds of failure have returned above, with log_, the
    // path and the boxes untouched.
    log_ = std::move(read);
    file_.setPath(*path);
    sheet_.setTopRow(0);
    // The box with the focus is about to show data of the opened file, so its leave rule must not
    // be applied to it.
    leftAlready_ = focusWidget();
    showAll();
    MoveFocusTo(c_.siteBoxes[1]);
    leftAlready_ = nullptr;
    // a boring log is saved as an N-value file under a name still to choose
    log_.NDataDirty = isNValueName(*path) ? 0 : 1;
}

void NValueEditor::RestoreFrom(const QString& copy, const QString& path) {
    // Loads the contents from the copy and then gives them the original path, so that the next
    // save goes to the user's file and not to the copy.
    OpenPath(copy);
    // OpenPath sets the path only after a successful read, so the comparison tells whether the
    // copy was loaded.
    if (file_.path() != copy) return;  // not read: reported
    file_.setPath(path);
    // The restored contents have not been saved under this path, so they count as changed,
    // whatever OpenPath decided from the name of the copy.
    log_.NDataDirty = 1;
    showCaption();
}

// Every save ends here. The counts in log_ are renewed before writing, and the path is taken over
// only after the write succeeded, so a failed save leaves the editor with its former file name.
bool NValueEditor::writeTo(const QString& path) {
    Recount(log_);
    const Status st = WriteNValueFile(ss(path), log_);
    if (!st) {
        ShowFileError(chooser_, this, st.error);
        return false;
    }
    // a project naming this file is counted afresh
    st_.doc.dataFilesChanged();
    file_.setPath(path);
    showAll();
    return true;
}

void NValueEditor::SaveFile() {
    // Saves in place only under the name of an N-value file. Untitled data and an opened boring
    // log are sent to SaveFileAs, which offers a name ending in .NCH.
    if (!file_.path().isEmpty() && isNValueName(file_.path()))
        writeTo(file_.path());
    else
        SaveFileAs();
}

void NValueEditor::SaveFileAs() {
    const std::optional<QString> path = chooser_.saveFile(this, qs(kSaveFilter), nValueNameFor(file_.path()));
    // No path means that the dialog was cancelled, and nothing is changed.
    if (!path) return;
    writeTo(*path);
}

// The preferences are written by their one writer, the document; a file
// that cannot be written is reported, and the window closes all the same.
void NValueEditor::writeOnClose() {
    if (const Status ini = st_.doc.writeSettings(); !ini) ShowFileError(chooser_, this, ini.error);
    if (!itemsRead_) return;
    if (const Status items = WriteItemLists(st_.project().ProgramDir + kItemListsFileName, items_); !items)
        ShowFileError(chooser_, this, items.error);
}

bool NValueEditor::saveBeforeLeaving() {
    // a boring log of another program is never written over
    QString path = isNValueName(file_.path()) ? file_.path() : QString();
    if (path.isEmpty()) {
        const auto chosen = chooser_.saveFile(this, qs(kCloseSaveFilter), nValueNameFor(file_.path()));
        // Returning false tells file_ that nothing was saved. A failed write gives the same answer
        // through writeTo.
        if (!chosen) return false;
        path = *chosen;
    }
    return writeTo(path);
}

void NValueEditor::closeEvent(QCloseEvent* event) {
    // The settings and lists are written only once the closing is certain; an ignored event leaves
    // the window open with its data.
    if (!file_.mayClose()) {
        event->ignore();
        return;
    }
    writeOnClose();
    event->accept();
}

void NValueEditor::showHelp() {
    // An open help window is brought to the front instead of opening a second one.
    if (!help_) {
        help_ = new UsageWindow(st_.project().ProgramDir, nullptr);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void NValueEditor::showAbout() {
    // The dialog is modal and lives on the stack, so it is gone when exec returns.
    AboutDialog about(chooser_, this);
    about.exec();
}

}  // namespace nchi
