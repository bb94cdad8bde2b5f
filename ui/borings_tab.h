// The main window's tab "全体書式": the figure's overall layout (title
// position, direction, spacing, margins, reduce mode, vertical axis,
// standard deviation) and the list of boring files with their groundwater
// depths. It shows the project document and writes every edit back to it.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "core/document/project_document.h"
#include "core/formats/groundwater.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nchi {

class Chooser;
class FieldBinder;
class KeyChains;

class BoringsTab : public QWidget {
    Q_OBJECT
public:
    BoringsTab(ProjectDocument& doc, Chooser& chooser, QWidget* parent = nullptr);

    struct Controls {
        std::array<QRadioButton*, 6> titlePositionButtons{};
        std::array<QRadioButton*, 2> directionButtons{};
        std::array<QLineEdit*, 2> spacingBoxes{};
        std::array<QLineEdit*, 2> marginBoxes{};
        std::array<QRadioButton*, 2> reduceModeButtons{};
        std::array<QRadioButton*, 3> yAxisButtons{};
        std::array<QRadioButton*, 2> stDevButtons{};
        QCheckBox* typicalNCheck = nullptr;
        // the boring file list, a page of ten slots
        std::array<QLabel*, 10> rowLabels{};
        // the boring's name as its N-value file gives it (孔番号, the
        // exchange data's boring name); the file boxes' tool tips give
        // their whole paths
        std::array<QLabel*, 10> boringNameLabels{};
        std::array<QLineEdit*, 10> nFileBoxes{};
        std::array<QLineEdit*, 10> stratumFileBoxes{};
        QPushButton* nFileBrowseButton = nullptr;
        QPushButton* stratumFileBrowseButton = nullptr;
        std::array<QRadioButton*, 2> boringPageButtons{};
        // the groundwater depth of each row, and the levels measured in the
        // hole of the selected row's exchange file
        std::array<QLineEdit*, 10> waterDepthBoxes{};
        std::array<QLineEdit*, 10> surveyWaterBoxes{};
        QLabel* waterLevelsLabel = nullptr;
    };
    const Controls& controls() const { return c_; }
    FieldBinder& binder() const { return *binder_; }

    // The "参照" buttons work on the row whose file box has the focus; they
    // are turned off when the focus goes elsewhere.
    void setReferenceButtons(bool enabled);

    // The row and column of a boring file box (row -1: not one of them).
    struct FileBox {
        int row = -1;
        bool stratumColumn = false;
    };
    FileBox fileBoxOf(const QWidget* w) const;
    // A file dropped on a box of the list.
    void takeDroppedFile(int row, bool stratumColumn, const std::string& path);

    // The Enter and arrow chains between the tab's controls; `titleBox` is
    // the control above the tab.
    void installKeyChains(KeyChains& keys, QWidget* titleBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const NchiProject& p() const { return doc_.project(); }
    // The boring slot of a row of the page shown.
    int boringIndex(int row) const { return 10 * p().BoringPage + row; }

    void build();
    QWidget* buildBoringList();
    void bind();
    void bindBoringList();
    void documentChanged(unsigned aspects);
    void showRowLabels();
    void updateTypicalNCaption();
    void chooseBoringFile(bool stratumColumn);
    void boringFileLeft(int row);
    // The groundwater of the exchange file a slot names (read once per
    // file until the files on disk may have changed).
    const std::optional<BoringWater>& waterOf(const BoringSlot& slot);
    // A file newly named in a slot whose groundwater depth is blank fills
    // it with the shallowest level the file records.
    void fillWaterDepth(int slot);
    // The laboratory list of the slot's exchange file (its folder's TEST),
    // or none when its files are no exchange data of a delivered folder.
    void fillLabList(int slot);
    void showWaterLevels();
    void showBoringNames();
    // The name a boring's N-value file gives it; empty when it gives none
    // or cannot be read (kept until the files are said to have changed).
    const std::string& boringNameOf(const std::string& nFile);

    ProjectDocument& doc_;
    Chooser& chooser_;
    FieldBinder* binder_ = nullptr;
    Controls c_;
    std::map<std::string, std::optional<BoringWater>> water_;
    std::map<std::string, std::string> names_;
    QString fileAtFocus_;  // a boring file box's text when it took the focus
};

}  // namespace nchi
