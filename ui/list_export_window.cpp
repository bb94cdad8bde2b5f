/*
 * Lets the user choose title, grouping, style, N-value format and columns of a list and writes it
 * as a text file or an Excel workbook. The controls start from the remembered settings,
 * chosenOptions() reads them back, and writeAndRemember() takes one export through statistics,
 * file choice, writing and storing the choices. That order matters: the settings change only after
 * the writing has succeeded, so a cancelled or failed export leaves them as they were.
 * exportList() wraps the run and turns an exception into a message.
 */
#include "ui/list_export_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "core/analysis/statistics.h"
#include "ui/chooser.h"
#include "ui/key_chains.h"
#include "ui/progress_runner.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

constexpr const char* kEmptyTitle = "テキストファイル出力";
constexpr const char* kNoData = "データがありません。";

// The window's size: 7665 x 6180 twips with its frame, at 15 twips a pixel.
constexpr int kMinClientWidth = 505;
// 7665 / 15 = 511 and 6180 / 15 = 412 pixels with the frame, so the client area is taken as 6
// pixels narrower and 27 lower. Both values are lower limits: the constructor takes the size hint
// where it is larger.
constexpr int kMinClientHeight = 385;

// Fills a frame with a row of radio buttons whose group ids equal their array index.
// chosenOptions() stores these ids as option values, so changing the order of the captions changes
// what a remembered setting means.
template <size_t N>
void addOptions(QGroupBox* frame, std::array<QRadioButton*, N>& buttons, QButtonGroup*& group,
                const char* name, const std::array<const char*, N>& captions) {
    group = new QButtonGroup(frame);
    auto* h = new QHBoxLayout(frame);
    h->setContentsMargins(12, 4, 12, 6);
    h->setSpacing(16);
    for (size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(qs(captions[i]), frame);
        buttons[i]->setObjectName(qs(name) + QString::number(i));
        group->addButton(buttons[i], static_cast<int>(i));
        h->addWidget(buttons[i]);
    }
    h->addStretch();
}

// Checks the button with the given id, or the fallback if a remembered value has no button: a sort
// type of 5 finds none and selects button 0.
void check(QButtonGroup* group, int id, int fallback) {
    QAbstractButton* b = group->button(id);
    if (!b) b = group->button(fallback);
    if (b) b->setChecked(true);
}

}  // namespace

