// A paged output: something the program puts on paper page by page (the
// histogram figure, the data sheet, ...). It says how many pages it has,
// the paper of each page, and draws page N on any DrawSurface; the preview
// windows, the print jobs, the file writer and nchi-batch all go through
// this interface, so a page looks the same wherever it is sent.
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "render/draw_surface.h"

namespace nchi {

// The print job name of page `page` of `count`: the title alone for one
// page, else "title page-count".
inline QString NumberedJobName(const char* title, int page, int count) {
    if (count <= 1) return QString::fromUtf8(title);
    return QStringLiteral("%1 %2-%3").arg(QString::fromUtf8(title)).arg(page).arg(count);
}

// What a page is drawn for; an output chooses its line widths and scales
// by it.
enum class PageTarget {
    Screen,   // a preview picture: hairlines of one screen pixel
    Picture,  // a picture file of PictureDpi dots to the inch
    Paper,    // a printer, a PDF or an SVG file: the remembered line widths
};

// Everything a page is drawn from besides the output itself.
struct PageContext {
    const NchiProject& Project;
    const AppSettings& Settings;
    const StatisticsResult& Stats;
    PageTarget Target = PageTarget::Paper;
    int PictureDpi = 96;      // Target == Picture only
    bool Relayout = false;    // lay the page out again for this target before drawing
    bool ClearFirst = false;  // clear the target first
};

enum class PageOutcome {
    Drawn,
    Empty,  // nothing of the page could be drawn (the output's EmptyText tells why)
};

// Where a view takes the statistics it draws. The windows start with a run
// of their own; the document can point them at its cached result.
using StatisticsSource = std::function<const StatisticsResult&()>;

// How picture files (PNG, BMP, SVG) of an output are named: the file asked
// for, or one file per page F-1.png, F-2.png, ...
enum class PictureFiles { OneFile, NumberedPages };

class PagedOutput {
public:
    virtual ~PagedOutput() = default;

    // Pages 1 ... pageCount(); 0 when there is nothing to put on paper.
    virtual int pageCount() const = 0;
    // The paper, orientation and margins page `page` is laid out on.
    virtual QPageLayout pageLayout(int page) const = 0;
    // Draws page `page` on the surface; the surface's drawable area is the
    // page's printable area.
    virtual PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) = 0;
    // The name of the print job that sends page `page` (every page is a
    // job of its own).
    virtual QString jobName(int page) const = 0;
    // What a page that drew nothing means to the user (empty: no message).
    virtual std::string emptyText() const { return std::string(); }
    virtual PictureFiles pictureFiles() const { return PictureFiles::NumberedPages; }
};

// A page its preview draws itself at a zoom and a shift (the histogram
// figure), instead of showing a magnified picture of the whole sheet: the
// window types the zoom in percent and moves the drawing in millimetre
// steps, and prints and saves the page as it shows it. Each call changes the
// view only; the window draws the page again afterwards.
class AdjustablePage : public PagedOutput {
public:
    // The drawing at `percent` (100: as the page opened).
    virtual void setZoom(float percent) = 0;
    // Moves the drawing right and up by millimetres of the paper.
    virtual void shift(float rightMm, float upMm) = 0;
    // The page as it opened: 100 %, not moved.
    virtual void home() = 0;
    // Lays the page out again from the project (its margins and blocks may
    // have changed); the zoom and the shift stay.
    virtual void relayout(const NchiProject& project, const AppSettings& settings) = 0;
    // The page as shown, for paper and files: its drawing at `percent`.
    virtual std::unique_ptr<PagedOutput> asShown(float percent) const = 0;
};

// The printable area of a page layout in millimetres.
inline float PrintableWidthMm(const QPageLayout& page) {
    return static_cast<float>(page.paintRect(QPageLayout::Millimeter).width());
}
inline float PrintableHeightMm(const QPageLayout& page) {
    return static_cast<float>(page.paintRect(QPageLayout::Millimeter).height());
}

}  // namespace nchi
