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

#include "core/document/delivery_project.h"
#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "render/printer_service.h"
#include "ui/chooser.h"
#include "ui/about_dialog.h"
#include "ui/delivery_dialog.h"
#include "ui/grouping_dialog.h"
#include "ui/document_watcher.h"
#include "ui/field_binder.h"
#include "ui/file_drop.h"
#include "ui/stratum_editor.h"
#include "ui/usage_window.h"
#include "ui/nvalue_editor.h"
#include "ui/printer_setup_dialog.h"
#include "ui/list_export_window.h"
#include "ui/key_chains.h"
#include "ui/output_actions.h"
#include "ui/progress_runner.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

static void initNchiUiResources() { Q_INIT_RESOURCE(nchi_ui); }

namespace nchi {

namespace {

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

MainWindow::MainWindow(AppState& state, Chooser& chooser, QWidget* parent)
    : QMainWindow(parent), st_(state), chooser_(chooser) {
    initNchiUiResources();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    keys_ = new KeyChains(this);
    binder_ = new FieldBinder(this, &st_.doc);
    setAcceptDrops(true);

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

    c_.tabs = new QTabWidget(central);
    c_.tabs->setObjectName(QStringLiteral("tabs"));
    c_.tabs->addTab(buildFigureTab(), QStringLiteral("全体書式"));
    c_.tabs->addTab(buildStrataTab(), QStringLiteral("層別設定"));
    c_.tabs->addTab(buildHeaderTab(), QStringLiteral("ヘッダ・フッタ・他"));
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

    binder_->text(c_.figureTitleBox, FieldId::FigName);
    c_.figureTitleBox->installEventFilter(this);
    bindFigureTab();
    bindBoringList();
    bindStrataTab();
    bindHeaderTab();
    connect(c_.tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (binder_->refreshing() || index != 1) return;
        buildStratumNameList();
    });
    installKeyChains();

    auto* watcher = new DocumentWatcher(st_.doc, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, &MainWindow::documentChanged);
    documentChanged(kAspectAll);

    resize(1000, 660);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        if (avail.height() < 760) resize(width(), avail.height() - 40);
        move(avail.center() - rect().center());
    }
}

MainWindow::~MainWindow() { closeOthers(); }

void MainWindow::closeOthers() {
    if (help_) help_->close();
    if (outputs_) outputs_->closeAll();
    if (txtfile_) txtfile_->close();
    if (ndata_) ndata_->close();
    if (clm_) clm_->close();
}

ListExportWindow* MainWindow::txtfileWindow() const { return txtfile_; }
NValueEditor* MainWindow::nDataWindow() const { return ndata_; }
StratumEditor* MainWindow::clmWindow() const { return clm_; }

QAction* MainWindow::menuItem(const QString& name) const { return commands_.item(name); }
QAction* MainWindow::toolButton(const QString& key) const { return commands_.button(key); }

// The last projects, newest first: "&1 path"; a file no longer there is
// shown disabled; "一覧を消去" at the end.
void MainWindow::fillRecentMenu() {
    recentMenu_->clear();
    int n = 0;
    for (const std::string& path : st_.settings().Recent) {
        if (path.empty()) continue;
        ++n;
        const QString file = qs(path);
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(n).arg(file));
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(n));
        a->setEnabled(QFileInfo(file).isFile());
        connect(a, &QAction::triggered, this, [this, file] { emit recentRequested(file); });
    }
    if (n > 0) recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("一覧を消去(&C)"));
    clear->setObjectName(QStringLiteral("mnuRecentClear"));
    clear->setEnabled(n > 0);
    connect(clear, &QAction::triggered, this, [this, command = CommandName(clear->text())] {
        Guarded(this, command, [this] {
            st_.doc.edit(kAspectFile, [](NchiProject&, AppSettings& s) { s.Recent = {}; });
            fillRecentMenu();
        });
    });
}

