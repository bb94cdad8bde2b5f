/*
 * Groups the layer names found in the borings into strata, working on a copy of the project in
 * work_. A button, drop or cell edit builds a changed copy and hands its strata to step(), which
 * pushes a StrataStep on the undo stack. The push runs redo(), which reaches setStrata(), and that
 * stores the strata and redraws both tables; undo takes the same way back. names_ is read once on
 * opening, and order_ maps table rows to it. The document is written by apply() on OK, while
 * OfferGrouping() edits it directly without the window.
 */
#include "ui/grouping_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <tuple>

#include "core/base/strings.h"
#include "core/document/project_document.h"
#include "ui/boring_log_window.h"
#include "ui/chooser.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

using Strata = std::array<StratumSetting, kSlotCount>;

// The place of a name's row in names_.
constexpr int kIndexRole = Qt::UserRole + 1;

// A step of the window: the strata before and after it.
class StrataStep : public QUndoCommand {
public:
    // Holds two full copies of the strata instead of a difference, so undo and redo need no
    // knowledge of what the step did. The set function is called by both and has to stay callable
    // as long as the step is on the stack.
    StrataStep(std::function<void(const Strata&)> set, const QString& text, Strata before, Strata after)
        : QUndoCommand(text), set_(std::move(set)), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { set_(before_); }
    // QUndoStack::push() calls this at once, so it also carries out the step the first time.
    void redo() override { set_(after_); }

private:
    std::function<void(const Strata&)> set_;
    Strata before_, after_;
};

QString kindText(const SoilReading& r) {
    QString t = qs(SoilKindText(r.Kind));
    if (r.Fill) t += QStringLiteral("（盛土）");
    return t;
}

// The flags leave out ItemIsEditable, so these cells are read-only but can be dragged. The item
// has no owner until setItem() hands it to a table.
QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    return item;
}

// The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128, blue 255. Reading
// it as the usual RGB order would swap red and blue.
QColor barColour(int32_t rgb) { return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff); }

// The index counts from 0 and the label from 1, so index 0 reads "(1) ". The name is appended
// after arg(), so a percent sign in it is not taken as a placeholder.
QString stratumLabel(const StratumSetting& s, int index) {
    return QStringLiteral("(%1) ").arg(index + 1) + qs(s.Name);
}

}  // namespace

// ---- drag and drop ----

QStringList LayerNameTable::mimeTypes() const { return {QString::fromLatin1(kMime)}; }

QMimeData* LayerNameTable::mimeData(const QList<QTableWidgetItem*>& items) const {
    QStringList names;
    std::vector<int> rows;
    // A selected row arrives as one item per column, so the row numbers are sorted and made
    // unique; otherwise a name would be sent once for each cell.
    for (const QTableWidgetItem* item : items) rows.push_back(item->row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The name is read from UserRole, not from the cell's text, because a blank name is shown with
    // a placeholder text. A blank name travels as an empty string, which assign() skips.
    for (int r : rows)
        if (const QTableWidgetItem* name = item(r, GroupingDialog::NameCol)) names << name->data(Qt::UserRole).toString();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMime), names.join(QLatin1Char('\n')).toUtf8());
    return mime;
}

QStringList StratumDropTable::mimeTypes() const { return {QString::fromLatin1(LayerNameTable::kMime)}; }

Qt::DropActions StratumDropTable::supportedDropActions() const { return Qt::CopyAction; }

// Accepts layer names dropped on an existing row. The column is ignored, since the whole row
// stands for one stratum, and the bounds check turns away drops outside the rows.
bool StratumDropTable::dropMimeData(int row, int, const QMimeData* data, Qt::DropAction) {
    if (!data || !data->hasFormat(QString::fromLatin1(LayerNameTable::kMime)) || row < 0 || row >= rowCount())
        return false;
    const QStringList names =
        QString::fromUtf8(data->data(QString::fromLatin1(LayerNameTable::kMime))).split(QLatin1Char('\n'));
    // The table changes none of its own cells here. The window's slot calls assign(), and the
    // redraw that follows the step shows the result.
    emit namesDropped(row, names);
    return true;
}

