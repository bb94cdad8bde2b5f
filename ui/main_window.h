// The main window: menus, toolbar, figure title, boring file list and the
// three settings tabs. It shows and edits the project of the application
// state; the project commands and the start-up and shut-down live in app/
// and are reached through the signals and the close handler below.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/groundwater.h"
#include "ui/app_state.h"
#include "ui/window_commands.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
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
class NValueEditor;
class StratumEditor;
class FieldBinder;
class HeaderFooterTab;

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
        // tab 0
        std::array<QRadioButton*, 6> titlePositionButtons{};
        std::array<QRadioButton*, 2> directionButtons{};
        std::array<QLineEdit*, 2> spacingBoxes{};
        std::array<QLineEdit*, 2> marginBoxes{};
        std::array<QRadioButton*, 2> reduceModeButtons{};
        std::array<QRadioButton*, 3> yAxisButtons{};
        std::array<QRadioButton*, 2> stDevButtons{};
        QCheckBox* typicalNCheck = nullptr;
        std::array<QLabel*, 10> rowLabels{};
        std::array<QLineEdit*, 10> nFileBoxes{};
        std::array<QLineEdit*, 10> stratumFileBoxes{};
        QPushButton* nFileBrowseButton = nullptr;
        QPushButton* stratumFileBrowseButton = nullptr;
        std::array<QRadioButton*, 2> boringPageButtons{};
        // the groundwater depth of each row, and the levels measured in the
        // hole of the selected row's exchange file
        std::array<QLineEdit*, 10> TxbWater{};
        QLabel* LblWaterLevels = nullptr;
        // tab 1
        std::array<QRadioButton*, 10> stratumRowButtons{};
        std::array<QLabel*, 10> stratumRowLabels{};
        std::array<QComboBox*, 10> stratumNameBoxes{};
        std::array<QRadioButton*, 2> stratumPageButtons{};
        QLabel* stratumNameLabel = nullptr;
        std::array<QRadioButton*, 2> pitchModeButtons{};
        QLineEdit* classWidthBox = nullptr;
        QLineEdit* classMaxBox = nullptr;
        QComboBox* freePitchBox = nullptr;
        std::array<QRadioButton*, 2> barWidthButtons{};
        std::array<QCheckBox*, 2> scaleChecks{};
        QLineEdit* nMaxBox = nullptr;
        QCheckBox* ignoreZeroPenCheck = nullptr;
        QLabel* colorSwatch = nullptr;
        QPushButton* colorButton = nullptr;
        // the selected stratum's soil values of the liquefaction check
        QLineEdit* TxbGammaT = nullptr;
        QLineEdit* TxbGammaSat = nullptr;
        QLineEdit* TxbFc = nullptr;
        QLineEdit* TxbD50 = nullptr;
    };
    const Controls& controls() const { return c_; }
    // The tabs, each of which shows and edits its part of the project.
    const HeaderFooterTab& headerFooterTab() const { return *header_; }

    // Menu items by name ("mnuNew" …) and toolbar buttons by key ("新規作成" …).
    QAction* menuItem(const QString& name) const;
    // "最近使ったファイル": made again from the settings each time it opens.
    QMenu* recentMenu() const { return recentMenu_; }
    void fillRecentMenu();
    QAction* toolButton(const QString& key) const;

    // Shows tab 0 "全体書式" (after start-up, New, Open and Save As).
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
    Chooser& chooser() { return chooser_; }

signals:
    void newRequested();
    void openRequested();
    void saveRequested();
    void saveAsRequested();
    // A project to open: chosen in "最近使ったファイル" or dropped on the window.
    void recentRequested(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const NchiProject& p() const { return st_.doc.project(); }
    // The boring slot and the stratum setting of a row of the page shown,
    // and the stratum setting of the selected row.
    int boringIndex(int row) const { return 10 * p().BoringPage + row; }
    int stratumIndex(int row) const { return 10 * p().StratumPage + row; }
    int currentStratum() const { return stratumIndex(p().CurStratumRow); }
    const StratumSetting& stratumSetting(int index) const { return p().Strata[static_cast<size_t>(index)]; }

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
    QWidget* buildFigureTab();
    QWidget* buildBoringList();
    QWidget* buildStrataTab();
    QWidget* buildSoilBox();
    void bindFigureTab();
    void bindBoringList();
    void bindStrataTab();
    // Shows the document again after a change of `aspects`.
    void documentChanged(unsigned aspects);
    void showRowLabels();
    void showStratumExtras();
    void fillPresetList();
    void buildStratumNameList();
    void installKeyChains();

    void setReferenceButtons(bool enabled);
    void chooseBoringFile(bool stratumColumn);
    void boringFileLeft(int row);
    // The groundwater of the exchange file a slot names (read once per
    // file until the files on disk may have changed).
    const std::optional<BoringWater>& waterOf(const BoringSlot& slot);
    // A file newly named in a slot whose groundwater depth is blank fills
    // it with the shallowest level the file records.
    void fillWaterDepth(int slot);
    void showWaterLevels();
    void selectStratumRow(int row);
    void freePitchLeft();
    void setPitchEnabling();
    void updateTypicalNCaption();
    void showHelp();
    void showAbout();
    void showTxtfile();
    void showNData();
    void showClm();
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
    HeaderFooterTab* header_ = nullptr;
    CommandList commands_;  // the menu items and toolbar buttons
    QMenu* recentMenu_ = nullptr;
    QPointer<UsageWindow> help_;
    OutputWindows* outputs_ = nullptr;  // the preview windows of the outputs
    QPointer<ListExportWindow> txtfile_;
    QPointer<NValueEditor> ndata_;
    QPointer<StratumEditor> clm_;
    std::vector<std::string> foundNames_;
    std::map<std::string, std::optional<BoringWater>> water_;
    QString fileAtFocus_;  // a boring file box's text when it took the focus
};

}  // namespace nchi
