// The printer settings dialog: the printer, paper size, paper bin, copies
// and orientation every print job starts from. Choosing a printer in the
// list makes it the current printer at once; OK remembers the choice,
// Cancel (or closing the dialog) returns to the remembered values. Either
// way the caller applies the remembered settings afterwards.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "ui/app_state.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace nchi {

class Chooser;
class PrinterService;

class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrinterSetupDialog(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~PrinterSetupDialog() override;

    struct Controls {
        QComboBox* printerBox = nullptr;
        QLabel* printerKindLabel = nullptr;
        QLabel* printerPlaceLabel = nullptr;
        QComboBox* paperSizeBox = nullptr;
        QComboBox* paperBinBox = nullptr;
        QLineEdit* copyCountBox = nullptr;
        QScrollBar* copyCountScrollBar = nullptr;
        std::array<QRadioButton*, 2> orientationButtons{};
        QLabel* orientationPicture = nullptr;
        QPushButton* okButton = nullptr;
        QPushButton* cancelButton = nullptr;
    };
    const Controls& controls() const { return c_; }

    // The codes chosen so far.
    int selectedPaperSize() const { return size_; }
    int selectedPaperBin() const { return bin_; }
    int selectedOrientation() const { return orient_; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choosePrinter(const QString& name);
    void refreshFromPrinter();
    void showCopies(int copies);
    void showPaperSize(int code);
    void showPaperBin(int code);
    void showOrientation(int code);
    void paperSizeChosen(const QString& text);
    void paperBinChosen(const QString& text);
    void copiesLeft();

    AppState& st_;
    PrinterService* printers_;
    Controls c_;
    int size_ = 0, bin_ = 0, orient_ = 1;
    // the remembered values as they were when the dialog opened
    std::string savedPrinter_;
    int savedSize_ = 0, savedBin_ = 0, savedCopies_ = 1, savedOrient_ = 1;
};

}  // namespace nchi
