// The stratum classification editor: twenty layer rows (bottom depth and
// stratum name) on two pages, opened from and saved to a stratum
// classification file; a boring log or a boring's exchange data can be
// opened too and saved as such a file. Exchange data may have more than
// twenty layers: the table keeps them all, more pages ("21～30", …) show
// them, and saving asks before the rest are left out. The editor keeps its
// own table, file path and changed flag: nothing else in the program reads
// into them.
#pragma once

#include <QWidget>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ui/app_state.h"
#include "ui/editor_file.h"
#include "core/formats/orv_items.h"
#include "core/formats/stratum_file.h"

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nchi {

class Chooser;
class KeyChains;

class FieldBinder;

class StratumEditor : public QWidget {
    Q_OBJECT
public:
    StratumEditor(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~StratumEditor() override;

    // The controls, named as the rest of the program refers to them.
    struct Controls {
        QLabel* fileLabel = nullptr;
        QLineEdit* fileNameBox = nullptr;
        QLabel* depthHeading = nullptr;
        QLabel* nameHeading = nullptr;
        std::array<QLabel*, 10> rowLabels{};
        std::array<QLineEdit*, 10> depthBoxes{};
        std::array<QComboBox*, 10> nameBoxes{};
        std::array<QPushButton*, 2> insertDeleteButtons{};
        std::array<QRadioButton*, 2> pageButtons{};
        QPushButton* clearButton = nullptr;
        QPushButton* openButton = nullptr;
        std::array<QPushButton*, 2> saveButtons{};
        QPushButton* closeButton = nullptr;
    };
    const Controls& controls() const { return c_; }
    // The page selectors beyond the first two, one for every further ten
    // rows of a table of more than twenty; hidden when not needed.
    const std::vector<QRadioButton*>& morePages() const { return morePages_; }

    // What the editor holds: the rows (the last one is the spare row of
    // Insert and Delete), the file they belong to (empty for a new table), whether they
    // were changed since, the page shown, the row Insert and Delete act on
    // and the offered names.
    const LayerTable& table() const { return table_; }
    std::string path() const { return file_.path().toStdString(); }
    bool changed() const { return changed_; }
    int page() const { return page_; }
    int currentRow() const { return row_; }
    const StratumItems& items() const { return items_; }

    static constexpr const char* kCaption = "地層区分";
    static constexpr const char* kOpenFilter =
        "すべてのファイル (*.*)|*.*|地層区分ファイル (*.CLM)|*.CLM|柱状ZOLAファイル (*.BOR)|*.BOR|"
        "岩盤柱状ZOLAファイル (*.GAN)|*.GAN|ボーリング交換用データ (*.xml)|*.xml|";
    static constexpr const char* kSaveFilter = "地層区分ファイル (*.CLM)|*.CLM|すべてのファイル (*.*)|*.*|";
    // Shown for a file that is neither a stratum classification file nor a
    // boring log.
    static constexpr const char* kNotStratumFile = "地層区分ファイルとして読めません";
    // Asked before a table of more than twenty layers is saved without the rest.
    static QString tooManyLayersText(size_t layers);

    // Reads a file into the editor without asking (the table is replaced;
    // a file that cannot be read leaves it as it was).
    void openPath(const QString& path);
    // Data put back from a recovery copy (`copy`, a stratum classification
    // file) that belongs to `path` (empty: new data): shown as unsaved.
    void restoreFrom(const QString& copy, const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    size_t rowIndex(int r) const { return static_cast<size_t>(10 * page_ + r); }
    void showPage();
    // The page selectors the table needs; a page beyond them goes back to
    // the first.
    void updatePages();
    int pageCount() const { return std::max<int>(2, static_cast<int>((table_.rows() + 9) / 10)); }
    void fillItemLists();
    void depthEdited(int r, const QString& text);
    void nameEdited(int r, const QString& text);
    void depthLeft(int r);
    void nameLeft(int r);
    void leaveFocusedBox();
    void insertRow();
    void deleteRow();
    void clearTable();
    void openFile();
    // The two save commands; false when nothing was written.
    bool save(bool overwrite);
    bool writeTo(const std::string& path);
    void showFileName(const QString& path);

    AppState& st_;
    Chooser& chooser_;
    Controls c_;
    KeyChains* keys_ = nullptr;
    QButtonGroup* pageGroup_ = nullptr;
    QHBoxLayout* pageRow_ = nullptr;
    std::vector<QRadioButton*> morePages_;

    LayerTable table_;
    bool changed_ = false;
    EditorFile file_;  // the file, its name and the prompts
    int page_ = 0;
    int row_ = 0;
    StratumItems items_;
    // ORVITEM.TXT is rewritten only when it was read whole: a file that
    // failed to read is not replaced by what was left of it.
    bool itemsRead_ = false;
    FieldBinder* binder_ = nullptr;  // the boxes and the rows of the table
    std::array<QString, 10> depthText_;  // last accepted text of each depth box
};

}  // namespace nchi
