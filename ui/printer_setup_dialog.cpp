/*
 * Fills the printer, paper, copies and orientation fields, keeps them consistent while the user
 * edits them, and hands the result to the printer service and the document's settings. The
 * constructor loads the values of the printer in the list first and lays the remembered settings
 * over them, so the order of those calls decides which values win. From then on the show functions
 * set a field together with the code kept behind it, and the chosen handlers turn a picked name
 * back into its code. accept() writes those codes out, while reject() puts back the settings saved
 * at opening.
 */
#include "ui/printer_setup_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "render/fonts.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

constexpr const char* kKindPrefix = "種類:    ";
constexpr const char* kPlacePrefix = "場所:    ";

// A copies count as the box shows it: the number at the start of the text,
// rounded (0 when there is none).
int copiesOf(const QString& text) {
    // The bound on the value keeps the conversion to int in range, and text that fails it counts
    // as 0, which the callers treat as no valid count. Halves round away from zero: "2.5" gives 3,
    // "1e9" gives 0.
    const double v = BoxValue(text);
    return std::isfinite(v) && std::abs(v) < 1e6 ? static_cast<int>(std::lround(v)) : 0;
}

}  // namespace

// Builds the controls, connects them, and only then fills them, so the handlers that tie the
// copies box to its scroll bar already work during the first fill. The service may be null; the
// list then stays empty and the dialog edits only the remembered settings.
PrinterSetupDialog::PrinterSetupDialog(AppState& state, Chooser& /*chooser*/, QWidget* parent)
    : QDialog(parent), st_(state), printers_(state.printers) {
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* root = new QVBoxLayout(this);

    // --- printer -------------------------------------------------------------
    auto* frame1 = new QGroupBox(QStringLiteral("プリンタ"), this);
    auto* g1 = new QGridLayout(frame1);
    auto* label1 = new QLabel(QStringLiteral("名前(&N):"), frame1);
    c_.printerBox = new QComboBox(frame1);
    c_.printerBox->setObjectName(QStringLiteral("printerBox"));
    c_.printerBox->setMinimumWidth(px(4425));
    c_.printerBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label1->setBuddy(c_.printerBox);
    c_.printerKindLabel = new QLabel(qs(kKindPrefix), frame1);
    c_.printerKindLabel->setObjectName(QStringLiteral("printerKindLabel"));
    c_.printerPlaceLabel = new QLabel(qs(kPlacePrefix), frame1);
    c_.printerPlaceLabel->setObjectName(QStringLiteral("printerPlaceLabel"));
    for (QLabel* l : {c_.printerKindLabel, c_.printerPlaceLabel}) {
        l->setMinimumWidth(px(5370));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    g1->addWidget(label1, 0, 0);
    g1->addWidget(c_.printerBox, 0, 1);
    g1->addWidget(c_.printerKindLabel, 1, 0, 1, 2);
    g1->addWidget(c_.printerPlaceLabel, 2, 0, 1, 2);
    g1->setColumnStretch(1, 1);
    root->addWidget(frame1);

    // --- paper -----------------------------------------------------------------
    auto* lower = new QHBoxLayout;
    auto* frame2 = new QGroupBox(QStringLiteral("用紙"), this);
    auto* g2 = new QGridLayout(frame2);
    auto* label2 = new QLabel(QStringLiteral("サイズ(&Z):"), frame2);
    c_.paperSizeBox = new QComboBox(frame2);
    c_.paperSizeBox->setObjectName(QStringLiteral("paperSizeBox"));
    label2->setBuddy(c_.paperSizeBox);
    auto* label3 = new QLabel(QStringLiteral("給紙方法(&S):"), frame2);
    c_.paperBinBox = new QComboBox(frame2);
    c_.paperBinBox->setObjectName(QStringLiteral("paperBinBox"));
    label3->setBuddy(c_.paperBinBox);
    for (QComboBox* b : {c_.paperSizeBox, c_.paperBinBox}) b->setMinimumWidth(px(3200));
    auto* label4 = new QLabel(QStringLiteral("部数(&C)"), frame2);
    c_.copyCountBox = new QLineEdit(frame2);
    c_.copyCountBox->setObjectName(QStringLiteral("copyCountBox"));
    c_.copyCountBox->setFixedWidth(px(780));
    label4->setBuddy(c_.copyCountBox);
    c_.copyCountScrollBar = new QScrollBar(Qt::Vertical, frame2);
    c_.copyCountScrollBar->setObjectName(QStringLiteral("copyCountScrollBar"));
    c_.copyCountScrollBar->setRange(1, 999);
    c_.copyCountScrollBar->setSingleStep(1);
    c_.copyCountScrollBar->setPageStep(1);
    // 999 at the top, 1 at the bottom: the upper arrow adds a copy
    c_.copyCountScrollBar->setInvertedAppearance(true);
    c_.copyCountScrollBar->setInvertedControls(false);
    c_.copyCountScrollBar->setFixedSize(px(240) + 4, px(315));
    auto* label5 = new QLabel(QStringLiteral("部 (1-999)"), frame2);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->setSpacing(0);
    copiesRow->addWidget(c_.copyCountBox);
    copiesRow->addWidget(c_.copyCountScrollBar);
    copiesRow->addSpacing(6);
    copiesRow->addWidget(label5);
    copiesRow->addStretch(1);
    g2->addWidget(label2, 0, 0);
    g2->addWidget(c_.paperSizeBox, 0, 1);
    g2->addWidget(label3, 1, 0);
    g2->addWidget(c_.paperBinBox, 1, 1);
    g2->addWidget(label4, 2, 0);
    g2->addLayout(copiesRow, 2, 1);
    g2->setColumnStretch(1, 1);
    lower->addWidget(frame2, 1);

    // --- orientation -------------------------------------------------------------
    auto* frame3 = new QGroupBox(QStringLiteral("印刷の向き"), this);
    auto* h3 = new QHBoxLayout(frame3);
    c_.orientationPicture = new QLabel(QStringLiteral("A"), frame3);
    c_.orientationPicture->setObjectName(QStringLiteral("orientationPicture"));
    c_.orientationPicture->setFont(fontFor("Times New Roman", 18));
    c_.orientationPicture->setAlignment(Qt::AlignCenter);
    c_.orientationPicture->setFrameShape(QFrame::Box);
    c_.orientationPicture->setAutoFillBackground(true);
    c_.orientationPicture->setBackgroundRole(QPalette::Base);
    auto* sampleBox = new QWidget(frame3);
    // Room for the longer side of the sample sheet either way up, with 4 pixels of margin all
    // round; showOrientation() places the sheet by the same numbers.
    sampleBox->setFixedSize(px(555) + 8, px(555) + 8);
    // The sample sits in a plain widget without a layout, because a layout would override the
    // geometry showOrientation() gives it.
    c_.orientationPicture->setParent(sampleBox);
    auto* options = new QVBoxLayout;
    c_.orientationButtons[0] = new QRadioButton(QStringLiteral("縦(&P)"), frame3);
    c_.orientationButtons[1] = new QRadioButton(QStringLiteral("横(&L)"), frame3);
    c_.orientationButtons[0]->setObjectName(QStringLiteral("OptPOri0"));
    c_.orientationButtons[1]->setObjectName(QStringLiteral("OptPOri1"));
    options->addWidget(c_.orientationButtons[0]);
    options->addWidget(c_.orientationButtons[1]);
    h3->addWidget(sampleBox);
    h3->addLayout(options);
    lower->addWidget(frame3);
    root->addLayout(lower);

    // --- buttons -----------------------------------------------------------------
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    c_.okButton = new QPushButton(QStringLiteral("Ｏ　Ｋ (&O)"), this);
    c_.okButton->setObjectName(QStringLiteral("okButton"));
    c_.cancelButton = new QPushButton(QStringLiteral("キャンセル(&Q)"), this);
    c_.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* b : {c_.okButton, c_.cancelButton}) {
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a field could
        // then press one. Here Enter moves to the next field (see eventFilter).
        b->setAutoDefault(false);
        b->setMinimumWidth(px(1110));
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // --- behaviour -----------------------------------------------------------------
    connect(c_.printerBox, &QComboBox::textActivated, this, [this](const QString& name) {
        Guarded(this, QStringLiteral("プリンタの選択"), [&] { choosePrinter(name); });
    });
    connect(c_.paperSizeBox, &QComboBox::textActivated, this, &PrinterSetupDialog::paperSizeChosen);
    connect(c_.paperBinBox, &QComboBox::textActivated, this, &PrinterSetupDialog::paperBinChosen);
    connect(c_.copyCountBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int n = copiesOf(text);
        // A count out of range is left in the box while the user is still typing; copiesLeft()
        // corrects it when the focus goes. With "12.6" the bar moves to 13 and the text stays as
        // typed.
        if (n < 1 || n > 999) return;
        // the scroll bar follows the box without writing the box again
        const QSignalBlocker quiet(c_.copyCountScrollBar);
        c_.copyCountScrollBar->setValue(n);
    });
    // Writing the box runs the handler above, which sets the bar to the value it already has, so
    // the two do not chase each other.
    connect(c_.copyCountScrollBar, &QScrollBar::valueChanged, this,
            [this](int v) { c_.copyCountBox->setText(QString::number(v)); });
    // clicked, unlike toggled, is not sent by setChecked(), so showOrientation() can check the
    // button without being called again.
    connect(c_.orientationButtons[0], &QRadioButton::clicked, this, [this] { showOrientation(kOrientPortrait); });
    connect(c_.orientationButtons[1], &QRadioButton::clicked, this, [this] { showOrientation(kOrientLandscape); });
    connect(c_.okButton, &QPushButton::clicked, this, &PrinterSetupDialog::accept);
    connect(c_.cancelButton, &QPushButton::clicked, this, &PrinterSetupDialog::reject);
    // The copies box is watched for focus and Enter, the other fields for Enter only. The OK and
    // Cancel buttons are left out, so Enter does not step on from them.
    c_.copyCountBox->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(c_.printerBox), static_cast<QWidget*>(c_.paperSizeBox),
                       static_cast<QWidget*>(c_.paperBinBox), static_cast<QWidget*>(c_.orientationButtons[0]),
                       static_cast<QWidget*>(c_.orientationButtons[1])})
        w->installEventFilter(this);

    // --- opening ---------------------------------------------------------------------
    st_.doc.edit(kAspectPrinter, [](NchiProject&, AppSettings& a) { a.PrinterApplyFlag = 0; });
    const AppSettings& s = st_.settings();
    // These are copies, not references into the settings, since reject() writes them back after
    // the document may have been edited.
    savedPrinter_ = s.ApliPrinter;
    savedSize_ = s.ApliPSize;
    savedBin_ = s.ApliPBin;
    savedCopies_ = s.PrintCopies;
    savedOrient_ = s.ApliPOrient;

    // The remembered printer comes first, and the service's current one is used only when no name
    // is remembered.
    std::string initial = s.ApliPrinter;
    if (initial.empty() && printers_ && printers_->HasCurrent()) initial = printers_->Current().Name;
    if (printers_)
        for (const PrinterDevice& d : printers_->Printers()) c_.printerBox->addItem(qs(d.Name));
    // Without a printer there are no device values to read, so each field comes from the settings
    // alone, and an orientation code that is not landscape shows as portrait.
    if (c_.printerBox->count() == 0) {
        c_.printerBox->setEnabled(false);
        c_.printerKindLabel->setText(qs(kKindPrefix) + QStringLiteral("(プリンタがインストールされていません)"));
        showCopies(s.PrintCopies);
        showPaperSize(s.ApliPSize);
        showPaperBin(s.ApliPBin);
        showOrientation(s.ApliPOrient == kOrientLandscape ? kOrientLandscape : kOrientPortrait);
    } else {
        // The list has entries only when the service exists, so it is used here without a null
        // test. The last resort is the first printer in the list.
        int index = c_.printerBox->findText(qs(initial), Qt::MatchExactly);
        // a remembered printer that has gone: the current printer stands in
        if (index < 0 && printers_->HasCurrent())
            index = c_.printerBox->findText(qs(printers_->Current().Name), Qt::MatchExactly);
        if (index < 0) index = 0;
        c_.printerBox->setCurrentIndex(index);
        // This must come before the remembered values, because it fills the fields from the
        // printer. If the printer reports 1 copy and 3 are remembered, the box ends at 3. With no
        // printer remembered, the printer's own values stand. The test is on the remembered name
        // only, so the remembered values also apply when another printer stands in for one that
        // has gone.
        choosePrinter(c_.printerBox->currentText());
        if (!s.ApliPrinter.empty()) {
            showCopies(s.PrintCopies);
            showPaperSize(s.ApliPSize);
            showPaperBin(s.ApliPBin);
            if (s.ApliPOrient == kOrientPortrait || s.ApliPOrient == kOrientLandscape) showOrientation(s.ApliPOrient);
        }
    }
    // Neither the printer nor the settings may have given a known orientation; portrait then makes
    // sure one button is checked and orient_ agrees with it.
    if (!c_.orientationButtons[0]->isChecked() && !c_.orientationButtons[1]->isChecked()) showOrientation(kOrientPortrait);
    adjustSize();
    // The dialog cannot be resized: it takes the size its contents ask for, but no less than the
    // given minimum.
    setFixedSize(sizeHint().expandedTo(QSize(px(6390), px(4140) - 30)));
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

