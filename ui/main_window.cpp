/*
 * Builds the program's main window and turns its menus, toolbar, start panel and file drops into
 * signals, dialogs or edits of the shared document. Commands on the project file leave as signals
 * for the application to answer, while the editors and output windows are opened from here.
 * Document changes come back through DocumentWatcher into documentChanged, which refreshes the
 * bound fields, the start panel, the undo captions and the title by the aspects reported.
 * Construction order matters: the menus come before the toolbar and the tabs before the key
 * chains. On closing, the two editors and then closeHandler may refuse before the remaining
 * windows are closed.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QUrl>
#include <QTimer>
#include <QMimeData>
#include <QDropEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/document/delivery_project.h"
#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "desktop/desktop.h"
#include "render/printer_service.h"
#include "ui/chooser.h"
#include "ui/about_dialog.h"
#include "ui/borings_tab.h"
#include "ui/delivery_dialog.h"
#include "ui/grouping_dialog.h"
#include "ui/header_footer_tab.h"
#include "ui/document_watcher.h"
#include "ui/field_binder.h"
#include "ui/file_drop.h"
#include "ui/strata_tab.h"
#include "ui/stratum_editor.h"
#include "ui/usage_window.h"
#include "ui/nvalue_editor.h"
#include "ui/printer_setup_dialog.h"
#include "ui/list_export_window.h"
#include "ui/section_window.h"
#include "ui/key_chains.h"
#include "ui/output_actions.h"
#include "ui/progress_runner.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

// Kept at global scope because Q_INIT_RESOURCE cannot be used inside a namespace. The explicit
// call makes sure the icons are registered even when the resource file is linked in from a static
// library.
static void initNchiUiResources() { Q_INIT_RESOURCE(nchi_ui); }

namespace nchi {

MainWindow::MainWindow(AppState& state, Chooser& chooser, QWidget* parent)
    : QMainWindow(parent), st_(state), chooser_(chooser) {
    // Must run before the first ":/icons/" path is used, which is the window icon just below and
    // then the toolbar.
    initNchiUiResources();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    keys_ = new KeyChains(this);
    binder_ = new FieldBinder(this, &st_.doc);
    setAcceptDrops(true);

    // The menus come first: buildToolbar looks up each menu action by name in commands_ and hangs
    // its button on it.
    buildMenus();
    buildToolbar();

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(10, 8, 10, 4);
    v->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    auto* lblFig = new QLabel(QStringLiteral("図名(&N)"), central);
    c_.figureTitleBox = new QLineEdit(central);
    c_.figureTitleBox->setObjectName(QStringLiteral("figureTitleBox"));
    lblFig->setBuddy(c_.figureTitleBox);
    titleRow->addWidget(lblFig);
    titleRow->addWidget(c_.figureTitleBox, 1);
    v->addLayout(titleRow);
    v->addWidget(buildStartPanel(central));

    c_.tabs = new QTabWidget(central);
    c_.tabs->setObjectName(QStringLiteral("tabs"));
    borings_ = new BoringsTab(st_.doc, chooser_);
    c_.tabs->addTab(borings_, QStringLiteral("全体書式"));
    strata_ = new StrataTab(st_.doc, chooser_);
    connect(strata_, &StrataTab::groupingRequested, this, [this] {
        Guarded(this, QStringLiteral("地層名のまとめ"), [&] { showGrouping(); });
    });
    c_.tabs->addTab(strata_, QStringLiteral("層別設定"));
    header_ = new HeaderFooterTab(st_.doc);
    c_.tabs->addTab(header_, QStringLiteral("ヘッダ・フッタ・他"));
    v->addWidget(c_.tabs, 1);

    c_.ownerLabel = new QLabel(central);
    c_.ownerLabel->setObjectName(QStringLiteral("ownerLabel"));
    c_.ownerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // a long owner caption is cut at the left rather than widening the window
    c_.ownerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    v->addWidget(c_.ownerLabel);
    setCentralWidget(central);
    // files dropped anywhere are the window's (a text box would take the file's address as text)
    for (QLineEdit* box : central->findChildren<QLineEdit*>()) box->setAcceptDrops(false);

    // Ties the box to the project's FigName field; documentChanged later refreshes it through the
    // same binder.
    binder_->text(c_.figureTitleBox, FieldId::FigName);
    c_.figureTitleBox->installEventFilter(this);
    connect(c_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is the 層別設定 tab, so the stratum names are collected when the user turns to it. A
        // tab change during a binder refresh is passed over.
        if (binder_->refreshing() || index != 1) return;
        strata_->collectStratumNames();
    });
    // Needs the figure title box and all three tabs, since the chains run between their controls.
    installKeyChains();

    auto* watcher = new DocumentWatcher(st_.doc, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, &MainWindow::documentChanged);
    setExampleProject(FindDataFile(QStringLiteral("examples/河川改修.TVG")));
    // Called once by hand so that the title, owner caption, undo items and start panel show the
    // present project without waiting for a first change. The example path is set just before, so
    // the start panel's button is already right.
    documentChanged(kAspectAll);

    resize(1000, 660);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // With less than 760 of usable height the window takes that height less 40, leaving room
        // for the frame: 600 usable gives a height of 560.
        if (avail.height() < 760) resize(width(), avail.height() - 40);
        // Placed after the resizing, because rect().center() is half the final size and is what
        // brings the window's middle onto the screen's middle.
        move(avail.center() - rect().center());
    }
}

// The modeless windows are created with a null parent, so Qt's deletion of children does not reach
// them and they have to be closed here.
MainWindow::~MainWindow() { closeOthers(); }

// May run twice, from closeEvent and again from the destructor. The QPointer members become null
// when their window is deleted, so the checks skip what is already gone. The results of close()
// are not looked at; closeEvent therefore asks the editors itself beforehand.
void MainWindow::closeOthers() {
    if (help_) help_->close();
    if (outputs_) outputs_->closeAll();
    if (txtfile_) txtfile_->close();
    if (ndata_) ndata_->close();
    if (clm_) clm_->close();
    if (section_) section_->close();
}

// This and the next three return null while the window in question does not exist; callers must
// check, and should not keep the pointer, since closing the window deletes it.
ListExportWindow* MainWindow::txtfileWindow() const { return txtfile_; }
NValueEditor* MainWindow::nDataWindow() const { return ndata_; }
StratumEditor* MainWindow::clmWindow() const { return clm_; }
SectionWindow* MainWindow::sectionWindow() const { return section_; }

QAction* MainWindow::menuItem(const QString& name) const { return commands_.item(name); }
QAction* MainWindow::toolButton(const QString& key) const { return commands_.button(key); }

// The last projects, newest first: "&1 path"; a file no longer there is
// shown disabled; "一覧を消去" at the end.
void MainWindow::fillRecentMenu() {
    // Starts from nothing each time, because the entries depend on the settings and on which files
    // exist at this moment.
    recentMenu_->clear();
    int n = 0;
    for (const std::string& path : st_.settings().Recent) {
        if (path.empty()) continue;
        // Counts only the entries shown, so empty places leave no gap in the access keys: "a", "",
        // "b" become &1 a and &2 b.
        ++n;
        const QString file = qs(path);
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n).arg(file));
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(n));
        a->setEnabled(QFileInfo(file).isFile());
        // The path is copied into the slot, as the loop's variable is gone long before the item is
        // chosen.
        connect(a, &QAction::triggered, this, [this, file] { emit recentRequested(file); });
    }
    if (n > 0) recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("一覧を消去(&C)"));
    clear->setObjectName(QStringLiteral("mnuRecentClear"));
    clear->setEnabled(n > 0);
    connect(clear, &QAction::triggered, this, [this, command = CommandName(clear->text())] {
        Guarded(this, command, [this] {
            // Goes through the document's edit with kAspectFile, the aspect on which
            // documentChanged rebuilds the start panel's links. That function does not touch this
            // menu, hence the separate refill afterwards.
            st_.doc.edit(kAspectFile, [](NchiProject&, AppSettings& s) { s.Recent = {}; });
            fillRecentMenu();
        });
    });
}

// The file commands and 終了 answer the standard keys (終了 in every
// window of the program); Ctrl+P opens the first output's preview, where
// the page is printed.
void MainWindow::buildMenus() {
    // Each item is registered in commands_ under its object name; menuItem, the toolbar and
    // showUndoSteps find it again by that name, so renaming one here means renaming it there too.
    auto item = [this](QMenu* menu, const char* name, const char* caption, auto slot) {
        return commands_.addItem(*menu, name, caption, this, slot);
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    SetStandardKeys(*item(file, "mnuNew", "新規作成(&N)", [this] { emit newRequested(); }), QKeySequence::New);
    file->addSeparator();
    SetStandardKeys(*item(file, "mnuOpen", "開く(&O)", [this] { emit openRequested(); }), QKeySequence::Open);
    item(file, "mnuImportDelivery", "ボーリング交換用データの取り込み(&I)...", [this] { importDelivery(); });
    recentMenu_ = file->addMenu(QStringLiteral("最近使ったファイル(&R)"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    // Filled once now as well, since aboutToShow comes only when the submenu is opened and
    // recentMenu() would otherwise hand out an empty menu until then.
    fillRecentMenu();
    file->addSeparator();
    SetStandardKeys(*item(file, "mnuSaveAs", "名前を付けて保存(&A)", [this] { emit saveAsRequested(); }),
                    QKeySequence::SaveAs);
    SetStandardKeys(*item(file, "mnuSave", "上書保存(&S)", [this] { emit saveRequested(); }), QKeySequence::Save);
    file->addSeparator();
    item(file, "mnuTxtOut", "一覧表のファイル出力(&L)", [this] { showTxtfile(); });
    file->addSeparator();
    // Ends the program by closing this window, so the questions in closeEvent are asked here just
    // as for the window's own close button.
    QAction* end = item(file, "mnuEnd", "終了(&E)", [this] { close(); });
    SetStandardKeys(*end, QKeySequence::Quit);
    end->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // the document's undo stack; the items name the step they take
    QAction* undo = item(edit, "mnuUndo", "元に戻す(&U)", [this] { st_.doc.undo(); });
    QAction* redo = item(edit, "mnuRedo", "やり直し(&R)", [this] { st_.doc.redo(); });
    SetStandardKeys(*undo, QKeySequence::Undo);
    SetStandardKeys(*redo, QKeySequence::Redo);
    RouteUndoKeys(*this, undo, redo);
    // Only possible once both items exist, as it looks them up by name.
    showUndoSteps();
    edit->addSeparator();
    item(edit, "mnuNdata", "Ｎ値データ(&N)", [this] { showNData(); });
    item(edit, "mnuFormation", "地層区分(&F)", [this] { showClm(); });
    edit->addSeparator();
    item(edit, "mnuSectionWindow", "断面図の作成(&X)...", [this] { showSection(); });

    QMenu* print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    // Created before the output items are added, because those items are given this object to work
    // with.
    outputs_ = new OutputWindows(st_, chooser_, this);
    AddOutputMenuItems(*print, *outputs_, commands_);
    // Has to come before the separator and プリンタ設定 are added: with no output in the menu, the first
    // action would otherwise be one of those and get the print key. The check also keeps front()
    // from being called on an empty list.
    if (!print->actions().isEmpty()) SetStandardKeys(*print->actions().front(), QKeySequence::Print);
    print->addSeparator();
    item(print, "mnuPriSet", "プリンタ設定(&S)", [this] { showPrinterDialog(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuReadme", "使用方法(&R)", [this] { showHelp(); });
    item(help, "mnuAbout", "バージョン情報(&V)", [this] { showAbout(); });
}

void MainWindow::buildToolbar() {
    c_.toolbar = addToolBar(QStringLiteral("Toolbar1"));
    c_.toolbar->setObjectName(QStringLiteral("toolbar"));
    c_.toolbar->setMovable(false);
    c_.toolbar->setIconSize(QSize(24, 24));
    // Takes the menu action's name as its last argument, so that the button and the menu item are
    // tied to the same command rather than each having its own slot.
    auto button = [this](const char* key, const char* tip, const char* icon, const char* menuName) {
        commands_.addButton(*c_.toolbar, qs(key), qs(tip), qs(icon), menuItem(qs(menuName)));
    };
    button("新規作成", "[ファイル]-[新規作成]", ":/icons/new.svg", "mnuNew");
    button("開く", "[ファイル]-[ファイルを開く]", ":/icons/open.svg", "mnuOpen");
    button("取り込み", "[ファイル]-[ボーリング交換用データの取り込み]", ":/icons/delivery.svg", "mnuImportDelivery");
    button("保存", "[ファイル]-[保存]", ":/icons/saveas.svg", "mnuSaveAs");
    button("上書保存", "[ファイル]-[上書保存]", ":/icons/save.svg", "mnuSave");
    c_.toolbar->addSeparator();
    button("Ｎ値", "[編集]-[Ｎ値]", ":/icons/ndata.svg", "mnuNdata");
    button("地層区分", "[編集]-[地層区分]", ":/icons/strata.svg", "mnuFormation");
    c_.toolbar->addSeparator();
    AddOutputToolButtons(*c_.toolbar, commands_);
    c_.toolbar->addSeparator();
    button("プリンタ設定", "[印刷]-[プリンタ設定]", ":/icons/printer.svg", "mnuPriSet");
}

void MainWindow::showHelp() {
    // Does the same as showModeless, but separately, because UsageWindow is constructed from the
    // program folder and not from the state and the chooser.
    if (!help_) {
        help_ = new UsageWindow(st_.project().ProgramDir, nullptr);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

namespace {

// Shows a modeless window, created when it is not open, else brought to the
// front; the window lives until it is closed.
template <class Window>
void showModeless(QPointer<Window>& window, AppState& st, Chooser& chooser) {
    if (!window) {
        // The null parent makes it an independent top-level window that need not stay in front of
        // the main window; closeOthers takes over the closing that a parent would have done.
        window = new Window(st, chooser, nullptr);
        // Deletion on close clears the QPointer, and that is how the next call knows to create a
        // new window.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void MainWindow::showTxtfile() { showModeless(txtfile_, st_, chooser_); }
void MainWindow::showNData() { showModeless(ndata_, st_, chooser_); }
void MainWindow::showClm() { showModeless(clm_, st_, chooser_); }
void MainWindow::showSection() { showModeless(section_, st_, chooser_); }

// Runs the dialog modally and returns only after it is closed; any result other than Accepted
// counts as false.
bool MainWindow::showGrouping() {
    GroupingDialog window(st_.doc, this);
    return window.exec() == QDialog::Accepted;
}

// Only asks for the folder; no choice ends it quietly. The work is in importDeliveryFrom, which a
// dropped folder reaches without this question.
void MainWindow::importDelivery() {
    const auto path = chooser_.folder(this, QStringLiteral("ボーリング交換用データのフォルダ（BORING）"));
    if (!path) return;
    importDeliveryFrom(*path);
}

// Reads the folder, lets the user choose borings in a dialog, takes them into the document and
// then offers the follow-up steps. The document is passed on only after the dialog is accepted, so
// a cancelled or failed read ends before that point.
void MainWindow::importDeliveryFrom(const QString& folder) {
    const std::optional<QString> path = folder;
    try {
        Delivery delivery;
        // The worker fills the local delivery through a reference, which holds because the status
        // is returned here before the delivery is used or goes out of scope.
        const Status read = ProgressRunner(this, QStringLiteral("ボーリング交換用データの取り込み"))
                                .inWorker([&](Progress& progress) { return ReadDelivery(ss(*path), delivery, &progress); });
        // Tested before the error, so that a reading the user cancelled ends without a message.
        if (read.cancelled()) return;
        if (!read) {
            ShowFileError(chooser_, this, read.error);
            return;
        }
        DeliveryDialog dialog(delivery, this);
        if (dialog.exec() != QDialog::Accepted) return;
        // The && chain keeps the order: grouping is offered only when borings were taken, and its
        // window opens only when the offer is accepted.
        if (TakeDeliveryBorings(st_.doc, chooser_, this, delivery, dialog.chosen()) &&
            OfferGrouping(st_.doc, chooser_, this))
            showGrouping();
        // Stands outside the condition above, so the section window opens when it was asked for in
        // the dialog, whether or not grouping took place.
        if (dialog.wantsSection()) showSection();
    } catch (...) {
        ShowFileError(chooser_, this, ss(*path), ExceptionReason(std::current_exception()));
    }
}

// The settings are applied to the printers after the dialog whatever its result, but only if the
// state has a printer service.
void MainWindow::showPrinterDialog() {
    PrinterSetupDialog dialog(st_, chooser_, this);
    dialog.exec();
    if (st_.printers) ApplyPrinterSettings(st_.settings(), *st_.printers);
}

void MainWindow::showAbout() {
    AboutDialog about(chooser_, this);
    about.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The editors ask about their unsaved data first; one that stays open
    // (Cancel) keeps the program running, so nothing typed is lost.
    for (QWidget* editor : {static_cast<QWidget*>(ndata_.data()), static_cast<QWidget*>(clm_.data())}) {
        // An editor that is not open or not visible is passed over. The N value editor is asked
        // first; if it closes and the stratum editor then refuses, the main window stays but the
        // first editor is already closed.
        if (editor && editor->isVisible() && !editor->close()) {
            event->ignore();
            return;
        }
    }
    // An unset handler counts as consent. It is asked after the editors, so that what they save on
    // closing is already done when it decides.
    if (closeHandler && !closeHandler()) {
        event->ignore();
        return;
    }
    // Reached only when nobody has refused, so a cancelled close leaves the help, list, section
    // and output windows open.
    closeOthers();
    event->accept();
}

void MainWindow::ShowFirstTab() {
    // no control writes while the focus leaves the tab shown
    FieldBinder::Quiet quiet(*binder_), boringsQuiet(borings_->binder()), strataQuiet(strata_->binder()),
        headerQuiet(header_->binder());
    // The four Quiet objects above last until the function returns and so cover the focus changes
    // this call sets off.
    c_.tabs->setCurrentIndex(0);
}

void MainWindow::showUndoSteps() {
    // "元に戻す: 地層名の変更(&U)"
    const auto show = [](QAction* a, const QString& caption, const QString& key, const std::string& step) {
        // The item may be missing, for which nothing is shown; the caption is otherwise rebuilt in
        // full, so an earlier step's name never lingers.
        if (!a) return;
        // An empty step name means there is nothing to undo or redo: the item is disabled and its
        // text falls back to the plain "元に戻す(&U)".
        a->setEnabled(!step.empty());
        a->setText(caption + (step.empty() ? QString() : QStringLiteral(": ") + qs(step)) + key);
    };
    show(menuItem(QStringLiteral("mnuUndo")), QStringLiteral("元に戻す"), QStringLiteral("(&U)"), st_.doc.undoName());
    show(menuItem(QStringLiteral("mnuRedo")), QStringLiteral("やり直し"), QStringLiteral("(&R)"), st_.doc.redoName());
}

// The aspects are bits. Comparing the masked value with kAspectAll asks for every bit, as when a
// whole project is replaced, while a plain & asks for at least one. A change of kAspectBorings
// alone thus updates the start panel but leaves the window title and the owner caption.
void MainWindow::documentChanged(unsigned aspects) {
    binder_->refresh(aspects);
    // a project read or made afresh may want the panel again
    if ((aspects & kAspectAll) == kAspectAll) startClosed_ = false;
    // Follows the reset of startClosed_ above, so that a panel closed for the last project can
    // appear for the new one.
    if (aspects & (kAspectBorings | kAspectFile)) showStartPanel();
    showUndoSteps();
    // Qt shows its modified mark at the "[*]" in the title, switched by setWindowModified below;
    // the placeholder has to stay in the text for that to work.
    if (aspects & kAspectFile)
        setWindowTitle(qs(kMainCaption) + QStringLiteral(" - ") + qs(p().ProjectTitle) + QStringLiteral("[*]"));
    // unsaved changes marked in the title, as every desktop window does
    setWindowModified(st_.doc.isChanged());
    if ((aspects & kAspectAll) == kAspectAll) c_.ownerLabel->setText(qs(p().OwnerCaption));
}

// ---- the start panel ----

QFrame* MainWindow::buildStartPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("startPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without this the panel would not paint its own background and the palette set below would
    // have no visible effect.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    panel->setPalette(pal);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(10, 6, 6, 6);
    v->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("はじめに：プロジェクトを開くか、ボーリングのデータを取り込みます。"
                                              "Ｎ値ファイルは下の表に指定することもできます。"),
                               panel);
    heading->setWordWrap(true);
    top->addWidget(heading, 1);
    c_.startCloseButton = new QPushButton(QStringLiteral("×"), panel);
    c_.startCloseButton->setObjectName(QStringLiteral("startCloseButton"));
    c_.startCloseButton->setToolTip(QStringLiteral("この案内を閉じます"));
    c_.startCloseButton->setFlat(true);
    // The width follows the font: the width of the × sign plus 16, so the button stays narrow yet
    // is not cut off with larger fonts.
    c_.startCloseButton->setFixedWidth(c_.startCloseButton->fontMetrics().horizontalAdvance(QStringLiteral("×")) + 16);
    top->addWidget(c_.startCloseButton, 0, Qt::AlignTop);
    v->addLayout(top);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(qs(caption), panel);
        b->setObjectName(qs(name));
        b->setToolTip(qs(tip));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    c_.startOpenButton = button("startOpenButton", "開く...", "保存したプロジェクト（*.TVG）を開きます");
    c_.startImportButton = button("startImportButton", "ボーリング交換用データの取り込み...",
                                  "電子納品のフォルダ（BORING）からボーリングを取り込みます");
    c_.startExampleButton = button("startExampleButton", "例を開く", "プログラムに付属する例のプロジェクトを開きます");
    buttons->addStretch(1);
    v->addLayout(buttons);
    c_.startRecentLabel = new QLabel(panel);
    c_.startRecentLabel->setObjectName(QStringLiteral("startRecentLabel"));
    // The text is made of anchor tags by showStartPanel, and linkActivated below depends on their
    // being read as rich text.
    c_.startRecentLabel->setTextFormat(Qt::RichText);
    c_.startRecentLabel->setWordWrap(true);
    v->addWidget(c_.startRecentLabel);
    // showStartPanel does nothing while this pointer is null.
    c_.startPanel = panel;

    connect(c_.startOpenButton, &QPushButton::clicked, this, [this] { emit openRequested(); });
    connect(c_.startImportButton, &QPushButton::clicked, this,
            [this] { Guarded(this, QStringLiteral("ボーリング交換用データの取り込み"), [this] { importDelivery(); }); });
    connect(c_.startExampleButton, &QPushButton::clicked, this, [this] {
        if (!example_.isEmpty()) emit exampleRequested(example_);
    });
    connect(c_.startCloseButton, &QPushButton::clicked, this, [this] {
        // Holds until documentChanged reports all aspects; smaller changes do not bring the panel
        // back.
        startClosed_ = true;
        showStartPanel();
    });
    connect(c_.startRecentLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        bool ok = false;
        const int n = link.toInt(&ok);
        const RecentFiles& recent = st_.settings().Recent;
        // The link carries an index into Recent, checked again because the list may have changed
        // since the label was written. The ok test matters since toInt returns 0 on failure, which
        // would otherwise open entry 0.
        if (ok && n >= 0 && n < static_cast<int>(recent.size()) && !recent[static_cast<size_t>(n)].empty())
            emit recentRequested(qs(recent[static_cast<size_t>(n)]));
    });
    return panel;
}

// An empty path means there is no example: the button is disabled and its tooltip gives the
// reason.
void MainWindow::setExampleProject(const QString& path) {
    example_ = path;
    if (c_.startExampleButton) {
        c_.startExampleButton->setEnabled(!path.isEmpty());
        c_.startExampleButton->setToolTip(path.isEmpty() ? QStringLiteral("例のプロジェクトがインストールされていません")
                                                         : QStringLiteral("例のプロジェクトを開きます: ") + path);
    }
}

// Shown while the project names no boring file and the user has not closed
// it; the recent projects that are still there are links.
void MainWindow::showStartPanel() {
    if (!c_.startPanel) return;
    // A single N value or stratum file in any slot makes the project count as started. With no
    // slots at all, all_of gives true and the project counts as empty.
    const bool empty = std::all_of(p().Borings.begin(), p().Borings.end(), [](const BoringSlot& b) {
        return b.NFile.empty() && b.ClmFile.empty();
    });
    c_.startPanel->setVisible(empty && !startClosed_);
    QStringList links, paths;
    const RecentFiles& recent = st_.settings().Recent;
    // Stops at four links, not four entries, so missing files do not use up places.
    for (size_t i = 0; i < recent.size() && links.size() < 4; ++i) {
        const QString path = qs(recent[i]);
        if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
        // Uses the index in Recent, not the number of the link: if entry 0 is missing, the first
        // link shown carries 1. The name is escaped because the label reads its text as HTML,
        // where a & or < would be taken as markup.
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(QFileInfo(path).fileName().toHtmlEscaped());
        // Kept in step with the links, so the tooltip gives the full paths of the same files in
        // the same order, while the links show bare file names.
        paths << path;
    }
    c_.startRecentLabel->setText(links.isEmpty() ? QString()
                                                 : QStringLiteral("最近使ったファイル： ") +
                                                       links.join(QStringLiteral("　")));
    c_.startRecentLabel->setToolTip(paths.join(QLatin1Char('\n')));
    c_.startRecentLabel->setVisible(!links.isEmpty());
}

// ---- drops ----

namespace {

// A folder a delivery is read from: BORING (with its index), the folder
// holding BORING, or its DATA folder.
bool isDeliveryFolder(const QString& path) {
    const QDir dir(path);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        // Compared in capitals, so "boring.xml" and "Bed0001.xml" match as well. Only the folder's
        // direct entries are looked at, and one match is enough.
        const QString upper = entry.toUpper();
        if (upper == QStringLiteral("BORING.XML") || upper == QStringLiteral("BORING") ||
            (upper.startsWith(QStringLiteral("BED")) && upper.endsWith(QStringLiteral(".XML"))))
            return true;
    }
    return false;
}

}  // namespace

// Decides what a drop would do without doing it; entering, moving and dropping all ask here, so
// the cursor and the result agree. The kind stays Refused unless one of the cases below fits.
MainWindow::Drop MainWindow::dropAt(const QMimeData* mime, const QPoint& pos) const {
    Drop d;
    const std::optional<QString> dropped = DroppedPath(mime);
    if (!dropped) return d;
    d.path = *dropped;
    const QFileInfo info(d.path);
    if (info.isDir()) {
        if (isDeliveryFolder(d.path)) d.kind = Drop::DeliveryFolder;
        return d;
    }
    if (!info.isFile()) return d;
    const FileKind kind = FileKindOf(ss(d.path));
    // A project file is accepted anywhere on the window, so this is settled before the position is
    // looked at.
    if (kind == FileKind::Settings) {
        d.kind = Drop::Project;
        return d;
    }
    // a data file goes in the field it is dropped on
    const BoringsTab::FileBox box = borings_->fileBoxOf(childAt(pos));
    // The file must suit the column it is over: a stratum file on an N value field is refused, and
    // so is a data file away from the fields, where the row is below 0.
    if (box.row >= 0 && (box.stratumColumn ? NamesStrata(kind) : NamesNValues(kind))) {
        d.kind = box.stratumColumn ? Drop::ClmField : Drop::NField;
        d.row = box.row;
    }
    return d;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // anything that may be dropped somewhere on the window; the move tells where
    const Drop d = dropAt(event->mimeData(), event->position().toPoint());
    // A single file is let in even where it could not be dropped yet, because a widget that
    // ignores the enter event gets no move events, and the file could then never reach its field.
    if (d.kind != Drop::Refused || (event->mimeData()->hasUrls() && event->mimeData()->urls().size() == 1))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (dropAt(event->mimeData(), event->position().toPoint()).kind != Drop::Refused)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    try {
        takeDrop(event);
    } catch (...) {
        // the window stays as it was
        ShowFileError(chooser_, this, ss(DroppedPath(event->mimeData()).value_or(QString())),
                      ExceptionReason(std::current_exception()));
    }
}

void MainWindow::takeDrop(QDropEvent* event) {
    // Worked out afresh from the final position, as nothing is kept from the moves before.
    const Drop d = dropAt(event->mimeData(), event->position().toPoint());
    if (d.kind == Drop::Refused) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::string path = ss(d.path);
    switch (d.kind) {
        // Takes the same signal as the recent files menu, so a dropped project is opened in the
        // same way as one chosen there.
        case Drop::Project: emit recentRequested(d.path); break;
        // The folder is copied into the timer's slot, since d is gone when it runs. With the
        // window as context, the call is dropped if the window is destroyed first.
        case Drop::DeliveryFolder:
            // after the drop has ended: the dialog is modal
            QTimer::singleShot(0, this, [this, folder = d.path] { importDeliveryFrom(folder); });
            break;
        // The flag is the column: false for the N value file, true for the stratum file of the
        // row.
        case Drop::NField: borings_->takeDroppedFile(d.row, false, path); break;
        case Drop::ClmField: borings_->takeDroppedFile(d.row, true, path); break;
        // Already dealt with above; listed so that the switch names every kind.
        case Drop::Refused: break;
    }
}

// ---- focus reactions of the window's own controls ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only reacts to the focus and does not consume the event, which still goes on to the base
    // class, so the box takes the focus as usual.
    if (watched == c_.figureTitleBox && event->type() == QEvent::FocusIn && controlFocusChange(event))
        borings_->setReferenceButtons(false);
    return QMainWindow::eventFilter(watched, event);
}

// ---- keys ----

// The Enter and arrow chains: from the figure title into the tab shown, and
// each tab's own.
void MainWindow::installKeyChains() {
    KeyChains& k = *keys_;
    k.setFocusBehaviour(c_.figureTitleBox, KeyChains::OnFocus::SelectAll);
    const BoringsTab::Controls& b = borings_->controls();
    const StrataTab::Controls& s = strata_->controls();
    // The target is looked up when the key is pressed, not when the chain is installed, because
    // the tab shown changes. On the ヘッダ・フッタ・他 tab there is no target.
    auto byTab = [this](QWidget* t0, QWidget* t1) {
        return KeyChains::Target([this, t0, t1]() -> QWidget* {
            switch (c_.tabs->currentIndex()) {
            case 0: return t0;
            case 1: return t1;
            default: return nullptr;
            }
        });
    };
    // With tab 0 shown, Enter or Down leads to the first title position button, with tab 1 to the
    // first stratum name box. Up below leads to marginBoxes[1] or to the stratum name box at index
    // 9.
    k.add(c_.figureTitleBox, {Move::Enter, Move::Down}, byTab(b.titlePositionButtons[0], s.stratumNameBoxes[0]));
    k.add(c_.figureTitleBox, Move::Up, byTab(b.marginBoxes[1], s.stratumNameBoxes[9]));
    borings_->installKeyChains(k, c_.figureTitleBox);
    strata_->installKeyChains(k);
    header_->installKeyChains(k);
}

}  // namespace nchi
