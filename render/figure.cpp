/*
 * Lays out a page of histogram blocks in figure millimetres and draws it on a DrawSurface.
 * PlainPageFrame or PreviewFrame builds the frame with its scales, page origin and slot grid.
 * DrawFigurePage then walks the slots, DrawHistogram draws a block and widens the frame's Extents,
 * and DrawPageFurniture comes last because it places the title by those Extents and then moves the
 * surface's origin. Bars, ticks and scale rows take their x positions from ClassPosition and
 * ValuePosition, which divide by the last class bound in most modes, so ClassAxisDrawable is asked
 * first. The surface's font, size and line width are shared state that the helpers change and do
 * not restore.
 */
#include "render/figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/cp932.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

constexpr const char* kChartFace = "ＭＳ Ｐゴシック";
constexpr const char* kTitleFace = "ＭＳ ゴシック";
constexpr const char* kCaptionFace = "ＭＳ ゴシック";
constexpr const char* kVerticalCaptionFace = "@ＭＳ ゴシック";
// Ticks of one count axis stop here whatever the axis maximum.
constexpr int kMaxTicks = 10000;

// An index outside the vector gives a zero value, so class data shorter than LastClass suggests
// yields zero positions or heights instead of a read past the end.
template <typename T>
T at(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}

// Drawing in figure coordinates (y upward) on a surface set up for a frame.
class FigurePen {
public:
    FigurePen(DrawSurface& s, float scale) : s_(s), scale_(scale) {}
    // Scales only; the shift by OriginX comes from the ScaleLeft that setFigureFrame stored on the
    // surface.
    float X(float x) const { return x * scale_; }
    // The sign turns the upward figure y into the surface's downward y. With PageTopY 270 and
    // scale 0.5, y = 200 gives -100, which lies 35 mm below a ScaleTop of -135.
    float Y(float y) const { return -y * scale_; }
    void line(float x1, float y1, float x2, float y2) { s_.Line(X(x1), Y(y1), X(x2), Y(y2)); }
    void box(float x1, float y1, float x2, float y2, Color c) { s_.FilledBox(X(x1), Y(y1), X(x2), Y(y2), c); }
    // Font sizes follow the figure scale so that text keeps its proportion to the block: nominal 8
    // at scale 0.5 sets 4 points.
    void size(float nominal) { s_.FontSize = nominal * scale_; }
    // The result is in surface units and already scaled, so it may be added to X() or Y() results
    // but not to figure coordinates. It depends on the font set at that moment.
    float width(const std::string& t) { return s_.TextWidth(t); }
    float height(const std::string& t) { return s_.TextHeight(t); }
    // Takes surface coordinates, unlike line, box and the centred variants, so that callers can
    // subtract measured text sizes first.
    void at(float surfaceX, float surfaceY, const std::string& t) {
        s_.CurrentX = surfaceX;
        s_.CurrentY = surfaceY;
        s_.PrintText(t);
    }
    // Text centred on x with its top edge at y.
    void centredTop(float x, float y, const std::string& t) { at(X(x) - width(t) / 2, Y(y), t); }
    // Text centred on (x, y) both ways.
    void centred(float x, float y, const std::string& t) { at(X(x) - width(t) / 2, Y(y) - height(t) / 2, t); }
    DrawSurface& surface() { return s_; }
    float scale() const { return scale_; }

private:
    DrawSurface& s_;
    float scale_;
};

void setFigureFrame(DrawSurface& s, const FigureFrame& f) {
    // Must come before the two assignments, because setting the unit resets ScaleTop and ScaleLeft
    // to 0.
    s.SetScaleMode(kScaleMillimetres);
    s.ScaleTop = -f.PageTopY * f.FigureScale;
    s.ScaleLeft = -f.OriginX * f.FigureScale;
}

// Landmarks of one block in unzoomed figure millimetres, y upward.
struct BlockGeometry {
    float BlockLeft, AxisX, PlotRight, BlockBottom, AxisY, PlotTop;
};