// Takes effect on the service at once, before OK. The refresh then replaces the paper, copies and
// orientation shown, so changes made for the printer chosen before are lost.
void PrinterSetupDialog::choosePrinter(const QString& name) {
    if (!printers_) return;
    printers_->FollowDefault();
    printers_->Select(ss(name));
    refreshFromPrinter();
}

// Reads back whatever printer is current after the selection rather than relying on the name asked
// for. With no current printer the fields keep what they show. Copies outside 1 to 999 become 1,
// and an unknown orientation leaves the buttons as they are.
void PrinterSetupDialog::refreshFromPrinter() {
    if (!printers_ || !printers_->HasCurrent()) return;
    const PrinterDevice d = printers_->Current();
    const PrinterValues v = printers_->CurrentValues();
    c_.printerKindLabel->setText(qs(kKindPrefix) + qs(d.Driver));
    c_.printerPlaceLabel->setText(qs(kPlacePrefix) + qs(d.Location));
    showCopies(v.Copies >= 1 && v.Copies <= 999 ? v.Copies : 1);
    showPaperSize(v.PaperSize);
    showPaperBin(v.PaperBin);
    if (v.Orientation == kOrientPortrait || v.Orientation == kOrientLandscape) showOrientation(v.Orientation);
}

void PrinterSetupDialog::showCopies(int copies) {
    // The bar holds its value within 1 to 999 and would write that back into the box. With 0
    // copies the bar stops at 1 while the box keeps "0", until copiesLeft() turns it into 1.
    const QSignalBlocker quiet(c_.copyCountScrollBar);
    c_.copyCountBox->setText(QString::number(copies));
    c_.copyCountScrollBar->setValue(copies);
}

