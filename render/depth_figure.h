// The N-value depth figure ("Ｎ値深度分布図"): one page with every test of
// every boring at its N (across) and depth or elevation (down), marked by
// its stratum, with each stratum's mean, mean - s/2 and least-squares lines,
// a legend where it covers no data (a free corner of the plot, else below
// it), and the page furniture of the histogram figure (title, owner caption,
// header, footer).
#pragma once

#include <array>
#include <memory>

#include "core/analysis/depth_plot.h"
#include "render/paged_output.h"

namespace nchi {

inline constexpr const char* kDepthFigureJobName = "Ｎ値深度分布図";

// Marker shapes, chosen by a stratum's place among the named strata and
// repeated after the last.
enum class MarkerShape { Circle, Square, Triangle, Diamond, InvertedTriangle, Hexagon };
inline constexpr int kMarkerShapeCount = 6;
MarkerShape MarkerShapeOf(int marker);

// Where the parts of the page lie, in millimetres from the top-left corner
// of the printable area.
struct DepthFigureLayout {
    float PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;  // the axes' box
    // The box's point of an N and a vertical coordinate of the plot.
    float xOf(const DepthPlot& plot, float n) const;
    float yOf(const DepthPlot& plot, float y) const;
};

// `legendRoom`: the height (mm) kept below the box for the legend when no
// corner of the box is clear of data.
DepthFigureLayout LayoutDepthFigure(const NchiProject& project, const DepthPlot& plot, float printableWidthMm,
                                    float printableHeightMm, float legendRoom = 0);

// The colour a stratum's lines are drawn in: its bar colour, darkened when
// it is too pale to be seen as a thin line on white paper.
Color LineColourOf(Color bar);

class DepthFigureOutput final : public PagedOutput {
public:
    explicit DepthFigureOutput(const QPageLayout& page) : page_(page) {}
    // The figure of a plot made beforehand (a region's), drawn with the
    // strata settings and page furniture of the context's project.
    DepthFigureOutput(const QPageLayout& page, std::shared_ptr<const DepthPlot> plot)
        : page_(page), plot_(std::move(plot)) {}

    int pageCount() const override { return 1; }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int) const override { return QString::fromUtf8(kDepthFigureJobName); }
    std::string emptyText() const override;
    PictureFiles pictureFiles() const override { return PictureFiles::OneFile; }

private:
    QPageLayout page_;
    std::shared_ptr<const DepthPlot> plot_;  // null: made from the context's statistics
};

}  // namespace nchi