// Stacks the block from its bottom edge: 5 mm per reserved scale row, 8 mm for the class axis
// labels, then the plot. With y0 = 0 and one row the axis lies at 13 and the plot top at 63, which
// leaves 5 mm of the 68 mm block height for the name.
BlockGeometry geometryOf(BlockOrigin o, int scaleRowCount) {
    BlockGeometry g{};
    g.BlockLeft = o.x0;
    g.AxisX = o.x0 + 10;
    g.PlotRight = o.x0 + 65;
    g.BlockBottom = o.y0;
    g.AxisY = o.y0 + 8 + 5 * static_cast<float>(scaleRowCount);
    g.PlotTop = g.AxisY + kPlotHeight;
    return g;
}

// Mode 1 runs the axis to the stratum's own Count, mode 2 to the maximum shared by the page's
// blocks, and other modes from 0 to 100 percent. For a maximum of 37 the step is 5, the last tick
// is 35, and it lies 50 × 35 / 37 = 47.3 mm above the axis.
void drawFrequencyAxis(FigurePen& pen, const BlockGeometry& g, int yAxisMode, const StratumStats& st,
                       float countAxisMax) {
    pen.line(g.AxisX, g.AxisY, g.AxisX, g.PlotTop);
    pen.size(8);
    float m = 100, step = 20, d = 6;
    const char* caption[3] = {"頻", "度", "(％)"};
    if (yAxisMode == 1 || yAxisMode == 2) {
        m = yAxisMode == 1 ? static_cast<float>(st.Count) : countAxisMax;
        step = CountTickStep(m);
        d = m > 150 ? 8.0f : 6.5f;
        caption[0] = "度";
        caption[1] = "数";
        caption[2] = "(個)";
    }
    // A zero, negative or non-finite maximum leaves a single tick labelled 0 at the axis and
    // avoids dividing by m.
    const bool scaled = std::isfinite(m) && m > 0;
    for (int t = 0; t < kMaxTicks; ++t) {
        // Multiplying by the index keeps rounding errors from building up along the axis.
        const float v = static_cast<float>(t) * step;
        if (scaled ? !(v <= m) : t > 0) break;
        const float h = scaled ? g.AxisY + kPlotHeight * v / m : g.AxisY;
        pen.line(g.AxisX - 1, h, g.AxisX, h);
        const std::string label = formatNumber(v, "0");
        pen.at(pen.X(g.AxisX - 1) - pen.width(label), pen.Y(h) - pen.height(label) / 2, label);
    }
    const float share[3] = {0.7f, 0.5f, 0.3f};
    // The caption's three parts stand one below the other, 35, 25 and 15 mm above the class axis.
    for (int i = 0; i < 3; ++i) pen.centred(g.AxisX - d, g.AxisY + kPlotHeight * share[i], caption[i]);
}

void drawClassAxis(FigurePen& pen, const BlockGeometry& g, const StratumStats& st, int mode, bool drawable) {
    pen.line(g.AxisX, g.AxisY, g.PlotRight, g.AxisY);
    pen.size(8);
    // Without a drawable division the base line and the caption still appear, but ClassPosition
    // must not be called.
    if (drawable)
        for (int j = 0; j <= st.LastClass; ++j) {
            const float x = g.AxisX + ClassPosition(st, mode, j);
            pen.line(x, g.AxisY, x, g.AxisY - 1);
            pen.centredTop(x, g.AxisY - 1.5f, formatNumber(at(st.ClassBound, j), "0"));
        }
    pen.size(9);
    pen.centredTop((g.AxisX + g.PlotRight) / 2, g.AxisY - 4, "Ｎ　　値");
}

