// The histogram figure as a paged output: one page, drawn from a frame that
// its preview zooms and shifts.
#pragma once

#include "render/figure.h"
#include "render/paged_output.h"

namespace nchi {

inline constexpr const char* kFigureJobName = "Ｎ値分布図";
inline constexpr const char* kNoStrataText = "層別設定を行ってください｡";

class FigureOutput final : public AdjustablePage {
public:
    // A plain page: the figure at `scale` (1 = 100 %) on the printable area
    // of `page`, not shifted, the furniture at full size.
    FigureOutput(const NchiProject& project, const AppSettings& settings, const QPageLayout& page,
                 float scale = 1);
    // The page as `view` shows it: on paper and in pictures the histograms
    // are drawn at `paperScale` with the view's shift, the furniture at full
    // size.
    FigureOutput(const QPageLayout& page, const FigureFrame& view, float paperScale);
    // The page as a preview opens it on a picture of `pictureToPaper` times
    // the paper's size: both scales at that ratio, 100 %, not shifted.
    static std::unique_ptr<FigureOutput> Preview(const NchiProject& project, const AppSettings& settings,
                                                 const QPageLayout& page, float pictureToPaper);

    int pageCount() const override { return 1; }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int) const override { return QString::fromUtf8(kFigureJobName); }
    std::string emptyText() const override { return kNoStrataText; }
    PictureFiles pictureFiles() const override { return PictureFiles::OneFile; }

    void setZoom(float percent) override;
    void shift(float rightMm, float upMm) override;
    void home() override;
    void relayout(const NchiProject& project, const AppSettings& settings) override;
    std::unique_ptr<PagedOutput> asShown(float percent) const override;

    // The frame of the screen; a screen pass writes its grid and extents.
    FigureFrame& view() { return view_; }
    const FigureFrame& view() const { return view_; }
    float paperScale() const { return paperScale_; }
    void setPaperScale(float scale) { paperScale_ = scale; }

private:
    QPageLayout page_;
    FigureFrame view_;
    float paperScale_ = 1;
    // the view's picture: its size to the paper's, and where the drawing
    // stood as the page opened (or was last laid out)
    float pictureToPaper_ = 1;
    float openOriginX_ = 0;
    float openPageTopY_ = 0;
};

}  // namespace nchi
