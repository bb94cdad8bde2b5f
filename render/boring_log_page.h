// The boring logs (柱状図) as pages: every boring of the project on A4
// portrait, one or more pages each. A header block (survey, boring, client,
// company, dates, collar elevation, total length, position) over the columns
// of the usual log, all drawn against one depth scale: the ruler, elevation,
// depth and thickness at each layer bottom, the layers in their soil
// pattern (lightly filled in their stratum's colour), the soil names,
// colours, relative density or consistency, the driller's notes, the water
// levels, the SPT blows per 10 cm with the N curve, and the samples. A
// boring deeper than a page goes on on the next page with the scale carried
// on; a note longer than its interval runs on below it, onto the next page
// if need be.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/formats/boring_record.h"
#include "render/depth_scale.h"
#include "render/paged_output.h"

namespace nchi {

inline constexpr const char* kBoringLogTitle = "ボーリング柱状図";
inline constexpr const char* kBoringLogJobName = "柱状図";
inline constexpr const char* kNoBoringLogText = "ボーリングのデータがありません。";

// The scales the log offers (the output's choice 0, 1, 2): 1:100 first.
inline constexpr std::array<int, 3> kBoringLogScales{100, 50, 200};
int BoringLogScaleOf(int choice);

// The smallest text on a log (points): notes shrink to it and no further.
inline constexpr float kLogMinPoints = 6.0f;

// The columns of a log, from the left.
enum class LogColumn {
    Ruler, Elevation, Depth, Thickness, Pattern, Soil, Colour, Density, Notes, Water,
    SptDepth, Blows1, Blows2, Blows3, SptTotal, NCurve, Samples,
    Count
};

// One boring as its log draws it.
struct LogBoring {
    int Slot = -1;  // the project's boring slot (0..19); -1 when not from a project
    BoringXml Log;
    std::vector<FileError> Problems;  // the files of the boring that could not be read
    // The light fill of each layer (its stratum's colour), kWhite for none;
    // missing rows are white.
    std::vector<Color> LayerFill;
};

// The borings of the project's slots in order (slots naming no file left
// out), each layer filled in the colour of the first named stratum that
// takes it.
std::vector<LogBoring> LogBoringsOf(const NchiProject& project, const StatisticsResult& stats, int maxData);

class BoringLogOutput final : public PagedOutput {
public:
    BoringLogOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                    const QPageLayout& page);
    // Borings given, on the printable area of `page` (A4 portrait whatever
    // it is) at 1:`scale`.
    BoringLogOutput(std::vector<LogBoring> borings, const QPageLayout& page, int scale);

    int pageCount() const override { return static_cast<int>(pages_.size()); }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int page) const override;
    std::string emptyText() const override { return kNoBoringLogText; }

    // The first page (from 1) of a slot's log; 0 when the slot has none.
    int firstPageOf(int slot) const;
    const std::vector<LogBoring>& borings() const { return borings_; }

    // What a page shows: a boring and its sheet (from 0).
    struct Page {
        int boring = 0;
        int sheet = 0;
    };
    const std::vector<Page>& pages() const { return pages_; }

    // Where things lie on the printable area (mm), for the tests and for a
    // section that draws beside a log.
    const DepthScale& depthScale() const { return scale_; }
    float columnLeft(LogColumn c) const { return columnX_[static_cast<size_t>(c)]; }
    float columnRight(LogColumn c) const { return columnX_[static_cast<size_t>(c) + 1]; }
    // The x of an N on the curve (N above 50 at the right edge).
    float curveX(double n) const;

    // A text placed on a boring's log: its column, left edge, top in the
    // continuous strip (mm from depth 0, the sheets one after another),
    // size and text.
    struct PlacedText {
        LogColumn column = LogColumn::Notes;
        float x = 0, v = 0, points = kLogMinPoints;
        std::string text;
    };

private:
    struct Laid {
        int sheets = 1;
        double deepest = 0;  // the depth the strip is drawn to: the deepest record, or a text below it
        std::vector<PlacedText> texts;
    };
    void layOut();
    Laid layOutBoring(const LogBoring& b) const;
    float stripHeight() const { return static_cast<float>(scale_.metresPerSheet() * scale_.mmPerMetre()); }

    QPageLayout page_;
    std::vector<LogBoring> borings_;
    DepthScale scale_;
    float width_ = 0, height_ = 0;  // the printable area
    std::array<float, static_cast<size_t>(LogColumn::Count) + 1> columnX_{};
    std::vector<Laid> laid_;
    std::vector<Page> pages_;
};

}  // namespace nchi