// ---- the window ----

GroupingDialog::GroupingDialog(ProjectDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc), work_(doc.project()) {
    setWindowTitle(QStringLiteral("地層名のまとめ"));
    setObjectName(QStringLiteral("GroupingDialog"));
    // Done once, since the window does not alter the borings. Later redraws only work out the
    // Stratum of each entry again.
    names_ = FoundLayerNames(doc_.project(), doc_.statistics());
    undo_ = new QUndoStack(this);

    auto* v = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal);

    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(new QLabel(QStringLiteral("ボーリングの層名（選んで右の地層へドラッグ）")));
    names_table_ = new LayerNameTable(0, NameColCount);
    names_table_->setObjectName(QStringLiteral("LayerNames"));
    names_table_->setHorizontalHeaderLabels({QStringLiteral("層名"), QStringLiteral("記号"), QStringLiteral("種別"),
                                             QStringLiteral("本数"), QStringLiteral("試験数"),
                                             QStringLiteral("地層")});
    names_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    names_table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    names_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names_table_->setDragEnabled(true);
    names_table_->setDragDropMode(QAbstractItemView::DragOnly);
    names_table_->setDefaultDropAction(Qt::CopyAction);
    auto* takeOutKey = new QAction(names_table_);
    takeOutKey->setShortcut(QKeySequence::Delete);
    // With WidgetShortcut the Delete key acts only while the names table itself has the focus, so
    // pressing it while editing a stratum name does not take layer names out.
    takeOutKey->setShortcutContext(Qt::WidgetShortcut);
    names_table_->addAction(takeOutKey);
    connect(takeOutKey, &QAction::triggered, this, [this] {
        Guarded(this, QStringLiteral("外す"), [&] { takeOutSelected(); });
    });
    names_table_->verticalHeader()->hide();
    names_table_->setWordWrap(false);
    lv->addWidget(names_table_, 1);
    unclassified_ = new QLabel;
    unclassified_->setObjectName(QStringLiteral("Unclassified"));
    unclassified_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(unclassified_, 1);
    only_unclassified_ = new QCheckBox(QStringLiteral("未分類だけ表示(&F)"));
    only_unclassified_->setObjectName(QStringLiteral("ChkUnclassified"));
    foot->addWidget(only_unclassified_);
    lv->addLayout(foot);
    split->addWidget(left);

    auto* mid = new QWidget;
    auto* mv = new QVBoxLayout(mid);
    mv->addStretch();
    auto* assignButton = new QPushButton(QStringLiteral("地層へ →(&A)"));
    assignButton->setObjectName(QStringLiteral("CmdAssign"));
    assignButton->setToolTip(QStringLiteral("左で選んだ層名を右で選んだ地層に入れます"));
    auto* out = new QPushButton(QStringLiteral("← 外す(&R)"));
    out->setObjectName(QStringLiteral("CmdTakeOut"));
    out->setToolTip(QStringLiteral("左で選んだ層名を地層から外します"));
    auto* proposeButton = new QPushButton(QStringLiteral("自動提案(&P)"));
    proposeButton->setObjectName(QStringLiteral("CmdPropose"));
    proposeButton->setToolTip(QStringLiteral("盛土、粘性土、砂質土、礫質土、岩に層名の主な土からまとめます"));
    mv->addWidget(assignButton);
    mv->addWidget(out);
    mv->addSpacing(16);
    mv->addWidget(proposeButton);
    mv->addSpacing(16);
    auto* logButton = new QPushButton(QStringLiteral("柱状図を開く(&L)"));
    logButton->setObjectName(QStringLiteral("CmdBoringLog"));
    logButton->setToolTip(QStringLiteral("左で選んだ層名のあるボーリングの柱状図をその層の深さで開きます（もう一度押すと次のボーリング）"));
    mv->addWidget(logButton);
    connect(logButton, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("柱状図の表示"), [&] { openLogOfSelected(); });
    });
    mv->addStretch();
    split->addWidget(mid);

    auto* right = new QWidget;
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(new QLabel(QStringLiteral("地層（名前はダブルクリックで変更）")));
    strata_table_ = new StratumDropTable(kSlotCount, StratumColCount);
    strata_table_->setObjectName(QStringLiteral("Strata"));
    strata_table_->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("地層名"), QStringLiteral("まとめる層名")});
    strata_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    strata_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    strata_table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    strata_table_->setAcceptDrops(true);
    strata_table_->viewport()->setAcceptDrops(true);
    strata_table_->setDragDropMode(QAbstractItemView::DropOnly);
    strata_table_->setDropIndicatorShown(true);
    // a drop lands on the row under the mouse, never between two rows
    strata_table_->setDragDropOverwriteMode(true);
    strata_table_->setDefaultDropAction(Qt::CopyAction);
    strata_table_->verticalHeader()->hide();
    strata_table_->setWordWrap(false);
    rv->addWidget(strata_table_, 1);
    auto* moves = new QHBoxLayout;
    auto* up = new QPushButton(QStringLiteral("上へ(&U)"));
    up->setObjectName(QStringLiteral("CmdUp"));
    auto* down = new QPushButton(QStringLiteral("下へ(&D)"));
    down->setObjectName(QStringLiteral("CmdDown"));
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    rv->addLayout(moves);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setStretchFactor(2, 1);
    split->setChildrenCollapsible(false);
    split->setSizes({600, 110, 560});
    v->addWidget(split, 1);

    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("Note"));
    note_->setWordWrap(true);
    v->addWidget(note_);

    auto* bottom = new QHBoxLayout;
    auto* undoButton = new QPushButton(QStringLiteral("元に戻す(&Z)"));
    undoButton->setObjectName(QStringLiteral("CmdUndo"));
    auto* redoButton = new QPushButton(QStringLiteral("やり直し(&Y)"));
    redoButton->setObjectName(QStringLiteral("CmdRedo"));
    bottom->addWidget(undoButton);
    bottom->addWidget(redoButton);
    bottom->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    bottom->addWidget(box);
    v->addLayout(bottom);

    // The actions are added to the dialog itself so that their shortcuts work without a menu. The
    // two buttons call the same stack directly.
    auto* undoAction = undo_->createUndoAction(this);
    undoAction->setShortcut(QKeySequence::Undo);
    auto* redoAction = undo_->createRedoAction(this);
    redoAction->setShortcut(QKeySequence::Redo);
    addAction(undoAction);
    addAction(redoAction);
    // The stack reports canUndo and canRedo only when they change, so the buttons have to start
    // disabled to match the empty stack.
    undoButton->setEnabled(false);
    redoButton->setEnabled(false);
    connect(undo_, &QUndoStack::canUndoChanged, undoButton, &QPushButton::setEnabled);
    connect(undo_, &QUndoStack::canRedoChanged, redoButton, &QPushButton::setEnabled);
    connect(undo_, &QUndoStack::undoTextChanged, undoButton, [undoButton](const QString& what) {
        undoButton->setToolTip(what.isEmpty() ? QString() : QStringLiteral("元に戻す: ") + what);
    });
    connect(undo_, &QUndoStack::redoTextChanged, redoButton, [redoButton](const QString& what) {
        redoButton->setToolTip(what.isEmpty() ? QString() : QStringLiteral("やり直し: ") + what);
    });
    connect(undoButton, &QPushButton::clicked, undo_, &QUndoStack::undo);
    connect(redoButton, &QPushButton::clicked, undo_, &QUndoStack::redo);

    connect(box, &QDialogButtonBox::accepted, this, &GroupingDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &GroupingDialog::reject);
    connect(assignButton, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("割り当て"), [&] { assignSelected(); });
    });
    connect(out, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("外す"), [&] { takeOutSelected(); });
    });
    connect(proposeButton, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("自動提案"), [&] { propose(); });
    });
    connect(up, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("地層の移動"), [&] { moveStratum(selectedStratum(), -1); });
    });
    connect(down, &QPushButton::clicked, this, [this] {
        Guarded(this, QStringLiteral("地層の移動"), [&] { moveStratum(selectedStratum(), 1); });
    });
    connect(strata_table_, &StratumDropTable::namesDropped, this,
            [this](int stratum, const QStringList& names) {
                Guarded(this, QStringLiteral("割り当て"), [&] { assign(stratum, names); });
            });
    connect(strata_table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Filling the table also emits itemChanged. Without the showing_ test a redraw would be
        // taken for a rename and push steps of its own, even in the middle of an undo.
        if (showing_ || item->column() != StratumNameCol) return;
        Guarded(this, QStringLiteral("地層名の変更"), [&] { renameStratum(item->row(), item->text()); });
    });
    connect(names_table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded(this, QStringLiteral("並べ替え"), [&] { sortBy(column); }); });
    // Nothing is stored for the filter: showNames() reads the check box and hides rows
    // accordingly.
    connect(only_unclassified_, &QCheckBox::toggled, this, [this] { showNames(); });
    connect(names_table_, &QTableWidget::itemDoubleClicked, this, [this] {
        Guarded(this, QStringLiteral("割り当て"), [&] { assignSelected(); });
    });

    const int rowHeight = fontMetrics().height() + 8;
    for (QTableWidget* t : {static_cast<QTableWidget*>(names_table_), static_cast<QTableWidget*>(strata_table_)}) {
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(rowHeight);
    }
    names_table_->horizontalHeaderItem(BoringsCol)->setToolTip(QStringLiteral("この層名の層があるボーリングの本数"));
    names_table_->horizontalHeaderItem(TestsCol)->setToolTip(QStringLiteral("この層名の層にある試験の数"));
    names_table_->horizontalHeaderItem(SymbolCol)->setToolTip(QStringLiteral("交換用データの岩石土記号"));

    // Both tables are filled before the columns are measured, because resizing to contents needs
    // the contents. The stratum name column then gets at least 140 pixels, so that empty names
    // still leave room to type.
    showNames();
    showStrata();
    names_table_->resizeColumnsToContents();
    strata_table_->resizeColumnToContents(NoCol);
    strata_table_->setColumnWidth(StratumNameCol, std::max(strata_table_->columnWidth(StratumNameCol), 140));
    strata_table_->horizontalHeader()->setStretchLastSection(true);
    names_table_->horizontalHeader()->setStretchLastSection(true);
    resize(1280, 700);
}

