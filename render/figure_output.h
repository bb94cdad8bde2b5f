// The histogram figure as a paged output: one page, drawn from a frame that
// a preview may zoom and shift.
#pragma once

#include "render/figure.h"
#include "render/paged_output.h"

namespace nchi {

inline constexpr const char* kFigureJobName = "Ｎ値分布図";
inline constexpr const char* kNoStrataText = "層別設定を行ってください｡";

class FigureOutput final : public PagedOutput {
public:
    // A plain page: the figure at `scale` (1 = 100 %) on the printable area
    // of `page`, not shifted, the furniture at full size.
    FigureOutput(const NchiProject& project, const AppSettings& settings, const QPageLayout& page,
                 float scale = 1);
    // The page as a preview shows it: `view` is drawn as it is on the
    // screen; on paper and in pictures the histograms are drawn at
    // `paperScale` with the view's shift, the furniture at full size.
    FigureOutput(const QPageLayout& page, const FigureFrame& view, float paperScale);

    int pageCount() const override { return 1; }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int) const override { return QString::fromUtf8(kFigureJobName); }
    std::string emptyText() const override { return kNoStrataText; }
    PictureFiles pictureFiles() const override { return PictureFiles::OneFile; }

    // The frame of the screen; a screen pass writes its grid and extents.
    FigureFrame& view() { return view_; }
    const FigureFrame& view() const { return view_; }
    float paperScale() const { return paperScale_; }
    void setPaperScale(float scale) { paperScale_ = scale; }

private:
    QPageLayout page_;
    FigureFrame view_;
    float paperScale_ = 1;
};

}  // namespace nchi
