// The histogram figure ("Ｎ値分布図"): one page with one histogram block per
// named stratum in a grid of slots, each block with its frequency and class
// axes, bars, soil-state scale rows, statistics legend and stratum name, and
// the page furniture (title, owner caption, header, footer).
//
// The figure is laid out in millimetres of the unzoomed page with x to the
// right from figure x = 0 and y upward. A figure point (x, y) is drawn
// (OriginX + x) × FigureScale mm right of the target's left edge and
// (PageTopY − y) × FigureScale mm below its top edge; the furniture uses
// PageScale instead of FigureScale.
#pragma once

#include <string>

#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "render/draw_surface.h"

namespace nchi {

inline constexpr float kBlockWidth = 75;
inline constexpr float kPlotWidth = 55;
inline constexpr float kPlotHeight = 50;

// Rows and columns of blocks that fit the page, and the slots drawn: one
// column more than fits (the extra slots are drawn where they fall and cut
// off by the page edge).
struct SlotGrid {
    int RowsPerPage = 1;
    int ColumnsPerPage = 1;
    int SlotCount = 2;
};

// The extent of the blocks drawn in one page pass, in figure coordinates.
struct FigureExtents {
    float Left = 1e32f, Right = -1e32f, Top = -1e32f, Bottom = 1e32f;
    bool empty() const { return Left > Right; }
};

// Everything a page pass needs besides the project, settings and
// statistics: the frame values the preview (or the printing code) owns, the
// line widths, and the page measurements. The pass writes Grid (when asked
// to recompute it) and Extents.
struct FigureFrame {
    float FigureScale = 1;  // multiplies figure coordinates and font sizes
    float PageScale = 1;    // the same for the page furniture
    float OriginX = 0;      // mm from the target's left edge to figure x = 0 (margin + pan)
    float PageTopY = 0;     // figure y of the page's top edge
    float PanY = 0;         // vertical pan, mm
    int ThinWidth = 1;      // bars, in dots
    int BoldWidth = 2;      // axes, ticks, scale rows
    int MeanBarWidth = 1;   // the bar over the mean symbol
    float FitZoom = 1;      // zoom ÷ 100 for the grid when ReduceMode is 1
    // Printable size of the printer page in mm (the grid always measures
    // the printer, also while previewing).
    float PrintableWidthMm = 0;
    float PrintableHeightMm = 0;
    // Fixed when the page is first set up: scale rows reserved in every
    // block and the block height; printable width and left margin that place
    // the header and footer.
    int ScaleRowCount = 0;
    float BlockHeight = 63;
    float FurniturePageWidth = 0;
    float FurnitureLeftMargin = 0;

    SlotGrid Grid;
    FigureExtents Extents;
};

// Scale rows every block of the page reserves: 1 if any of the 20 stratum
// settings (named or not) shows a scale, plus 1 if any shows both.
int ScaleRowCountOf(const NchiProject& project);
inline float BlockHeightFor(int scaleRowCount) { return 63.0f + 5.0f * static_cast<float>(scaleRowCount); }

// Which line widths a frame uses: the preview's (1, 2, 1) or the printer's
// (ThinLine, BoldLine, 2).
enum class FrameTarget { Preview, Print };
void SetLineWidths(FigureFrame& frame, const AppSettings& settings, FrameTarget target);

// A frame for a plain page: the figure at the given zoom (1 = 100 %) without
// pan, the furniture at full size, the page block layout from the project,
// the grid computed. Used for printing and for files of a page.
FigureFrame PlainPageFrame(const NchiProject& project, const AppSettings& settings, float printableWidthMm,
                           float printableHeightMm, float zoom = 1, FrameTarget target = FrameTarget::Print);

// The frame the preview starts from: both scales at the picture-to-paper
// ratio, 100 %, no pan, preview line widths.
FigureFrame PreviewFrame(const NchiProject& project, const AppSettings& settings, float printableWidthMm,
                         float printableHeightMm, float pictureToPaper);

SlotGrid ComputeSlotGrid(const NchiProject& project, const AppSettings& settings, const FigureFrame& frame);

enum class FigureOutcome {
    Drawn,
    NoBlock  // no slot holds a named stratum: nothing of the page was drawn
             // (the caller shows "層別設定を行ってください｡")
};

// What one page pass draws from.
struct FigureContext {
    const NchiProject& Project;
    const AppSettings& Settings;
    const StatisticsResult& Stats;
    FigureFrame& Frame;          // read, and its Grid and Extents written
    bool RecomputeGrid = false;  // lay the blocks out again from the frame first
    bool ClearFirst = false;     // clear the target first
};

// One page pass on the surface: optionally recomputes the grid and clears
// the target, draws the block of every named stratum whose slot is within
// the grid, then the furniture.
FigureOutcome DrawFigurePage(DrawSurface& surface, const FigureContext& context);

// The bottom-left corner of slot k's block in figure coordinates.
struct BlockOrigin {
    float x0 = 0, y0 = 0;
};
BlockOrigin BlockOriginOf(int slot, const NchiProject& project, const FigureFrame& frame);

// The block of stratum `stratum` with its bottom-left corner at (x0, y0);
// widens frame.Extents.
void DrawHistogram(DrawSurface& surface, const NchiProject& project, const AppSettings& settings,
                   const StatisticsResult& stats, FigureFrame& frame, int stratum, BlockOrigin origin);

// Title (in the figure frame of the last block), owner caption, header and
// footer. Returns NoBlock, drawing nothing, when no block was drawn.
FigureOutcome DrawPageFurniture(DrawSurface& surface, const NchiProject& project, const FigureFrame& frame);

// --- chart geometry, shared by the bars, ticks and scale rows -------------

// The class mode: 2 × PitchMode + BarWidthMode; mode 2 spaces the classes
// evenly, the others place every bound in proportion to its N-value.
int ClassModeOf(const StratumSetting& setting);
// Whether the class division can be placed on the axis: at least two
// bounds, a usable last bound, no division problem.
bool ClassAxisDrawable(const StratumStats& st, int classMode);
// Distance of class bound j from the frequency axis (mm).
float ClassPosition(const StratumStats& st, int classMode, int j);
// Distance of an N-value from the frequency axis (mm), at most the plot width.
float ValuePosition(const StratumStats& st, int classMode, float n);
// Step of the count axis ticks: the smallest of 1, 2, 5, 10, 20, 50, …
// with m ≤ 10 × step, at most 1 000 000.
float CountTickStep(float m);
// The nominal size (from startSize down in steps of 0.1, not below 2) at
// which the text fits the width; leaves the surface's FontSize at that size
// × figureScale.
float FitFigureText(DrawSurface& surface, const std::string& text, float startSize, float allowedWidth,
                    float figureScale);

}  // namespace nchi
