// The map of a region: every boring with a position on a plan to scale,
// coloured by what became of its file (read, skipped, failed), with the
// counts, a scale bar and a north arrow.
#pragma once

#include <string>

#include "core/region/region.h"
#include "render/boring_plan.h"
#include "render/paged_output.h"

namespace nchi {

inline constexpr const char* kRegionMapJobName = "ボーリング位置図";
inline constexpr const char* kNoPlacedBoring = "位置のわかるボーリングがありません。";

// The colours of the states: read filled blue, skipped hollow, failed
// filled vermilion.
PlanMark RegionPlanMark(const RegionBoring& b);

class RegionMapOutput final : public PagedOutput {
public:
    // `title` heads the page (the region's folder, say).
    RegionMapOutput(const Region& region, const QPageLayout& page, std::string title);

    int pageCount() const override { return 1; }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int) const override { return QString::fromUtf8(kRegionMapJobName); }
    std::string emptyText() const override { return kNoPlacedBoring; }
    PictureFiles pictureFiles() const override { return PictureFiles::OneFile; }

    // The plan as last drawn, its marks the read borings first, then the
    // skipped and the failed ones (each in the region's order).
    const PlanLayout& layout() const { return layout_; }
    const std::vector<PlanMark>& marks() const { return marks_; }

private:
    const Region& region_;
    QPageLayout page_;
    std::string title_;
    std::vector<PlanMark> marks_;
    PlanLayout layout_;
};

}  // namespace nchi
