/*
 * Settles the page of a batch run and puts the paged outputs on it, either into files or onto a
 * printer. ChoosePage works out the page from the request and the remembered settings; the two
 * other functions read it from job.page, so it has to be there before they run. Failures are not
 * returned: they are written to job.err and recorded with job.fail().
 */
#include "batch/paper_outputs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "render/output_files.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "render/printing.h"

namespace nchi {

namespace {

// The settings are passed separately because printing uses a changed copy instead of job.settings.
PageContext contextOf(const BatchJob& job, const AppSettings& settings) {
    return PageContext{.Project = job.project, .Settings = settings, .Stats = job.stats};
}

}  // namespace

// The path needs an extension that FileFormatOf knows, since its result is dereferenced untested;
// the option parser refuses other names. The zoom turns from percent into a factor, 150 into 1.5.
void WritePagedOutput(BatchJob& job, const OutputKind& kind, const std::string& path) {
    const std::unique_ptr<PagedOutput> output =
        kind.Make(OutputInput{.Project = job.project,
                              .Settings = job.settings,
                              .Stats = job.stats,
                              .Page = job.page.layout(),
                              .Zoom = static_cast<float>(job.request.tuning.ZoomPercent / 100.0)});
    SetTask(job, path);
    const FileResult result = WriteOutputFile(*output, contextOf(job, job.settings),
                                              FileRequest{.Path = path,
                                                          .Format = *FileFormatOf(path),
                                                          .Dpi = job.request.tuning.PictureDpi,
                                                          .Page = std::nullopt,
                                                          .progress = job.progress});
    // An output with nothing to draw counts as a failure even when it has no explanation to give.
    if (result.Drawn == PageOutcome::Empty) {
        if (const std::string why = output->emptyText(); !why.empty()) job.err << why << "\n";
        job.fail();
    }
    // One output can fail in several files; each is reported by its own name.
    for (const std::string& file : result.Failed) {
        ReportWrite(job.err, file, msg::kCannotCreate);
        job.fail();
    }
}

// Every page of every output goes through the same print jobs as the
// windows, each page a job of its own, laid out on the queue's printable
// area for the chosen paper and orientation.
void PrintAllOutputs(BatchJob& job) {
    SystemPrinterService printers;
    if (!printers.Select(job.request.printer)) return;  // reported when the page was set up
    printers.SetPaperSize(job.page.paperCode);
    printers.SetOrientation(job.page.orientation == QPageLayout::Landscape ? kOrientLandscape : kOrientPortrait);
    // the remembered printer settings are not applied after the jobs here
    AppSettings settings = job.settings;
    settings.PrinterApplyFlag = 0;
    // Read after paper size and orientation are set, because the printable area depends on both.
    const QPageLayout page = printers.MakePrinter()->pageLayout();
    bool printed = true;
    for (const OutputKind& kind : Outputs()) {
        // After a failed print the remaining outputs are not tried. An empty output alone doesn't
        // set this; it is reported below.
        if (!printed) break;
        const std::unique_ptr<PagedOutput> output =
            kind.Make(OutputInput{.Project = job.project,
                                  .Settings = settings,
                                  .Stats = job.stats,
                                  .Page = page,
                                  .Zoom = static_cast<float>(job.request.tuning.ZoomPercent) / 100.0f});
        PageContext context = contextOf(job, settings);
        context.Relayout = true;
        PageOutcome drawn = PageOutcome::Drawn;
        SetTask(job, kind.Title);
        printed = PrintPages(printers, *output, context, 1, output->pageCount(), &drawn, job.progress) ==
                  PrintOutcome::Printed;
        if (drawn == PageOutcome::Empty) {
            if (const std::string why = output->emptyText(); !why.empty()) job.err << why << "\n";
            job.fail();
        }
    }
    if (!printed) {
        job.err << "印刷できません: " << job.request.printer << "\n";
        job.fail();
    }
}

PageSetup ChoosePage(BatchJob& job) {
    const BatchRequest& r = job.request;
    // Without --paper the remembered paper code is used. A given name can be dereferenced because
    // the --paper option has already checked it.
    const Paper& paper = r.paper.empty() ? PaperByCode(job.settings.ApliPSize) : *PaperByName(r.paper);
    // The remembered orientation goes with the remembered paper only: --paper A3 alone gives
    // portrait, even if the settings say landscape. --landscape or --portrait overrides either.
    bool landscape = r.paper.empty() && job.settings.ApliPOrient == kOrientLandscape;
    if (r.landscape) landscape = *r.landscape;
    const QPageSize size = PageSizeOf(paper);
    const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Zero margins stand for the whole sheet. They stay so without a printer, and also when the
    // named one isn't found, where the job is marked as failed but a page is still returned.
    QMarginsF margins;
    if (!r.printer.empty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(r.printer));
        if (info.isNull()) {
            job.err << "プリンタが見つかりません: " << r.printer << "\n";
            job.fail();
        } else {
            QPrinter printer(info, QPrinter::HighResolution);
            // Size and orientation come before the margins are read, since the queue's margins can
            // differ with both.
            printer.setPageSize(size);
            printer.setPageOrientation(orientation);
            margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        }
    }
    return PageSetup{size, orientation, margins, paper.code};
}

}  // namespace nchi