// Draws one 4 mm high row with its top edge at figure y top. Scale 0 has a one-line caption, the
// other a caption in two lines.
void drawScaleRow(FigurePen& pen, const BlockGeometry& g, int scale, float top, const StratumStats& st, int mode,
                  bool drawable) {
    const SoilScale& sc = fixedTables().Scales[static_cast<size_t>(scale)];
    const float bottom = top - 4, mid = top - 2;
    pen.line(g.BlockLeft, top, g.PlotRight, top);
    pen.line(g.BlockLeft, bottom, g.PlotRight, bottom);
    pen.line(g.PlotRight, top, g.PlotRight, bottom);
    pen.line(g.BlockLeft, top, g.BlockLeft, bottom);
    pen.size(6);
    if (drawable) {
        float prev = 0;
        // The pass after the last bound closes the final state at the plot's right edge. Label j -
        // 1 belongs to the state that ends at bound j.
        for (int j = 1; j <= sc.LastBound + 1; ++j) {
            const float p = j <= sc.LastBound ? ValuePosition(st, mode, sc.Bounds[static_cast<size_t>(j)]) : kPlotWidth;
            // ValuePosition stops at the plot width, so states beyond the axis end where the
            // previous one did. If the bounds fall at 10, 30, 55 and 55 mm, the fourth state is
            // skipped. The negated test also skips a NaN position.
            if (!(p > prev)) continue;  // the state has no width on this axis
            pen.line(g.AxisX + prev, top, g.AxisX + prev, bottom);
            const std::string label = sc.Labels[static_cast<size_t>(j - 1)];
            // The allowed width is 90 percent of the cell, scaled because the text is measured in
            // surface units. The call leaves the fitted size on the surface, and centred then
            // measures and draws with it.
            FitFigureText(pen.surface(), label, 7, 0.9f * (p - prev) * pen.scale(), pen.scale());
            pen.centred(g.AxisX + (prev + p) / 2, mid, label);
            prev = p;
        }
    } else {
        // In a divided row the first state's left border separates the caption cell; here that
        // line has to be drawn by itself.
        pen.line(g.AxisX, top, g.AxisX, bottom);
    }
    const float captionX = (g.BlockLeft + g.AxisX) / 2;
    if (scale == 0) {
        FitFigureText(pen.surface(), "相対密度", 8, 0.9f * 10 * pen.scale(), pen.scale());
        pen.centred(captionX, mid, "相対密度");
    } else {
        FitFigureText(pen.surface(), "コンシス", 8, 0.7f * 10 * pen.scale(), pen.scale());
        // The first caption line ends at the row's middle and the second starts there. Both use
        // the size fitted to the first.
        pen.at(pen.X(captionX) - pen.width("コンシス") / 2, pen.Y(mid) - pen.height("コンシス"), "コンシス");
        pen.at(pen.X(captionX) - pen.width("テンシー") / 2, pen.Y(mid), "テンシー");
    }
}

// Mode 2 measures counts against the shared maximum; the other modes use the class's share, so
// 0.25 gives 12.5 mm. Modes 0 and 1 therefore have the same bars and differ only in the axis
// beside them.
float barHeight(const StratumStats& st, int cls, int yAxisMode, float countAxisMax) {
    if (yAxisMode == 2)
        return countAxisMax > 0 ? kPlotHeight * static_cast<float>(at(st.ClassCount, cls)) / countAxisMax : 0.0f;
    return kPlotHeight * at(st.ClassFreq, cls);
}

// Draws LastClass + 1 bars: one between each pair of neighbouring bounds and one for the open
// class above the last bound. With LastClass 10 the last bound lies at 50 mm, so the open class
// fills 50 to 55 mm. Needs a drawable class axis.
void drawBars(FigurePen& pen, const BlockGeometry& g, const StratumStats& st, int mode, int yAxisMode,
              float countAxisMax, Color color) {
    const int K = st.LastClass;
    float p = 0;
    for (int i = 1; i <= K; ++i) {
        const float right = ClassPosition(st, mode, i);
        pen.box(g.AxisX + p, g.AxisY, g.AxisX + right, g.AxisY + barHeight(st, i - 1, yAxisMode, countAxisMax), color);
        p = right;
    }
    pen.box(g.AxisX + ClassPosition(st, mode, K), g.AxisY, g.PlotRight,
            g.AxisY + barHeight(st, K, yAxisMode, countAxisMax), color);
}