ListExportWindow::ListExportWindow(AppState& state, Chooser& chooser, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      st_(state),
      chooser_(chooser) {
    setObjectName(QStringLiteral("ListExportWindow"));
    setWindowTitle(QStringLiteral("一覧表のテキストファイル出力"));
    keys_ = new KeyChains(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 14, 24, 14);
    v->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    c_.titleLabel = new QLabel(QStringLiteral("表題(&H)"), this);
    c_.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    c_.titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c_.titleBox = new QLineEdit(this);
    c_.titleBox->setObjectName(QStringLiteral("titleBox"));
    c_.titleLabel->setBuddy(c_.titleBox);
    titleRow->addWidget(c_.titleLabel);
    titleRow->addWidget(c_.titleBox, 1);
    v->addLayout(titleRow);
    v->addSpacing(4);

    auto frame = [this](const char* name, const char* caption) {
        auto* f = new QGroupBox(qs(caption), this);
        f->setObjectName(qs(name));
        return f;
    };
    c_.sortFrame = frame("sortFrame", "一覧区分");
    addOptions<2>(c_.sortFrame, c_.sortButtons, sortGroup_, "sortButtons", {"地層別(&F)", "調査孔別(&B)"});
    v->addWidget(c_.sortFrame);
    c_.styleFrame = frame("styleFrame", "記述形式");
    addOptions<3>(c_.styleFrame, c_.styleButtons, styleGroup_, "styleButtons",
                  {"(CSV)カンマ区切り(&C)", "スペース区切り(&S)", "Excelブック (*.xlsx)(&E)"});
    v->addWidget(c_.styleFrame);
    c_.nFormatFrame = frame("nFormatFrame", "N値の表示形式");
    addOptions<3>(c_.nFormatFrame, c_.nFormatButtons, nTypeGroup_, "nFormatButtons",
                  {"文字列[\"25/30\"](&T)", "数値[\"25\" \"/\" \"30\"](&V)", "数値[30cm換算](&K)"});
    v->addWidget(c_.nFormatFrame);

    c_.columnFrame = frame("columnFrame", "記述データ");
    auto* grid = new QGridLayout(c_.columnFrame);
    grid->setContentsMargins(12, 6, 12, 8);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    for (const ListColumnInfo& column : kListColumns) {
        // The id is both the index into columnChecks and the place in the grid, three to a row: id
        // 4 goes to row 1, column 1. Ids must be unique and within the array.
        const int i = column.id;
        auto* box = new QCheckBox(qs(column.checkCaption), c_.columnFrame);
        box->setObjectName(QStringLiteral("columnChecks") + QString::number(i));
        c_.columnChecks[static_cast<size_t>(i)] = box;
        grid->addWidget(box, i / 3, i % 3);
    }
    // Column 3 is empty and takes the spare width, which keeps the check boxes together on the
    // left.
    grid->setColumnStretch(3, 1);
    v->addWidget(c_.columnFrame);
    v->addSpacing(6);

    c_.statusLabel = new QLabel(this);
    c_.statusLabel->setObjectName(QStringLiteral("statusLabel"));
    c_.statusLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c_.statusLabel->setMargin(2);
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(24, 0, 24, 0);
    statusRow->addWidget(c_.statusLabel, 1);
    v->addLayout(statusRow);
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    c_.exportButton = new QPushButton(QStringLiteral("テキストファイル出力(&T)"), this);
    c_.exportButton->setObjectName(QStringLiteral("exportButton"));
    c_.closeButton = new QPushButton(QStringLiteral("閉じる(&Q)"), this);
    c_.closeButton->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* b : {c_.exportButton, c_.closeButton}) {
        b->setAutoDefault(true);  // Enter on the button presses it
        buttons->addWidget(b);
    }
    c_.closeButton->setMinimumWidth(c_.closeButton->sizeHint().width() + 16);
    v->addLayout(buttons);

    keys_->setFocusBehaviour(c_.titleBox, KeyChains::OnFocus::CaretAtStart);
    // Enter in the title only moves to the button; a second Enter presses it and starts the
    // export.
    keys_->add(c_.titleBox, Move::Enter, c_.exportButton);
    connect(c_.exportButton, &QPushButton::clicked, this, &ListExportWindow::exportList);
    connect(c_.closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Comes before the size is fixed, because the status text set here counts in the size hint.
    fillFromRemembered();

    setFixedSize(sizeHint().expandedTo(QSize(kMinClientWidth, kMinClientHeight)));
    // availableGeometry() leaves out task bars. rect() starts at 0,0, so its center is half the
    // window's size: for 505 x 385 the corner lies 252 pixels left of the screen's center and 192
    // above it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ListExportWindow::~ListExportWindow() = default;

void ListExportWindow::fillFromRemembered() {
    const ListOptions o = ListOptionsFrom(st_.settings(), st_.project());
    c_.titleBox->setText(qs(o.Title));
    c_.titleBox->setCursorPosition(0);
    check(sortGroup_, o.SortType, 0);
    // The workbook switch wins over the text style. That style is then not visible in the window,
    // but chosenOptions() still carries it along.
    check(styleGroup_, SwitchOn(st_.settings().ListExport.Workbook) ? kWorkbookStyle : o.Style, 0);
    check(nTypeGroup_, o.NType, 2);
    for (size_t i = 0; i < c_.columnChecks.size(); ++i) c_.columnChecks[i]->setChecked(o.Columns[i] != 0);
    // the summary labels follow the deviation mode of the project when the
    // file is written
    setStatus(kPrompt);
}

ListOptions ListExportWindow::chosenOptions() const {
    // Starts from the remembered options, so that whatever has no control here, or is not
    // overwritten below, keeps its value.
    ListOptions o = ListOptionsFrom(st_.settings(), st_.project());
    o.Title = ss(c_.titleBox->text());
    // checkedId() is -1 when no button is checked, which becomes 0 here; the N-value format falls
    // back to 2, as in fillFromRemembered().
    o.SortType = std::max(0, sortGroup_->checkedId());
    // the text file's style; the workbook keeps the remembered one
    if (styleGroup_->checkedId() == 0 || styleGroup_->checkedId() == 1) o.Style = styleGroup_->checkedId();
    o.NType = nTypeGroup_->checkedId() < 0 ? 2 : nTypeGroup_->checkedId();
    for (size_t i = 0; i < c_.columnChecks.size(); ++i) o.Columns[i] = c_.columnChecks[i]->isChecked() ? 1 : 0;
    return o;
}

void ListExportWindow::setStatus(const char* text) {
    c_.statusLabel->setText(qs(text));
    // repaint() draws at once. update() would wait for the event loop, which may not run before
    // the work that the text announces.
    c_.statusLabel->repaint();
}

void ListExportWindow::backToPrompt() {
    setStatus(kPrompt);
    MoveFocusTo(c_.titleBox);
}

// The slot of the export button. Nothing may be thrown out of it, since Qt does not support
// exceptions passing through a signal's call, so whatever goes wrong ends here.
void ListExportWindow::exportList() {
    try {
        writeAndRemember();
    } catch (...) {
        setStatus(kPrompt);
        chooser_.message(this, QMessageBox::Information, qs(kEmptyTitle), qs(ExceptionReason(std::current_exception())),
                         QMessageBox::Ok);
    }
}

void ListExportWindow::writeAndRemember() {
    setStatus(kStarting);
    const ListOptions o = chosenOptions();
    // the files are read afresh for the file written
    st_.doc.dataFilesChanged();
    // A null result ends the export without a message, before a file name has been asked for.
    const StatisticsResult* run = StatisticsWithProgress(this, st_.doc, windowTitle());
    if (!run) {
        backToPrompt();
        return;
    }
    const StatisticsResult& stats = *run;

    // Taken from the button, because o.Style holds only a text style. Without the workbook, style
    // 1 gives the name Ｎ値一覧.txt and a *.txt filter, any other style csv.
    const bool workbook = styleGroup_->checkedId() == kWorkbookStyle;
    const QString ext = workbook ? QStringLiteral("xlsx") : o.Style == 1 ? QStringLiteral("txt") : QStringLiteral("csv");
    const QString filter = workbook ? QStringLiteral("Excelブック (*.xlsx)|*.xlsx|")
                                    : QStringLiteral("テキストファイル (*.%1)|*.%1|").arg(ext);
    const std::optional<QString> path = chooser_.saveFile(this, filter, QStringLiteral("Ｎ値一覧.") + ext);
    if (!path) {
        backToPrompt();
        return;
    }

    setStatus(kWriting);
    // the writing runs beside the window from copies of what it writes; the
    // statistics stay as they are while the progress dialog holds the input
    const NchiProject project = st_.project();
    const AppSettings settings = st_.settings();
    const std::string file = ss(*path);
    // Filled by WriteListFile() only. If it is still empty after a successful run, there was no
    // line to list.
    std::string lastListLine;
    const Status st = ProgressRunner(this, windowTitle()).inWorker([&](Progress& progress) {
        if (workbook) return WriteWorkbook(file, o, project, settings, stats, &progress);
        return WriteListFile(file, o, project, stats, &lastListLine, &progress);
    });
    // Tested before the general failure, so that cancelling brings back the prompt and not a file
    // error.
    if (st.cancelled()) {
        backToPrompt();
        return;
    }
    if (!st) {
        setStatus(kPrompt);
        ShowFileError(chooser_, this, st.error);
        MoveFocusTo(c_.titleBox);
        return;
    }
    // The workbook is left out because its writer is not given lastListLine, which would be empty
    // every time. The choices are not remembered in this case.
    if (!workbook && lastListLine.empty()) {
        chooser_.message(this, QMessageBox::Information, qs(kEmptyTitle), qs(kNoData), QMessageBox::Ok);
        setStatus(kPrompt);
        return;
    }
    remember(o, workbook);
    setStatus(kFinished);
    backToPrompt();
}

// Stores the choices in one edit of the settings; the project, passed as the unnamed argument, is
// not touched.
void ListExportWindow::remember(const ListOptions& o, bool workbook) {
    st_.doc.edit(kAspectOutput, [&](NchiProject&, AppSettings& s) {
        s.TxtFileHL = o.Title;
        s.TFSortType = o.SortType;
        // A workbook export keeps the text style: with style 1 remembered, TFStyle stays 1 while
        // Workbook becomes 1, and the next window opens with the workbook button checked.
        if (!workbook) s.TFStyle = o.Style;
        s.TFNType = o.NType;
        s.ListColumns = o.Columns;
        s.ListExport.Workbook = workbook ? 1 : 0;
    });
}

}  // namespace nchi