GroupingDialog::~GroupingDialog() = default;

void GroupingDialog::step(const QString& what, const Strata& after) {
    // A step that changes nothing is dropped, so it leaves no empty entry to undo and does not
    // clear the steps waiting to be redone.
    if (after == work_.Strata) return;
    // work_ is not assigned here. push() runs redo(), which calls setStrata() with the new strata,
    // so the first run and a later redo share one path.
    undo_->push(new StrataStep([this](const Strata& s) { setStrata(s); }, what, work_.Strata, after));
}

// Replaces the strata alone; the rest of work_ stays as copied on opening. Both tables are redrawn
// because the left one shows each name's stratum and colour.
void GroupingDialog::setStrata(const Strata& strata) {
    work_.Strata = strata;
    showNames();
    showStrata();
}

// Rebuilds the left table from names_ and work_: finds each name's stratum again, sorts, refills
// the rows, and then restores the selection and the line about unclassified names.
void GroupingDialog::showNames() {
    showing_ = true;
    // Must be read before sorting and refilling. It holds indices into names_, which stay valid
    // when the rows move, while row numbers would not.
    const std::vector<int> selected = selectedNames();
    for (LayerNameInfo& n : names_) n.Stratum = StratumOfLayer(work_, n.Name);
    sortNames();
    names_table_->setRowCount(static_cast<int>(names_.size()));
    Unclassified u;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    for (size_t row = 0; row < order_.size(); ++row) {
        const size_t i = order_[row];
        const LayerNameInfo& n = names_[i];
        const int r = static_cast<int>(row);
        auto* name = cell(n.Name.empty() ? QStringLiteral("（名前なし）") : qs(n.Name));
        name->setData(Qt::UserRole, qs(n.Name));
        // Ties the row to its entry in names_ whatever the sort order; selectedNames() reads it
        // back.
        name->setData(kIndexRole, static_cast<int>(i));
        names_table_->setItem(r, NameCol, name);
        names_table_->setItem(r, SymbolCol, cell(qs(n.Symbol)));
        names_table_->setItem(r, KindCol, cell(kindText(n.Soil)));
        names_table_->setItem(r, BoringsCol, cell(QString::number(n.Borings), right));
        names_table_->setItem(r, TestsCol, cell(QString::number(n.Tests), right));
        QTableWidgetItem* to;
        if (n.Stratum >= 0) {
            to = cell(stratumLabel(work_.Strata[static_cast<size_t>(n.Stratum)], n.Stratum));
            to->setData(Qt::DecorationRole, barColour(work_.Strata[static_cast<size_t>(n.Stratum)].BarColor));
        } else {
            to = cell(QStringLiteral("未分類"));
            to->setForeground(QColor(0xb0, 0, 0));
            // Counted for names without a stratum whether or not the filter is on, so the line
            // below the table describes the whole list.
            ++u.Names;
            u.Tests += n.Tests;
        }
        names_table_->setItem(r, StratumCol, to);
        // Filtered rows are hidden, not removed, so row r still matches order_[r].
        names_table_->setRowHidden(r, only_unclassified_->isChecked() && n.Stratum >= 0);
    }
    // Cleared first because the old selection belongs to row positions that may now hold other
    // names. The loop then adds back each row whose index was selected; the Select flag adds to
    // the selection instead of replacing it.
    names_table_->clearSelection();
    for (int r = 0; r < names_table_->rowCount(); ++r)
        if (std::find(selected.begin(), selected.end(), static_cast<int>(order_[static_cast<size_t>(r)])) !=
            selected.end())
            names_table_->selectionModel()->select(names_table_->model()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::string text = UnclassifiedText(u);
    unclassified_->setText(text.empty() ? QStringLiteral("未分類の層名はありません") : qs(text));
    unclassified_->setStyleSheet(text.empty() ? QString() : QStringLiteral("QLabel { color: #b00000; }"));
    showing_ = false;
}

// Writes new items for each slot, including unnamed ones, so a row number is also the index into
// work_.Strata. showing_ is set meanwhile so that these writes are not taken for renames.
void GroupingDialog::showStrata() {
    showing_ = true;
    for (int r = 0; r < static_cast<int>(kSlotCount); ++r) {
        const StratumSetting& s = work_.Strata[static_cast<size_t>(r)];
        auto* no = new QTableWidgetItem(QStringLiteral("(%1)").arg(r + 1));
        no->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
        // Only a named stratum shows its colour; an empty slot keeps a plain number.
        if (!s.Name.empty()) no->setData(Qt::DecorationRole, barColour(s.BarColor));
        strata_table_->setItem(r, NoCol, no);
        auto* name = new QTableWidgetItem(qs(s.Name));
        // The one editable cell of the row. An edit here ends in renameStratum() through
        // itemChanged.
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        strata_table_->setItem(r, StratumNameCol, name);
        QStringList members;
        for (const std::string& m : s.Members) members << qs(m);
        // names may hold "、" themselves (盛土、砂礫): a separator of its own
        auto* list = new QTableWidgetItem(members.join(QStringLiteral(" / ")));
        list->setToolTip(members.join(QLatin1Char('\n')));
        list->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
        strata_table_->setItem(r, MembersCol, list);
    }
    showing_ = false;
}

void GroupingDialog::openLogOfSelected() {
    const std::vector<int> selected = selectedNames();
    if (selected.empty()) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("層名を選んでください。"));
        return;
    }
    // The indices come sorted, so this is the selected name that appears first in names_, which
    // need not be the topmost row when the table is sorted by a column.
    const std::string& name = names_[static_cast<size_t>(selected.front())].Name;
    const StatisticsResult& stats = doc_.statistics();
    // the borings with a layer of the name, and the top of the first such layer in each
    std::vector<std::pair<int, double>> found;
    for (int f = 0; f < kSlotCount; ++f) {
        const LayerTable& t = stats.Layers[static_cast<size_t>(f)];
        // A layer starts where those above it end, so the top is the greatest bottom passed so
        // far. With bottoms 1.5, 4.0 and 9.0 and the name on the third layer, top is 4.0; a match
        // on the first layer gives 0.
        double top = 0;
        for (size_t k = 0; k < t.usedRows(); ++k) {
            // The raw name in the table is put through standardText() before it is compared with
            // the entry of names_. Only the first match in a boring counts, hence the break.
            if (standardText(t.LayerName[k]) == name) {
                found.emplace_back(f, top);
                break;
            }
            top = std::max(top, static_cast<double>(t.LayerBottom[k]));
        }
    }
    if (found.empty()) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("この層名のボーリングが見つかりません。"));
        return;
    }
    // A name not asked for before starts at 0, as the map creates the entry. With three borings
    // found, repeated calls give 0, 1, 2 and then 3 % 3 = 0 again. The modulo also keeps a
    // remembered turn within the list.
    int& turn = logTurn_[name];
    const int i = turn % static_cast<int>(found.size());
    turn = i + 1;
    const auto [slot, depth] = found[static_cast<size_t>(i)];
    OpenBoringLog(this, doc_.project(), doc_.settings(), stats, slot, depth);
}

