// The page of the geological section (推定地質断面図): the borings of the
// project's current section side by side at their distances and collar
// elevations, the strata filled between them as inferred, the groundwater
// joined, the N values beside the columns, an elevation axis (T.P. m), the
// distances, both scales with the vertical exaggeration, and the legend of
// the strata. A3 landscape (A4 when chosen); a section too long for one
// page at the largest exaggeration goes on over further pages at the
// same scales.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/analysis/section_input.h"
#include "render/paged_output.h"

namespace nchi {

inline constexpr const char* kSectionTitle = "推定地質断面図";
inline constexpr const char* kSectionJobName = "断面図";

// The scales of a section's pages: 1:Horizontal along it and 1:Vertical
// for the elevations (both round numbers, Horizontal >= Vertical), and the
// stretch of the section each page shows.
struct SectionScales {
    double Horizontal = 100, Vertical = 100;
    double exaggeration() const { return Horizontal / Vertical; }
    double TopElevation = 0;        // at the top of the plot
    double MetresPerPage = 0;       // along the section
    double FirstX = 0;              // the distance at the left edge of page 1
    int Pages = 1;
};

// The largest vertical exaggeration a section is drawn with before it goes
// on over further pages.
inline constexpr double kMostExaggeration = 10;

// Where the plot lies on the printable area (mm from its top-left corner).
struct SectionFrame {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
SectionFrame SectionPlotFrame(float printableWidthMm, float printableHeightMm);

// The scales of a section on a plot of that frame.
SectionScales ScalesOf(const CrossSection& section, const SectionFrame& frame);

// A round scale number (1, 2, 2.5 or 5 times a power of ten) no smaller than v.
double RoundScaleUp(double v);

// The page's paper: A3 or A4 landscape, 10 mm margins.
QPageLayout SectionPageLayout(int paper);

class SectionOutput final : public PagedOutput {
public:
    SectionOutput(const NchiProject& project, const AppSettings& settings);
    // The same of a section made beforehand.
    SectionOutput(ProjectSection section, const AppSettings& settings);

    int pageCount() const override { return section_.Drawn ? scales_.Pages : 0; }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int page) const override;
    std::string emptyText() const override { return section_.Problem; }

    const ProjectSection& section() const { return section_; }
    const SectionScales& scales() const { return scales_; }
    const SectionFrame& frame() const { return frame_; }

private:
    ProjectSection section_;
    QPageLayout page_;
    SectionFrame frame_;
    SectionScales scales_;
};

}  // namespace nchi
