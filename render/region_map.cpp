/*
 * Draws a region as one page. The constructor turns every boring's latitude and longitude into
 * metres on a common plan and stores the read, skipped and failed ones as marks in drawing order.
 * drawPage then works down the sheet: title, counts, note and the framed plan, each starting where
 * the one above it ended. Marks and layout are kept afterwards for the accessors. The region is
 * held by reference, so it must outlive the output, and its counts are read anew at each drawing.
 */
#include "render/region_map.h"

#include <algorithm>

#include "core/formats/delivery.h"
#include "core/base/file_kind.h"
#include "core/region/region_report.h"

namespace nchi {

namespace {

constexpr const char* kMapFace = "ＭＳ Ｐゴシック";
constexpr float kMapTitlePoints = 14;
constexpr float kMapNotePoints = 9;
constexpr Color kReadFill = rgb(30, 90, 190);
constexpr Color kReadOutline = rgb(23, 69, 146);
constexpr Color kFailedFill = rgb(213, 94, 0);
constexpr Color kFailedOutline = rgb(150, 60, 0);

// Leaves its face, size and black colour set on the surface; drawPage relies on that when it
// measures the same string just afterwards.
void text(DrawSurface& s, float x, float y, const std::string& t, float points) {
    s.FontName = kMapFace;
    s.FontSize = points;
    s.ForeColor = kBlack;
    s.CurrentX = x;
    s.CurrentY = y;
    s.PrintText(t);
}

// Rounds to whole dots with a minimum of one, so a thin line cannot vanish: 0.4 mm is 9 dots at
// 600 per inch and 2 at 96.
int mapDotsOf(const DrawSurface& s, double mm) { return std::max(1, static_cast<int>(mm / s.dotMm() + 0.5)); }

}  // namespace

PlanMark RegionPlanMark(const RegionBoring& b) {
    PlanMark m;
    m.Label = b.Name.empty() ? std::string(FileNameOf(b.Path)) : b.Name;
    switch (b.State) {
    case RegionState::Read:
        m.Fill = kReadFill;
        m.Outline = kReadOutline;
        break;
    case RegionState::Skipped:
        m.Fill = kWhite;
        m.Outline = kReadOutline;
        break;
    case RegionState::Failed:
        m.Fill = kFailedFill;
        m.Outline = kFailedOutline;
        break;
    case RegionState::Duplicate:  // not drawn: the file that counts stands there
    case RegionState::Other:      // no position
        m.Fill = kWhite;
        m.Outline = kFailedOutline;
        break;
    }
    return m;
}

RegionMapOutput::RegionMapOutput(const Region& region, const QPageLayout& page, std::string title)
    : region_(region), page_(page), title_(std::move(title)) {
    // Runs parallel to region.Borings, with an empty entry where either coordinate is lacking, so
    // that index i means the same boring in positions, metres and Borings.
    std::vector<std::optional<LatLon>> positions(region.Borings.size());
    for (size_t i = 0; i < positions.size(); ++i)
        if (const RegionBoring& b = region.Borings[i]; b.Latitude && b.Longitude)
            positions[i] = LatLon{*b.Latitude, *b.Longitude};
    const std::vector<std::optional<PlanPoint>> metres = PlanPositions(positions);
    // the skipped ones drawn over the read ones, the failed ones over all
    marks_.reserve(positions.size());
    for (const RegionState state : {RegionState::Read, RegionState::Skipped, RegionState::Failed})
        for (size_t i = 0; i < positions.size(); ++i)
            if (region.Borings[i].State == state) {
                marks_.push_back(RegionPlanMark(region.Borings[i]));
                marks_.back().At = metres[i];
            }
}

PageOutcome RegionMapOutput::drawPage(DrawSurface& s, int page, const PageContext& context) {
    if (page != 1) return PageOutcome::Empty;
    if (context.ClearFirst) s.Cls();
    s.SetScaleMode(kScaleMillimetres);
    const size_t placed = static_cast<size_t>(
        std::count_if(marks_.begin(), marks_.end(), [](const PlanMark& m) { return m.At.has_value(); }));
    // Stops after the clearing, so a map without any placed boring leaves a cleared surface and
    // reports Empty.
    if (placed == 0) return PageOutcome::Empty;

    const float W = PrintableWidthMm(page_), H = PrintableHeightMm(page_);
    const float margin = 10;
    text(s, margin, margin, title_, kMapTitlePoints);
    s.FontSize = kMapTitlePoints;
    float y = margin + s.TextHeight(title_) + 2;

    // the counts, each behind its mark
    struct Count {
        RegionState state;
        size_t n;
    };
    const Count counts[] = {{RegionState::Read, region_.count(RegionState::Read)},
                            {RegionState::Skipped, region_.count(RegionState::Skipped)},
                            {RegionState::Failed, region_.count(RegionState::Failed)}};
    s.FontName = kMapFace;
    s.FontSize = kMapNotePoints;
    const float lineH = s.TextHeight("Ｎ");
    float x = margin;
    for (const Count& c : counts) {
        // A boring with nothing but its state is enough to get the colours, which keeps the key
        // and the map from drifting apart.
        RegionBoring b;
        b.State = c.state;
        const PlanMark m = RegionPlanMark(b);
        s.ForeColor = m.Outline;
        s.DrawWidth = mapDotsOf(s, 0.4);
        s.FilledCircle(x + kPlanPointRadius, y + lineH / 2, kPlanPointRadius, m.Fill);
        x += 2 * kPlanPointRadius + 1.5f;
        const std::string t = std::string(RegionStateText(c.state)) + " " + std::to_string(c.n) + "孔";
        text(s, x, y, t, kMapNotePoints);
        x += s.TextWidth(t) + 6;
    }
    // Counts marks without a position; duplicates and borings of state Other are in neither
    // number, since the constructor makes no mark for them.
    const size_t unplaced = marks_.size() - placed;
    std::string note = "位置は各ファイルの測地系の緯度・経度のまま";
    if (unplaced > 0) note = "位置のない " + std::to_string(unplaced) + "孔は描いていません。" + note;
    y += lineH + 1;
    text(s, margin, y, note, kMapNotePoints);
    y += lineH + 2;

    // The plan takes what the text left over: from y down to one margin above the bottom edge.
    const PlanBox frame{margin, y, W - 2 * margin, H - y - margin};
    s.ForeColor = kBlack;
    s.DrawWidth = mapDotsOf(s, 0.3);
    s.Line(frame.Left, frame.Top, frame.right(), frame.Top);
    s.Line(frame.right(), frame.Top, frame.right(), frame.bottom());
    s.Line(frame.right(), frame.bottom(), frame.Left, frame.bottom());
    s.Line(frame.Left, frame.bottom(), frame.Left, frame.Top);
    // Layout and drawing must get the same marks, and the result is stored because layout() hands
    // it out.
    layout_ = LayoutPlan(s, marks_, frame, true);
    DrawPlan(s, marks_, layout_);
    return PageOutcome::Drawn;
}

}  // namespace nchi