// Gives indices into names_, not rows. Hidden rows are left out, so a name that the filter hides
// after it was assigned is not acted on by the next button, even if its row is still selected.
std::vector<int> GroupingDialog::selectedNames() const {
    std::vector<int> rows;
    if (!names_table_->selectionModel()) return rows;
    for (const QModelIndex& i : names_table_->selectionModel()->selectedRows())
        if (!names_table_->isRowHidden(i.row()))
            if (const QTableWidgetItem* item = names_table_->item(i.row(), NameCol))
                rows.push_back(item->data(kIndexRole).toInt());
    // selectedRows() promises no order, and callers rely on this one: assign() may name a stratum
    // after the first entry, and openLogOfSelected() takes the front.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rebuilds order_ and leaves names_ itself untouched, so indices kept in items and selections stay
// valid.
void GroupingDialog::sortNames() {
    order_.resize(names_.size());
    // Starts from the order of appearance each time, not from the last sort. Together with the
    // stable sort, equal keys therefore fall back to the order of appearance.
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    if (sortColumn_ < 0) return;
    // Each column fills one half of the key and leaves the other constant, so numbers are compared
    // as numbers and texts as texts.
    auto key = [this](size_t i) -> std::tuple<int, QString> {
        const LayerNameInfo& n = names_[i];
        switch (sortColumn_) {
            case NameCol: return {0, qs(n.Name)};
            case SymbolCol: return {0, qs(n.Symbol)};
            // Doubling the kind leaves room for the fill flag: kind 3 gives 6 without fill and 7
            // with it, which puts fill directly after the same kind and before kind 4.
            case KindCol: return {static_cast<int>(n.Soil.Kind) * 2 + (n.Soil.Fill ? 1 : 0), {}};
            case BoringsCol: return {n.Borings, {}};
            case TestsCol: return {n.Tests, {}};
            // Names without a stratum get kSlotCount, one past the last index, so they come after
            // all strata in ascending order; their own -1 would put them first.
            default: return {n.Stratum < 0 ? static_cast<int>(kSlotCount) : n.Stratum, {}};
        }
    };
    // Descending swaps the operands instead of reversing the result, so equal keys keep their
    // order of appearance both ways.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        return sortDescending_ ? key(b) < key(a) : key(a) < key(b);
    });
}

