#include "render/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/analysis/ground_constants.h"
#include "core/analysis/liquefaction.h"
#include "core/model/list_columns.h"
#include "core/formats/nvalue_file.h"
#include "core/region/region_report.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "render/ground_constants_page.h"
#include "render/lab_table_page.h"
#include "render/liquefaction_page.h"
#include "render/xlsx_book.h"

namespace nchi {

namespace {

using xlsx::Book;
using xlsx::PageTexts;
using xlsx::Sheet;
using xlsx::SheetCells;
using xlsx::SideBySide;

struct Formats {
    lxw_format* depth;
    lxw_format* n;
    lxw_format* stats;
    lxw_format* whole;
    lxw_format* one;    // 0.0
    lxw_format* two;    // 0.00
    lxw_format* three;  // 0.000
};

// The number formats of a workbook; the statistics with `decimals` (the
// table's decimals setting).
Formats formatsOf(Book& book, int decimals) {
    return Formats{book.number(list_cells::kDepthFormat),
                   book.number(list_cells::kNFormat),
                   book.number(DecimalFormatOf(decimals)),
                   book.number("0"),
                   book.number("0.0"),
                   book.number("0.00"),
                   book.number("0.000")};
}

// The rows of 一覧: the tests of the named strata, or of every boring.
std::int64_t listRows(const ListOptions& o, const NchiProject& project, const StatisticsResult& stats) {
    std::int64_t total = 0;
    for (size_t s = 0; s < kSlotCount; ++s) {
        if (o.SortType == 1) total += stats.BoringName[s].empty() ? 0 : stats.BoringRows[s];
        else if (!project.Strata[s].Name.empty()) total += static_cast<std::int64_t>(stats.Values[s].size());
    }
    return total;
}

// The rows of データ: every test read, up to the rows read of a file.
std::int64_t dataRows(const ListOptions& o, const StatisticsResult& stats) {
    std::int64_t total = 0;
    for (size_t b = 0; b < kSlotCount; ++b) total += std::min(stats.BoringRows[b], std::max(o.MaxData, 1));
    return total;
}

// The cells of 一覧: those of every list column, in the order by stratum,
// each with its number format.
struct ListCell {
    const ListColumnInfo& column;
    const ListSheetCell& cell;
    lxw_format* format;
};

std::vector<ListCell> listCells(Book& book) {
    std::vector<ListCell> cells;
    for (const int c : DefaultOrderByStratum()) {
        const ListColumnInfo& column = kListColumns[static_cast<size_t>(c)];
        for (const ListSheetCell& cell : column.sheetCells)
            cells.push_back({column, cell, cell.numberFormat ? book.number(cell.numberFormat) : nullptr});
    }
    return cells;
}

// A listed test as 一覧 shows it: with its N as counted in its stratum, also
// by boring, and no N where that is not a number.
ListedTest asCounted(ListedTest test, float counted) {
    test.N = counted;
    test.HasN = std::isfinite(counted) && counted != kNoPenetrationN;
    return test;
}

// 一覧: the tests as the list file lists them.
void listSheet(Sheet& sheet, const std::vector<ListCell>& cells, const ListOptions& o, const NchiProject& project,
               const StatisticsResult& stats, Progress* progress, bool& stopped) {
    std::vector<std::string> headings;
    for (const ListCell& c : cells) headings.emplace_back(c.cell.heading);
    sheet.headings(0, headings);
    sheet.freezeHeader();
    // the N shown as the space-separated list shows it
    const ListTextStyle style{.NType = o.NType, .Comma = false};
    ProgressCounter counter(progress, kSheetList, listRows(o, project, stats));
    lxw_row_t row = 1;
    std::string text;
    auto put = [&](const ListedTest& test) {
        for (lxw_col_t col = 0; const ListCell& c : cells) {
            if (c.cell.number) {
                sheet.number(row, col, c.cell.number(test), c.format);
            } else {
                text.clear();
                c.column.text(text, test, style);
                sheet.text(row, col, text, c.format);
            }
            ++col;
        }
        ++row;
    };
    if (o.SortType != 1) {
        for (size_t s = 0; s < kSlotCount; ++s) {
            const std::string& name = project.Strata[s].Name;
            if (name.empty()) continue;
            for (const StratumValue& v : stats.Values[s]) {
                if (!counter.next()) break;
                put(asCounted(ListedTestOf(v, name), v.N));
            }
        }
    } else {
        for (size_t b = 0; b < kSlotCount; ++b) {
            if (stats.BoringName[b].empty()) continue;
            const auto& tests = stats.Tests[b];
            for (int r = 1; r <= stats.BoringRows[b] && static_cast<size_t>(r) < tests.size(); ++r) {
                if (!counter.next()) break;
                const BoringTest& t = tests[static_cast<size_t>(r)];
                put(asCounted(ListedTestOf(t, stats.BoringName[b]), t.N));
            }
        }
    }
    sheet.filter(std::max<lxw_row_t>(row - 1, 1), static_cast<lxw_col_t>(cells.size() - 1));
    stopped = counter.stopped();
}

// まとめ: the summary of every named stratum. The standard deviation of a
// stratum of one test is 0, as the list text gives it.
void summarySheet(Sheet& sheet, const Formats& f, const NchiProject& project, const StatisticsResult& stats) {
    const std::string sym = SdSymbolOf(project.StDevMode);
    sheet.headings(0, {"地層名", "標本数 ｎ", "最小Ｎ値", "最大Ｎ値", "平均Ｎ値", "標準偏差 " + sym, "変動係数 " + sym + "/Ｎ",
                       "Ｎ−" + sym + "/２"});
    sheet.freezeHeader();
    lxw_row_t row = 1;
    for (size_t s = 0; s < kSlotCount; ++s) {
        const std::string& name = project.Strata[s].Name;
        if (name.empty()) continue;
        const StratumStats& st = stats.Stats[s];
        sheet.text(row, 0, name);
        sheet.number(row, 1, st.Count, f.whole);
        if (st.Count > 0) {
            sheet.number(row, 2, st.Min, f.n);
            sheet.number(row, 3, st.Max, f.n);
            sheet.number(row, 4, st.Mean, f.stats);
            sheet.number(row, 5, st.StDev, f.stats);
            if (st.Mean != 0.0f) sheet.number(row, 6, st.StDev / st.Mean, f.stats);
            sheet.number(row, 7, st.Mean - st.StDev / 2.0f, f.stats);
        }
        ++row;
    }
}

// 度数分布: per stratum with data its name, its classes and a column chart
// beside them, kept on one page.
void classesSheet(Book& book, Sheet& sheet, const Formats& f, const NchiProject& project, const StatisticsResult& stats) {
    if (!sheet.ok()) return;
    sheet.column(5, 1);  // between the table and the chart
    const bool percent = ChoiceOf(project.YAxisMode, 2) == 0;
    // the chart: 480 by 274 pixels, over 14 rows of 20 pixels
    constexpr double kChartWide = 480, kChartHigh = 274;
    constexpr lxw_row_t kChartRows = 14;
    lxw_row_t row = 0;
    for (size_t s = 0; s < kSlotCount; ++s) {
        const StratumSetting& set = project.Strata[s];
        const StratumStats& st = stats.Stats[s];
        if (set.Name.empty() || st.Count < 1 || st.LastClass < 0) continue;
        const lxw_row_t top = row;
        const std::string name = xlsx::cellText(set.Name);
        sheet.across(row, 0, 4, name, book.header());
        ++row;
        for (lxw_col_t c = 0; const char* h : {"階級", "下限", "上限", "度数", "頻度（％）"}) sheet.heading(row, c++, h);
        ++row;
        const lxw_row_t first = row;
        for (int k = 0; k <= st.LastClass; ++k) {
            const auto i = static_cast<size_t>(k);
            const float lo = st.ClassBound[i], hi = st.ClassBound[i + 1];
            const bool open = hi >= kOpenBound;
            const std::string label = numberText(lo) + "～" + (open ? std::string() : numberText(hi));
            sheet.text(row, 0, label);
            sheet.number(row, 1, lo, f.n);
            if (!open) sheet.number(row, 2, hi, f.n);
            sheet.number(row, 3, i < st.ClassCount.size() ? st.ClassCount[i] : 0, f.whole);
            sheet.number(row, 4, i < st.ClassFreq.size() ? 100.0f * st.ClassFreq[i] : 0.0f, f.stats);
            ++row;
        }
        const lxw_row_t last = row - 1;

        lxw_chart* chart = workbook_add_chart(book.get(), LXW_CHART_COLUMN);
        if (chart) {
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_categories(series, kSheetClasses, first, 0, last, 0);
            // The labels are texts: without this the reference is written
            // as one to numbers, since the library reads no cells back from
            // a sheet written row by row.
            if (series && series->categories) series->categories->has_string_cache = LXW_TRUE;
            chart_series_set_values(series, kSheetClasses, first, percent ? 4 : 3, last, percent ? 4 : 3);
            const int32_t c = ColourOf(set.BarColor);
            lxw_chart_fill fill{};
            fill.color = static_cast<lxw_color_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
            chart_series_set_fill(series, &fill);
            lxw_chart_line border{};
            border.color = 0x404040;
            chart_series_set_line(series, &border);
            chart_set_series_gap(chart, 0);
            // The title is the name as a text, which every spreadsheet shows
            // (a reference to the name's cell is left blank by some). The
            // library reads a title beginning with '=' as a formula: such a
            // name is written after an invisible zero-width space.
            const std::string title = !name.empty() && name[0] == '=' ? "\u200B" + name : name;
            chart_title_set_name(chart, title.c_str());
            chart_axis_set_name(chart->x_axis, "Ｎ値");
            chart_axis_set_name(chart->y_axis, percent ? "頻度（％）" : "度数");
            chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
            lxw_chart_options place{};
            place.x_scale = kChartWide / 480.0;
            place.y_scale = kChartHigh / 288.0;
            // a little below the row's top: a page break above the block
            // does not draw the chart's edge at the foot of the page before
            place.y_offset = 4;
            book.note(worksheet_insert_chart_opt(sheet.get(), top, 6, chart, &place));
            sheet.drawing(6, kChartWide);
        }
        row = std::max(row, top + kChartRows);
        sheet.keepTogether(top, row - 1);
        ++row;
    }
}

// 地盤定数: the strata and borings tables of the ground constants, and the
// formulas with their sources under them. The mean and the standard
// deviation are the statistics' single-precision values, as in まとめ; the
// deviation of a stratum of one test is 0, as the list text gives it.
void groundSheet(Book& book, Sheet& sheet, const NchiProject& project, const AppSettings& settings,
                 const StatisticsResult& stats, int decimals) {
    const GroundConstants g = ComputeGroundConstants(project, stats, settings.GroundConstants.DesignN);
    const GroundConstantsTables tables = GroundConstantsTablesOf(decimals);
    SheetCells cells(book, sheet);
    lxw_row_t row = PutTable(cells, 0, tables.strata, g.Strata);
    sheet.keepTogether(0, row - 1);
    ++row;
    const lxw_row_t borings = row;
    row = PutTable(cells, row, tables.borings, g.Borings);
    sheet.keepTogether(borings, row - 1);
    ++row;
    // the formulas and their sources, over the width of the table
    const lxw_row_t notes = row;
    const auto lastCol = static_cast<lxw_col_t>(tables.strata.sheetColumns().size() - 1);
    sheet.across(row++, 0, lastCol, kGroundConstantsTitle, book.wrap());
    for (const std::string& line : GroundConstantsNotes(settings.GroundConstants.DesignN, project.StDevMode))
        sheet.across(row++, 0, lastCol, line, book.wrap());
    sheet.keepTogether(notes, row - 1);
}

// 液状化: the liquefaction check as its CSV gives it, as numbers: a row per
// test with penetration, then a row per boring with PL; the inputs of the
// project and the formulas with their sources under them.
void liquefactionSheet(Book& book, Sheet& sheet, const NchiProject& project, const StatisticsResult& stats) {
    const LiquefactionResult r = ComputeLiquefaction(project, stats);
    const LiquefactionTables& tables = LiquefactionTablesOf();
    SheetCells cells(book, sheet);
    lxw_row_t row = PutTable(cells, 0, tables.tests, LiquefactionTestRows(r));
    sheet.freezeHeader();
    const auto lastCol = static_cast<lxw_col_t>(tables.tests.sheetColumns().size() - 1);
    sheet.filter(std::max<lxw_row_t>(row - 1, 1), lastCol);
    ++row;
    const lxw_row_t borings = row;
    row = PutTable(cells, row, tables.borings, r.Borings);
    sheet.keepTogether(borings, row - 1);
    ++row;
    const lxw_row_t notes = row;
    sheet.across(row++, 0, lastCol, kLiquefactionTitle, book.wrap());
    sheet.across(row++, 0, lastCol, LiquefactionInputsLine(r), book.wrap());
    for (const std::string& line : LiquefactionNotes(r.Code.Edition)) sheet.across(row++, 0, lastCol, line, book.wrap());
    sheet.keepTogether(notes, row - 1);
}

// 土質試験: the laboratory samples as their CSV gives them, as numbers, and
// how Fc is worked out under them.
void labSheet(Book& book, Sheet& sheet, const NchiProject& project, const StatisticsResult& stats) {
    const TableSpec<LabTableRow>& spec = LabTableOf();
    SheetCells cells(book, sheet);
    lxw_row_t row = PutTable(cells, 0, spec, LabTableRows(project, stats));
    sheet.freezeHeader();
    const auto lastCol = static_cast<lxw_col_t>(spec.sheetColumns().size() - 1);
    sheet.filter(std::max<lxw_row_t>(row - 1, 1), lastCol);
    ++row;
    const lxw_row_t notes = row;
    for (const std::string& line : LabTableNotes()) sheet.across(row++, 0, lastCol, line, book.wrap());
    sheet.keepTogether(notes, row - 1);
}

// データ: every test of every boring as read, also those of no stratum.
void dataSheet(Sheet& sheet, const Formats& f, const ListOptions& o, const NchiProject& project,
               const StatisticsResult& stats, Progress* progress, bool& stopped) {
    std::vector<std::string> names = {"孔名", "試験番号", "開始深度 (m)"};
    for (int k = 1; k <= 6; ++k) {
        names.push_back("打撃" + std::to_string(k));
        names.push_back("貫入" + std::to_string(k) + " (cm)");
    }
    for (const char* n : {"打撃回数", "貫入量 (cm)", "換算Ｎ値", "地層"}) names.push_back(n);
    sheet.headings(0, names);
    sheet.freezeHeader();
    ProgressCounter counter(progress, kSheetData, dataRows(o, stats));
    lxw_row_t row = 1;
    for (size_t b = 0; b < kSlotCount && !counter.stopped(); ++b) {
        const std::string& file = project.Borings[b].NFile;
        if (file.empty() || stats.Tests[b].empty()) continue;
        BoringLog log(std::max(o.MaxData, 1));
        if (!ReadNValueFile(file, log).ok()) continue;
        const auto& tests = stats.Tests[b];
        for (int r = 1; r <= log.RowCount && r <= log.maxData(); ++r) {
            if (!counter.next()) break;
            const auto i = static_cast<size_t>(r);
            sheet.text(row, 0, stats.BoringName[b]);
            sheet.number(row, 1, r);
            sheet.number(row, 2, depthDecimal(log.Depth[i]), f.depth);
            int blows = 0, pen = 0;
            for (size_t k = 0; k < 6; ++k) {
                const auto col = static_cast<lxw_col_t>(3 + 2 * k);
                if (log.Blows[i][k] != 0 || log.Pen[i][k] != 0) {
                    sheet.number(row, col, log.Blows[i][k]);
                    sheet.number(row, col + 1, log.Pen[i][k]);
                }
                blows += log.Blows[i][k];
                pen += log.Pen[i][k];
            }
            sheet.number(row, 15, blows);
            sheet.number(row, 16, pen);
            if (i < tests.size()) {
                const BoringTest& t = tests[i];
                if (t.NConv != kNoPenetrationN) sheet.number(row, 17, t.NConv, f.n);
                sheet.text(row, 18, t.Stratum);
            }
            ++row;
        }
    }
    sheet.filter(std::max<lxw_row_t>(row - 1, 1), 18);
    stopped = counter.stopped();
}

}  // namespace

Status WriteWorkbook(const std::string& path, const ListOptions& options, const NchiProject& project,
                     const AppSettings& settings, const StatisticsResult& stats, Progress* progress) {
    // the file is made beside the target and takes its place when complete
    ReplacingFile file(path);
    if (!file.ok()) return Status::failure(path, msg::kCannotCreate);
    const std::string& part = file.temporaryPath();

    lxw_error written = LXW_NO_ERROR;
    bool stopped = false;
    {
        Book book(part);
        if (!book.get()) return Status::failure(path, msg::kCannotCreate);
        book.describe(project.FigName);

        const Formats f = formatsOf(book, options.TabDcml);
        const std::vector<ListCell> cells = listCells(book);
        // the sheets in their order; each is written on its own afterwards
        Sheet list(book, kSheetList), summary(book, kSheetSummary), classes(book, kSheetClasses),
            ground(book, kSheetGround), liquefaction(book, kSheetLiquefaction), lab(book, kSheetLab),
            data(book, kSheetData);
        book.fixStyles();

        SideBySide sides(progress, kStepSheets, kSheetList, listRows(options, project, stats) + dataRows(options, stats));
        bool dataStopped = false, dataFailed = false;
        {
            std::jthread dataThread([&] {
                try {
                    dataSheet(data, f, options, project, stats, &sides, dataStopped);
                } catch (...) {
                    dataFailed = true;
                    sides.stop();
                }
            });
            try {
                listSheet(list, cells, options, project, stats, &sides, stopped);
                if (!stopped) {
                    summarySheet(summary, f, project, stats);
                    classesSheet(book, classes, f, project, stats);
                    groundSheet(book, ground, project, settings, stats, options.TabDcml);
                    liquefactionSheet(book, liquefaction, project, stats);
                    labSheet(book, lab, project, stats);
                }
            } catch (...) {
                sides.stop();  // the other side stops and is waited for on the way out
                throw;
            }
        }
        // every sheet laid out for the screen and the printer
        const PageTexts page = xlsx::pageTextsOf(project);
        for (Sheet* sheet : {&list, &summary, &classes, &ground, &liquefaction, &lab, &data}) sheet->finish(page);
        // a failure on the データ side stopped the other: it is no cancel
        if (dataFailed) book.note(LXW_ERROR_MEMORY_MALLOC_FAILED);
        stopped = !dataFailed && (stopped || dataStopped);
        for (const Sheet* sheet : {&list, &summary, &classes, &ground, &liquefaction, &lab, &data})
            book.note(sheet->error());
        // packing the sheets into the file is one step that cannot be counted
        stopped = stopped || (!dataFailed && !GoOn(progress, "保存", 0, 0));
        if (dataFailed) {
            book.discard();
            written = LXW_ERROR_MEMORY_MALLOC_FAILED;
        } else if (stopped) {
            book.discard();
        } else {
            written = book.close();
            stopped = !GoOn(progress, "保存", 1, 1);
        }
    }
    if (stopped) return Status::failure(path, msg::kCancelled);
    if (written != LXW_NO_ERROR)
        return Status::failure(path, std::string(msg::kCannotCreate) + " (" + lxw_strerror(written) + ")");
    return file.commit();
}

// --- the workbook of a region ------------------------------------------------------

namespace {

// まとめ of a region: each stratum, then 未分類; below them the region's
// files and the layer names counted as 未分類.
void regionSummarySheet(Book& book, Sheet& sheet, const Formats& f, const Region& region,
                        const RegionStatistics& stats, const NchiProject& strata, int decimals) {
    SheetCells cells(book, sheet);
    lxw_row_t row = PutTable(cells, 0, RegionStatsTable(decimals), RegionStatsRows(strata, stats));
    sheet.freezeHeader();

    ++row;
    sheet.text(row, 0, "フォルダ", book.header());
    // over the columns of the figures, which it does not widen
    sheet.across(row++, 1, 12, region.Folder, book.wrap());
    for (const RegionState state : {RegionState::Read, RegionState::Skipped, RegionState::Failed}) {
        sheet.text(row, 0, std::string(RegionStateText(state)) + "（孔）");
        sheet.number(row++, 1, static_cast<double>(region.count(state)), f.whole);
    }
    // files that repeat a boring counted above, and XML files of another kind
    for (const RegionState state : {RegionState::Duplicate, RegionState::Other})
        if (const size_t n = region.count(state); n > 0) {
            sheet.text(row, 0, std::string(RegionStateText(state)) + "（ファイル）");
            sheet.number(row++, 1, static_cast<double>(n), f.whole);
        }
    if (stats.UnclassifiedLayers.empty()) return;
    ++row;
    sheet.text(row, 0, "未分類の層名", book.header());
    sheet.text(row++, 1, "試験数", book.header());
    for (const auto& [layer, tests] : stats.UnclassifiedLayers) {
        sheet.text(row, 0, LayerNameText(region.Layers[layer].Name));
        sheet.number(row++, 1, static_cast<double>(tests), f.whole);
    }
}

// データ of a region: every test with its boring, file and position, a
// sheet of its own for each kRegionDataRowsPerSheet tests.
void regionDataSheets(std::vector<std::unique_ptr<Sheet>>& sheets, const Formats& f, lxw_format* degrees,
                      const Region& region, const RegionStatistics& stats, const NchiProject& strata,
                      Progress* progress, bool& stopped) {
    ProgressCounter counter(progress, kSheetData, static_cast<std::int64_t>(region.Tests.size()));
    const std::vector<std::string> headings = {"孔名", "ファイル", "緯度", "経度", "開始深度 (m)", "中央深度 (m)",
                                               "標高 (m)", "Ｎ値", "層名", "地層名", "備考"};
    lxw_row_t row = 0;
    Sheet* sheet = nullptr;
    size_t next = 0;
    for (const RegionTest& t : region.Tests) {
        if (!counter.next()) break;
        if (!sheet || row > static_cast<lxw_row_t>(kRegionDataRowsPerSheet)) {
            if (sheet) sheet->filter(row - 1, static_cast<lxw_col_t>(headings.size() - 1));
            sheet = sheets[next++].get();
            sheet->headings(0, headings);
            sheet->freezeHeader();
            row = 1;
        }
        const RegionBoring& b = region.Borings[t.Boring];
        sheet->text(row, 0, b.Name);
        sheet->text(row, 1, b.Path);
        if (b.Latitude && b.Longitude) {
            sheet->number(row, 2, *b.Latitude, degrees);
            sheet->number(row, 3, *b.Longitude, degrees);
        }
        sheet->number(row, 4, t.Top, f.depth);
        sheet->number(row, 5, t.Mid, f.depth);
        if (const std::optional<double> e = region.elevationOf(t)) sheet->number(row, 6, depthDecimal(*e), f.depth);
        if (t.N != kNoPenetrationN) sheet->number(row, 7, t.N, f.n);
        else sheet->text(row, 10, "貫入量 0");
        sheet->text(row, 8, region.Layers[t.Layer].Name);
        const int stratum = stats.StratumOfLayer[t.Layer];
        sheet->text(row, 9, stratum >= 0 ? strata.Strata[static_cast<size_t>(stratum)].Name : kUnclassified);
        ++row;
    }
    if (sheet) sheet->filter(std::max<lxw_row_t>(row - 1, 1), static_cast<lxw_col_t>(headings.size() - 1));
    else if (!sheets.empty()) sheets.front()->headings(0, headings);
    stopped = counter.stopped();
}

}  // namespace

Status WriteRegionWorkbook(const std::string& path, const Region& region, const RegionStatistics& stats,
                           const NchiProject& strata, const AppSettings& settings, Progress* progress) {
    ReplacingFile file(path);
    if (!file.ok()) return Status::failure(path, msg::kCannotCreate);
    lxw_error written = LXW_NO_ERROR;
    bool stopped = false;
    {
        Book book(file.temporaryPath());
        if (!book.get()) return Status::failure(path, msg::kCannotCreate);
        book.describe(strata.FigName);

        const Formats f = formatsOf(book, settings.TabDcml);
        lxw_format* degrees = book.number("0.000000");
        Sheet summary(book, kSheetSummary), classes(book, kSheetClasses);
        std::vector<std::unique_ptr<Sheet>> data;
        const size_t dataSheets =
            std::max<size_t>(1, (region.Tests.size() + kRegionDataRowsPerSheet - 1) / kRegionDataRowsPerSheet);
        for (size_t k = 0; k < dataSheets; ++k) {
            const std::string name = k == 0 ? std::string(kSheetData) : std::string(kSheetData) + " (" + std::to_string(k + 1) + ")";
            data.push_back(std::make_unique<Sheet>(book, name.c_str()));
        }
        book.fixStyles();

        regionSummarySheet(book, summary, f, region, stats, strata, settings.TabDcml);
        // the classes as the project's sheet shows them
        StatisticsResult counted;
        counted.Stats = stats.Classes;
        classesSheet(book, classes, f, strata, counted);
        regionDataSheets(data, f, degrees, region, stats, strata, progress, stopped);
        // every sheet laid out for the screen and the printer
        const PageTexts page = xlsx::pageTextsOf(strata);
        summary.finish(page);
        classes.finish(page);
        for (const auto& sheet : data) sheet->finish(page);
        book.note(summary.error());
        book.note(classes.error());
        for (const auto& sheet : data) book.note(sheet->error());
        stopped = stopped || !GoOn(progress, "保存", 0, 0);
        if (stopped) {
            book.discard();
        } else {
            written = book.close();
            stopped = !GoOn(progress, "保存", 1, 1);
        }
    }
    if (stopped) return Status::failure(path, msg::kCancelled);
    if (written != LXW_NO_ERROR)
        return Status::failure(path, std::string(msg::kCannotCreate) + " (" + lxw_strerror(written) + ")");
    return file.commit();
}

}  // namespace nchi
