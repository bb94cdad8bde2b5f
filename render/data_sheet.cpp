/*
 * Turns a project's N-values and their statistics into text rows, spreads these over pages and
 * column pairs, and draws a page at a time. BuildSheet makes the rows first, since their number
 * decides the layout; the drawing functions then take the finished DataSheet and read page bounds,
 * line counts and font scale from its layout. Rows run down one column pair, then down the next.
 * The room for the summary table is reserved as line heights when the pages are counted, and the
 * table is placed from the line count of its page when drawn.
 */
#include "render/data_sheet.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_format.h"

namespace nchi {

namespace {

constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
constexpr const char* kSheetTitle = "地層別のＮ値一覧";
constexpr const char* kNameHeading = "地層名";
constexpr const char* kTextHeading = "Ｎ値　孔番　深度";
// The name column is 20 mm and the text column 40, so text fitted to these limits keeps about 1 mm
// clear on either side.
constexpr float kNameLimit = 18;
constexpr float kTextLimit = 38;

// A mean of zero gives the table's mark instead of a division by zero.
std::string ratioText(float stDev, float mean, const std::string& fmt) {
    return mean == 0.0f ? std::string(fixedTables().MarkNone) : formatNumber(stDev / mean, fmt);
}

void setFont(DrawSurface& s, const char* face, float points, float scale) {
    s.FontName = face;
    s.FontSize = points * scale;
}

// Measures with the surface's current font, so face and size must be set before the call.
void printCentred(DrawSurface& s, const std::string& text, float x, float yCentre) {
    s.CurrentX = x - s.TextWidth(text) / 2;
    s.CurrentY = yCentre - s.TextHeight(text) / 2;
    s.PrintText(text);
}

// The negative origin places table coordinate 0 at the layout's offsets from the page edge; the
// title and page label are then printed at negative y, above the table.
void setTableOrigin(DrawSurface& s, const SheetLayout& L) {
    if (s.ScaleMode() != kScaleMillimetres) s.SetScaleMode(kScaleMillimetres);
    s.ScaleLeft = -L.LeftOffset;
    s.ScaleTop = -L.TopOffset;
}

}  // namespace

int SheetLayout::LinesOnPage(int page) const {
    if (PageCount == 1) return BalancedRows;
    if (page < PageCount) return RowsPerColumn;
    // What is left after the full pages: 130 balanced lines at 50 per column on 3 pages leave 30.
    // When the rows already fit on the earlier pages this is 0 or negative, as 50 - 51 = -1.
    return BalancedRows - RowsPerColumn * (PageCount - 1);
}

SheetLayout ComputeSheetLayout(int rowCount, int summaryLines, float W, float H) {
    SheetLayout L;
    L.SheetRowCount = std::max(rowCount, 0);
    // For W = 190, (190 - 20) / 60 gives 2 pairs, and the 120 mm table is centred with 35 mm at
    // the left.
    L.PairCount = std::max(1, static_cast<int>(std::floor((W - 20.0f) / kSheetPairWidth)));
    L.LeftOffset = std::max(kSheetMinLeftOffset, (W - kSheetPairWidth * static_cast<float>(L.PairCount)) / 2.0f);
    L.RowsPerColumn = std::max(
        1, static_cast<int>(std::floor((H - kSheetTopOffset - kSheetBottomMargin) / kSheetRowHeight)));
    const int C = L.PairCount, R = L.RowsPerColumn;
    // Division rounded up: 205 rows over 2 pairs need 103 lines.
    L.BalancedRows = (L.SheetRowCount + C - 1) / C;
    // Adding 0.999 before floor rounds up: 103 lines at 51 per column are 2.02 pages, so 3. The
    // summary's lines count as if they stood below the balanced columns, so they alone can add a
    // page.
    const double pages = std::floor(static_cast<double>(L.BalancedRows + summaryLines) / R + 0.999);
    L.PageCount = std::max(1, static_cast<int>(pages));
    // A single page shares its rows evenly among the columns; with several pages each is filled to
    // R lines before the next begins.
    const long perPage = static_cast<long>(L.PageCount == 1 ? L.BalancedRows : R) * C;
    for (int p = 1; p <= L.PageCount; ++p) {
        L.FirstRow.push_back(static_cast<int>(1 + (p - 1) * perPage));
        // A page holding just the summary gets an empty range: 100 rows at 102 per page give page
        // 2 the rows 103 to 100, which a loop from first to last skips.
        L.LastRow.push_back(static_cast<int>(std::min<long>(L.SheetRowCount, p * perPage)));
    }
    L.CurrentPage = 1;
    L.PageLabel = PageLabelOf(1, L.PageCount);
    return L;
}

std::string PageLabelOf(int page, int pageCount) {
    std::string label = "(";
    label += std::to_string(page);
    label += '/';
    label += std::to_string(pageCount);
    label += ')';
    return label;
}

// Strata and statistics share the slot index. A slot without a name is skipped along with its
// values, while a named stratum without values still gets its statistics rows.
std::vector<SheetRow> BuildSheetRows(const NchiProject& project, const StatisticsResult& stats,
                                     const ListOptions& o) {
    const FixedTables& ft = fixedTables();
    const std::string sym = SdSymbolOf(o.StDevMode);
    const std::string fmt = DecimalFormatOf(o.TabDcml);
    std::vector<SheetRow> rows;
    for (size_t s = 0; s < kSlotCount; ++s) {
        const std::string& name = project.Strata[s].Name;
        if (name.empty()) continue;
        const StratumStats& st = stats.Stats[s];
        for (const StratumValue& v : stats.Values[s]) {
            std::string text = formatNumber(v.N, "0.0") + " " + v.Boring + " " + formatNumber(v.Top, "0.00") + "～";
            if (o.ExpMaxMin) {
                // Exact comparison, so every value tied at an extreme is marked, and a value that
                // is both minimum and maximum gets both marks.
                if (v.N == st.Min) text += ft.MarkDown;
                if (v.N == st.Max) text += ft.MarkUp;
            }
            rows.push_back({name, std::move(text)});
        }
        auto add = [&](std::string text) { rows.push_back({name, std::move(text)}); };
        add("データ数 ｎ= " + std::to_string(st.Count));
        if (o.ExpMaxMin) {
            add("最小Ｎ値 Ｎmin=" + formatNumber(st.Min, "0.0"));
            add("最大Ｎ値 Ｎmax=" + formatNumber(st.Max, "0.0"));
        }
        add("平均Ｎ値 Ｎ= " + formatNumber(st.Mean, fmt));
        add("標準偏差 " + sym + "= " + formatNumber(st.StDev, fmt));
        if (o.ExpVcoef) add(sym + "/Ｎ = " + ratioText(st.StDev, st.Mean, fmt));
        // With a mean of 10 and a deviation of 4 this is 8.
        if (o.TypicalN) add("Ｎ-" + sym + "/2 = " + formatNumber(st.Mean - st.StDev / 2.0f, fmt));
    }
    return rows;
}

DataSheet BuildSheet(const NchiProject& project, const StatisticsResult& stats, const ListOptions& options,
                     float W, float H) {
    DataSheet sheet;
    sheet.Options = options;
    sheet.Labels = SummaryLabels(options.StDevMode);
    sheet.Rows = BuildSheetRows(project, stats, options);
    for (size_t s = 0; s < kSlotCount; ++s) {
        const std::string& name = project.Strata[s].Name;
        if (name.empty()) continue;
        const StratumStats& st = stats.Stats[s];
        // Filled whether or not the summary is wanted; ExpSummary decides about its room and its
        // drawing.
        sheet.Summary.push_back({name, st.Count, st.Min, st.Max, st.Mean, st.StDev});
    }
    const int named = static_cast<int>(sheet.Summary.size());
    // One line per named stratum and four more. DrawSummaryTable sets its own spacing, so a change
    // to the table's height there has to be matched here.
    const int summaryLines = options.ExpSummary ? named + 4 : 0;
    sheet.Layout = ComputeSheetLayout(static_cast<int>(sheet.Rows.size()), summaryLines, W, H);
    return sheet;
}

DataSheet BuildSheet(const NchiProject& project, const AppSettings& settings, float W, float H) {
    const StatisticsResult stats = RunStatistics(project, settings.MaxData);
    return BuildSheet(project, stats, ListOptionsFrom(settings, project), W, H);
}

// Changes the size and not the face, so the caller sets FontName first. When nothing fits, the
// last size tried stays set.
void FitFontSize(DrawSurface& s, const std::string& text, float limit, float fontScale) {
    float size = 10.0f;
    for (;;) {
        s.FontSize = size * fontScale;
        if (s.TextWidth(text) < limit) return;
        size -= 0.1f;
        if (size < 4.0f) return;
    }
}

void DrawSheetPage(DrawSurface& s, const DataSheet& sheet, int page) {
    const SheetLayout& L = sheet.Layout;
    const float scale = L.SheetFontScale;
    setTableOrigin(s, L);
    const int Rp = L.LinesOnPage(page);
    // Guards the division by Rp and the indexing of FirstRow and LastRow below. A page with just
    // the summary leaves here with the origin set but no title or page label drawn.
    if (Rp <= 0 || page < 1 || page > L.PageCount) return;
    const int C = L.PairCount;
    const float H = kSheetRowHeight;
    const float right = kSheetPairWidth * static_cast<float>(C);
    const float bottom = H + H * static_cast<float>(Rp);
    s.ForeColor = kBlack;
    s.DrawStyle = 0;

    // heading line
    for (int c = 1; c <= C; ++c) {
        const float left = kSheetPairWidth * static_cast<float>(c - 1);
        setFont(s, kMincho, 10, scale);
        printCentred(s, kNameHeading, left + 10, H / 2);
        s.FontName = kMincho;
        FitFontSize(s, kTextHeading, kTextLimit, scale);
        // This is left + 40, the middle of the text column that runs from 20 to 60 mm, the same
        // centre as the rows below.
        printCentred(s, kTextHeading, left + kSheetPairWidth - 20, H / 2);
    }

    // title and page label
    setFont(s, kMincho, 16, scale);
    s.CurrentX = right / 2 - s.TextWidth(kSheetTitle) / 2;
    s.CurrentY = -5 - s.TextHeight(kSheetTitle);
    s.PrintText(kSheetTitle);
    const std::string label = PageLabelOf(page, L.PageCount);
    setFont(s, kGothic, 10, scale);
    s.CurrentX = right - 5 - s.TextWidth(label);
    s.CurrentY = -1 - s.TextHeight(label);
    s.PrintText(label);

    // data rows
    s.FontName = kGothic;
    const int first = L.FirstRow[static_cast<size_t>(page - 1)];
    const int last = L.LastRow[static_cast<size_t>(page - 1)];
    for (int row = first; row <= last; ++row) {
        const int k = row - first;
        const int j = k / Rp, line = k % Rp;
        // Rows are numbered from 1 in the layout but from 0 in the vector, so the layout must have
        // been computed for this very list.
        const SheetRow& r = sheet.Rows[static_cast<size_t>(row - 1)];
        const float yc = H + (static_cast<float>(line) + 0.5f) * H;
        const float left = kSheetPairWidth * static_cast<float>(j);
        FitFontSize(s, r.StratumName, kNameLimit, scale);
        printCentred(s, r.StratumName, left + 10, yc);
        FitFontSize(s, r.Text, kTextLimit, scale);
        printCentred(s, r.Text, left + 40, yc);
    }

    // thick lines
    s.DrawWidth = L.ThickWidth;
    s.Line(0, 0, right, 0);
    s.Line(0, H, right, H);
    s.Line(0, bottom, right, bottom);
    s.Line(0, 0, 0, bottom);
    for (int c = 1; c <= C; ++c) {
        const float x = kSheetPairWidth * static_cast<float>(c);
        s.Line(x, 0, x, bottom);
    }

    // thin lines
    s.DrawWidth = L.ThinWidth;
    for (int c = 1; c <= C; ++c) {
        const float x = kSheetPairWidth * static_cast<float>(c - 1) + kSheetNameWidth;
        s.Line(x, 0, x, bottom);
    }
    // Stops one short of Rp, as the thick bottom line closes the last row.
    for (int i = 1; i <= Rp - 1; ++i) {
        const float y = H + H * static_cast<float>(i);
        s.Line(0, y, right, y);
    }

    // owner caption
    setFont(s, kPGothic, 8, scale);
    s.CurrentX = right - 10 - s.TextWidth(sheet.Options.OwnerCaption);
    s.CurrentY = bottom + 1;
    s.PrintText(sheet.Options.OwnerCaption);
}

// Sets origin, colour and fonts itself, so it does not depend on the data table having been drawn
// before it.
void DrawSummaryTable(DrawSurface& s, const DataSheet& sheet, int page) {
    const SheetLayout& L = sheet.Layout;
    const float scale = L.SheetFontScale;
    setTableOrigin(s, L);
    s.ForeColor = kBlack;
    s.DrawStyle = 0;
    const int Rp = L.LinesOnPage(page);
    const float H = kSheetRowHeight;
    // Eight equal columns: two pairs give 120 mm, so 15 mm a column and 13 for its text.
    const float w = std::min(180.0f, kSheetPairWidth * static_cast<float>(L.PairCount));
    const float cw = w / 8;
    const float limit = cw - 2;
    const int named = static_cast<int>(sheet.Summary.size());
    // alone on its page, the table takes the place of the data table
    const float yT = Rp > 0 ? H + H * static_cast<float>(Rp + 3) : 0.0f;
    const float yH = yT + 9;
    const float yB = yH + H * static_cast<float>(named);
    const auto& lab = sheet.Labels;
    auto centre = [&](int k) { return (static_cast<float>(k) - 0.5f) * cw; };  // column k = 1..8

    setFont(s, kMincho, 10, scale);
    s.CurrentX = w / 2 - s.TextWidth(lab[0]) / 2;
    s.CurrentY = yT - 2 - s.TextHeight(lab[0]);
    s.PrintText(lab[0]);

    s.FontName = kMincho;
    for (int k = 1; k <= 8; ++k) {
        const std::string& top = lab[static_cast<size_t>(k)];
        // Each heading has two lines, taken from labels 1 to 8 and 11 to 18; label 0 is the title.
        const std::string& second = lab[static_cast<size_t>(10 + k)];
        FitFontSize(s, top, limit, scale);
        printCentred(s, top, centre(k), yT + 2.7f);
        FitFontSize(s, second, limit, scale);
        printCentred(s, second, centre(k), yT + 6.3f);
    }

    const std::string fmt = DecimalFormatOf(sheet.Options.TabDcml);
    // Widest expected figure per column, used to line the figures up; the first is empty because
    // that column holds the name.
    const std::string samples[8] = {"", "00", "000.0", "000.0", "00" + fmt, "00" + fmt, "0" + fmt, "00" + fmt};
    s.FontName = kGothic;
    for (int k = 0; k < named; ++k) {
        const SummaryEntry& e = sheet.Summary[static_cast<size_t>(k)];
        const float yc = yH + (static_cast<float>(k) + 0.5f) * H;
        FitFontSize(s, e.Name, limit, scale);
        printCentred(s, e.Name, centre(1), yc);
        // Fitting the name has changed the size. Fitting a fixed sample instead of the values
        // gives the figures one size in every row.
        FitFontSize(s, "00" + fmt, limit, scale);
        const std::string values[8] = {
            std::string(),
            std::to_string(e.Count),
            formatNumber(e.Min, "0.0"),
            formatNumber(e.Max, "0.0"),
            formatNumber(e.Mean, fmt),
            formatNumber(e.StDev, fmt),
            e.Mean == 0.0f ? std::string(fixedTables().MarkNone) + " " : formatNumber(e.StDev / e.Mean, fmt),
            formatNumber(e.Mean - e.StDev / 2.0f, fmt),
        };
        for (int c = 2; c <= 8; ++c) {
            const std::string& v = values[c - 1];
            // Figures are right-aligned to the end of a sample centred in the column: with a
            // centre at 37.5 and a sample 8 mm wide, they end at 41.5.
            const float end = centre(c) + s.TextWidth(samples[c - 1]) / 2;
            s.CurrentX = end - s.TextWidth(v);
            s.CurrentY = yc - s.TextHeight(v) / 2;
            s.PrintText(v);
        }
    }

    s.DrawWidth = L.ThickWidth;
    s.Line(0, yT, w, yT);
    s.Line(0, yB, w, yB);
    s.Line(0, yT, 0, yB);
    s.Line(w, yT, w, yB);
    s.DrawWidth = L.ThinWidth;
    for (int k = 1; k <= 7; ++k) s.Line(cw * static_cast<float>(k), yT, cw * static_cast<float>(k), yB);
    // Starts at 0 to draw the line between the headings and the first stratum.
    for (int i = 0; i < named; ++i) {
        const float y = yH + H * static_cast<float>(i);
        s.Line(0, y, w, y);
    }
}

void DrawSheetPageWithSummary(DrawSurface& s, const DataSheet& sheet, int page) {
    DrawSheetPage(s, sheet, page);
    // The summary needs no check for a page without rows: DrawSheetPage has then drawn nothing,
    // and the table moves to the top.
    if (page == sheet.Layout.PageCount && sheet.Options.ExpSummary) DrawSummaryTable(s, sheet, page);
}

}  // namespace nchi
