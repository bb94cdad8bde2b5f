// The usage text window: shows NchiReadme.txt from the program's folder.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace nchi {

class UsageWindow : public QWidget {
    Q_OBJECT
public:
    UsageWindow(const std::string& programDir, QWidget* parent = nullptr);

    // The text shown for the usage file of the settings folder, or the one
    // shipped with the program (beside it, then in the installed data
    // folders) when the settings folder has none; the hint when none is
    // found. Lines end with "\n".
    static QString UsageText(const std::string& programDir);

    QPlainTextEdit* textView = nullptr;
    QPushButton* closeButton = nullptr;
};

}  // namespace nchi
