// The printer settings dialog and the application of the remembered
// printer settings: what the dialog shows, what OK and Cancel remember, and
// what reaches the current printer.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "render/printer_codes.h"
#include "ui/printer_setup_dialog.h"
#include "ui/test_support.h"
#include "ui/ui_text.h"

using namespace nchi;
using namespace nchi::test;

// Runs the printer dialog, the start-up and ApplyPrinterSettings against a fake printer service.
// Most tests put remembered values into the settings, open the dialog, work its controls and then
// compare what the controls show, what the settings hold and what the current fake printer has.
// PrinterApplyFlag links the parts: it is 0 after start-up and while the dialog is first open, and
// 1 once the dialog has been left by OK or by closing it. The service's log shows whether a call
// to ApplyPrinterSettings reached the printer.
class TestPrinterDialog : public QObject {
    Q_OBJECT
private slots:
    void startUpAppliesTheRememberedPrinterOnce();
    void opensWithTheRememberedValues();
    void choosingAPrinterShowsItsOwnValues();
    void okRemembersAndAppliesWhatTheOtherValuesAllow();
    void otherSizeKeepsTheSelectedCode();
    void copiesBox();
    void cancelReturnsToTheRememberedPrinter();
    void orientationSample();
    void noPrinterInstalled();
};

namespace {

// Two printers: "Office" (A4, bins 1 and 7) as default and "Plotter"
// (a size of its own, landscape, 3 copies, bin 4).
std::unique_ptr<FakePrinterService> twoPrinters() {
    auto s = std::make_unique<FakePrinterService>();
    // The four values are paper size, bin, copies and orientation: here A4 (9), bin 7, one copy,
    // portrait (1). The list after them holds the bins the printer has.
    s->installed.push_back({{"Office", "Office Laser PS", "2階 事務室"}, {9, 7, 1, 1}, {1, 7}, {}});
    s->installed.push_back({{"Plotter", "Wide Plotter", "設計室"}, {256, 4, 3, 2}, {4}, {8, 12}});
    s->defaultName = "Office";
    // The default name is set first, since this call makes the default printer the current one.
    s->FollowDefault();
    return s;
}

struct DialogSession : Session {
    DialogSession() {
        printers = twoPrinters();
        // The state gets a plain pointer; the session's printers member keeps the ownership.
        state.printers = printers.get();
    }
    FakePrinterService& fake() { return *printers; }
};

QString currentText(QComboBox* b) { return b->currentText(); }

}  // namespace

void TestPrinterDialog::startUpAppliesTheRememberedPrinterOnce() {
    // a remembered printer that is no longer installed gives way to the
    // current printer and its bin
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("NCHISET.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // No value here matches what Office has by itself (9, 7, 1), so each check below shows whether
    // it came from the file or from the printer.
    ini.write("ApliPrinter=Gone\r\nApliPSize=8\r\nApliPBin=3\r\nApliPOrient=2\r\n");
    ini.close();
    AppState state;
    FakeChooser chooser;
    // Declared before the window, so the service is still there when the window is destroyed.
    auto printers = twoPrinters();
    state.printers = printers.get();
    MainWindow w(state, chooser);
    StartUp(state, w, dir.path().toStdString() + "/");
    QCOMPARE(state.settings().ApliPrinter, std::string("Office"));
    // The bin goes with the printer: the remembered 3 belonged to the missing one, so Office's own
    // 7 takes its place.
    QCOMPARE(state.settings().ApliPBin, 7);
    QCOMPARE(state.settings().ApliPSize, 8);  // the remembered paper stays
    QCOMPARE(state.settings().PrinterApplyFlag, 0);
    // applied at start-up: A3 landscape on the office printer
    QCOMPARE(printers->Current().Name, std::string("Office"));
    QCOMPARE(printers->CurrentValues().PaperSize, 8);
    QCOMPARE(printers->CurrentValues().Orientation, 2);
    // until the dialog has been left once, a print job re-applies nothing
    printers->log.clear();
    // With PrinterApplyFlag at 0 the call returns without touching the printer, so the log cleared
    // just before stays empty.
    ApplyPrinterSettings(state.settings(), *printers);
    QVERIFY(printers->log.empty());
}

void TestPrinterDialog::opensWithTheRememberedValues() {
    DialogSession s;
    // Bin 1, four copies and landscape differ from Office's own 7, 1 and 1, so the controls can
    // show them only if the remembered values win over the printer's.
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPSize = 9; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPBin = 1; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.PrintCopies = 4; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPOrient = 2; });
    PrinterSetupDialog d(s.state, s.chooser);
    const auto& c = d.controls();
    QCOMPARE(c.printerBox->count(), 2);
    QCOMPARE(currentText(c.printerBox), QStringLiteral("Office"));
    QCOMPARE(c.printerKindLabel->text(), QStringLiteral("種類:    Office Laser PS"));
    QCOMPARE(c.printerPlaceLabel->text(), QStringLiteral("場所:    2階 事務室"));
    QCOMPARE(currentText(c.paperSizeBox), QStringLiteral("A4、210 x 297 mm"));
    QCOMPARE(currentText(c.paperBinBox), QStringLiteral("上部トレイ"));
    QCOMPARE(c.copyCountBox->text(), QStringLiteral("4"));
    QCOMPARE(c.copyCountScrollBar->value(), 4);
    // The button index is the orientation code less one: index 0 is portrait (1), index 1 is
    // landscape (2).
    QVERIFY(c.orientationButtons[1]->isChecked());
    // Opening the dialog does not raise the flag; only leaving it does.
    QCOMPARE(s.state.settings().PrinterApplyFlag, 0);
    // the lists in their order, "その他(不明)" last
    QCOMPARE(c.paperSizeBox->count(), 16);
    QCOMPARE(c.paperSizeBox->itemText(0), QStringLiteral("レター、8 1/2 x 11 inch"));
    QCOMPARE(c.paperSizeBox->itemText(15), QStringLiteral("その他(不明)"));
    QCOMPARE(c.paperBinBox->count(), 13);
    QCOMPARE(c.paperBinBox->itemText(11), QStringLiteral("カセットカートリッジ"));
}

