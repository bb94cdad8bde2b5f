#include "render/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/ground_constants.h"
#include "core/list_columns.h"
#include "core/nvalue_file.h"
#include "core/region_report.h"
#include "core/text.h"

#ifndef NCHI_VERSION
#define NCHI_VERSION "1.0.0"
#endif

namespace nchi {

namespace {

constexpr const char* kApplication = "Ｎ値統計処理システム " NCHI_VERSION;
// The most characters a cell's text may hold.
constexpr size_t kLongestCellText = 32767;

// A text as a cell may hold it: no control characters but tab and line
// feed (they would break the file's XML), at most the cell's length.
std::string cellText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n') continue;
        if (u == 0x7F) continue;
        out += c;
    }
    if (out.size() > kLongestCellText) {
        size_t cut = kLongestCellText;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// The number pattern of the program as Excel's number format.
std::string excelFormat(std::string_view pattern) {
    std::string f(pattern);
    const size_t e = f.find("E-");
    if (e != std::string::npos) f.replace(e, 2, "E+");
    return f;
}

class Book {
public:
    explicit Book(const std::string& path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // rows are written in order, one at a time
        book_ = workbook_new_opt(path.c_str(), &options);
        if (book_) {
            header_ = workbook_add_format(book_);
            format_set_bold(header_);
            format_set_text_wrap(header_);
            format_set_align(header_, LXW_ALIGN_CENTER);
            format_set_align(header_, LXW_ALIGN_VERTICAL_CENTER);
            format_set_bg_color(header_, 0xE8EEF6);
            format_set_border(header_, LXW_BORDER_THIN);
        }
    }
    ~Book() {
        if (book_) workbook_close(book_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    bool ok() const { return book_ != nullptr && error_ == LXW_NO_ERROR; }
    lxw_workbook* get() { return book_; }

    // Closes the file; the error of the first failure on the way, if any.
    lxw_error close() {
        const lxw_error e = workbook_close(book_);
        book_ = nullptr;
        return error_ != LXW_NO_ERROR ? error_ : e;
    }
    // Drops everything written so far without packing it into the file.
    void discard() {
        lxw_workbook_free(book_);
        book_ = nullptr;
    }
    void note(lxw_error e) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    // Adds a sheet. Its rows go to a temporary file of its own, through a
    // buffer of a megabyte rather than the usual few kilobytes: a large
    // sheet takes a few hundred system calls instead of a hundred thousand.
    lxw_worksheet* addSheet(const char* name) {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name);
        if (sheet && sheet->optimize_tmpfile) {
            constexpr size_t kBuffer = size_t{1} << 20;
            buffers_.push_back(std::make_unique<char[]>(kBuffer));
            setvbuf(sheet->optimize_tmpfile, buffers_.back().get(), _IOFBF, kBuffer);
        }
        return sheet;
    }

    lxw_format* header() { return header_; }
    // Gives every format made so far its style number now. A format takes
    // it, in the workbook's shared table, when a cell first uses it; fixed
    // beforehand, sheets written on threads of their own only read it.
    void fixStyles() {
        if (header_) lxw_format_get_xf_index(header_);
        for (auto& [p, f] : numberFormats_) lxw_format_get_xf_index(f);
    }
    // A number format, made once.
    lxw_format* number(const std::string& pattern) {
        for (auto& [p, f] : numberFormats_)
            if (p == pattern) return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, pattern.c_str());
        numberFormats_.emplace_back(pattern, f);
        return f;
    }

private:
    lxw_workbook* book_ = nullptr;
    // the buffers of the sheets' files: freed after the workbook
    std::vector<std::unique_ptr<char[]>> buffers_;
    lxw_format* header_ = nullptr;
    lxw_error error_ = LXW_NO_ERROR;
    std::vector<std::pair<std::string, lxw_format*>> numberFormats_;
};

// Writes the cells of one sheet row by row. A sheet is written by one
// thread at a time; it keeps the first failure on it.
class Sheet {
public:
    Sheet(Book& book, const char* name) : book_(book), sheet_(book.addSheet(name)) {
        if (!sheet_) error_ = LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    bool ok() const { return sheet_ != nullptr; }
    lxw_worksheet* get() { return sheet_; }
    lxw_error error() const { return error_; }
    void note(lxw_error e) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    void text(lxw_row_t row, lxw_col_t col, std::string_view t, lxw_format* format = nullptr) {
        if (!sheet_) return;
        const std::string s = cellText(t);
        if (s.empty()) {
            if (format) note(worksheet_write_blank(sheet_, row, col, format));
            return;
        }
        note(worksheet_write_string(sheet_, row, col, s.c_str(), format));
    }
    // A finite number; anything else leaves the cell empty. A float is
    // written as the decimal it reads as.
    void number(lxw_row_t row, lxw_col_t col, double v, lxw_format* format = nullptr) {
        if (!sheet_ || !std::isfinite(v)) return;
        note(worksheet_write_number(sheet_, row, col, v, format));
    }
    void number(lxw_row_t row, lxw_col_t col, float v, lxw_format* format = nullptr) {
        number(row, col, decimalOf(v), format);
    }
    void number(lxw_row_t row, lxw_col_t col, int v, lxw_format* format = nullptr) {
        number(row, col, static_cast<double>(v), format);
    }
    void number(lxw_row_t row, lxw_col_t col, const std::optional<double>& v, lxw_format* format = nullptr) {
        if (v) number(row, col, *v, format);
    }
    // The heading row, its columns as wide as the headings (CP932 bytes)
    // or `least`.
    void headings(lxw_row_t row, const std::vector<std::string>& names, int least = 8) {
        for (size_t c = 0; c < names.size(); ++c) {
            text(row, static_cast<lxw_col_t>(c), names[c], book_.header());
            const double width = std::max(least, cp932Width(names[c]) + 2);
            if (sheet_) worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
        }
    }
    void freezeHeader() {
        if (sheet_) worksheet_freeze_panes(sheet_, 1, 0);
    }
    void filter(lxw_row_t lastRow, lxw_col_t lastCol) {
        if (sheet_) note(worksheet_autofilter(sheet_, 0, 0, lastRow, lastCol));
    }

private:
    Book& book_;
    lxw_worksheet* sheet_;
    lxw_error error_ = LXW_NO_ERROR;
};

struct Formats {
    lxw_format* depth;
    lxw_format* n;
    lxw_format* stats;
    lxw_format* whole;
};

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

// まとめ: the summary of every named stratum.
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

// 度数分布: per stratum with data its classes and a column chart beside them.
void classesSheet(Book& book, Sheet& sheet, const Formats& f, const NchiProject& project, const StatisticsResult& stats) {
    if (!sheet.ok()) return;
    worksheet_set_column(sheet.get(), 0, 0, 14, nullptr);
    worksheet_set_column(sheet.get(), 1, 4, 10, nullptr);
    const bool percent = ChoiceOf(project.YAxisMode, 2) == 0;
    lxw_row_t row = 0;
    constexpr lxw_row_t kChartRows = 16;
    for (size_t s = 0; s < kSlotCount; ++s) {
        const StratumSetting& set = project.Strata[s];
        const StratumStats& st = stats.Stats[s];
        if (set.Name.empty() || st.Count < 1 || st.LastClass < 0) continue;
        const lxw_row_t top = row;
        sheet.text(row, 0, set.Name, book.header());
        ++row;
        for (lxw_col_t c = 0; const char* h : {"階級", "下限", "上限", "度数", "頻度（％）"})
            sheet.text(row, c++, h, book.header());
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
            sheet.number(row, 4, i < st.ClassFreq.size() ? 100.0 * decimalOf(st.ClassFreq[i]) : 0.0, f.stats);
            ++row;
        }
        const lxw_row_t last = row - 1;

        lxw_chart* chart = workbook_add_chart(book.get(), LXW_CHART_COLUMN);
        if (chart) {
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_categories(series, kSheetClasses, first, 0, last, 0);
            chart_series_set_values(series, kSheetClasses, first, percent ? 4 : 3, last, percent ? 4 : 3);
            const int32_t c = ColourOf(set.BarColor);
            lxw_chart_fill fill{};
            fill.color = static_cast<lxw_color_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
            chart_series_set_fill(series, &fill);
            lxw_chart_line border{};
            border.color = 0x404040;
            chart_series_set_line(series, &border);
            chart_set_series_gap(chart, 0);
            // the title is the stratum's name cell: a name is never read as a formula
            chart_title_set_name_range(chart, kSheetClasses, top, 0);
            chart_axis_set_name(chart->x_axis, "Ｎ値");
            chart_axis_set_name(chart->y_axis, percent ? "頻度（％）" : "度数");
            chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
            lxw_chart_options place{};
            place.x_scale = 1.0;
            place.y_scale = 0.95;
            book.note(worksheet_insert_chart_opt(sheet.get(), top, 6, chart, &place));
        }
        row = std::max(row, top + kChartRows) + 1;
    }
}

// 地盤定数: the strata and borings tables of the ground constants.
void groundSheet(Book& book, Sheet& sheet, const Formats& f, const NchiProject& project, const AppSettings& settings,
                 const StatisticsResult& stats) {
    const GroundConstants g = ComputeGroundConstants(project, stats, settings.GroundConstants.DesignN);
    sheet.headings(0, {"地層名", "土質", "標本数", "平均Ｎ値", "標準偏差", "設計用Ｎ値", "φ道路橋(度)", "φ大崎(度)",
                       "qu(kN/m2)", "c(kN/m2)", "E0(kN/m2)", "Vs(m/s)"});
    lxw_format* one = book.number("0.0");
    lxw_row_t row = 1;
    for (const StratumConstants& s : g.Strata) {
        sheet.text(row, 0, s.Name);
        sheet.text(row, 1, SoilKindText(s.Kind.Kind));
        sheet.number(row, 2, s.Count, f.whole);
        sheet.number(row, 3, s.Mean, f.stats);
        if (s.Count > 1) sheet.number(row, 4, s.StDev, f.stats);
        sheet.number(row, 5, s.DesignN, f.stats);
        sheet.number(row, 6, s.PhiRoad, one);
        sheet.number(row, 7, s.PhiOsaki, one);
        sheet.number(row, 8, s.Qu, one);
        sheet.number(row, 9, s.C, one);
        sheet.number(row, 10, s.E0, f.whole);
        sheet.number(row, 11, s.Vs, f.whole);
        ++row;
    }
    ++row;
    for (lxw_col_t c = 0; const char* h : {"孔名", "基盤面深度(m)", "TG(s)", "地盤種別", "備考"})
        sheet.text(row, c++, h, book.header());
    ++row;
    lxw_format* two = book.number("0.00");
    lxw_format* three = book.number("0.000");
    for (const BoringGroundType& b : g.Borings) {
        sheet.text(row, 0, b.Boring);
        if (b.HasResult) {
            sheet.number(row, 1, b.BaseDepth, two);
            sheet.number(row, 2, b.TG, three);
            sheet.text(row, 3, b.Type);
        }
        sheet.text(row, 4, b.Note);
        ++row;
    }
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
    sheet.headings(0, names, 7);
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

// 一覧 and データ, the two long sheets, are written side by side, each on a
// thread of its own, and report to the caller's progress as one step with
// their rows together. A stop asked for there, or a failure on either
// side, stops both.
class SideBySide final : public Progress {
public:
    SideBySide(Progress* to, std::int64_t total) : to_(to), total_(total) {}
    bool report(std::string_view step, std::int64_t done, std::int64_t) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        (step == kSheetList ? list_ : data_) = done;
        if (!stopped_ && !GoOn(to_, kStepSheets, list_ + data_, total_)) stopped_ = true;
        return !stopped_;
    }
    void stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }

private:
    Progress* to_;
    std::int64_t total_;
    std::mutex mutex_;
    std::int64_t list_ = 0, data_ = 0;
    bool stopped_ = false;
};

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
        const std::string title = cellText(project.FigName);
        const std::string application = kApplication;
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.c_str());
        properties.comments = const_cast<char*>(application.c_str());
        book.note(workbook_set_properties(book.get(), &properties));
        book.note(workbook_set_custom_property_string(book.get(), "作成プログラム", application.c_str()));

        const Formats f{book.number(list_cells::kDepthFormat), book.number(list_cells::kNFormat),
                        book.number(excelFormat(DecimalFormatOf(options.TabDcml))), book.number("0")};
        const std::vector<ListCell> cells = listCells(book);
        // the sheets in their order; each is written on its own afterwards
        Sheet list(book, kSheetList), summary(book, kSheetSummary), classes(book, kSheetClasses),
            ground(book, kSheetGround), data(book, kSheetData);
        book.fixStyles();

        SideBySide sides(progress, listRows(options, project, stats) + dataRows(options, stats));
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
                    groundSheet(book, ground, f, project, settings, stats);
                }
            } catch (...) {
                sides.stop();  // the other side stops and is waited for on the way out
                throw;
            }
        }
        // a failure on the データ side stopped the other: it is no cancel
        if (dataFailed) book.note(LXW_ERROR_MEMORY_MALLOC_FAILED);
        stopped = !dataFailed && (stopped || dataStopped);
        for (const Sheet* sheet : {&list, &summary, &classes, &ground, &data}) book.note(sheet->error());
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
                        const RegionStatistics& stats, const NchiProject& strata) {
    sheet.headings(0, {"地層名", "孔数", "試験数", "最小Ｎ値", "最大Ｎ値", "平均Ｎ値", "標準偏差 ｓ", "変動係数 ｓ/Ｎ",
                       "Ｎ−ｓ/２", "上端深度 (m)", "下端深度 (m)", "上端標高 (m)", "下端標高 (m)"});
    sheet.freezeHeader();
    lxw_row_t row = 1;
    auto put = [&](const std::string& name, const RegionStratumStats& s) {
        sheet.text(row, 0, name);
        sheet.number(row, 1, static_cast<double>(s.Borings), f.whole);
        sheet.number(row, 2, static_cast<double>(s.Tests), f.whole);
        if (s.Tests > 0) {
            sheet.number(row, 3, s.Min, f.n);
            sheet.number(row, 4, s.Max, f.n);
            sheet.number(row, 5, s.mean(), f.stats);
            const std::optional<double> sd = s.stDev();
            sheet.number(row, 6, sd, f.stats);
            if (sd && s.mean() != 0) sheet.number(row, 7, *sd / s.mean(), f.stats);
            sheet.number(row, 8, s.typicalN(), f.stats);
            sheet.number(row, 9, s.DepthTop, f.depth);
            sheet.number(row, 10, s.DepthBottom, f.depth);
            if (s.WithElevation > 0) {
                sheet.number(row, 11, s.ElevationTop, f.depth);
                sheet.number(row, 12, s.ElevationBottom, f.depth);
            }
        }
        ++row;
    };
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!strata.Strata[i].Name.empty()) put(strata.Strata[i].Name, stats.Strata[i]);
    put(kUnclassified, stats.Unclassified);

    ++row;
    sheet.text(row, 0, "フォルダ", book.header());
    sheet.text(row++, 1, region.Folder);
    for (const RegionState state : {RegionState::Read, RegionState::Skipped, RegionState::Failed}) {
        sheet.text(row, 0, std::string(RegionStateText(state)) + "（孔）");
        sheet.number(row++, 1, static_cast<double>(region.count(state)), f.whole);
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
            sheet->headings(0, headings, 7);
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
        if (const std::optional<double> e = region.elevationOf(t)) sheet->number(row, 6, *e, f.depth);
        if (t.N != kNoPenetrationN) sheet->number(row, 7, t.N, f.n);
        else sheet->text(row, 10, "貫入量 0");
        sheet->text(row, 8, region.Layers[t.Layer].Name);
        const int stratum = stats.StratumOfLayer[t.Layer];
        sheet->text(row, 9, stratum >= 0 ? strata.Strata[static_cast<size_t>(stratum)].Name : kUnclassified);
        ++row;
    }
    if (sheet) sheet->filter(std::max<lxw_row_t>(row - 1, 1), static_cast<lxw_col_t>(headings.size() - 1));
    else if (!sheets.empty()) sheets.front()->headings(0, headings, 7);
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
        const std::string title = cellText(strata.FigName);
        const std::string application = kApplication;
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.c_str());
        properties.comments = const_cast<char*>(application.c_str());
        book.note(workbook_set_properties(book.get(), &properties));
        book.note(workbook_set_custom_property_string(book.get(), "作成プログラム", application.c_str()));

        const Formats f{book.number(list_cells::kDepthFormat), book.number(list_cells::kNFormat),
                        book.number(excelFormat(DecimalFormatOf(settings.TabDcml))), book.number("0")};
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

        regionSummarySheet(book, summary, f, region, stats, strata);
        // the classes as the project's sheet shows them
        StatisticsResult counted;
        counted.Stats = stats.Classes;
        classesSheet(book, classes, f, strata, counted);
        regionDataSheets(data, f, degrees, region, stats, strata, progress, stopped);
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