void drawLegendAndName(FigurePen& pen, const BlockGeometry& g, const NchiProject& project,
                       const AppSettings& settings, const StratumStats& st, const std::string& name,
                       float countAxisMax, int meanBarWidth) {
    const float K = static_cast<float>(st.LastClass);
    const float modeClass = static_cast<float>(st.ModeClass);
    // r is ModeFreq as a share of the plot height on the axis in use: 0.8 of 20 values on an axis
    // up to 50 gives 0.32.
    float r = st.ModeFreq;
    if (ChoiceOf(project.YAxisMode, 2) == 2)
        r = countAxisMax > 0 ? st.ModeFreq * static_cast<float>(st.Count) / countAxisMax : 0.0f;
    // The legend stands at the right unless a modal bar taller than 60 percent of the plot lies in
    // the upper 40 percent of the classes, where the two would collide.
    const float legendX = (r > 0.6f && modeClass > 0.6f * K) ? g.AxisX + 6 : g.PlotRight - 14;
    const float legendTop = g.PlotTop - 5;

    pen.surface().FontName = kChartFace;
    pen.size(9);
    const std::string format = DecimalFormatOf(settings.FigDcml);
    // The templates are measured but not printed; values are right-aligned to their width, so
    // numbers with different digit counts end at the same place.
    const std::string valueTemplate = std::string("N =000") + format;
    const std::string countTemplate = "N =0000";
    const float wN = pen.width("Ｎ");
    const float lx = pen.X(legendX);
    // Centres the symbol on lx, puts the equals sign one "Ｎ" width to the right of it, and
    // right-aligns the value to the template's end.
    auto legendLine = [&](const std::string& symbol, float top, const std::string& value, const std::string& tmpl) {
        pen.at(lx - pen.width(symbol) / 2, pen.Y(top), symbol);
        pen.at(lx + wN, pen.Y(top), "=");
        pen.at(lx + pen.width(tmpl) - pen.width(value), pen.Y(top), value);
    };
    legendLine("Ｎ", legendTop, formatNumber(st.Mean, format), valueTemplate);
    pen.surface().DrawWidth = meanBarWidth;
    const float barY = pen.Y(legendTop + 0.1f);
    // Goes to the surface directly because lx and wN are already in surface units, which pen.line
    // would scale again. The changed DrawWidth stays set until DrawHistogram restores the bold
    // width.
    pen.surface().Line(lx - wN / 2, barY, lx + wN / 2, barY);
    legendLine(SdSymbolOf(project.StDevMode), legendTop - 3, formatNumber(st.StDev, format), valueTemplate);
    legendLine("ｎ", legendTop - 6, formatNumber(static_cast<float>(st.Count), "0"), countTemplate);
    if (SwitchOn(project.TypicalN))
        legendLine("Nt", legendTop - 9, formatNumber(st.Mean - st.StDev / 2, format), valueTemplate);

    pen.size(10);
    const float nameTop = pen.Y(g.PlotTop) - pen.height(name);
    // The name normally sits centred above the plot. With a modal bar over 90 percent in the
    // middle classes (4 to 6 when LastClass is 10) it starts at the legend's x instead.
    if (st.ModeFreq > 0.9f && 0.35f * K < modeClass && modeClass < 0.65f * K)
        pen.at(lx, nameTop, name);
    else
        pen.at(pen.X((g.AxisX + g.PlotRight) / 2) - pen.width(name) / 2, nameTop, name);
}

}  // namespace

// One stratum with only the density scale and another with only the consistency scale still need
// one row, since a block puts its single scale in the first row. A second row is reserved only
// when one stratum shows both.
int ScaleRowCountOf(const NchiProject& project) {
    bool any = false, both = false;
    for (const StratumSetting& s : project.Strata) {
        any = any || SwitchOn(s.RelDensityScale) || SwitchOn(s.ConsistencyScale);
        both = both || (SwitchOn(s.RelDensityScale) && SwitchOn(s.ConsistencyScale));
    }
    return (any ? 1 : 0) + (both ? 1 : 0);
}

