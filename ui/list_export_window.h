// The list text file export window: the title line, the list order, the
// style, the N format and the columns of the list text file; writes the file
// and remembers the choices of every export that listed something.
#pragma once

#include <QWidget>
#include <array>

#include "core/model/list_columns.h"
#include "ui/app_state.h"
#include "render/list_text.h"
#include "render/workbook.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nchi {

class Chooser;
class KeyChains;

class ListExportWindow : public QWidget {
    Q_OBJECT
public:
    ListExportWindow(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~ListExportWindow() override;

    // The controls, named as the rest of the program refers to them; the
    // index of an option button or check box is the option's value.
    struct Controls {
        QLabel* titleLabel = nullptr;
        QLineEdit* titleBox = nullptr;
        QGroupBox* sortFrame = nullptr;
        std::array<QRadioButton*, 2> sortButtons{};
        QGroupBox* styleFrame = nullptr;
        std::array<QRadioButton*, 3> styleButtons{};  // comma, space, workbook
        QGroupBox* nFormatFrame = nullptr;
        std::array<QRadioButton*, 3> nFormatButtons{};
        QGroupBox* columnFrame = nullptr;
        std::array<QCheckBox*, kListColumnCount> columnChecks{};  // by column number
        QLabel* statusLabel = nullptr;
        QPushButton* exportButton = nullptr;
        QPushButton* closeButton = nullptr;
    };
    const Controls& controls() const { return c_; }

    // The status line texts.
    static constexpr const char* kPrompt = "テキスト形式や出力項目を選択してください";
    static constexpr const char* kStarting = "テキストファイルを出力します";
    static constexpr const char* kWriting = "テキストファイル出力中";
    static constexpr const char* kFinished = "テキストファイルの出力を終了しました";
    // The style of the workbook among the option buttons.
    static constexpr int kWorkbookStyle = 2;

private:
    void fillFromRemembered();
    // The list options of an export: the remembered ones of the settings and
    // the project, with the choices of the controls.
    ListOptions chosenOptions() const;
    void exportList();
    void writeAndRemember();
    void remember(const ListOptions& o, bool workbook);
    void setStatus(const char* text);
    void backToPrompt();

    AppState& st_;
    Chooser& chooser_;
    Controls c_;
    KeyChains* keys_ = nullptr;
    QButtonGroup* sortGroup_ = nullptr;
    QButtonGroup* styleGroup_ = nullptr;
    QButtonGroup* nTypeGroup_ = nullptr;
};

}  // namespace nchi
