#include "render/printing.h"

#include <QPageLayout>

#include "render/qt_surface.h"

namespace nchi {

namespace {

// Ends the job and tells how it went.
PrintOutcome finish(QtPainterSurface& surface, QPrinter& printer) {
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
    p.PaperWidthTwips = full.width() * 1440.0 / 25.4;
    p.PaperHeightTwips = full.height() * 1440.0 / 25.4;
    p.LeftMarginMm = static_cast<float>(paint.left());
    p.TopMarginMm = static_cast<float>(paint.top());
    return p;
}

PrintOutcome PrintFigurePage(PrinterService& printers, const AppSettings& settings, const NchiProject& project,
                             const StatisticsResult& stats, const FigureFrame& frame, float zoomPercent,
                             FigureOutcome* drawn) {
    if (drawn) *drawn = FigureOutcome::NoBlock;
    if (!printers.HasCurrent()) return PrintOutcome::NoPrinter;
    PrintOutcome outcome = PrintOutcome::Failed;
    {
        const std::unique_ptr<QPrinter> printer = printers.MakePrinter();
        printer->setDocName(QStringLiteral("Ｎ値分布図"));
        FigureFrame f = frame;
        f.FigureScale = zoomPercent / 100.0f;
        f.FitZoom = zoomPercent / 100.0f;
        f.PageScale = 1;
        SetLineWidths(f, settings, FrameTarget::Print);
        QtPainterSurface surface(*printer);
        if (surface.isActive()) {
            const FigureOutcome o = DrawFigurePage(surface, project, settings, stats, f, true, false);
            if (drawn) *drawn = o;
            outcome = finish(surface, *printer);
        }
    }
    ApplyPrinterSettings(settings, printers);
    return outcome;
}

PrintOutcome PrintSheetPage(PrinterService& printers, const AppSettings& settings, const DataSheet& sheet,
                            int page) {
    if (!printers.HasCurrent()) return PrintOutcome::NoPrinter;
    if (page < 1 || page > sheet.Layout.PageCount) return PrintOutcome::Failed;
    PrintOutcome outcome = PrintOutcome::Failed;
    {
        const std::unique_ptr<QPrinter> printer = printers.MakePrinter();
        printer->setDocName(QStringLiteral("Ｎ値一覧表 %1-%2").arg(page).arg(sheet.Layout.PageCount));
        DataSheet onPaper = sheet;
        onPaper.Layout.SheetFontScale = 1;
        onPaper.Layout.ThinWidth = settings.ThinLine;
        onPaper.Layout.ThickWidth = settings.FrameLine;
        onPaper.Layout.CurrentPage = page;
        onPaper.Layout.PageLabel = PageLabelOf(page, onPaper.Layout.PageCount);
        QtPainterSurface surface(*printer);
        if (surface.isActive()) {
            DrawSheetPageWithSummary(surface, onPaper, page);
            outcome = finish(surface, *printer);
        }
    }
    ApplyPrinterSettings(settings, printers);
    return outcome;
}

}  // namespace nchi
