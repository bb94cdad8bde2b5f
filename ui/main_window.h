// The main window: menus, toolbar, figure title and the three settings
// tabs (BoringsTab, StrataTab, HeaderFooterTab), each of which shows and
// edits its part of the project itself. It shows and edits the project of the application
// state; the project commands and the start-up and shut-down live in app/
// and are reached through the signals and the close handler below.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ui/app_state.h"
#include "ui/window_commands.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace nchi {

class Chooser;
class KeyChains;
class UsageWindow;
class OutputWindows;
class ListExportWindow;
class SectionWindow;
class NValueEditor;
class StratumEditor;
class BoringsTab;
class FieldBinder;
class HeaderFooterTab;
class StrataTab;

// The program's title and product name (help and version windows).
inline constexpr const char* kAppTitle = "Ｎ値統計";
inline constexpr const char* kMainCaption = "Ｎ値の統計処理";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The controls, named as the rest of the program refers to them.
    struct Controls {
        QLineEdit* figureTitleBox = nullptr;
        QTabWidget* tabs = nullptr;
        QLabel* ownerLabel = nullptr;
        QToolBar* toolbar = nullptr;
        // Where to start, shown above the tabs while the project names no
        // boring file: open, import a delivery, open the example, the
        // recent projects; closed for this project by its × button.
        QFrame* startPanel = nullptr;
        QPushButton* startOpenButton = nullptr;
        QPushButton* startImportButton = nullptr;
        QPushButton* startExampleButton = nullptr;
        QPushButton* startCloseButton = nullptr;
        QLabel* startRecentLabel = nullptr;  // the recent projects as links
    };
    const Controls& controls() const { return c_; }
    // The tabs, each of which shows and edits its part of the project.
    const BoringsTab& boringsTab() const { return *borings_; }
    const StrataTab& strataTab() const { return *strata_; }
    const HeaderFooterTab& headerFooterTab() const { return *header_; }

    // Menu items by name ("mnuNew" …) and toolbar buttons by key ("新規作成" …).
    QAction* menuItem(const QString& name) const;
    // "最近使ったファイル": made again from the settings each time it opens.
    QMenu* recentMenu() const { return recentMenu_; }
    void fillRecentMenu();
    QAction* toolButton(const QString& key) const;

    // Shows tab 0 "全体書式" (after start-up, New and Open).
    void ShowFirstTab();

    // Asked when the window is to close; false keeps it open.
    std::function<bool()> closeHandler;

    AppState& state() { return st_; }
    // The modeless windows opened from the menus, while they are open; the
    // preview windows of every registered output (by output id; refresh,
    // statistics).
    OutputWindows& outputWindows() const { return *outputs_; }
    ListExportWindow* txtfileWindow() const;
    NValueEditor* nDataWindow() const;
    StratumEditor* clmWindow() const;
    SectionWindow* sectionWindow() const;
    Chooser& chooser() { return chooser_; }

signals:
    void newRequested();
    void openRequested();
    void saveRequested();
    void saveAsRequested();
    // A project to open: chosen in "最近使ったファイル" or dropped on the window.
    void recentRequested(const QString& path);
    // The example project installed with the program (the start panel).
    void exampleRequested(const QString& path);

public:
    // The example project installed with the program; empty when none.
    const QString& exampleProject() const { return example_; }
    void setExampleProject(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const NchiProject& p() const { return st_.doc.project(); }

    // What a drop of `mime` at `pos` (window coordinates) would do.
    struct Drop {
        enum Kind { Refused, Project, NField, ClmField, DeliveryFolder } kind = Refused;
        int row = 0;
        QString path;
    };
    Drop dropAt(const QMimeData* mime, const QPoint& pos) const;
    void takeDrop(QDropEvent* event);
    void importDeliveryFrom(const QString& folder);
    void buildMenus();
    // 元に戻す and やり直し enabled and named by the document's undo stack
    void showUndoSteps();
    void buildToolbar();
    // Shows the document again after a change of `aspects`.
    void documentChanged(unsigned aspects);
    void installKeyChains();
    QFrame* buildStartPanel(QWidget* parent);
    void showStartPanel();

    void showHelp();
    void showAbout();
    void showTxtfile();
    void showNData();
    void showClm();
    void showSection();
    void showPrinterDialog();
    void importDelivery();
    void closeOthers();
public:
    // The window "地層名のまとめ" (modal); true when OK applied a change.
    bool showGrouping();

private:

    AppState& st_;
    Chooser& chooser_;
    Controls c_;
    KeyChains* keys_ = nullptr;
    FieldBinder* binder_ = nullptr;
    BoringsTab* borings_ = nullptr;
    StrataTab* strata_ = nullptr;
    HeaderFooterTab* header_ = nullptr;
    CommandList commands_;  // the menu items and toolbar buttons
    QMenu* recentMenu_ = nullptr;
    QPointer<UsageWindow> help_;
    OutputWindows* outputs_ = nullptr;  // the preview windows of the outputs
    QPointer<ListExportWindow> txtfile_;
    QPointer<SectionWindow> section_;
    QPointer<NValueEditor> ndata_;
    QPointer<StratumEditor> clm_;
    QString example_;
    bool startClosed_ = false;  // the start panel closed for the project shown
};

}  // namespace nchi
