#include "ui/stratum_editor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "ui/chooser.h"
#include "ui/field_binder.h"
#include "ui/file_drop.h"
#include "ui/key_chains.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

namespace nchi {

namespace {


bool namesClmFile(const QString& path) { return FileKindOf(path.toStdString()) == FileKind::Stratum; }

// The path with the extension CLM: replaces the extension, or appends one
// when the file name has none.
QString withClmExtension(const QString& path) {
    return QString::fromStdString(ReplaceExtension(path.toStdString(), "CLM"));
}

}  // namespace

StratumEditor::StratumEditor(AppState& state, Chooser& chooser, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      st_(state),
      chooser_(chooser),
      file_(chooser, *this, qs(kCaption), [this] { return changed_; },
            [this] {
                try {
                    return save(true);
                } catch (...) {
                    ShowFileError(chooser_, this, path(), ExceptionReason(std::current_exception()));
                    return false;
                }
            }) {
    setObjectName(QStringLiteral("StratumEditor"));
    setWindowTitle(qs(kCaption) + QStringLiteral("[*]"));
    keys_ = new KeyChains(this);
    binder_ = new FieldBinder(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(6);

    c_.fileLabel = new QLabel(QStringLiteral("地層区分ファイル"), this);
    c_.fileLabel->setObjectName(QStringLiteral("fileLabel"));
    v->addWidget(c_.fileLabel);
    c_.fileNameBox = new QLineEdit(this);
    c_.fileNameBox->setObjectName(QStringLiteral("fileNameBox"));
    c_.fileNameBox->setReadOnly(true);
    c_.fileNameBox->setFocusPolicy(Qt::NoFocus);
    c_.fileNameBox->setStyleSheet(QStringLiteral("QLineEdit { background-color: #e0e0e0; }"));
    v->addWidget(c_.fileNameBox);
    v->addSpacing(6);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(3);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int r = 0; r < 10; ++r) {
        auto* dep = new QLineEdit(this);
        dep->setObjectName(QStringLiteral("depthBoxes_%1").arg(r));
        dep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dep->setFixedWidth(digit * 9 + 14);
        c_.depthBoxes[r] = dep;
        auto* name = new QComboBox(this);
        name->setObjectName(QStringLiteral("nameBoxes_%1").arg(r));
        name->setEditable(true);
        name->setInsertPolicy(QComboBox::NoInsert);
        name->setCompleter(nullptr);  // keeps what is typed
        name->setMaxVisibleItems(kStratumItemCount);
        name->setMinimumContentsLength(18);
        name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c_.nameBoxes[r] = name;
        auto* no = new QLabel(this);
        no->setObjectName(QStringLiteral("rowLabels_%1").arg(r));
        no->setBuddy(dep);
        no->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        no->setMinimumWidth(no->fontMetrics().horizontalAdvance(QStringLiteral("(20)")) + 4);
        c_.rowLabels[r] = no;
        rows->addWidget(no, r + 1, 0);
        rows->addWidget(dep, r + 1, 1);
        rows->addWidget(name, r + 1, 2);
    }
    c_.depthHeading = new QLabel(QStringLiteral("深度（ｍ）(&D)"), this);
    c_.depthHeading->setObjectName(QStringLiteral("depthHeading"));
    c_.depthHeading->setBuddy(c_.depthBoxes[0]);
    c_.depthHeading->setAlignment(Qt::AlignCenter);
    c_.nameHeading = new QLabel(QStringLiteral("地　層　名(&K)"), this);
    c_.nameHeading->setObjectName(QStringLiteral("nameHeading"));
    c_.nameHeading->setBuddy(c_.nameBoxes[0]);
    c_.nameHeading->setAlignment(Qt::AlignCenter);
    rows->addWidget(c_.depthHeading, 0, 1);
    rows->addWidget(c_.nameHeading, 0, 2);
    rows->setColumnStretch(2, 1);
    v->addLayout(rows);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(qs(caption), this);
        b->setObjectName(qs(name));
        b->setAutoDefault(true);  // Enter on the button presses it
        return b;
    };
    auto* rowCommands = new QHBoxLayout;
    rowCommands->setContentsMargins(0, 6, 0, 0);
    c_.insertDeleteButtons[0] = button("insertDeleteButtons_0", "挿入(&I)");
    c_.insertDeleteButtons[1] = button("insertDeleteButtons_1", "削除(&D)");
    rowCommands->addWidget(c_.insertDeleteButtons[0]);
    rowCommands->addWidget(c_.insertDeleteButtons[1]);
    rowCommands->addSpacing(24);
    pageGroup_ = new QButtonGroup(this);
    const char* pages[2] = {"1～10(&T)", "11～20(&B)"};
    for (int i = 0; i < 2; ++i) {
        c_.pageButtons[i] = new QRadioButton(qs(pages[i]), this);
        c_.pageButtons[i]->setObjectName(QStringLiteral("pageButtons_%1").arg(i));
        pageGroup_->addButton(c_.pageButtons[i], i);
        rowCommands->addWidget(c_.pageButtons[i]);
        keys_->consumeEnter(c_.pageButtons[i]);
    }
    pageRow_ = rowCommands;
    rowCommands->addStretch();
    v->addLayout(rowCommands);
    v->addSpacing(10);

    auto* commands = new QHBoxLayout;
    c_.clearButton = button("clearButton", "クリア(&C)");
    c_.openButton = button("openButton", "開く(&R)");
    c_.saveButtons[0] = button("saveButtons_0", "保存(&S)");
    c_.saveButtons[1] = button("saveButtons_1", "上書保存(&O)");
    c_.closeButton = button("closeButton", "閉じる(&Q)");
    for (QPushButton* b : {c_.clearButton, c_.openButton, c_.saveButtons[0], c_.saveButtons[1], c_.closeButton})
        commands->addWidget(b);
    v->addLayout(commands);
    // the standard keys of the file commands press the buttons
    AddShortcut(*this, QKeySequence::New, c_.clearButton);
    AddShortcut(*this, QKeySequence::Open, c_.openButton);
    AddShortcut(*this, QKeySequence::SaveAs, c_.saveButtons[0]);
    AddShortcut(*this, QKeySequence::Save, c_.saveButtons[1]);
    AddShortcut(*this, QKeySequence::Close, c_.closeButton);

    // keyboard: Enter from depth to name to the next row's depth; the
    // arrows step through the depths of the page, and through its list in a
    // name box
    for (int r = 0; r < 10; ++r) {
        keys_->setFocusBehaviour(c_.depthBoxes[r], KeyChains::OnFocus::SelectAll);
        keys_->setFocusBehaviour(c_.nameBoxes[r], KeyChains::OnFocus::SelectAll);
        keys_->add(c_.depthBoxes[r], Move::Enter, c_.nameBoxes[r]);
        keys_->add(c_.depthBoxes[r], Move::Up, c_.depthBoxes[(r + 9) % 10]);
        keys_->add(c_.depthBoxes[r], Move::Down, c_.depthBoxes[(r + 1) % 10]);
        keys_->add(c_.nameBoxes[r], Move::Enter, c_.depthBoxes[(r + 1) % 10]);

        // a row past the end of the table shows nothing and takes nothing
        binder_->text(c_.depthBoxes[r], {[this, r]() -> FieldValue {
                                         if (rowIndex(r) >= table_.rows()) return std::string();
                                         const float depth = table_.LayerBottom[rowIndex(r)];
                                         return ss(depth != 0.0f ? Shown(depth, "0.00") : QString());
                                     },
                                     [this, r](const FieldValue& v) { depthEdited(r, qs(std::get<std::string>(v))); }});
        binder_->combo(c_.nameBoxes[r], {[this, r]() -> FieldValue {
                                         return rowIndex(r) < table_.rows() ? table_.LayerName[rowIndex(r)]
                                                                            : std::string();
                                     },
                                     [this, r](const FieldValue& v) { nameEdited(r, qs(std::get<std::string>(v))); }});
        c_.depthBoxes[r]->installEventFilter(this);
        c_.nameBoxes[r]->installEventFilter(this);
    }
    binder_->radios(pageGroup_, {[this]() -> FieldValue { return page_; },
                                 [this](const FieldValue& v) {
                                     page_ = std::get<int>(v);
                                     showPage();
                                 }},
                    1 << 20);
    // a command that fails beyond the file's own failures (no memory left)
    // is reported and leaves the window usable
    auto command = [this](QPushButton* b, auto run) {
        connect(b, &QPushButton::clicked, this, [this, run] {
            try {
                run();
            } catch (...) {
                ShowFileError(chooser_, this, path(), ExceptionReason(std::current_exception()));
            }
        });
    };
    command(c_.insertDeleteButtons[0], [this] { insertRow(); });
    command(c_.insertDeleteButtons[1], [this] { deleteRow(); });
    command(c_.clearButton, [this] { clearTable(); });
    command(c_.openButton, [this] { openFile(); });
    command(c_.saveButtons[0], [this] { save(false); });
    command(c_.saveButtons[1], [this] { save(true); });
    connect(c_.closeButton, &QPushButton::clicked, this, &QWidget::close);

    // the offered names, from ORVITEM.TXT (created with its ten names)
    const std::string itemsPath = st_.project().ProgramDir + kStratumItemsFileName;
    const Status read = ReadStratumItems(itemsPath, items_);
    itemsRead_ = read.ok || !fileExists(itemsPath);
    fillItemLists();
    if (!read) ShowFileError(chooser_, this, read.error);

    // an empty table and no file
    c_.pageButtons[0]->setChecked(true);
    showPage();

    // a stratum file dropped on the window opens as "開く" does
    new FileDropTarget(
        this, [](const QString& path) { return NamesStrata(FileKindOf(ss(path))); },
        [this](const QString& path) {
            if (file_.mayDiscard()) openPath(path);
        });

    setFixedSize(sizeHint());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

StratumEditor::~StratumEditor() = default;

// ---- rows ----

void StratumEditor::showPage() {
    binder_->refresh();
    const auto& labels = fixedTables().RowKeyLabels;
    for (int r = 0; r < 10; ++r) {
        const size_t k = rowIndex(r);
        c_.rowLabels[r]->setText(k < labels.size() ? qs(labels[k]) : QStringLiteral("(%1)").arg(k + 1));
        // the last page of a long table may end before its tenth row
        const bool inTable = k < table_.rows();
        c_.depthBoxes[r]->setEnabled(inTable);
        c_.nameBoxes[r]->setEnabled(inTable);
        depthText_[r] = c_.depthBoxes[r]->text();
        if (!inTable) continue;
        // the depth is kept as shown
        table_.LayerBottom[k] = static_cast<float>(BoxValue(depthText_[r]));
        c_.nameBoxes[r]->lineEdit()->setCursorPosition(0);  // a long name shows its start
    }
}

void StratumEditor::updatePages() {
    const int extra = pageCount() - 2;
    while (static_cast<int>(morePages_.size()) < extra) {
        const int i = static_cast<int>(morePages_.size()) + 2;
        auto* b = new QRadioButton(QStringLiteral("%1～%2").arg(10 * i + 1).arg(10 * i + 10), this);
        b->setObjectName(QStringLiteral("pageButtons_%1").arg(i));
        pageGroup_->addButton(b, i);
        // after the last selector, before the stretch
        pageRow_->insertWidget(pageRow_->count() - 1, b);
        keys_->consumeEnter(b);
        morePages_.push_back(b);
    }
    for (int i = 0; i < static_cast<int>(morePages_.size()); ++i) morePages_[i]->setVisible(i < extra);
    if (page_ >= pageCount()) page_ = 0;
    if (extra > 0) setFixedSize(sizeHint().expandedTo(size()));
}

void StratumEditor::fillItemLists() {
    QStringList names;
    for (const std::string& n : items_)
        if (!n.empty()) names << qs(n);
    binder_->quietly([&] {
        for (QComboBox* box : c_.nameBoxes) setComboItems(box, names);
    });
}

void StratumEditor::depthEdited(int r, const QString& text) {
    if (rowIndex(r) >= table_.rows()) return;
    const auto value = toSingle(BoxValue(text));
    if (!value) {
        // beyond what a depth can hold: the box goes back to its last text
        binder_->quietly([&] { c_.depthBoxes[r]->setText(depthText_[r]); });
        return;
    }
    depthText_[r] = text;
    float& depth = table_.LayerBottom[rowIndex(r)];
    if (depth != *value) {
        depth = *value;
        changed_ = true;
    }
}

void StratumEditor::nameEdited(int r, const QString& text) {
    if (rowIndex(r) >= table_.rows()) return;
    std::string& name = table_.LayerName[rowIndex(r)];
    if (name != ss(text)) {
        name = ss(text);
        changed_ = true;
    }
}

void StratumEditor::depthLeft(int r) {
    const QString t = Reformat(c_.depthBoxes[r]->text(), "0.00");
    if (t != c_.depthBoxes[r]->text()) c_.depthBoxes[r]->setText(t);
}

void StratumEditor::nameLeft(int r) {
    if (!PromoteStratumItem(items_, ss(c_.nameBoxes[r]->currentText()))) return;
    fillItemLists();
    binder_->quietly([&] { setComboText(c_.nameBoxes[r], qs(items_[0])); });
}

// A command given by its access key leaves the focus in the box: the box
// is left as if the focus had moved to the command.
void StratumEditor::leaveFocusedBox() {
    const QWidget* f = QApplication::focusWidget();
    for (int r = 0; r < 10; ++r) {
        if (f == c_.depthBoxes[r]) depthLeft(r);
        if (f == c_.nameBoxes[r] || f == c_.nameBoxes[r]->lineEdit()) nameLeft(r);
    }
}

bool StratumEditor::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    // the row of the box with the focus is the row the commands work on,
    // whatever brought the focus there
    if (in)
        for (int r = 0; r < 10; ++r)
            if (watched == c_.depthBoxes[r] || watched == c_.nameBoxes[r]) row_ = r;
    if ((in || out) && controlFocusChange(event)) {
        for (int r = 0; r < 10; ++r) {
            const bool depth = watched == c_.depthBoxes[r];
            const bool name = watched == c_.nameBoxes[r];
            if (!depth && !name) continue;
            if (in) row_ = r;
            else if (depth) depthLeft(r);
            else nameLeft(r);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StratumEditor::insertRow() {
    const size_t k = rowIndex(row_);
    if (k >= table_.rows()) return;
    // the last row moves into the spare row, which is neither shown nor saved
    const size_t spare = table_.rows();
    for (size_t i = spare; i > k; --i) {
        table_.LayerBottom[i] = table_.LayerBottom[i - 1];
        table_.LayerName[i] = table_.LayerName[i - 1];
    }
    changed_ = true;
    showPage();
    MoveFocusTo(c_.depthBoxes[row_]);
}

void StratumEditor::deleteRow() {
    const size_t k = rowIndex(row_);
    if (k >= table_.rows()) return;
    // a row held in the spare row comes back as the last row
    const size_t spare = table_.rows();
    for (size_t i = k; i < spare; ++i) {
        table_.LayerBottom[i] = table_.LayerBottom[i + 1];
        table_.LayerName[i] = table_.LayerName[i + 1];
    }
    table_.LayerBottom[spare] = 0.0f;
    table_.LayerName[spare].clear();
    changed_ = true;
    showPage();
    MoveFocusTo(c_.depthBoxes[row_]);
}

// ---- commands ----

// A long path shows its end, the file's own name.
void StratumEditor::showFileName(const QString& path) {
    c_.fileNameBox->setText(path);
    c_.fileNameBox->setCursorPosition(static_cast<int>(path.size()));
}

void StratumEditor::clearTable() {
    if (!file_.mayDiscard()) return;
    // the file name stays in view; the table belongs to no file any more
    table_.clear();
    file_.clear();
    changed_ = false;
    row_ = 0;
    updatePages();
    showPage();
    MoveFocusTo(c_.depthBoxes[0]);
}

void StratumEditor::openFile() {
    if (const auto chosen = file_.chooseToOpen(qs(kOpenFilter))) openPath(*chosen);
}

void StratumEditor::openPath(const QString& file) {
    const std::optional<QString> chosen = file;
    const std::string path = ss(*chosen);
    // read aside: a file that fails to read leaves the editor as it was
    LayerTable read;
    const ReadResult r = ReadStratumFile(path, read);
    if (r.kind == ReadKind::Failed) {
        ShowFileError(chooser_, this, r.status.error);
        return;
    }
    if (r.kind == ReadKind::Unrecognised) {
        ShowFileError(chooser_, this, path, kNotStratumFile);
        return;
    }
    table_ = read;
    file_.setPath(*chosen);
    // a boring log is saved under a new name as a stratum classification file
    changed_ = !namesClmFile(*chosen);
    showFileName(*chosen);
    page_ = 0;
    updatePages();
    showPage();
    MoveFocusTo(c_.depthBoxes[0]);
}

void StratumEditor::restoreFrom(const QString& copy, const QString& path) {
    openPath(copy);
    if (file_.path() != copy) return;  // not read: reported
    file_.setPath(path);
    changed_ = true;
    showFileName(path);
    file_.showChanged();
}

bool StratumEditor::save(bool overwrite) {
    leaveFocusedBox();
    // Only an existing stratum classification file is overwritten; any other
    // path is offered in the save dialog, a file of another kind under the
    // name with the extension CLM.
    bool ask = !overwrite;
    if (!file_.path().isEmpty() && fileExists(path())) {
        if (!namesClmFile(file_.path())) {
            file_.setPath(withClmExtension(file_.path()));
            ask = true;
        }
    } else {
        ask = true;
    }
    if (!ask) return writeTo(path());

    const auto chosen = chooser_.saveFile(this, qs(kSaveFilter), file_.path());
    if (!chosen) return false;
    QString target = *chosen;
    if (!namesClmFile(target)) {
        target = withClmExtension(target);
        // the dialog asked about the name chosen, not this one
        if (fileExists(ss(target)) &&
            chooser_.message(this, QMessageBox::Warning, qs(kCaption),
                             QStringLiteral("ファイル ") + target + QStringLiteral(" は既に存在します。\n\n上書きしますか。"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
    }
    file_.setPath(target);
    return writeTo(path());
}

QString StratumEditor::tooManyLayersText(size_t layers) {
    return QStringLiteral("この地層区分は %1 層あります。地層区分ファイルには %2 層までしか保存できないため、"
                          "%3 層目以降の %4 層は保存されません。\n\n保存しますか。")
        .arg(layers)
        .arg(kLayerRows)
        .arg(kLayerRows + 1)
        .arg(layers - kLayerRows);
}

bool StratumEditor::writeTo(const std::string& path) {
    const size_t layers = table_.usedRows();
    if (layers > static_cast<size_t>(kLayerRows) &&
        chooser_.message(this, QMessageBox::Warning, qs(kCaption), tooManyLayersText(layers),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    const Status st = WriteStratumFile(path, table_);
    if (!st) {
        ShowFileError(chooser_, this, st.error);
        return false;
    }
    // a project naming this file is counted afresh
    st_.doc.dataFilesChanged();
    // the table is what the file holds now
    if (layers > static_cast<size_t>(kLayerRows)) {
        LayerTable kept;
        for (size_t k = 0; k < static_cast<size_t>(kLayerRows); ++k) {
            kept.LayerBottom[k] = table_.LayerBottom[k];
            kept.LayerName[k] = table_.LayerName[k];
        }
        table_ = std::move(kept);
        updatePages();
        showPage();
    }
    changed_ = false;
    showFileName(qs(path));
    if (itemsRead_) {
        const Status items = WriteStratumItems(st_.project().ProgramDir + kStratumItemsFileName, items_);
        if (!items) ShowFileError(chooser_, this, items.error);
    }
    return true;
}

void StratumEditor::closeEvent(QCloseEvent* event) {
    if (!file_.mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace nchi
