// The printers of the system as the program sees them: the installed
// printers, and the current printer every print job goes to with its paper
// size, paper bin, copies and orientation, by the codes the printer settings
// are remembered by (render/printer_codes.h).
#pragma once

#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "core/model/app_settings.h"

namespace nchi {

// One installed printer.
struct PrinterDevice {
    std::string Name;      // device (queue) name
    std::string Driver;    // make and model of the driver
    std::string Location;  // where it stands
};

// The values a printer is set up with.
struct PrinterValues {
    int PaperSize = 0;    // paper size code; 0 for any other size
    int PaperBin = 0;     // paper bin code
    int Copies = 1;
    int Orientation = 1;  // 1 portrait, 2 landscape
};

class PrinterService {
public:
    virtual ~PrinterService() = default;

    // The installed printers in the service's order.
    virtual std::vector<PrinterDevice> Printers() = 0;
    // The system's default printer; empty when there is none.
    virtual std::string DefaultPrinterName() = 0;

    // --- the current printer ------------------------------------------------
    // Makes the system's default printer current with its own values (no
    // printer is current when there is no default printer).
    virtual void FollowDefault() = 0;
    // Makes an installed printer current with its own present values; false,
    // changing nothing, when no printer has that name.
    virtual bool Select(const std::string& name) = 0;
    // False when no printer is current (none installed).
    virtual bool HasCurrent() = 0;
    virtual PrinterDevice Current() = 0;
    virtual PrinterValues CurrentValues() = 0;
    // Each setter changes the current printer and returns true, or returns
    // false and changes nothing when there is no current printer or it does
    // not support the value (a paper size code 0 or outside 1 … 15, a bin
    // it has not, copies outside 1 … 999, an orientation other than 1 or 2).
    virtual bool SetPaperSize(int code) = 0;
    virtual bool SetPaperBin(int code) = 0;
    virtual bool SetCopies(int copies) = 0;
    virtual bool SetOrientation(int code) = 0;

    // A printer set up as the current printer, for one print job or to
    // measure its page. With no current printer it is a PDF printer without
    // an output file, so that its page can still be measured; printing on it
    // fails.
    virtual std::unique_ptr<QPrinter> MakePrinter() = 0;
};

// The system's printers through Qt (the CUPS queues on Linux). Starts with
// the default printer current.
class SystemPrinterService : public PrinterService {
public:
    SystemPrinterService();
    ~SystemPrinterService() override;

    std::vector<PrinterDevice> Printers() override;
    std::string DefaultPrinterName() override;
    void FollowDefault() override;
    bool Select(const std::string& name) override;
    bool HasCurrent() override;
    PrinterDevice Current() override;
    PrinterValues CurrentValues() override;
    bool SetPaperSize(int code) override;
    bool SetPaperBin(int code) override;
    bool SetCopies(int copies) override;
    bool SetOrientation(int code) override;
    std::unique_ptr<QPrinter> MakePrinter() override;

private:
    std::string name_;
    std::unique_ptr<QPrinter> printer_;  // the current printer; null when none
};

// A printer set up as the current printer of the service, or an A4
// portrait PDF printer without output file when there is no service.
std::unique_ptr<QPrinter> MakePrinterOf(PrinterService* printers);

// Applies the remembered printer settings to the current printer: acts only
// while PrinterApplyFlag and PrinterSetupEnabled are 1; follows the default
// printer, then makes ApliPrinter current when it is installed, then sets
// paper size, bin, copies and orientation, each ignoring its own failure.
void ApplyPrinterSettings(const AppSettings& settings, PrinterService& printers);

// The current printer's values read into the remembered settings at
// start-up (ApliPrinter, ApliPSize, ApliPBin, ApliPOrient and the fallback
// printer and bin). Nothing changes when no printer is current.
void TakeCurrentPrinter(AppSettings& settings, PrinterService& printers);

}  // namespace nchi
