// The usage text window: shows NchiReadme.txt from the program's folder.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace nchi {

class FrmHelp : public QWidget {
    Q_OBJECT
public:
    FrmHelp(const std::string& programDir, QWidget* parent = nullptr);

    // The text shown for the usage file of the program's folder, or of the
    // executable's folder when the program's folder has none (the hint when
    // both lack it); lines end with "\n".
    static QString UsageText(const std::string& programDir);

    QPlainTextEdit* TxbHelpStr = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace nchi
