/*
 * Finds the usage text, normalizes its line ends and shows it in a window of fixed size. The
 * constructor builds the controls and then fills the view once through the static UsageText, so a
 * later change to the file does not reach an open window. When no file can be read, the hint comes
 * back as ordinary text and is shown the same way.
 */
#include "ui/usage_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/base/fileio.h"
#include "desktop/desktop.h"
#include "ui/main_window.h"
#include "ui/ui_text.h"

namespace nchi {

QString UsageWindow::UsageText(const std::string& programDir) {
    // The file name is appended as it stands, so programDir has to end with a separator.
    std::string path = programDir + "NchiReadme.txt";
    if (!fileExists(path)) {
        // The settings live in the user's folder; the usage text is shipped
        // beside the program or in the installed data folder.
        const QString shipped = FindDataFile(QStringLiteral("NchiReadme.txt"));
        if (!shipped.isEmpty()) path = ss(shipped);
    }
    std::string text;
    // The existence test is repeated because path still names the missing file when FindDataFile
    // returned nothing. A file that fails to read also ends in the hint.
    if (fileExists(path) && readTextFile(path, text)) {
        QString out;
        for (const std::string& line : splitLines(text)) out += qs(line) + QLatin1Char('\n');
        return out;
    }
    return QStringLiteral("NchiReadme.txtファイルがありません。\n"
                          "Tavelo.exeと同じフォルダにNchiRreadme.txtファイルをコピーしてください。");
}

UsageWindow::UsageWindow(const std::string& programDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("UsageWindow"));
    setWindowTitle(qs(kAppTitle) + QStringLiteral("の使用方法"));
    auto* v = new QVBoxLayout(this);
    textView = new QPlainTextEdit(this);
    textView->setObjectName(QStringLiteral("textView"));
    textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont mono(QStringLiteral("IPAGothic"));
    mono.setStyleHint(QFont::Monospace);
    textView->setFont(mono);
    v->addWidget(textView, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    closeButton = new QPushButton(QStringLiteral("閉じる(&Q)"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    h->addWidget(closeButton);
    v->addLayout(h);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    textView->clear();
    textView->setPlainText(UsageText(programDir));

    // The size is fixed before centring because rect() supplies the offset: 720 by 560 has its
    // centre at (359, 279), so a screen centre of (959, 519) moves the window to (600, 240).
    setFixedSize(720, 560);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace nchi
