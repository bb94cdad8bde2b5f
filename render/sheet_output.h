// The data sheet as a paged output: the pages of a sheet laid out once on
// the printable area of a page.
#pragma once

#include "render/data_sheet.h"
#include "render/paged_output.h"

namespace nchi {

class SheetOutput final : public PagedOutput {
public:
    // The sheet of a statistics run, laid out on the printable area of `page`.
    SheetOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                const QPageLayout& page);
    // A sheet laid out already.
    explicit SheetOutput(DataSheet sheet, const QPageLayout& page = QPageLayout());

    // 0 when the sheet has no rows (no stratum is named).
    int pageCount() const override { return sheet_.Rows.empty() ? 0 : sheet_.Layout.PageCount; }
    QPageLayout pageLayout(int) const override { return page_; }
    // Draws the page with its label and, on the last page, the summary
    // table when it is on; the lines one pixel on the screen, the
    // remembered widths on paper and in proportion to the resolution in
    // pictures. The project, settings and statistics were taken when the
    // sheet was laid out; only the settings' line widths are read here.
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int page) const override;

    const DataSheet& sheet() const { return sheet_; }
    bool hasRows() const { return !sheet_.Rows.empty(); }

private:
    DataSheet sheet_;
    QPageLayout page_;
};

// Line widths in pixels of a picture for widths given in printer dots
// (1/600 inch); at least one pixel.
int PictureDots(int printerDots, int dpi);
// The width of a line of `paperDots` on the context's target: `screenDots`
// pixels on a preview, the same width on a picture, the dots on paper.
int LineDots(const PageContext& context, int paperDots, int screenDots);

}  // namespace nchi