// The file commands and 終了 answer the standard keys (終了 in every
// window of the program); Ctrl+P opens the first output's preview, where
// the page is printed.
void MainWindow::buildMenus() {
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
    fillRecentMenu();
    file->addSeparator();
    SetStandardKeys(*item(file, "mnuSaveAs", "名前を付けて保存(&A)", [this] { emit saveAsRequested(); }),
                    QKeySequence::SaveAs);
    SetStandardKeys(*item(file, "mnuSave", "上書保存(&S)", [this] { emit saveRequested(); }), QKeySequence::Save);
    file->addSeparator();
    item(file, "mnuTxtOut", "一覧表のファイル出力(&L)", [this] { showTxtfile(); });
    file->addSeparator();
    QAction* end = item(file, "mnuEnd", "終了(&E)", [this] { close(); });
    SetStandardKeys(*end, QKeySequence::Quit);
    end->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, "mnuNdata", "Ｎ値データ(&N)", [this] { showNData(); });
    item(edit, "mnuFormation", "地層区分(&F)", [this] { showClm(); });

    QMenu* print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    outputs_ = new OutputWindows(st_, chooser_, this);
    AddOutputMenuItems(*print, *outputs_, commands_);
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
        window = new Window(st, chooser, nullptr);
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

bool MainWindow::showGrouping() {
    GroupingDialog window(st_.doc, this);
    return window.exec() == QDialog::Accepted;
}

void MainWindow::importDelivery() {
    const auto path = chooser_.folder(this, QStringLiteral("ボーリング交換用データのフォルダ（BORING）"));
    if (!path) return;
    importDeliveryFrom(*path);
}

void MainWindow::importDeliveryFrom(const QString& folder) {
    const std::optional<QString> path = folder;
    try {
        Delivery delivery;
        const Status read = ProgressRunner(this, QStringLiteral("ボーリング交換用データの取り込み"))
                                .inWorker([&](Progress& progress) { return ReadDelivery(ss(*path), delivery, &progress); });
        if (read.cancelled()) return;
        if (!read) {
            ShowFileError(chooser_, this, read.error);
            return;
        }
        DeliveryDialog dialog(delivery, this);
        if (dialog.exec() != QDialog::Accepted) return;
        if (TakeDeliveryBorings(st_.doc, chooser_, this, delivery, dialog.chosen()) &&
            OfferGrouping(st_.doc, chooser_, this))
            showGrouping();
    } catch (...) {
        ShowFileError(chooser_, this, ss(*path), ExceptionReason(std::current_exception()));
    }
}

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
        if (editor && editor->isVisible() && !editor->close()) {
            event->ignore();
            return;
        }
    }
    if (closeHandler && !closeHandler()) {
        event->ignore();
        return;
    }
    closeOthers();
    event->accept();
}

void MainWindow::ShowFirstTab() {
    binder_->quietly([this] { c_.tabs->setCurrentIndex(0); });
}

void MainWindow::documentChanged(unsigned aspects) {
    binder_->refresh(aspects);
    if (aspects & kAspectFile)
        setWindowTitle(qs(kMainCaption) + QStringLiteral(" - ") + qs(p().ProjectTitle));
    if (aspects & kAspectData) water_.clear();
    if (aspects & kAspectView) showRowLabels();
    if (aspects & (kAspectView | kAspectBorings | kAspectData)) showWaterLevels();
    if (aspects & (kAspectView | kAspectStrata)) showStratumExtras();
    if (aspects & kAspectFigure) updateTypicalNCaption();
    if (aspects & kAspectHeaderFooter) applyHeaderFonts();
    if (aspects & kAspectPresets) fillPresetList();
    if ((aspects & kAspectAll) == kAspectAll) c_.ownerLabel->setText(qs(p().OwnerCaption));
}

void MainWindow::showRowLabels() {
    const auto& labels = fixedTables().RowKeyLabels;
    binder_->quietly([&] {
        c_.stratumRowButtons[static_cast<size_t>(std::clamp(p().CurStratumRow, 0, 9))]->setChecked(true);
        for (int r = 0; r < 10; ++r) {
            c_.rowLabels[r]->setText(qs(labels[static_cast<size_t>(boringIndex(r))]));
            c_.stratumRowLabels[r]->setText(qs(labels[static_cast<size_t>(stratumIndex(r))]));
            // a file name shows its end, a stratum name its start
            for (QLineEdit* box : {c_.nFileBoxes[r], c_.stratumFileBoxes[r]})
                if (!box->hasFocus()) box->setCursorPosition(static_cast<int>(box->text().size()));
            if (!c_.stratumNameBoxes[r]->hasFocus()) c_.stratumNameBoxes[r]->lineEdit()->setCursorPosition(0);
        }
    });
}

void MainWindow::setReferenceButtons(bool enabled) {
    c_.nFileBrowseButton->setEnabled(enabled);
    c_.stratumFileBrowseButton->setEnabled(enabled);
}

// ---- boring file list ----