// Widths are device dots, whose size differs between screen and paper, so the preview uses fixed
// values and ignores the settings.
void SetLineWidths(FigureFrame& frame, const AppSettings& settings, FrameTarget target) {
    if (target == FrameTarget::Preview) {
        frame.ThinWidth = 1;
        frame.BoldWidth = 2;
        frame.MeanBarWidth = 1;
    } else {
        frame.ThinWidth = settings.ThinLine;
        frame.BoldWidth = settings.BoldLine;
        frame.MeanBarWidth = 2;
    }
}

namespace {
// Fills what both kinds of frame share; scales, line widths and grid are left to the caller.
// Figure y = 0 ends up PageMargin[1] + 3 mm above the bottom of the printable area.
FigureFrame baseFrame(const NchiProject& project, float w, float h) {
    FigureFrame f;
    f.PrintableWidthMm = w;
    f.PrintableHeightMm = h;
    f.OriginX = project.PageMargin[0];
    f.PageTopY = h - project.PageMargin[1] - 3;
    f.PanY = 0;
    f.ScaleRowCount = ScaleRowCountOf(project);
    f.BlockHeight = BlockHeightFor(f.ScaleRowCount);
    f.FurniturePageWidth = w;
    f.FurnitureLeftMargin = project.PageMargin[0];
    return f;
}
}  // namespace

FigureFrame PlainPageFrame(const NchiProject& project, const AppSettings& settings, float printableWidthMm,
                           float printableHeightMm, float zoom, FrameTarget target) {
    FigureFrame f = baseFrame(project, printableWidthMm, printableHeightMm);
    f.FigureScale = zoom;
    f.PageScale = 1;
    f.FitZoom = zoom;
    SetLineWidths(f, settings, target);
    // The grid comes last because it reads FitZoom, OriginX and the block height from the frame.
    f.Grid = ComputeSlotGrid(project, settings, f);
    return f;
}

FigureFrame PreviewFrame(const NchiProject& project, const AppSettings& settings, float printableWidthMm,
                         float printableHeightMm, float pictureToPaper) {
    FigureFrame f = baseFrame(project, printableWidthMm, printableHeightMm);
    f.FigureScale = pictureToPaper;
    f.PageScale = pictureToPaper;
    // The picture ratio shrinks the paper together with the blocks, so it must not count as zoom
    // when fitting blocks to the page.
    f.FitZoom = 1;
    SetLineWidths(f, settings, FrameTarget::Preview);
    f.Grid = ComputeSlotGrid(project, settings, f);
    return f;
}

// Counts the rows and columns that fit; ReduceMode 1 applies the zoom, so a reduced figure gets
// more blocks. With a margin of 10, height 63, pitch 5 and a 280 mm page, three rows need 219 mm
// and four need 287, so three fit. At half zoom eight fit.
SlotGrid ComputeSlotGrid(const NchiProject& project, const AppSettings& settings, const FigureFrame& frame) {
    const float a = settings.ReduceMode == 1 ? frame.FitZoom : 1.0f;
    const float H = frame.PrintableHeightMm, W = frame.PrintableWidthMm;
    SlotGrid g;
    // A page too small for a single block still gets one row and one column, which keeps SlotCount
    // at 2 or more.
    g.RowsPerPage = 1;
    for (int i = 1; i <= 100; ++i) {
        const float fi = static_cast<float>(i);
        if ((project.PageMargin[1] + frame.BlockHeight * fi + project.HistPitch[0] * (fi - 1) + 10) * a < H)
            g.RowsPerPage = i;
        else
            break;
    }
    g.ColumnsPerPage = 1;
    for (int i = 1; i <= 100; ++i) {
        const float fi = static_cast<float>(i);
        // Starts from OriginX, not from the margin, so recomputing the grid after a horizontal pan
        // can change the column count.
        if ((frame.OriginX + kBlockWidth * fi + project.HistPitch[1] * (fi - 1)) * a < W)
            g.ColumnsPerPage = i;
        else
            break;
    }
    g.SlotCount = g.RowsPerPage * (g.ColumnsPerPage + 1);
    return g;
}

