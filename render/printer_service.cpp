/*
 * Holds one QPrinter with the values chosen for the current printer and builds a separate, equally
 * set up QPrinter for each request. The setters touch only the held printer, and MakePrinter
 * copies its layout, bin and copies into the new one. The held printer and its name change
 * together, in Select and FollowDefault. ApplyPrinterSettings carries the remembered settings into
 * a service, and TakeCurrentPrinter carries values the other way.
 */
#include "render/printer_service.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <cmath>

#include "render/printer_codes.h"

namespace nchi {

namespace {

QString qstr(const std::string& s) { return QString::fromStdString(s); }

// The page size of a printer's own list that matches a paper code (within
// the 1.5 mm PaperCodeOf allows); a printer that lists no sizes takes any.
bool supportedSize(const QPrinterInfo& info, int code, QPageSize& out) {
    // Checked before the lookup, since PaperByCode answers A4 for an unknown code: without this
    // line, code 0 would set A4 instead of being refused.
    if (code < 1 || code > 15) return false;
    const QPageSize wanted = PageSizeOf(PaperByCode(code));
    const QList<QPageSize> sizes = info.supportedPageSizes();
    if (sizes.isEmpty()) {
        out = wanted;
        return true;
    }
    const QSizeF mm = wanted.size(QPageSize::Millimeter);
    for (const QPageSize& s : sizes) {
        const QSizeF have = s.size(QPageSize::Millimeter);
        if (std::abs(have.width() - mm.width()) < 1.5 && std::abs(have.height() - mm.height()) < 1.5) {
            // Hands back the printer's own entry rather than the table's, so the printer is given
            // a size exactly as it lists it.
            out = s;
            return true;
        }
    }
    return false;
}

std::unique_ptr<QPrinter> pdfPrinter() {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageOrientation(QPageLayout::Portrait);
    return p;
}

}  // namespace

// A virtual call in a constructor runs this class's own FollowDefault, even when the object being
// built is of a derived class.
SystemPrinterService::SystemPrinterService() { FollowDefault(); }
SystemPrinterService::~SystemPrinterService() = default;

std::vector<PrinterDevice> SystemPrinterService::Printers() {
    std::vector<PrinterDevice> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out.push_back({info.printerName().toStdString(), info.makeAndModel().toStdString(),
                       info.location().toStdString()});
    return out;
}

std::string SystemPrinterService::DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

void SystemPrinterService::FollowDefault() {
    const std::string name = DefaultPrinterName();
    // The former printer is still held while the default and then the first installed one are
    // tried. It is dropped only when both fail, so it never survives this call as the current
    // printer.
    if (name.empty() || !Select(name)) {
        // without a default printer the first installed one serves
        const std::vector<PrinterDevice> all = Printers();
        if (all.empty() || !Select(all.front().Name)) {
            name_.clear();
            printer_.reset();
        }
    }
}

bool SystemPrinterService::Select(const std::string& name) {
    if (name.empty()) return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(qstr(name));
    if (info.isNull()) return false;
    // Reached only after the name is known to exist, so a refused name changes nothing. Selecting
    // the printer that is already current also builds a new object, which discards whatever the
    // setters had changed.
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    name_ = name;
    return true;
}

bool SystemPrinterService::HasCurrent() { return printer_ != nullptr; }

PrinterDevice SystemPrinterService::Current() {
    if (!printer_) return {};
    const QPrinterInfo info = QPrinterInfo::printerInfo(qstr(name_));
    // The name is the one given to Select, while model and location are looked up anew at each
    // call.
    return {name_, info.makeAndModel().toStdString(), info.location().toStdString()};
}

PrinterValues SystemPrinterService::CurrentValues() {
    PrinterValues v;
    if (!printer_) return v;
    const QPageLayout layout = printer_->pageLayout();
    v.PaperSize = PaperCodeOf(layout.pageSize());
    v.PaperBin = PaperBinCodeOf(printer_->paperSource());
    v.Copies = printer_->copyCount();
    v.Orientation = OrientationCodeOf(layout.orientation());
    return v;
}

bool SystemPrinterService::SetPaperSize(int code) {
    if (!printer_) return false;
    QPageSize size;
    if (!supportedSize(QPrinterInfo::printerInfo(qstr(name_)), code, size)) return false;
    return printer_->setPageSize(size);
}

bool SystemPrinterService::SetPaperBin(int code) {
    QPrinter::PaperSource source{};
    if (!printer_ || !PaperSourceOf(code, source)) return false;
    // Qt lists no bins; a printer that cannot take the bin keeps its own
    const QPrinter::PaperSource before = printer_->paperSource();
    printer_->setPaperSource(source);
    // setPaperSource returns no result, so reading the source back is how a refusal is noticed.
    if (printer_->paperSource() == source) return true;
    printer_->setPaperSource(before);
    return false;
}

bool SystemPrinterService::SetCopies(int copies) {
    if (!printer_ || copies < 1 || copies > 999) return false;
    printer_->setCopyCount(copies);
    return true;
}

bool SystemPrinterService::SetOrientation(int code) {
    if (!printer_ || (code != kOrientPortrait && code != kOrientLandscape)) return false;
    return printer_->setPageOrientation(code == kOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The caller owns the result, and changing it, for instance its document name, leaves the current
// printer as it was.
std::unique_ptr<QPrinter> SystemPrinterService::MakePrinter() {
    if (!printer_) return pdfPrinter();
    const QPrinterInfo info = QPrinterInfo::printerInfo(qstr(name_));
    if (info.isNull()) return pdfPrinter();  // removed while the program runs
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The layout carries page size, orientation and margins together. A further value that a
    // setter puts on the held printer has to be copied here too, or the jobs would not get it.
    p->setPageLayout(printer_->pageLayout());
    p->setPaperSource(printer_->paperSource());
    p->setCopyCount(printer_->copyCount());
    return p;
}

std::unique_ptr<QPrinter> MakePrinterOf(PrinterService* printers) {
    return printers ? printers->MakePrinter() : pdfPrinter();
}

void ApplyPrinterSettings(const AppSettings& s, PrinterService& printers) {
    if (s.PrinterApplyFlag != 1 || s.PrinterSetupEnabled != 1) return;
    // Starts from fresh values of the default printer. Both selections must come before the
    // setters, because each builds a new QPrinter and would lose the size, bin, copies and
    // orientation already set.
    printers.FollowDefault();
    // a printer that is not installed leaves the current one
    printers.Select(s.ApliPrinter);
    printers.SetPaperSize(s.ApliPSize);
    printers.SetPaperBin(s.ApliPBin);
    printers.SetCopies(s.PrintCopies);
    printers.SetOrientation(s.ApliPOrient);
}

void TakeCurrentPrinter(AppSettings& s, PrinterService& printers) {
    if (!printers.HasCurrent()) return;
    const PrinterValues v = printers.CurrentValues();
    s.ApliPrinter = s.FallbackPrinter = printers.Current().Name;
    // A size outside the table reads as 0 and leaves the remembered code alone: with ApliPSize 9
    // and an unknown sheet, 9 stays. The number of copies is not taken over at all.
    if (v.PaperSize != 0) s.ApliPSize = v.PaperSize;
    s.ApliPBin = s.FallbackBin = v.PaperBin;
    s.ApliPOrient = v.Orientation;
}

}  // namespace nchi
