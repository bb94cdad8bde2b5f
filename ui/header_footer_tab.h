// The main window's tab "ヘッダ・フッタ・他": the header and footer of the
// figure, the decimals, what the N-value table shows and the earthquake of
// the liquefaction check. It shows the project document and writes every
// edit back to it.
#pragma once

#include <QWidget>
#include <array>

#include "core/document/project_document.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace nchi {

class FieldBinder;
class KeyChains;

class HeaderFooterTab : public QWidget {
    Q_OBJECT
public:
    explicit HeaderFooterTab(ProjectDocument& doc, QWidget* parent = nullptr);

    struct Controls {
        // header [0] and footer [1]
        std::array<QLineEdit*, 2> headerTextBoxes{};
        std::array<QRadioButton*, 3> headerPositionButtons{};
        std::array<QRadioButton*, 3> footerPositionButtons{};
        std::array<QLineEdit*, 2> headerVtuneBoxes{};
        std::array<QComboBox*, 2> headerFontBoxes{};
        std::array<QLineEdit*, 2> headerSizeBoxes{};
        QLineEdit* figureDecimalsBox = nullptr;
        QLineEdit* tableDecimalsBox = nullptr;
        QCheckBox* maxMinCheck = nullptr;
        QCheckBox* variationCheck = nullptr;
        QCheckBox* summaryCheck = nullptr;
        // the earthquake of the liquefaction check: タイプⅠ (button 1), タイプⅡ (2)
        std::array<QRadioButton*, 2> quakeTypeButtons{};
        QLineEdit* khgBox = nullptr;
        std::array<QRadioButton*, 2> editionButtons{};  // 平成29年, 平成24年
        QComboBox* regionClassBox = nullptr;
    };
    const Controls& controls() const { return c_; }
    FieldBinder& binder() const { return *binder_; }

    // The Enter and arrow chains between the tab's controls.
    void installKeyChains(KeyChains& keys);

private:
    const NchiProject& p() const { return doc_.project(); }
    void build();
    void fillRegionClasses();
    void bind();
    void documentChanged(unsigned aspects);
    void applyHeaderFonts();

    ProjectDocument& doc_;
    FieldBinder* binder_ = nullptr;
    Controls c_;
};

}  // namespace nchi
