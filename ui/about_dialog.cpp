/*
 * Lays out a small modal window with the program's icon, name, version and description. The
 * constructor does all the building: it creates the widgets, wires the two buttons and fixes the
 * size last. The version text comes from a static function, so it can be had without a dialog.
 * Messages go out through the chooser the caller passes in.
 */
#include "ui/about_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/version.h"
#include "ui/chooser.h"
#include "ui/main_window.h"
#include "ui/ui_text.h"


namespace nchi {

// The revision is padded with zeros to four digits, so 12 becomes 0012; a longer one is printed
// whole.
QString AboutDialog::VersionLine(int major, int minor, int revision) {
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision, 4, 10, QLatin1Char('0'));
}

AboutDialog::AboutDialog(Chooser& chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      chooser_(chooser) {
    setObjectName(QStringLiteral("AboutDialog"));
    setModal(true);
    setWindowTitle(qs(kAppTitle) + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 12);
    auto* top = new QHBoxLayout;
    iconLabel = new QLabel(this);
    iconLabel->setPixmap(QIcon(QStringLiteral(":/icons/app.svg")).pixmap(48, 48));
    iconLabel->setAlignment(Qt::AlignTop);
    top->addWidget(iconLabel);
    top->addSpacing(12);
    auto* texts = new QVBoxLayout;
    titleLabel = new QLabel(qs(kProductName), this);
    // Scaled from the label's own font, so the title keeps its proportion to the other texts: 10
    // points become 15.
    QFont big = titleLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    titleLabel->setFont(big);
    versionLabel = new QLabel(VersionLine(kVersionMajor, kVersionMinor, kVersionPatch), this);
    descriptionLabel = new QLabel(qs(kFileDescription), this);
    descriptionLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(versionLabel);
    texts->addSpacing(8);
    texts->addWidget(descriptionLabel);
    texts->addStretch();
    top->addLayout(texts, 1);
    v->addLayout(top, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    systemInfoButton = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    systemInfoButton->setObjectName(QStringLiteral("systemInfoButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter still
    // presses OK while the focus is here.
    systemInfoButton->setAutoDefault(false);
    buttons->addWidget(okButton);
    buttons->addWidget(systemInfoButton);
    v->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes the dialog through QDialog::reject.
    connect(systemInfoButton, &QPushButton::clicked, this, [this] {
        // There is no system information program on this platform.
        chooser_.message(this, QMessageBox::NoIcon, qs(kAppTitle),
                         QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), QMessageBox::Ok);
    });
    // Must come after every widget is in the layout, since the hint is measured from them. The
    // width is at least 420: a hint of 300 by 180 gives 420 by 180.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

}  // namespace nchi