BlockOrigin BlockOriginOf(int slot, const NchiProject& project, const FigureFrame& frame) {
    // Keeps the divisors below at 1 or more.
    const int rows = std::max(1, frame.Grid.RowsPerPage), cols = std::max(1, frame.Grid.ColumnsPerPage);
    const bool across = ChoiceOf(project.DrawDir, 1) == 1;
    // With 3 rows and 2 columns, slot 7 becomes row 3, column 1 when filling across, and row 1,
    // column 2 when filling down; either way it lies outside the fitted grid.
    const int r = across ? slot / cols : slot % rows;
    const int c = across ? slot % cols : slot / rows;
    const float fr = static_cast<float>(r), fc = static_cast<float>(c);
    BlockOrigin o;
    o.x0 = (kBlockWidth + project.HistPitch[1]) * fc;
    // Counts down from the page top to the bottom edge of row r. With PageTopY 267, margin 10,
    // height 63 and pitch 5, row 1 starts at 267 - 10 - 131 = 126.
    o.y0 = frame.PageTopY + frame.PanY - project.PageMargin[1] -
           (frame.BlockHeight * (fr + 1) + project.HistPitch[0] * fr);
    return o;
}

FigureOutcome DrawFigurePage(DrawSurface& surface, const FigureContext& context) {
    const NchiProject& project = context.Project;
    const AppSettings& settings = context.Settings;
    const StatisticsResult& stats = context.Stats;
    // A reference to the caller's frame, so the new Grid and Extents outlast the pass.
    FigureFrame& frame = context.Frame;
    // Extents only grow while blocks are drawn; leftovers from an earlier pass would misplace the
    // title and hide an empty page.
    frame.Extents = FigureExtents{};
    if (context.RecomputeGrid) frame.Grid = ComputeSlotGrid(project, settings, frame);
    if (context.ClearFirst) surface.Cls();
    // The second bound keeps k within the strata array when the grid has more slots. An unnamed
    // stratum leaves its slot blank; later blocks do not move up.
    for (int k = 0; k < frame.Grid.SlotCount && k < kSlotCount; ++k)
        if (!project.Strata[static_cast<size_t>(k)].Name.empty())
            DrawHistogram(surface, project, settings, stats, frame, k, BlockOriginOf(k, project, frame));
    return DrawPageFurniture(surface, project, frame);
}

void DrawHistogram(DrawSurface& surface, const NchiProject& project, const AppSettings& settings,
                   const StatisticsResult& stats, FigureFrame& frame, int stratum, BlockOrigin origin) {
    if (stratum < 0 || stratum >= kSlotCount) return;
    const StratumSetting& set = project.Strata[static_cast<size_t>(stratum)];
    const StratumStats& st = stats.Stats[static_cast<size_t>(stratum)];
    const int mode = ClassModeOf(set);
    const bool drawable = ClassAxisDrawable(st, mode);

    // Set anew for each block, because the furniture of an earlier pass leaves a different origin
    // on the surface.
    setFigureFrame(surface, frame);
    surface.FontName = kChartFace;
    const BlockGeometry g = geometryOf(origin, frame.ScaleRowCount);
    FigureExtents& e = frame.Extents;
    // Widened even for a block that falls off the page. Top is the plot's top edge and does not
    // include the stratum name above it.
    e.Left = std::min(e.Left, g.BlockLeft);
    e.Right = std::max(e.Right, g.PlotRight);
    e.Top = std::max(e.Top, g.PlotTop);
    e.Bottom = std::min(e.Bottom, g.BlockBottom);

    surface.DrawWidth = frame.BoldWidth;
    surface.DrawStyle = 0;
    surface.ForeColor = kBlack;
    FigurePen pen(surface, frame.FigureScale);
    const int yAxisMode = ChoiceOf(project.YAxisMode, 2);
    drawFrequencyAxis(pen, g, yAxisMode, st, stats.CountAxisMax);
    drawClassAxis(pen, g, st, mode, drawable);
    const bool density = SwitchOn(set.RelDensityScale);
    if (density) drawScaleRow(pen, g, 0, g.AxisY - 8, st, mode, drawable);
    // Without a density row the consistency row takes the first place. With both, the rows start 8
    // and 13 mm below the axis.
    if (SwitchOn(set.ConsistencyScale))
        drawScaleRow(pen, g, 1, g.AxisY - 8 - (density ? 5.0f : 0.0f), st, mode, drawable);
    surface.DrawWidth = frame.ThinWidth;
    if (drawable) drawBars(pen, g, st, mode, yAxisMode, stats.CountAxisMax, ColourOf(set.BarColor));
    drawLegendAndName(pen, g, project, settings, st, set.Name, stats.CountAxisMax, frame.MeanBarWidth);
    // The bars are filled and outlined in their own colour over the axes, so both axis lines are
    // drawn again on top.
    surface.DrawWidth = frame.BoldWidth;
    pen.line(g.AxisX, g.AxisY, g.AxisX, g.PlotTop);
    pen.line(g.AxisX, g.AxisY, g.PlotRight, g.AxisY);
}