void GroupingDialog::sortBy(int column) {
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        // counts from the largest down, the rest from the start
        sortDescending_ = column == BoringsCol || column == TestsCol;
    }
    names_table_->horizontalHeader()->setSortIndicatorShown(true);
    names_table_->horizontalHeader()->setSortIndicator(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    showNames();
}

// Falls back to the current row when no row is selected. The result is -1 when there is neither,
// and callers have to expect that.
int GroupingDialog::selectedStratum() const {
    const QModelIndexList rows = strata_table_->selectionModel()->selectedRows();
    if (!rows.isEmpty()) return rows.first().row();
    return strata_table_->currentRow();
}

void GroupingDialog::assignSelected() {
    const int stratum = selectedStratum();
    if (stratum < 0) {
        note_->setText(QStringLiteral("右の地層を選んでください。"));
        return;
    }
    QStringList picked;
    for (int r : selectedNames()) picked << qs(names_[static_cast<size_t>(r)].Name);
    if (picked.isEmpty()) {
        note_->setText(QStringLiteral("左の層名を選んでください。"));
        return;
    }
    assign(stratum, picked);
}

void GroupingDialog::assign(int stratum, const QStringList& layerNames) {
    if (stratum < 0 || stratum >= static_cast<int>(kSlotCount)) return;
    // The change is made on a copy, because step() compares the result with work_ and needs the
    // old strata for undo.
    NchiProject p = work_;
    StratumSetting& s = p.Strata[static_cast<size_t>(stratum)];
    QStringList given;
    for (const QString& n : layerNames) {
        if (n.isEmpty()) continue;
        // Only an unnamed stratum is named, and only by the first non-empty name: dropping "", "A"
        // and "B" on an empty slot names it "A". This comes before AssignLayer(), so that call
        // finds a named stratum.
        if (s.Name.empty()) s.Name = ss(n);
        AssignLayer(p, static_cast<size_t>(stratum), ss(n));
        given << n;
    }
    if (given.isEmpty()) return;
    GivePaletteColours(p);
    note_->clear();
    // One name is quoted alone. For three names the text quotes the first and counts the other 2.
    // It becomes the undo text shown in the button's tooltip.
    const QString what = given.size() == 1 ? QStringLiteral("「%1」").arg(given.front())
                                           : QStringLiteral("「%1」ほか %2 名").arg(given.front()).arg(given.size() - 1);
    step(QStringLiteral("%1を (%2) へ").arg(what).arg(stratum + 1), p.Strata);
}