void TestPrinterDialog::choosingAPrinterShowsItsOwnValues() {
    DialogSession s;
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    PrinterSetupDialog d(s.state, s.chooser);
    const auto& c = d.controls();
    c.printerBox->setCurrentIndex(1);
    // Qt sends textActivated only for a choice made by the user, not for setCurrentIndex, so the
    // test sends it by hand.
    emit c.printerBox->textActivated(QStringLiteral("Plotter"));
    QCOMPARE(s.fake().Current().Name, std::string("Plotter"));  // current at once
    QCOMPARE(currentText(c.paperSizeBox), QStringLiteral("その他(不明)"));  // size code 256
    QCOMPARE(currentText(c.paperBinBox), QStringLiteral("手差し"));
    QCOMPARE(c.copyCountBox->text(), QStringLiteral("3"));
    QVERIFY(c.orientationButtons[1]->isChecked());
    // A size that is not in the list is held as 0, not as the printer's own code 256.
    QCOMPARE(d.selectedPaperSize(), 0);
}

void TestPrinterDialog::okRemembersAndAppliesWhatTheOtherValuesAllow() {
    DialogSession s;
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    PrinterSetupDialog d(s.state, s.chooser);
    const auto& c = d.controls();
    c.paperSizeBox->setCurrentText(QStringLiteral("B5、182 x 257 mm"));
    emit c.paperSizeBox->textActivated(QStringLiteral("B5、182 x 257 mm"));
    // Only the signal is sent and the box keeps its text, so the bin code is taken from the text
    // that the signal carries.
    emit c.paperBinBox->textActivated(QStringLiteral("大容量フィーダ"));  // the office printer has no such bin
    c.copyCountBox->setText(QStringLiteral("12"));
    c.orientationButtons[1]->click();
    // Drops the entries made while the dialog was opened and worked.
    s.fake().log.clear();
    c.okButton->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const AppSettings& st = s.state.settings();
    QCOMPARE(st.ApliPrinter, std::string("Office"));
    QCOMPARE(st.ApliPSize, 13);
    // The remembered bin is the one chosen, even though Office has only bins 1 and 7; the
    // printer's own bin is checked apart below.
    QCOMPARE(st.ApliPBin, 11);
    QCOMPARE(st.PrintCopies, 12);
    QCOMPARE(st.ApliPOrient, 2);
    // Raised by OK, so the next ApplyPrinterSettings writes to the printer again, unlike after
    // start-up.
    QCOMPARE(st.PrinterApplyFlag, 1);
    const PrinterValues v = s.fake().CurrentValues();
    QCOMPARE(v.PaperSize, 13);
    QCOMPARE(v.PaperBin, 7);  // unchanged: not supported
    QCOMPARE(v.Copies, 12);
    QCOMPARE(v.Orientation, 2);
    // the next print job starts from the remembered settings again
    s.fake().log.clear();
    ApplyPrinterSettings(st, s.fake());
    QVERIFY(!s.fake().log.empty());
}

void TestPrinterDialog::otherSizeKeepsTheSelectedCode() {
    DialogSession s;
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPSize = 9; });
    PrinterSetupDialog d(s.state, s.chooser);
    // This entry stands for no paper code, so choosing it must leave the 9 selected before; OK
    // then remembers and applies A4.
    emit d.controls().paperSizeBox->textActivated(QStringLiteral("その他(不明)"));
    d.controls().okButton->click();
    QCOMPARE(s.state.settings().ApliPSize, 9);
    QCOMPARE(s.fake().CurrentValues().PaperSize, 9);
}

