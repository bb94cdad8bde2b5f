/*
 * Turns a print outcome into at most one message box; every outcome but a missing printer returns
 * silently.
 */
#include "ui/print_support.h"

#include "ui/chooser.h"
#include "ui/ui_text.h"

namespace nchi {

void ReportPrintOutcome(Chooser& chooser, QWidget* parent, PrintOutcome outcome) {
    if (outcome != PrintOutcome::NoPrinter) return;
    chooser.message(parent, QMessageBox::Information, qs(kNoPrinterTitle), qs(kNoPrinterText), QMessageBox::Ok);
}

}  // namespace nchi