FigureOutcome DrawPageFurniture(DrawSurface& surface, const NchiProject& project, const FigureFrame& frame) {
    const FigureExtents& e = frame.Extents;
    // Extents stay empty until DrawHistogram has run, so the blocks must be drawn before this
    // call.
    if (e.empty()) return FigureOutcome::NoBlock;

    // title, in the figure frame
    setFigureFrame(surface, frame);
    FigurePen fig(surface, frame.FigureScale);
    surface.FontName = kTitleFace;
    fig.size(12);
    if (!project.FigName.empty()) {
        // Positions 0 to 2 are above the blocks and 3 to 5 below; the remainder by 3 picks left,
        // centre or right. Position 4 is thus below and centred.
        const int pos = ChoiceOf(project.FigNamePos, 5);
        const float top = pos < 3 ? e.Top + 10 : e.Bottom - 5;
        const float w = fig.width(project.FigName);
        float x = fig.X(e.Left);
        if (pos % 3 == 1) x = fig.X((e.Left + e.Right) / 2) - w / 2;
        if (pos % 3 == 2) x = fig.X(e.Right) - w;
        fig.at(x, fig.Y(top), project.FigName);
    }

    // the furniture frame: never zoomed, never panned
    const float ps = frame.PageScale;
    // Replaces the figure frame used for the title. pageX subtracts the same OriginX that
    // ScaleLeft adds back, so a horizontal pan cancels out and page x lands at x × ps.
    surface.ScaleTop = -frame.PageTopY * ps;
    surface.ScaleLeft = -frame.OriginX * ps;
    // page x (mm from the page's left edge) in surface units
    auto pageX = [&](float x) { return (x - frame.OriginX) * ps; };

    surface.FontSize = 8 * ps;
    std::string upTo;
    // Stacks the caption upward one character at a time. A character's top edge is set by the
    // width of the text up to and including it, so with 3 mm characters at scale 1 the first goes
    // to y = -23 and the second to -26.
    for (const std::string& ch : utf8Characters(project.OwnerCaption)) {
        upTo += ch;
        // The width is measured with the upright face; the "@" face is selected just for drawing
        // the turned character.
        surface.FontName = kCaptionFace;
        const float w = surface.TextWidth(upTo);
        surface.CurrentX = pageX(2);
        surface.CurrentY = -20 * ps - w;
        surface.FontName = kVerticalCaptionFace;
        surface.PrintText(ch);
    }

    const float W = frame.FurniturePageWidth, LM = frame.FurnitureLeftMargin;
    // y is a figure height, so larger values move the text up. With W 200 and LM 15, position 1
    // centres the text on 105 mm and position 2 ends it at 195 mm.
    auto placeText = [&](const std::string& text, const std::string& face, float size, int pos, float y) {
        if (text.empty()) return;
        surface.FontName = face;
        surface.FontSize = size * ps;
        const float w = surface.TextWidth(text);
        float x = pageX(LM);
        pos = ChoiceOf(pos, 2);
        if (pos == 1) x = pageX((W + LM - 5) / 2) - w / 2;
        if (pos == 2) x = pageX(W - 5) - w;
        surface.CurrentX = x;
        surface.CurrentY = -y * ps;
        surface.PrintText(text);
    };
    placeText(project.HeaderText, project.HeaderFont, project.HeaderSize, project.HeaderPos,
              frame.PageTopY - 5 + project.HeaderVtune);
    placeText(project.FooterText, project.FooterFont, project.FooterSize, project.FooterPos, 1 + project.FooterVtune);
    return FigureOutcome::Drawn;
}