// Takes the whole selection out as one step. When TakeOutLayer() hands back a name in own, that
// name is the stratum's own, and it is listed in the note instead.
void GroupingDialog::takeOutSelected() {
    NchiProject p = work_;
    QStringList kept;
    for (int r : selectedNames()) {
        // Declared inside the loop so that a name reported for one entry is not carried over to
        // the next.
        std::string own;
        TakeOutLayer(p, names_[static_cast<size_t>(r)].Name, &own);
        if (!own.empty()) kept << qs(own);
    }
    note_->setText(kept.isEmpty() ? QString()
                                  : QStringLiteral("「%1」は地層の名前です。外すには地層名を変えてください。")
                                        .arg(kept.join(QStringLiteral("」「"))));
    step(QStringLiteral("層名を外す"), p.Strata);
}

void GroupingDialog::propose() {
    NchiProject p = work_;
    // Replaces the strata in the copy and returns the groups for which no slot was free. The note
    // lists them, and the others are still applied as one step.
    const std::vector<StratumGroup> left = ReplaceByGrouping(p, ProposeGrouping(names_));
    QStringList out;
    for (const StratumGroup& g : left) out << qs(g.Name);
    note_->setText(out.isEmpty() ? QString()
                                 : QStringLiteral("地層の空きがないため提案できなかった地層: ") +
                                       out.join(QStringLiteral("、")));
    step(QStringLiteral("自動提案"), p.Strata);
}

