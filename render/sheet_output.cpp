/*
 * Draws single pages of a sheet whose layout is settled before the first draw. Each draw first
 * stores its line widths, page number and label in that shared layout, so draws on one object must
 * not overlap. The widths follow the target: screen, picture or paper.
 */
#include "render/sheet_output.h"

#include <algorithm>
#include <cmath>

#include "render/qt_surface.h"

namespace nchi {

int PictureDots(int printerDots, int dpi) {
    // At 150 dpi, 10 dots give 2.5, rounded to 3; 1 dot gives 0.25, raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(printerDots) * dpi / kPaperDotsPerInch)));
}

int LineDots(const PageContext& context, int paperDots, int screenDots) {
    switch (context.Target) {
        case PageTarget::Screen: return screenDots;
        case PageTarget::Picture: return PictureDots(paperDots, context.PictureDpi);
        case PageTarget::Paper: break;
    }
    return paperDots;
}

SheetOutput::SheetOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                         const QPageLayout& page)
    : sheet_(BuildSheet(project, stats, ListOptionsFrom(settings, project), PrintableWidthMm(page),
                        PrintableHeightMm(page))),
      page_(page) {}

SheetOutput::SheetOutput(DataSheet sheet, const QPageLayout& page) : sheet_(std::move(sheet)), page_(page) {}

PageOutcome SheetOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    // Pages count from 1; without rows pageCount() is 0, so any page returns here, before the
    // layout changes.
    if (page < 1 || page > pageCount()) return PageOutcome::Empty;
    SheetLayout& L = sheet_.Layout;
    L.SheetFontScale = 1;
    L.ThinWidth = LineDots(context, context.Settings.ThinLine, 1);
    L.ThickWidth = LineDots(context, context.Settings.FrameLine, 1);
    L.CurrentPage = page;
    L.PageLabel = PageLabelOf(page, L.PageCount);
    if (context.ClearFirst) surface.Cls();
    DrawSheetPageWithSummary(surface, sheet_, page);
    return PageOutcome::Drawn;
}

QString SheetOutput::jobName(int page) const {
    return QStringLiteral("Ｎ値一覧表 %1-%2").arg(page).arg(sheet_.Layout.PageCount);
}

}  // namespace nchi