QWidget* MainWindow::buildBoringList() {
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
    g->addWidget(h1, 0, 1);
    g->addWidget(h2, 0, 2);
    g->addWidget(h3, 0, 3);
    for (int r = 0; r < 10; ++r) {
        auto* lbl = new QLabel;
        lbl->setObjectName(QStringLiteral("rowLabels_%1").arg(r));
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
        g->addWidget(lbl, r + 1, 0);
        g->addWidget(n, r + 1, 1);
        g->addWidget(cl, r + 1, 2);
        auto* w = new QLineEdit;
        w->setObjectName(QStringLiteral("TxbWater_%1").arg(r));
        w->setAlignment(Qt::AlignRight);
        w->setFixedWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 14);
        c_.TxbWater[r] = w;
        g->addWidget(w, r + 1, 3);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);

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
    binder_->radios(grp, FieldId::BoringPage, 1);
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
    g->addLayout(b1, 11, 1);
    g->addLayout(b2, 11, 2);
    c_.LblWaterLevels = new QLabel;
    c_.LblWaterLevels->setObjectName(QStringLiteral("LblWaterLevels"));
    c_.LblWaterLevels->setWordWrap(true);
    g->addWidget(c_.LblWaterLevels, 12, 0, 1, 4);
    g->setRowStretch(13, 1);
    return box;
}

void MainWindow::bindBoringList() {
    for (int r = 0; r < 10; ++r) {
        binder_->text(c_.nFileBoxes[r], FieldId::BoringNFile, [this, r] { return boringIndex(r); });
        binder_->text(c_.stratumFileBoxes[r], FieldId::BoringClmFile, [this, r] { return boringIndex(r); });
        c_.nFileBoxes[r]->installEventFilter(this);
        c_.stratumFileBoxes[r]->installEventFilter(this);
        binder_->number(c_.TxbWater[r], FieldId::WaterDepth, "0.00", [this, r] { return boringIndex(r); });
        c_.TxbWater[r]->installEventFilter(this);
    }
    connect(c_.nFileBrowseButton, &QPushButton::clicked, this, [this] { chooseBoringFile(false); });
    connect(c_.stratumFileBrowseButton, &QPushButton::clicked, this, [this] { chooseBoringFile(true); });
}

// ---- drops ----

namespace {

// A folder a delivery is read from: BORING (with its index), the folder
// holding BORING, or its DATA folder.
bool isDeliveryFolder(const QString& path) {
    const QDir dir(path);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString upper = entry.toUpper();
        if (upper == QStringLiteral("BORING.XML") || upper == QStringLiteral("BORING") ||
            (upper.startsWith(QStringLiteral("BED")) && upper.endsWith(QStringLiteral(".XML"))))
            return true;
    }
    return false;
}

}  // namespace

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
    if (kind == FileKind::Settings) {
        d.kind = Drop::Project;
        return d;
    }
    // a data file goes in the field it is dropped on
    const QWidget* at = childAt(pos);
    for (int r = 0; r < 10; ++r) {
        if (at == c_.nFileBoxes[r] && NamesNValues(kind)) {
            d.kind = Drop::NField;
            d.row = r;
        } else if (at == c_.stratumFileBoxes[r] && NamesStrata(kind)) {
            d.kind = Drop::ClmField;
            d.row = r;
        }
    }
    return d;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // anything that may be dropped somewhere on the window; the move tells where
    const Drop d = dropAt(event->mimeData(), event->position().toPoint());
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
    const Drop d = dropAt(event->mimeData(), event->position().toPoint());
    if (d.kind == Drop::Refused) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::string path = ss(d.path);
    switch (d.kind) {
        case Drop::Project: emit recentRequested(d.path); break;
        case Drop::DeliveryFolder:
            // after the drop has ended: the dialog is modal
            QTimer::singleShot(0, this, [this, folder = d.path] { importDeliveryFrom(folder); });
            break;
        case Drop::NField: {
            // a boring log or exchange file names the stratum file too, as "参照" does
            const int slot = boringIndex(d.row);
            st_.doc.set(FieldId::BoringNFile, slot, path);
            if (FileKindOf(path) != FileKind::NValue && p().Borings[static_cast<size_t>(slot)].ClmFile.empty())
                st_.doc.set(FieldId::BoringClmFile, slot, path);
            fillWaterDepth(slot);
            break;
        }
        case Drop::ClmField:
            st_.doc.set(FieldId::BoringClmFile, boringIndex(d.row), path);
            fillWaterDepth(boringIndex(d.row));
            break;
        case Drop::Refused: break;
    }
}

