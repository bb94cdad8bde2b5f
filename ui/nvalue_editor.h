// The N-value data editor: the header and the depth rows of one N-value
// data file, five rows at a time over all rows of the table. The editor
// keeps its own copy of the file in memory, its path and its changed flag;
// nothing else in the program reads or writes them.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "ui/app_state.h"
#include "ui/editor_file.h"
#include "ui/field_binder.h"
#include "ui/window_commands.h"
#include "core/formats/nchi_items.h"
#include "core/document/nvalue_sheet.h"
#include "core/formats/nvalue_file.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolBar;

namespace nchi {

class Chooser;
class KeyChains;
class UsageWindow;

inline constexpr const char* kNDataCaption = "標準貫入試験";
inline constexpr const char* kNDataPromptTitle = "標準貫入試験データ編集";

class NValueEditor : public QWidget {
    Q_OBJECT
public:
    NValueEditor(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~NValueEditor() override;

    static constexpr int kRows = NValueSheet::kRows;              // visible depth rows
    static constexpr int kIncrements = NValueSheet::kIncrements;  // blow/penetration increments of a test

    struct Controls {
        std::array<QComboBox*, 2> siteBoxes{};  // survey title, point number
        QLineEdit* groundHeightBox = nullptr;
        std::array<QLineEdit*, 2> testDateBoxes{};
        QComboBox* testerBox = nullptr;
        QLineEdit* maxBlowsBox = nullptr;
        QPlainTextEdit* notesBox = nullptr;
        std::array<QLineEdit*, kRows> rowNumberBoxes{};
        std::array<QLineEdit*, kRows> depthBoxes{};
        // cell k * 5 + i: increment k of visible row i
        std::array<QLineEdit*, kRows * kIncrements> blowBoxes{};
        std::array<QLineEdit*, kRows * kIncrements> penetrationBoxes{};
        std::array<QLineEdit*, kRows> blowSumBoxes{};
        std::array<QLineEdit*, kRows> penetrationSumBoxes{};
        QScrollBar* rowScrollBar = nullptr;
        QPushButton* insertButton = nullptr;
        QPushButton* deleteButton = nullptr;
        QLabel* ownerLabel = nullptr;
        QToolBar* toolbar = nullptr;
    };
    const Controls& controls() const { return c_; }

    // Menu items by name ("mnuNew" …) and toolbar buttons by key ("新規作成" …).
    QAction* menuItem(const QString& name) const;
    QAction* toolButton(const QString& key) const;

    // The file in the editor and its bookkeeping.
    const BoringLog& log() const { return log_; }
    bool isChanged() const { return log_.NDataDirty != 0; }
    QString editorTitle() const { return file_.shownName(); }
    const QString& writePath() const { return file_.path(); }
    int topRow() const { return sheet_.topRow(); }
    const ItemLists& itemLists() const { return items_; }

    // The commands of the file menu.
    void NewData();
    void OpenFile();
    // Reads a file into the editor without asking (the editor's data is
    // replaced; a file that cannot be read leaves it as it was).
    void OpenPath(const QString& path);
    // Data put back from a recovery copy (`copy`, a file of the editor's
    // kind) that belongs to `path` (empty: new data): shown as unsaved.
    void RestoreFrom(const QString& copy, const QString& path);
    void SaveFile();
    void SaveFileAs();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Kind { None, Depth, Blow, Pen };
    struct Cell {
        Kind kind = Kind::None;
        int k = 0;  // increment
        int i = 0;  // visible row
    };

    void buildMenus();
    void buildToolbar(QWidget* parent);
    QWidget* buildHeader();
    QWidget* buildRows();
    void connectHeader();
    void connectRows();
    void installKeyChains();

    int maxData() const { return sheet_.maxData(); }
    int dataRow(int i) const { return sheet_.dataRow(i); }
    bool inTable(int i) const { return sheet_.inTable(i); }
    Cell cellOf(const QObject* w) const;

    void clearData();
    void showCaption();
    void showAll();
    void showRows();
    void refreshExtent();
    void setTopRow(int top);
    void markChanged() {
        if (!binder_->refreshing()) log_.NDataDirty = 1;
    }

    // cell handlers
    void depthChanged(int i);
    int incrementChanged(QLineEdit* box, int c, NValueSheet::Series series);
    void blowChanged(int c);
    void penChanged(int c);
    void enterCell(QWidget* w);
    void leaveCell(QWidget* w);
    bool acceptValue(QLineEdit* box, int& value);
    void showBlowTotal(int i);
    void showTotals(int i);
    bool cellEmpty(const QLineEdit* e) const;

    // moves that may scroll the rows first
    QWidget* scrollThen(QWidget* from, int delta, QWidget* to);
    QWidget* penEnter(int c);

    void insertRow();
    void deleteRow();
    void setRowButtons(bool enabled);

    void itemLeft(int list);
    void fillItemList(int list);
    QComboBox* itemBox(int list) const;

    bool writeTo(const QString& path);
    void writeOnClose();
    // Save before the data is given up: its own file, or a name asked for.
    bool saveBeforeLeaving();
    void showHelp();
    void showAbout();

    AppState& st_;
    Chooser& chooser_;
    Controls c_;
    KeyChains* keys_ = nullptr;
    NValueSheet sheet_;  // the data, the rows in view and the entry rules
    BoringLog& log_ = sheet_.log();
    ItemLists items_;
    // NCHIITEM.TXT is rewritten only when it was read whole
    bool itemsRead_ = false;
    EditorFile file_;  // the file, its name and the prompts
    int selRow_ = 0;
    FieldBinder* binder_ = nullptr;  // the boxes and the data they show
    QObject* leftAlready_ = nullptr;  // leave rule already applied by a move
    CommandList commands_;  // the menu items and toolbar buttons
    QPointer<UsageWindow> help_;
};

}  // namespace nchi