void TestPrinterDialog::copiesBox() {
    DialogSession s;
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.PrintCopies = 5; });
    PrinterSetupDialog d(s.state, s.chooser);
    // The box corrects its text when it loses the focus, and focus moves reliably only in a window
    // that is shown and exposed.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const auto& c = d.controls();
    struct Row {
        const char* typed;
        int scrollWhileTyping;
        const char* afterLeaving;
    };
    // Copies run from 1 to 999. "0", "1000" and "abc" leave the bar at 5 and turn into "1" on
    // leaving, so too large a number is not cut to 999. "7.6" moves the bar to the rounded 8, but
    // its text stays as typed.
    const Row rows[] = {{"0", 5, "1"}, {"1000", 5, "1"}, {"7.6", 8, "7.6"}, {"abc", 5, "1"}, {"999", 999, "999"}};
    for (const Row& r : rows) {
        // Puts the bar back to 5 before each row, so that a refused text shows as an unmoved bar.
        c.copyCountBox->setText(QStringLiteral("5"));
        focus(c.copyCountBox);
        c.copyCountBox->setText(QString::fromUtf8(r.typed));  // the text changes at once, as pasted
        QCOMPARE(c.copyCountScrollBar->value(), r.scrollWhileTyping);
        // Taking the focus to another control is what sets off the correction of the text.
        focus(c.paperSizeBox);
        QCOMPARE(c.copyCountBox->text(), QString::fromUtf8(r.afterLeaving));
    }
    // the spin bar writes its value into the box
    c.copyCountScrollBar->setValue(42);
    QCOMPARE(c.copyCountBox->text(), QStringLiteral("42"));
}

void TestPrinterDialog::cancelReturnsToTheRememberedPrinter() {
    DialogSession s;
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPSize = 9; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.PrintCopies = 1; });
    // through the main window's command: choose the plotter, change the
    // copies, then cancel
    QTimer::singleShot(0, [&] {
        // Runs inside the dialog's own event loop, when the dialog is the active modal widget; the
        // timer is set before the command because the command does not return until the dialog is
        // closed.
        auto* d = qobject_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        const auto& c = d->controls();
        c.printerBox->setCurrentIndex(1);
        // Makes the plotter current at once, so the cancel has a real change of printer to take
        // back.
        emit c.printerBox->textActivated(QStringLiteral("Plotter"));
        c.copyCountBox->setText(QStringLiteral("9"));
        d->close();  // closing by the window frame is a cancel
    });
    s.window->menuItem(QStringLiteral("mnuPriSet"))->trigger();
    const AppSettings& st = s.state.settings();
    QCOMPARE(st.ApliPrinter, std::string("Office"));
    QCOMPARE(st.PrintCopies, 1);
    // A cancel raises the flag as well, so the next print job applies the remembered settings
    // again.
    QCOMPARE(st.PrinterApplyFlag, 1);
    QCOMPARE(s.fake().Current().Name, std::string("Office"));
    // The plotter's three copies and the typed 9 are both gone: the printer is back at the
    // remembered single copy.
    QCOMPARE(s.fake().CurrentValues().Copies, 1);
    QCOMPARE(s.fake().CurrentValues().PaperSize, 9);
}

void TestPrinterDialog::orientationSample() {
    DialogSession s;
    PrinterSetupDialog d(s.state, s.chooser);
    const auto& c = d.controls();
    c.orientationButtons[0]->click();
    // The sample is drawn upright for portrait and lying for landscape, so its two sides are
    // compared and no fixed size is expected.
    QVERIFY(c.orientationPicture->height() > c.orientationPicture->width());
    QCOMPARE(d.selectedOrientation(), 1);
    c.orientationButtons[1]->click();
    QVERIFY(c.orientationPicture->width() > c.orientationPicture->height());
    QCOMPARE(d.selectedOrientation(), 2);
}

void TestPrinterDialog::noPrinterInstalled() {
    Session s;
    FakePrinterService none;
    // Replaces the session's service with one that has no printer installed.
    s.state.printers = &none;
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPrinter = "Office"; });
    s.edit([&](NchiProject&, AppSettings& a_) { a_.ApliPSize = 8; });
    PrinterSetupDialog d(s.state, s.chooser);
    QVERIFY(!d.controls().printerBox->isEnabled());
    QVERIFY(d.controls().printerKindLabel->text().contains(QStringLiteral("プリンタ")));
    // With no printer to ask, the size shown comes from the remembered code 8.
    QCOMPARE(currentText(d.controls().paperSizeBox), QStringLiteral("A3、297 x 420 mm"));
    // OK has no printer to read or set here, and must not overwrite the remembered name and size
    // with empty values.
    d.controls().okButton->click();
    QCOMPARE(s.state.settings().ApliPrinter, std::string("Office"));  // kept
    QCOMPARE(s.state.settings().ApliPSize, 8);
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestPrinterDialog)
#include "test_printer_setup_dialog.moc"
