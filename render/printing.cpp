/*
 * Sends pages of an output to the current printer, each page as a job of its own. PrintPage does
 * the work: it asks the service for a new printer, draws through a QtPainterSurface, closes the
 * job and then applies the remembered settings again. PrintPages repeats it over a range, and the
 * figure and sheet functions wrap their arguments in an output and call it once.
 */
#include "render/printing.h"

#include <QPageLayout>

#include "render/figure_output.h"
#include "render/qt_surface.h"
#include "render/sheet_output.h"

namespace nchi {

namespace {

// Ends the job and tells how it went.
PrintOutcome finish(QtPainterSurface& surface, QPrinter& printer) {
    // The job is closed before the state is read, so that an error raised while closing counts as
    // a failure too.
    surface.EndDoc();
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted
               ? PrintOutcome::Failed
               : PrintOutcome::Printed;
}

}  // namespace

PrinterPage PageOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PrinterPage p;
    p.PrintableWidthMm = static_cast<float>(paint.width());
    p.PrintableHeightMm = static_cast<float>(paint.height());
    // There are 1440 twips and 25.4 mm to the inch: a width of 210 mm becomes about 11905.5 twips.
    p.PaperWidthTwips = full.width() * 1440.0 / 25.4;
    p.PaperHeightTwips = full.height() * 1440.0 / 25.4;
    p.LeftMarginMm = static_cast<float>(paint.left());
    p.TopMarginMm = static_cast<float>(paint.top());
    return p;
}

PrintOutcome PrintPage(PrinterService& printers, PagedOutput& output, const PageContext& context, int page,
                       PageOutcome* drawn) {
    // Set first, so that the early returns below also report that nothing was drawn.
    if (drawn) *drawn = PageOutcome::Empty;
    if (!printers.HasCurrent()) return PrintOutcome::NoPrinter;
    if (page < 1 || page > output.pageCount()) return PrintOutcome::Failed;
    PrintOutcome outcome = PrintOutcome::Failed;
    {
        // The printer is declared before the surface that paints on it and so outlives it. Both
        // are gone when the block ends, before the settings are applied again.
        const std::unique_ptr<QPrinter> printer = printers.MakePrinter();
        printer->setDocName(output.jobName(page));
        QtPainterSurface surface(*printer);
        if (surface.isActive()) {
            PageContext onPaper = context;
            onPaper.Target = PageTarget::Paper;
            const PageOutcome o = output.drawPage(surface, page, onPaper);
            if (drawn) *drawn = o;
            // The outcome tells about the job and not the drawing: an Empty page still ends its
            // job and can come back as Printed.
            outcome = finish(surface, *printer);
        }
    }
    // Reached after a failed job as well, but not after the two early returns.
    ApplyPrinterSettings(context.Settings, printers);
    return outcome;
}

PrintOutcome PrintPages(PrinterService& printers, PagedOutput& output, const PageContext& context, int first,
                        int last, PageOutcome* drawn, Progress* progress) {
    // Starts as Drawn and turns to Empty at the first page that draws nothing, which includes a
    // page whose job could not start. Later pages do not turn it back.
    if (drawn) *drawn = PageOutcome::Drawn;
    PrintOutcome outcome = PrintOutcome::Printed;
    for (int p = first; p <= last && outcome == PrintOutcome::Printed; ++p) {
        // Asked before each page, so cancelling leaves the pages already sent. For pages 3 to 5,
        // page 4 reports 1 done of 3.
        if (!GoOn(progress, "印刷 " + std::to_string(p) + "ページ", p - first, last - first + 1))
            return PrintOutcome::Cancelled;
        PageOutcome o = PageOutcome::Drawn;
        outcome = PrintPage(printers, output, context, p, &o);
        if (drawn && o == PageOutcome::Empty) *drawn = PageOutcome::Empty;
    }
    return outcome;
}

PrintOutcome PrintFigurePage(PrinterService& printers, const AppSettings& settings, const NchiProject& project,
                             const StatisticsResult& stats, const FigureFrame& frame, float zoomPercent,
                             FigureOutcome* drawn) {
    // The zoom changes from percent to a factor, 150 to 1.5. The layout given here is a default
    // one, and Relayout below asks for the page to be laid out again before drawing.
    FigureOutput figure(QPageLayout(), frame, zoomPercent / 100.0f);
    PageOutcome o = PageOutcome::Empty;
    const PrintOutcome outcome = PrintPage(
        printers, figure,
        PageContext{.Project = project, .Settings = settings, .Stats = stats, .Relayout = true}, 1, &o);
    // NoBlock also covers a missing printer or a failed start, so the returned outcome has to be
    // looked at first.
    if (drawn) *drawn = o == PageOutcome::Drawn ? FigureOutcome::Drawn : FigureOutcome::NoBlock;
    return outcome;
}

PrintOutcome PrintSheetPage(PrinterService& printers, const AppSettings& settings, const DataSheet& sheet,
                            int page) {
    // the sheet was laid out from its project and statistics already
    const NchiProject none;
    // PageContext holds references, so both empty objects must live until PrintPage returns.
    const StatisticsResult noStats;
    SheetOutput output(sheet);
    return PrintPage(printers, output, PageContext{.Project = none, .Settings = settings, .Stats = noStats},
                     page);
}

}  // namespace nchi