// The code is first mapped to one the list can show, and size_ keeps the mapped code; OK therefore
// stores that one even if the user never touches the list. The entries stand in
// kPaperSizeListOrder, so a position in the list is not a code and the entry is found by its name.
void PrinterSetupDialog::showPaperSize(int code) {
    size_ = ShownPaperSizeCode(code);
    c_.paperSizeBox->clear();
    for (int k : kPaperSizeListOrder) c_.paperSizeBox->addItem(qs(kPaperSizeNames[k]));
    c_.paperSizeBox->setCurrentIndex(c_.paperSizeBox->findText(qs(kPaperSizeNames[size_])));
}

// Works as showPaperSize() does: bin_ takes the mapped code, which also indexes the names, and the
// list has its own order.
void PrinterSetupDialog::showPaperBin(int code) {
    bin_ = ShownPaperBinCode(code);
    c_.paperBinBox->clear();
    for (int k : kPaperBinListOrder) c_.paperBinBox->addItem(qs(kPaperBinNames[k]));
    c_.paperBinBox->setCurrentIndex(c_.paperBinBox->findText(qs(kPaperBinNames[bin_])));
}

// Keeps the code as given, but the button and the sample know only two cases: any code other than
// landscape looks like portrait.
void PrinterSetupDialog::showOrientation(int code) {
    orient_ = code;
    const bool landscape = code == kOrientLandscape;
    c_.orientationButtons[landscape ? 1 : 0]->setChecked(true);
    // the sheet sample stands upright or lies on its side
    if (landscape)
        c_.orientationPicture->setGeometry(4, 4 + px(555 - 420) / 2, px(555), px(420));
    else
        c_.orientationPicture->setGeometry(4 + px(555 - 420) / 2, 4, px(420), px(555));
}

