// The main window's tab "層別設定": the names of the strata and the
// settings of the selected stratum (its histogram's classes, bars, scales
// and colour, its soil values for the liquefaction check and the values of
// its laboratory samples). It shows the
// project document and writes every edit back to it.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "core/document/project_document.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nchi {

class Chooser;
class FieldBinder;
class KeyChains;

class StrataTab : public QWidget {
    Q_OBJECT
public:
    StrataTab(ProjectDocument& doc, Chooser& chooser, QWidget* parent = nullptr);

    struct Controls {
        std::array<QRadioButton*, 10> stratumRowButtons{};
        std::array<QLabel*, 10> stratumRowLabels{};
        std::array<QComboBox*, 10> stratumNameBoxes{};
        std::array<QRadioButton*, 2> stratumPageButtons{};
        QPushButton* groupingButton = nullptr;
        // the selected stratum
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
        // its soil values of the liquefaction check
        QLineEdit* gammaTBox = nullptr;
        QLineEdit* gammaSatBox = nullptr;
        QLineEdit* fcBox = nullptr;
        QLineEdit* d50Box = nullptr;
        QLineEdit* d10Box = nullptr;
        QLineEdit* ipBox = nullptr;
        QCheckBox* ipNonPlasticCheck = nullptr;
        QCheckBox* diluvialCheck = nullptr;
        // its laboratory samples: a line of counts, a row per value (the
        // count, the mean and the range), and the button that types the means
        QLabel* labSummaryLabel = nullptr;
        std::array<QLabel*, 6> labCountLabels{};
        std::array<QLabel*, 6> labMeanLabels{};
        std::array<QLabel*, 6> labRangeLabels{};
        QPushButton* labCopyButton = nullptr;
    };
    const Controls& controls() const { return c_; }
    FieldBinder& binder() const { return *binder_; }

    // The stratum names the borings' files hold, offered in every name box;
    // they fill the empty names of a project whose layers are not exchange
    // data (when the tab is brought to the front).
    void collectStratumNames();
    // The Enter and arrow chains between the tab's controls.
    void installKeyChains(KeyChains& keys);

signals:
    // "地層名のまとめ" was pressed.
    void groupingRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const NchiProject& p() const { return doc_.project(); }
    // The stratum setting of a row of the page shown, and of the selected row.
    int stratumIndex(int row) const { return 10 * p().StratumPage + row; }
    int currentStratum() const { return stratumIndex(p().CurStratumRow); }
    const StratumSetting& stratumSetting(int index) const { return p().Strata[static_cast<size_t>(index)]; }

    void build();
    QWidget* buildSoilBox();
    QWidget* buildLabBox();
    void showLabValues();
    void copyLabMeans();
    void bind();
    void documentChanged(unsigned aspects);
    void showRowLabels();
    void showStratumExtras();
    void fillPresetList();
    void selectStratumRow(int row);
    void freePitchLeft();
    void setPitchEnabling();

    ProjectDocument& doc_;
    Chooser& chooser_;
    FieldBinder* binder_ = nullptr;
    Controls c_;
    std::vector<std::string> foundNames_;
    bool labStale_ = true;  // the laboratory values are shown again when the tab is shown
};

}  // namespace nchi
