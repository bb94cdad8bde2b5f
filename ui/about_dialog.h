// The version window.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace nchi {

class Chooser;

inline constexpr const char* kProductName = "Ｎ値統計";
inline constexpr const char* kFileDescription = "標準貫入試験のＮ値を地層ごとに統計処理するプログラム";

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(Chooser& chooser, QWidget* parent = nullptr);

    // "ﾊﾞｰｼﾞｮﾝ 1.35.0003" for version 1.35 revision 3.
    static QString VersionLine(int major, int minor, int revision);

    // Created by the constructor and owned by the dialog through Qt's parent link; the pointers
    // are not valid after it is gone.
    QLabel* iconLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* descriptionLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* systemInfoButton = nullptr;

private:
    // Not owned: it must outlive the dialog, whose button handler calls it.
    Chooser& chooser_;
};

}  // namespace nchi