// Finds the code by comparing names, because the list is not in code order. A text that matches no
// name leaves size_ unchanged.
void PrinterSetupDialog::paperSizeChosen(const QString& text) {
    for (int k = 1; k <= 15; ++k)
        if (text == qs(kPaperSizeNames[k])) {
            size_ = k;
            return;
        }
}

void PrinterSetupDialog::paperBinChosen(const QString& text) {
    // Some codes may have an empty name; they are passed over so that an empty text cannot select
    // one.
    for (int k = 1; k <= 14; ++k)
        if (kPaperBinNames[k][0] != '\0' && text == qs(kPaperBinNames[k])) {
            bin_ = k;
            return;
        }
}

// An invalid count becomes 1, not the nearest limit: "1000", "0" and an empty box all give 1. A
// text such as "12.6" passes and stays in the box, and accept() stores it as 13.
void PrinterSetupDialog::copiesLeft() {
    const int n = copiesOf(c_.copyCountBox->text());
    if (n < 1 || n > 999) showCopies(1);
}

bool PrinterSetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c_.copyCountBox) {
        // Selecting waits for the next turn of the event loop, because the mouse click that brings
        // the focus would otherwise set the cursor afterwards and drop the selection.
        if (event->type() == QEvent::FocusIn) QTimer::singleShot(0, c_.copyCountBox, &QLineEdit::selectAll);
        if (event->type() == QEvent::FocusOut) copiesLeft();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Enter acts like Tab, and the event ends here so that neither the field nor the
            // dialog handles it as well.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrinterSetupDialog::accept() {
    // OK can be reached without the box losing the focus, so the check runs again here; after it
    // copies lies within 1 to 999.
    copiesLeft();
    const int copies = copiesOf(c_.copyCountBox->text());
    if (printers_) {
        printers_->FollowDefault();
        printers_->SetPaperSize(size_);
        printers_->SetPaperBin(bin_);
        printers_->SetCopies(copies);
        printers_->SetOrientation(orient_);
    }
    // The same values go into the settings in a single edit, before the base class closes the
    // dialog, so the caller finds them in place when it returns.
    st_.doc.edit(kAspectPrinter, [&](NchiProject&, AppSettings& s) {
        s.PrinterApplyFlag = 1;
        // with no printer installed the remembered one is kept
        if (!c_.printerBox->currentText().isEmpty()) s.ApliPrinter = ss(c_.printerBox->currentText());
        s.ApliPSize = size_;
        s.ApliPBin = bin_;
        s.PrintCopies = copies;
        s.ApliPOrient = orient_;
    });
    QDialog::accept();
}

// Also runs for Esc and for closing the window, which QDialog turns into a reject. Only the
// settings are put back: a printer picked in the list stays current in the service until the
// caller applies the remembered settings.
void PrinterSetupDialog::reject() {
    st_.doc.edit(kAspectPrinter, [&](NchiProject&, AppSettings& s) {
        s.ApliPrinter = savedPrinter_;
        s.ApliPSize = savedSize_;
        s.ApliPBin = savedBin_;
        s.PrintCopies = savedCopies_;
        s.ApliPOrient = savedOrient_;
        s.PrinterApplyFlag = 1;
    });
    QDialog::reject();
}

}  // namespace nchi