int ClassModeOf(const StratumSetting& setting) {
    return 2 * ChoiceOf(setting.PitchMode, 1) + ChoiceOf(setting.BarWidthMode, 1);
}

// Guards the divisions and bound lookups in ClassPosition and ValuePosition. Even spacing does not
// divide by the last bound, so mode 2 accepts a last bound of 0.
bool ClassAxisDrawable(const StratumStats& st, int classMode) {
    const int K = st.LastClass;
    if (!st.DivisionProblem.empty() || K < 1 || st.ClassBound.size() < static_cast<size_t>(K) + 1) return false;
    if (classMode == 2) return true;
    const float last = st.ClassBound[static_cast<size_t>(K)];
    return std::isfinite(last) && last != 0;
}

// The factor K / (K + 1) leaves the last part of the axis to the open class. With K = 10 and a
// last bound of 50, the bound 5 lies at 5 mm and the bound 50 at 50 mm.
float ClassPosition(const StratumStats& st, int classMode, int j) {
    const int K = st.LastClass;
    const float k = static_cast<float>(K);
    if (classMode == 2) return static_cast<float>(j) * kPlotWidth / (k + 1);
    return at(st.ClassBound, j) * kPlotWidth * k / (at(st.ClassBound, K) * (k + 1));
}

// Agrees with ClassPosition at the bounds, so scale rows line up with the bars. Mode 2
// interpolates inside the class: with bounds 0, 10, 20, 30, 50 the slots are 11 mm wide and N = 40
// lies at 33 + 11 × 10 / 20 = 38.5 mm. A value above the last bound goes to the plot's right edge.
float ValuePosition(const StratumStats& st, int classMode, float n) {
    const int K = st.LastClass;
    const float k = static_cast<float>(K);
    float p = kPlotWidth;
    if (classMode != 2) {
        p = n * kPlotWidth * k / (at(st.ClassBound, K) * (k + 1));
    } else {
        const float slot = kPlotWidth / (k + 1);
        for (int i = 1; i <= K; ++i) {
            const float lo = at(st.ClassBound, i - 1), hi = at(st.ClassBound, i);
            if (n <= hi) {
                // Two equal bounds would divide by zero; the value then takes the slot's left
                // edge.
                const float span = hi - lo;
                p = static_cast<float>(i - 1) * slot + (span != 0 ? slot * (n - lo) / span : 0.0f);
                break;
            }
        }
    }
    return p > kPlotWidth ? kPlotWidth : p;
}

float CountTickStep(float m) {
    // The negated test catches NaN as well as zero and negative maxima.
    if (!(m > 0)) return 1;
    for (float decade = 1; decade <= 100000; decade *= 10)
        for (float f : {1.0f, 2.0f, 5.0f})
            if (m <= 10 * f * decade) return f * decade;
    return 1000000;
}

float FitFigureText(DrawSurface& surface, const std::string& text, float startSize, float allowedWidth,
                    float figureScale) {
    float size = startSize;
    for (;;) {
        surface.FontSize = size * figureScale;
        if (surface.TextWidth(text) <= allowedWidth) break;
        const float next = size - 0.1f;
        // The floor applies to the nominal size before scaling. Text still too wide near that
        // floor keeps the last size tried and overruns the allowed width.
        if (!(next >= 2.0f)) break;
        size = next;
    }
    return size;
}

}  // namespace nchi
