/*
 * Keeps one figure frame for the histogram page and lets zooming, shifting and laying out change
 * it. A screen pass draws from that frame itself, so the grid and extents it writes stay for later
 * passes; paper and picture passes draw from a copy with scales of their own. The position at
 * opening is kept beside the frame, so that a new layout can tell the user's shift from the page's
 * own margin.
 */
#include "render/figure_output.h"

namespace nchi {

FigureOutput::FigureOutput(const NchiProject& project, const AppSettings& settings, const QPageLayout& page,
                           float scale)
    : page_(page),
      view_(PlainPageFrame(project, settings, PrintableWidthMm(page), PrintableHeightMm(page), scale)),
      paperScale_(scale) {}

// The view must come as the page opens: its PageScale is taken as the picture-to-paper ratio, and
// its origin and top become the position home() returns to.
FigureOutput::FigureOutput(const QPageLayout& page, const FigureFrame& view, float paperScale)
    : page_(page),
      view_(view),
      paperScale_(paperScale),
      pictureToPaper_(view.PageScale),
      openOriginX_(view.OriginX),
      openPageTopY_(view.PageTopY) {}

std::unique_ptr<FigureOutput> FigureOutput::Preview(const NchiProject& project, const AppSettings& settings,
                                                    const QPageLayout& page, float pictureToPaper) {
    return std::make_unique<FigureOutput>(
        page, PreviewFrame(project, settings, PrintableWidthMm(page), PrintableHeightMm(page), pictureToPaper), 1);
}

PageOutcome FigureOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page != 1) return PageOutcome::Empty;
    auto pass = [&](FigureFrame& frame) {
        const FigureOutcome o = DrawFigurePage(surface, FigureContext{.Project = context.Project,
                                                                      .Settings = context.Settings,
                                                                      .Stats = context.Stats,
                                                                      .Frame = frame,
                                                                      .RecomputeGrid = context.Relayout,
                                                                      .ClearFirst = context.ClearFirst});
        return o == FigureOutcome::Drawn ? PageOutcome::Drawn : PageOutcome::Empty;
    };
    if (context.Target == PageTarget::Screen) {
        SetLineWidths(view_, context.Settings, FrameTarget::Preview);
        return pass(view_);
    }
    // Paper and pictures: the view's shift and grid, the histograms at the
    // paper scale, the furniture at full size. Pictures keep the preview's
    // line widths in pixels.
    FigureFrame f = view_;
    // The copy drops the picture-to-paper ratio: with a ratio of 0.5, 100 % shown and a paper
    // scale of 1, FigureScale goes from 0.5 to 1. The grid and extents this pass writes go with
    // the copy.
    f.FigureScale = paperScale_;
    f.FitZoom = paperScale_;
    f.PageScale = 1;
    SetLineWidths(f, context.Settings,
                  context.Target == PageTarget::Paper ? FrameTarget::Print : FrameTarget::Preview);
    return pass(f);
}

// At a ratio of 0.5, 150 % gives FigureScale 0.75 and FitZoom 1.5. PageScale stays, so the
// furniture keeps its size.
void FigureOutput::setZoom(float percent) {
    view_.FigureScale = pictureToPaper_ * percent / 100;
    view_.FitZoom = percent / 100;
}

void FigureOutput::shift(float rightMm, float upMm) {
    view_.OriginX += rightMm;
    view_.PanY += upMm;
}

void FigureOutput::home() {
    view_.FigureScale = pictureToPaper_;
    view_.FitZoom = 1;
    view_.OriginX = openOriginX_;
    view_.PageTopY = openPageTopY_;
    view_.PanY = 0;
}

// The page is set up again from the project (its block height and margins
// may have changed); the zoom and the shift from the page as it opened stay.
void FigureOutput::relayout(const NchiProject& project, const AppSettings& settings) {
    const FigureFrame& old = view_;
    FigureFrame f = PreviewFrame(project, settings, old.PrintableWidthMm, old.PrintableHeightMm, pictureToPaper_);
    // Taken before the opening position is overwritten: opened at 20, shifted to 35 and now
    // opening at 25, the page ends at 40. `old` refers to view_ itself, so view_ must be assigned
    // last.
    const float shiftX = old.OriginX - openOriginX_, shiftTop = old.PageTopY - openPageTopY_;
    openOriginX_ = f.OriginX;
    openPageTopY_ = f.PageTopY;
    f.OriginX += shiftX;
    f.PageTopY += shiftTop;
    f.PanY = old.PanY;
    f.FigureScale = old.FigureScale;
    f.FitZoom = old.FitZoom;
    view_ = f;
}

std::unique_ptr<PagedOutput> FigureOutput::asShown(float percent) const {
    auto onPaper = std::make_unique<FigureOutput>(*this);
    onPaper->setPaperScale(percent / 100.0f);
    return onPaper;
}

}  // namespace nchi