void MainWindow::chooseBoringFile(bool stratumColumn) {
    const auto path = chooser_.openFile(this, qs(stratumColumn ? kBoringClmFilter : kBoringNFilter));
    if (!path) return;
    const int row = p().CurBoringRow;
    st_.doc.set(stratumColumn ? FieldId::BoringClmFile : FieldId::BoringNFile, boringIndex(row), ss(*path));
    fillWaterDepth(boringIndex(row));
    (stratumColumn ? c_.stratumFileBoxes[row] : c_.nFileBoxes[row])->setFocus(Qt::OtherFocusReason);
}

void MainWindow::boringFileLeft(int row) {
    const BoringSlot& slot = p().Borings[static_cast<size_t>(boringIndex(row))];
    if (slot.NFile.empty()) return;
    if (FileKindOf(slot.NFile) != FileKind::NValue && c_.stratumFileBoxes[row]->text().isEmpty())
        c_.stratumFileBoxes[row]->setText(qs(slot.NFile));
}

const std::optional<BoringWater>& MainWindow::waterOf(const BoringSlot& slot) {
    static const std::optional<BoringWater> none;
    // as WaterOfBoring: the N-value file, else the stratum file
    for (const std::string* path : {&slot.NFile, &slot.ClmFile}) {
        if (path->empty()) continue;
        auto at = water_.find(*path);
        if (at == water_.end()) {
            // a path being typed names many files that are not there
            if (water_.size() > 200) water_.clear();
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

void MainWindow::fillWaterDepth(int slot) {
    const BoringSlot& s = p().Borings[static_cast<size_t>(slot)];
    if (s.WaterDepth) return;
    if (const auto& w = waterOf(s); w && w->Shallowest) st_.doc.set(FieldId::WaterDepth, slot, *w->Shallowest);
}

namespace {

QString levelText(const BoringXml::WaterLevel& level) {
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
void MainWindow::showWaterLevels() {
    for (int r = 0; r < 10; ++r) {
        const auto& w = waterOf(p().Borings[static_cast<size_t>(boringIndex(r))]);
        QStringList lines;
        if (w)
            for (const auto& level : w->Levels) lines << levelText(level);
        QString tip = QStringLiteral("地下水位（GL-m）。空欄は地下水位なし。");
        if (w) {
            tip += QStringLiteral("\n交換用データの孔内水位：");
            tip += lines.isEmpty() ? QStringLiteral("記録なし") : QStringLiteral("\n") + lines.join(QStringLiteral("\n"));
        }
        c_.TxbWater[r]->setToolTip(tip);
        if (r != std::clamp(p().CurBoringRow, 0, 9)) continue;
        QString label;
        if (w)
            label = QStringLiteral("%1 の孔内水位：").arg(QString(c_.rowLabels[r]->text()).remove(QLatin1Char('&'))) +
                    (lines.isEmpty() ? QStringLiteral("記録なし") : lines.join(QStringLiteral("、")));
        c_.LblWaterLevels->setText(label);
    }
}

// ---- focus reactions of the window's own controls ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if ((!in && !out) || !controlFocusChange(event)) return QMainWindow::eventFilter(watched, event);

    if (in && (watched == c_.figureTitleBox || watched == c_.spacingBoxes[0] || watched == c_.spacingBoxes[1] ||
               watched == c_.marginBoxes[0] || watched == c_.marginBoxes[1]))
        setReferenceButtons(false);
    for (int r = 0; r < 10; ++r) {
        if (watched == c_.nFileBoxes[r] || watched == c_.stratumFileBoxes[r]) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (in) {
                st_.doc.set(FieldId::CurBoringRow, 0, r);
                setReferenceButtons(true);
                fileAtFocus_ = box->text();
            } else {
                if (watched == c_.nFileBoxes[r]) boringFileLeft(r);
                if (box->text() != fileAtFocus_) fillWaterDepth(boringIndex(r));
            }
        }
        if (in && watched == c_.TxbWater[r]) {
            st_.doc.set(FieldId::CurBoringRow, 0, r);
            setReferenceButtons(false);
        }
        if (in && watched == c_.stratumNameBoxes[r]) selectStratumRow(r);
    }
    if (out && watched == c_.freePitchBox) freePitchLeft();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace nchi