void GroupingDialog::moveStratum(int stratum, int by) {
    const int to = stratum + by;
    // The source is tested on its own: with nothing selected it is -1, and moving down would give
    // target 0, which looks valid.
    if (stratum < 0 || to < 0 || to >= static_cast<int>(kSlotCount)) return;
    Strata s = work_.Strata;
    // Swaps the complete settings, so name, colour and members move together.
    std::swap(s[static_cast<size_t>(stratum)], s[static_cast<size_t>(to)]);
    step(QStringLiteral("地層の移動"), s);
    // The selection follows the moved stratum, so pressing the button again moves the same one
    // further.
    strata_table_->selectRow(to);
}

void GroupingDialog::renameStratum(int stratum, const QString& name) {
    if (stratum < 0 || stratum >= static_cast<int>(kSlotCount)) return;
    NchiProject p = work_;
    StratumSetting& s = p.Strata[static_cast<size_t>(stratum)];
    const std::string now = ss(name.trimmed());
    // A stratum that still has members may not lose its name. The cell already shows the emptied
    // text, so showStrata() writes the old name back.
    if (now.empty() && !s.Members.empty()) {
        note_->setText(QStringLiteral("層名をまとめている地層の名前は消せません。先に層名を外してください。"));
        showStrata();
        return;
    }
    s.Name = now;
    GivePaletteColours(p);
    note_->clear();
    if (p.Strata == work_.Strata) return;
    step(QStringLiteral("地層名の変更"), p.Strata);
}

