/*
 * Builds the modal version dialog entirely in its constructor: icon and texts on top, a line, then
 * the two buttons. The version comes from the NCHI_VERSION macros through VersionLine. OK accepts
 * the dialog, while the system information button only shows a message through the chooser and
 * leaves the dialog open.
 */
#include "ui/frm_about.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/chooser.h"
#include "ui/frm_nmain.h"
#include "ui/ui_text.h"

#ifndef NCHI_VERSION_MAJOR
// Used when the build defines no version. Only the major number is tested, so a build that sets it
// must set all three.
#define NCHI_VERSION_MAJOR 1
#define NCHI_VERSION_MINOR 0
#define NCHI_VERSION_PATCH 0
#endif

namespace nchi {

QString frmAbout::VersionLine(int major, int minor, int revision) {
    // The last number is padded with zeros to four digits in base 10: 1, 0 and 12 give 1.0.0012. A
    // longer number is not cut.
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision, 4, 10, QLatin1Char('0'));
}

frmAbout::frmAbout(Chooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      chooser_(chooser) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    setWindowTitle(qs(kAppTitle) + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 12);
    auto* top = new QHBoxLayout;
    picIcon = new QLabel(this);
    picIcon->setPixmap(QIcon(QStringLiteral(":/icons/app.svg")).pixmap(48, 48));
    picIcon->setAlignment(Qt::AlignTop);
    top->addWidget(picIcon);
    top->addSpacing(12);
    auto* texts = new QVBoxLayout;
    lblTitle = new QLabel(qs(kProductName), this);
    QFont big = lblTitle->font();
    // Scales the label's own font, so the title follows the user's font size: 10 points become 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(VersionLine(NCHI_VERSION_MAJOR, NCHI_VERSION_MINOR, NCHI_VERSION_PATCH), this);
    lblDescription = new QLabel(qs(kFileDescription), this);
    lblDescription->setWordWrap(true);
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblDescription);
    texts->addStretch();
    // The stretch of 1 gives spare width to the texts and none to the icon.
    top->addLayout(texts, 1);
    v->addLayout(top, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Buttons in a dialog are autoDefault unless told otherwise, and such a button takes over
    // Enter when focused. Turned off here, Enter stays with OK.
    cmdSysInfo->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    v->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes the dialog through QDialog::reject.
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] {
        // There is no system information program on this platform.
        chooser_.message(this, QMessageBox::NoIcon, qs(kAppTitle),
                         QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), QMessageBox::Ok);
    });
    // Must stay last, since sizeHint counts only what the layout already holds. The width is at
    // least 420, and the height is what the contents need.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

}  // namespace nchi
