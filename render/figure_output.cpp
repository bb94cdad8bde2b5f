#include "render/figure_output.h"

namespace nchi {

FigureOutput::FigureOutput(const NchiProject& project, const AppSettings& settings, const QPageLayout& page,
                           float scale)
    : page_(page),
      view_(PlainPageFrame(project, settings, PrintableWidthMm(page), PrintableHeightMm(page), scale)),
      paperScale_(scale) {}

FigureOutput::FigureOutput(const QPageLayout& page, const FigureFrame& view, float paperScale)
    : page_(page), view_(view), paperScale_(paperScale) {}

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
    f.FigureScale = paperScale_;
    f.FitZoom = paperScale_;
    f.PageScale = 1;
    SetLineWidths(f, context.Settings,
                  context.Target == PageTarget::Paper ? FrameTarget::Print : FrameTarget::Preview);
    return pass(f);
}

}  // namespace nchi