bool GroupingDialog::apply() {
    // Returns before doc_.edit() when nothing differs, so an OK without changes makes no edit in
    // the document.
    if (work_.Strata == doc_.project().Strata) return false;
    const Strata strata = work_.Strata;
    // Only the strata are carried over. Writing back all of work_ would also return the other
    // settings to what they were when the window opened.
    doc_.edit("地層名のまとめ", [&](NchiProject& p, AppSettings&) { p.Strata = strata; });
    return true;
}

// The false that apply() returns for no change is ignored, so OK closes the window then too; only
// Guarded() reporting a failure keeps it open.
void GroupingDialog::accept() {
    // a failed OK keeps the window open: nothing of it is taken yet
    if (Guarded(this, QStringLiteral("地層名のまとめ"), [&] { apply(); })) QDialog::accept();
}

bool OfferGrouping(ProjectDocument& doc, Chooser& chooser, QWidget* parent) {
    const std::vector<LayerNameInfo> names = FoundLayerNames(doc.project());
    // Blank layer names are not counted, since a group cannot be offered for them. If none has a
    // name, the function returns false without asking.
    const auto named = std::count_if(names.begin(), names.end(), [](const LayerNameInfo& n) { return !n.Name.empty(); });
    if (named == 0) return false;
    const QString text =
        QStringLiteral("取り込んだボーリングには %1 の層名があります。\n"
                       "自動提案で地層にまとめますか。\n\n"
                       "はい: 提案でまとめ、「地層名のまとめ」で確かめます。\n"
                       "いいえ: 地層名は空のままです（後から［層別設定］の「地層名のまとめ」でまとめられます）。")
            .arg(named);
    const auto answer = chooser.message(parent, QMessageBox::Question, QStringLiteral("地層名のまとめ"), text,
                                        QMessageBox::Yes | QMessageBox::No);
    // An answer other than Yes, such as closing the message, counts as a refusal and leaves the
    // document untouched.
    if (answer != QMessageBox::Yes) return false;
    // Edits the document directly, before any window is open, so this grouping is not a step on
    // the window's own undo stack.
    doc.edit("地層名のまとめ", [](NchiProject& p, AppSettings&) { ProposeAndApply(p); });
    return true;
}

}  // namespace nchi
