// Print jobs on the current printer: the pages of any paged output, each
// page a job of its own. The preview windows and nchi-batch print through
// these, so a page on paper is the same whichever of them sent it.
#pragma once

#include "core/model/app_settings.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "render/data_sheet.h"
#include "render/figure.h"
#include "render/paged_output.h"
#include "render/printer_service.h"

namespace nchi {

enum class PrintOutcome {
    Printed,
    NoPrinter,  // no printer is installed: nothing was sent
    Failed,     // the job could not be started or ended
    Cancelled,  // the user stopped the pages: the pages before were sent, no further job
};

// Page `page` of the output as one print job named by the output, drawn
// on the printer's printable area for PageTarget::Paper with the context's
// project, settings, statistics and flags. Afterwards the remembered
// printer settings are applied again. `drawn` (optional) tells whether
// anything of the page was drawn.
PrintOutcome PrintPage(PrinterService& printers, PagedOutput& output, const PageContext& context, int page,
                       PageOutcome* drawn = nullptr);
// Pages first ... last, each as a job of its own, in order; stops at the
// first job that is not printed and returns its outcome. `drawn` (optional)
// is Empty when any page drew nothing. The progress (optional) hears each
// page before its job starts; when it stops the pages, no further job is
// started and the outcome is Cancelled.
PrintOutcome PrintPages(PrinterService& printers, PagedOutput& output, const PageContext& context, int first,
                        int last, PageOutcome* drawn = nullptr, Progress* progress = nullptr);

// The figure page as a preview shows it, as one print job: the histograms
// at the given zoom (percent) with the frame's OriginX and PanY, the page
// furniture at full size, the grid recomputed, the printer's line widths
// (ThinLine, BoldLine, 2). Afterwards the remembered printer settings are
// applied again. The frame itself is left as it was. `drawn` (optional)
// tells whether any block was drawn.
PrintOutcome PrintFigurePage(PrinterService& printers, const AppSettings& settings, const NchiProject& project,
                             const StatisticsResult& stats, const FigureFrame& frame, float zoomPercent,
                             FigureOutcome* drawn = nullptr);

// Page `page` of the sheet as one print job: font scale 1, widths ThinLine
// and FrameLine, the page label of that page, the summary table on the last
// page when it is on. Afterwards the remembered printer settings are
// applied again.
PrintOutcome PrintSheetPage(PrinterService& printers, const AppSettings& settings, const DataSheet& sheet,
                            int page);

// The figure frame a preview or a plain page starts from takes the page of
// this printer: its printable area in mm.
struct PrinterPage {
    float PrintableWidthMm = 0;
    float PrintableHeightMm = 0;
    double PaperWidthTwips = 0;
    double PaperHeightTwips = 0;
    float LeftMarginMm = 0;  // from the sheet's edge to the printable area
    float TopMarginMm = 0;
};
PrinterPage PageOf(const QPrinter& printer);

}  // namespace nchi
