#include "render/sheet_output.h"

#include <algorithm>
#include <cmath>

#include "render/qt_surface.h"

namespace nchi {

int PictureDots(int printerDots, int dpi) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(printerDots) * dpi / kPaperDotsPerInch)));
}

SheetOutput::SheetOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                         const QPageLayout& page)
    : sheet_(BuildSheet(project, stats, SheetOptionsFrom(settings, project), PrintableWidthMm(page),
                        PrintableHeightMm(page))),
      page_(page) {}

SheetOutput::SheetOutput(DataSheet sheet, const QPageLayout& page) : sheet_(std::move(sheet)), page_(page) {}

PageOutcome SheetOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page < 1 || page > pageCount()) return PageOutcome::Empty;
    SheetLayout& L = sheet_.Layout;
    L.SheetFontScale = 1;
    switch (context.Target) {
        case PageTarget::Screen:
            L.ThinWidth = 1;
            L.ThickWidth = 1;
            break;
        case PageTarget::Picture:
            L.ThinWidth = PictureDots(context.Settings.ThinLine, context.PictureDpi);
            L.ThickWidth = PictureDots(context.Settings.FrameLine, context.PictureDpi);
            break;
        case PageTarget::Paper:
            L.ThinWidth = context.Settings.ThinLine;
            L.ThickWidth = context.Settings.FrameLine;
            break;
    }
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
