// The data sheet: all N-values grouped by stratum ("地層別のＮ値一覧") with
// the statistics rows of every stratum, split over pages and column pairs,
// and the summary table ("地層別Ｎ値のまとめ") on the last page.
//
// All lengths are millimetres of the printed page, font sizes points. A
// page is drawn in table coordinates: x to the right of the table's left
// edge, y downward from the table's top line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/model/app_settings.h"
#include "core/model/list_options.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "render/draw_surface.h"

namespace nchi {

inline constexpr float kSheetPairWidth = 60;   // name column 20 + text column 40
inline constexpr float kSheetNameWidth = 20;
inline constexpr float kSheetTopOffset = 32;
inline constexpr float kSheetBottomMargin = 15;
inline constexpr float kSheetRowHeight = 4.5f;
inline constexpr float kSheetMinLeftOffset = 15;

struct SheetRow {
    std::string StratumName;
    std::string Text;
};

struct SheetLayout {
    int PairCount = 1;           // column pairs across the page (C)
    float LeftOffset = kSheetMinLeftOffset;
    float TopOffset = kSheetTopOffset;
    float RowHeight = kSheetRowHeight;
    int RowsPerColumn = 1;       // lines per column of a full page (R)
    int BalancedRows = 0;        // lines per column when all rows share one page (B)
    int SheetRowCount = 0;
    int PageCount = 0;
    std::vector<int> FirstRow;   // [p - 1]: first row (from 1) of page p
    std::vector<int> LastRow;    // [p - 1]: last row of page p
    int CurrentPage = 1;
    std::string PageLabel;       // of CurrentPage
    float SheetFontScale = 1;    // multiplies every nominal font size
    int ThinWidth = 1;
    int ThickWidth = 1;

    // Lines per column of page p (0 or less when the page carries only
    // the summary table).
    int LinesOnPage(int page) const;
};

// Pages and columns for a number of rows on a printable area of W x H mm.
// `summaryLines` is the number of line heights kept free for the summary
// table (0 without it). A page narrower than one column pair or lower than
// one line still gets one pair and one line per column.
SheetLayout ComputeSheetLayout(int rowCount, int summaryLines, float printableWidth, float printableHeight);

// "(" + page + "/" + pages + ")"
std::string PageLabelOf(int page, int pageCount);

// One line of the summary table.
struct SummaryEntry {
    std::string Name;
    int Count = 0;
    float Min = 0, Max = 0, Mean = 0, StDev = 0;
};

struct DataSheet {
    ListOptions Options;
    std::array<std::string, 19> Labels;  // SummaryLabels for the deviation mode
    std::vector<SheetRow> Rows;
    std::vector<SummaryEntry> Summary;   // named strata in slot order
    SheetLayout Layout;
};

// The rows of the sheet from a statistics run of the project.
std::vector<SheetRow> BuildSheetRows(const NchiProject& project, const StatisticsResult& stats,
                                     const ListOptions& options);

// Builds the rows and the layout for a printable area; CurrentPage is 1.
DataSheet BuildSheet(const NchiProject& project, const StatisticsResult& stats, const ListOptions& options,
                     float printableWidth, float printableHeight);
// Same after a statistics run of the project.
DataSheet BuildSheet(const NchiProject& project, const AppSettings& settings, float printableWidth,
                     float printableHeight);

// Sets the surface's FontSize to the largest of 10, 9.9, ... 4.1 points
// (times fontScale) at which the text is narrower than the limit; 4.1 when
// none is.
void FitFontSize(DrawSurface& surface, const std::string& text, float limit, float fontScale);

// Draws page p (1 ... PageCount) with the layout's font scale and widths.
void DrawSheetPage(DrawSurface& surface, const DataSheet& sheet, int page);
// Draws the summary table below the data table of page p (called for the
// last page when ExpSummary is on).
void DrawSummaryTable(DrawSurface& surface, const DataSheet& sheet, int page);
// Draws page p and, on the last page with ExpSummary on, the summary table.
void DrawSheetPageWithSummary(DrawSurface& surface, const DataSheet& sheet, int page);

}  // namespace nchi
