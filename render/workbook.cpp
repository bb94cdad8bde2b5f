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

#include "core/ground_constants.h"
#include "core/liquefaction.h"
#include "core/list_columns.h"
#include "core/nvalue_file.h"
#include "core/region_report.h"
#include "core/text.h"
#include "render/ground_constants_page.h"
#include "render/liquefaction_page.h"

#ifndef NCHI_VERSION
#define NCHI_VERSION "1.0.0"
#endif

namespace nchi {

namespace {

constexpr const char* kApplication = "Ｎ値統計処理システム " NCHI_VERSION;
// The most characters a cell's text may hold.
constexpr size_t kLongestCellText = 32767;

// Column widths, in the display width of CP932 (a full-width character
// counts 2, as in the list text): a column is as wide as its widest cell,
// at least kNarrowest and at most kWidest; a longer text wraps.
constexpr int kNarrowest = 4;
constexpr int kWidest = 40;
// A column of w display characters in the spreadsheet's width unit (the
// digit width of its default font): a full-width character takes a little
// more than two digits, and a cell keeps a margin on either side.
double columnWidth(int w) {
    return std::ceil(w * 1.05) + 1.0;
}
// Its width in pixels as the spreadsheet programs lay it out (a digit of
// 7 pixels, 5 pixels of margin).
double columnPixels(double width) {
    return std::floor(width * 7.0 + 5.0);
}
// Row heights in points: a line of the default font, the most a row may be.
constexpr double kLineHeight = 15.0;
constexpr double kTallestRow = 409.0;

// A4 less the default margins (0.7 in left and right, 0.75 in top and
// bottom), in pixels at 96 per inch across and in points down.
constexpr double kA4WidePx = (297.0 / 25.4 - 1.4) * 96.0;
constexpr double kA4NarrowPx = (210.0 / 25.4 - 1.4) * 96.0;
constexpr double kA4TallPt = (297.0 / 25.4 - 1.5) * 72.0;
constexpr double kA4LowPt = (210.0 / 25.4 - 1.5) * 72.0;
constexpr uint8_t kPaperA4 = 9;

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

// The words of a text (split at blanks, half- or full-width) with their
// display widths.
std::vector<int> wordWidths(std::string_view utf8) {
    std::vector<int> words;
    size_t start = 0;
    auto add = [&](size_t end) {
        if (end > start) words.push_back(cp932Width(utf8.substr(start, end - start)));
    };
    for (size_t i = 0; i < utf8.size();) {
        if (utf8[i] == ' ' || utf8[i] == '\n') {
            add(i);
            start = ++i;
        } else if (utf8.substr(i, 3) == "\u3000") {
            add(i);
            start = i += 3;
        } else {
            ++i;
        }
    }
    add(utf8.size());
    return words;
}

// The lines a text takes wrapped at blanks into `width` display
// characters; a word wider than that is broken where it fills a line.
int linesOf(std::string_view utf8, int width) {
    width = std::max(width, 1);
    int lines = 0, used = 0;
    for (int w : wordWidths(utf8)) {
        if (used > 0 && used + 1 + w <= width) {
            used += 1 + w;
            continue;
        }
        lines += std::max(1, (w + width - 1) / width);
        used = w % width == 0 ? width : w % width;
    }
    return std::max(lines, 1);
}

// A value computed in double from single-precision statistics, as the
// single-precision value it stands for (mean − s/2 of the ground constants
// is then the same number as that of the summary).
double singleOf(double v) {
    return std::isfinite(v) ? decimalOf(static_cast<float>(v)) : v;
}
std::optional<double> singleOf(const std::optional<double>& v) {
    if (v) return singleOf(*v);
    return std::nullopt;
}

// The number pattern of the program as a number format: the exponent's
// sign as the spreadsheet writes it, and the room of a blank after the
// number, which keeps a number apart from a text left-aligned beside it.
std::string excelFormat(std::string_view pattern) {
    std::string f(pattern);
    const size_t e = f.find("E-");
    if (e != std::string::npos) f.replace(e, 2, "E+");
    return f + "_ ";
}

// The digits of the whole part of a non-negative number.
int wholeDigits(double a) {
    int digits = 1;
    for (double ten = 10.0; a >= ten && digits < 309; ten *= 10.0) ++digits;
    return digits;
}

// How a number format shows a number.
struct NumberStyle {
    lxw_format* format = nullptr;  // nullptr: the general format
    int decimals = 0;
    double half = 0.5;      // half the last decimal shown, which rounds up
    int exponentWidth = 0;  // the width of an exponent form; 0 for a fixed one

    // The display width of a number shown so.
    int width(double v) const {
        const int sign = v < 0 ? 1 : 0;
        const double a = std::fabs(v);
        if (!format) {
            // the general format shows a whole number whole, and at most
            // about ten digits of any other
            if (a < 1e15 && a == std::floor(a)) return sign + wholeDigits(a);
            char text[32];
            const auto r = std::to_chars(text, text + sizeof text, v);
            return std::min(static_cast<int>(r.ptr - text), 11 + sign);
        }
        // the formats made by Book::number keep the room of a blank after it
        if (exponentWidth > 0) return exponentWidth + sign + 1;
        return sign + wholeDigits(a + half) + (decimals > 0 ? decimals + 1 : 0) + 1;
    }
};

// The text of a page header or footer: '&' doubled, at most `most` bytes.
std::string headerText(std::string_view utf8, size_t most) {
    std::string out;
    for (char c : cellText(utf8)) {
        if (c == '\n' || c == '\t') c = ' ';
        if (c == '&') out += '&';
        out += c;
    }
    if (out.size() > most) {
        size_t cut = most;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        // an '&' left single would start a control code
        size_t amps = 0;
        while (amps < cut && out[cut - 1 - amps] == '&') ++amps;
        out.resize(cut - amps % 2);
    }
    return out;
}

// What every printed page of the workbook carries: the project's header
// text (else the figure's title) and the sheet's name at the top, the
// footer text and the page number at the foot, each where the project
// places its header and footer.
struct PageTexts {
    std::string header, footer;
};

PageTexts pageTextsOf(const NchiProject& project) {
    // the spreadsheet takes at most 255 characters of either
    constexpr size_t kMost = 200;
    auto line = [](std::array<std::string, 3> at) {
        std::string out;
        for (size_t i = 0; i < 3; ++i)
            if (!at[i].empty()) out += std::string(i == 0 ? "&L" : i == 1 ? "&C" : "&R") + at[i];
        return out;
    };
    const std::string& title = project.HeaderText.empty() ? project.FigName : project.HeaderText;
    std::array<std::string, 3> top, foot;
    const auto h = static_cast<size_t>(ChoiceOf(project.HeaderPos, 2));
    top[h] = headerText(title, kMost);
    top[h == 0 ? 2 : 0] = "&A";
    const auto f = static_cast<size_t>(ChoiceOf(project.FooterPos, 2));
    foot[f] = headerText(project.FooterText, kMost);
    foot[f == 1 && !foot[1].empty() ? 2 : 1] = "&P / &N";
    return {line(top), line(foot)};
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
            wrap_ = workbook_add_format(book_);
            format_set_text_wrap(wrap_);
            format_set_align(wrap_, LXW_ALIGN_VERTICAL_TOP);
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

    // The file's properties: its title (the figure's name) and the program
    // that made it.
    void describe(const std::string& figureName) {
        const std::string title = cellText(figureName);
        const std::string application = kApplication;
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.c_str());
        properties.comments = const_cast<char*>(application.c_str());
        note(workbook_set_properties(book_, &properties));
        note(workbook_set_custom_property_string(book_, "作成プログラム", application.c_str()));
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
    // A text too wide for its column: wrapped, from the top of the cell.
    lxw_format* wrap() { return wrap_; }
    // Gives every format made so far its style number now. A format takes
    // it, in the workbook's shared table, when a cell first uses it; fixed
    // beforehand, sheets written on threads of their own only read it.
    void fixStyles() {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (lxw_format* f : {header_, wrap_})
            if (f) lxw_format_get_xf_index(f);
        for (auto& [p, s] : numberFormats_) lxw_format_get_xf_index(s.format);
    }
    // The number format of a pattern of the program ("0.00", "0.0E-00"),
    // made once.
    lxw_format* number(const std::string& pattern) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [p, s] : numberFormats_)
            if (p == pattern) return s.format;
        NumberStyle s;
        s.format = workbook_add_format(book_);
        format_set_num_format(s.format, excelFormat(pattern).c_str());
        const size_t point = pattern.find('.');
        if (point != std::string::npos)
            while (point + 1 + static_cast<size_t>(s.decimals) < pattern.size() &&
                   pattern[point + 1 + static_cast<size_t>(s.decimals)] == '0')
                ++s.decimals;
        s.half = 0.5 * std::pow(10.0, -s.decimals);
        if (pattern.find('E') != std::string::npos) s.exponentWidth = static_cast<int>(pattern.size());
        numberFormats_.emplace_back(pattern, s);
        return s.format;
    }
    // How a format made by number() shows a number (the general format for
    // any other).
    NumberStyle styleOf(lxw_format* format) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [p, s] : numberFormats_)
            if (s.format == format) return s;
        return {};
    }

private:
    lxw_workbook* book_ = nullptr;
    // the buffers of the sheets' files: freed after the workbook
    std::vector<std::unique_ptr<char[]>> buffers_;
    lxw_format* header_ = nullptr;
    lxw_format* wrap_ = nullptr;
    lxw_error error_ = LXW_NO_ERROR;
    // the number formats, asked for from the threads writing sheets
    std::mutex mutex_;
    std::vector<std::pair<std::string, NumberStyle>> numberFormats_;
};

// Writes the cells of one sheet row by row and lays it out for the
// screen and for printing. A sheet is written by one thread at a time; it
// keeps the first failure on it.
//
// Every cell written is measured: finish() makes each column as wide as
// its widest cell (kNarrowest..kWidest display characters). A text wider
// than kWidest wraps in its cell, and a heading wraps at its blanks; their
// rows are made as tall as their lines when they are written (the rows of
// a sheet go to the file one after the other).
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
        const int w = cp932Width(s);
        measure(col, std::min(w, kWidest));
        if (w > kWidest) {
            if (!format) format = book_.wrap();
            tallRow(row, linesOf(s, kWidest));
        }
        note(worksheet_write_string(sheet_, row, col, s.c_str(), format));
    }
    // A finite number; anything else leaves the cell empty. A float is
    // written as the decimal it reads as, a double as the decimal of 12
    // significant digits it stands for (no tail of binary arithmetic).
    void number(lxw_row_t row, lxw_col_t col, double v, lxw_format* format = nullptr) {
        if (!sheet_ || !std::isfinite(v)) return;
        v = significantDecimal(v);
        measure(col, styleOf(format).width(v));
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
    // A heading cell: its column at least as wide as its widest word, its
    // row as tall as its lines at that width.
    void heading(lxw_row_t row, lxw_col_t col, std::string_view name) {
        if (!sheet_) return;
        const std::string s = cellText(name);
        const std::vector<int> words = wordWidths(s);
        const int w = std::clamp(words.empty() ? 0 : *std::max_element(words.begin(), words.end()), kNarrowest, kWidest);
        measure(col, w);
        tallRow(row, linesOf(s, w));
        note(worksheet_write_string(sheet_, row, col, s.c_str(), book_.header()));
    }
    void headings(lxw_row_t row, const std::vector<std::string>& names) {
        for (size_t c = 0; c < names.size(); ++c) heading(row, static_cast<lxw_col_t>(c), names[c]);
    }
    // A text over the cells first..last of a row, wrapped in them; it does
    // not widen them. The row is made as tall as the text's lines at the
    // widths the columns have so far.
    void across(lxw_row_t row, lxw_col_t first, lxw_col_t last, std::string_view t, lxw_format* format) {
        if (!sheet_) return;
        const std::string s = cellText(t);
        double px = 0;
        for (lxw_col_t c = first; c <= last; ++c) px += columnPixels(columnWidth(widthOf(c)));
        const int chars = std::max(1, static_cast<int>((px - 12.0) / 7.0 / 1.05));
        tallRow(row, linesOf(s, chars));
        note(worksheet_merge_range(sheet_, row, first, row, last, s.c_str(), format));
    }
    // A column of a fixed width (display characters), whatever its cells.
    void column(lxw_col_t col, int width) {
        grow(col);
        fixed_[col] = width;
    }
    // A drawing from the left of `col`, `px` pixels wide: the page is as
    // wide as it reaches.
    void drawing(lxw_col_t col, double px) { drawings_.emplace_back(col, px); }
    // Rows kept on one page when they fit on one: a page break comes
    // before them when they would be cut.
    void keepTogether(lxw_row_t first, lxw_row_t last) { blocks_.emplace_back(first, last); }

    // The heading row of a sheet of one table stays in sight on the screen
    // and is printed at the top of every page.
    void freezeHeader() {
        if (sheet_) worksheet_freeze_panes(sheet_, 1, 0);
        headingRows_ = 1;
    }
    void filter(lxw_row_t lastRow, lxw_col_t lastCol) {
        if (sheet_) note(worksheet_autofilter(sheet_, 0, 0, lastRow, lastCol));
    }

    // Lays the sheet out once its cells are written: the column widths,
    // and the page: A4, across when the sheet is wider than the paper
    // standing, one page wide, the heading rows at the top of every page,
    // the header and footer texts, page breaks that keep the blocks whole.
    void finish(const PageTexts& page) {
        if (!sheet_) return;
        std::vector<double> left(widths_.size() + 1, 0.0);
        for (size_t c = 0; c < widths_.size(); ++c) {
            double px = columnPixels(8.43);  // the default width of an unused column
            if (widths_[c] > 0 || fixed_[c] > 0) {
                const double w = columnWidth(widthOf(static_cast<lxw_col_t>(c)));
                note(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), w, nullptr));
                px = columnPixels(w);
            }
            left[c + 1] = left[c] + px;
        }
        double wide = left.back();
        for (auto [col, px] : drawings_) {
            const double from = col < widths_.size() ? left[col] : left.back() + (col - widths_.size()) * columnPixels(8.43);
            wide = std::max(wide, from + px);
        }
        // standing when it fits at 85 % or more
        const bool across = wide > kA4NarrowPx / 0.85;
        if (across) worksheet_set_landscape(sheet_);
        worksheet_set_paper(sheet_, kPaperA4);
        worksheet_fit_to_pages(sheet_, 1, 0);
        if (headingRows_ > 0) note(worksheet_repeat_rows(sheet_, 0, headingRows_ - 1));
        note(worksheet_set_header(sheet_, page.header.c_str()));
        note(worksheet_set_footer(sheet_, page.footer.c_str()));
        pageBreaks(across, wide);
    }

private:
    NumberStyle styleOf(lxw_format* format) {
        for (const NumberStyle& s : styles_)
            if (s.format == format) return s;
        styles_.push_back(book_.styleOf(format));
        styles_.back().format = format;
        return styles_.back();
    }
    void grow(lxw_col_t col) {
        if (col >= widths_.size()) {
            widths_.resize(col + 1u, 0);
            fixed_.resize(col + 1u, 0);
        }
    }
    void measure(lxw_col_t col, int width) {
        grow(col);
        widths_[col] = std::max(widths_[col], width);
    }
    int widthOf(lxw_col_t col) const {
        if (col >= widths_.size()) return kNarrowest;
        if (fixed_[col] > 0) return fixed_[col];
        return std::clamp(widths_[col], kNarrowest, kWidest);
    }
    void tallRow(lxw_row_t row, int lines) {
        if (lines <= 1) return;
        const double height = std::min(kTallestRow, lines * kLineHeight + 3.0);
        double& h = heights_[row];
        if (height <= h) return;
        h = height;
        note(worksheet_set_row(sheet_, row, height, nullptr));
    }
    double heightOf(lxw_row_t row) const {
        const auto i = heights_.find(row);
        return i == heights_.end() ? kLineHeight : i->second;
    }

    // Page breaks before the blocks a page would cut. The rows of a page
    // are counted at the scale that makes the sheet one page wide, with a
    // tenth to spare for fonts drawn wider than measured: a page then
    // holds at least the rows counted, and breaks only where it is told
    // to, but within a block taller than a page.
    void pageBreaks(bool across, double wide) {
        if (blocks_.empty()) return;
        const double scale = std::min(1.0, (across ? kA4WidePx : kA4NarrowPx) / std::max(wide, 1.0));
        double room = (across ? kA4LowPt : kA4TallPt) / scale * 0.9;
        for (lxw_row_t r = 0; r < headingRows_; ++r) room -= heightOf(r);
        std::sort(blocks_.begin(), blocks_.end());
        auto height = [&](lxw_row_t from, lxw_row_t to) {
            double h = 0;
            for (lxw_row_t r = from; r < to; ++r) h += heightOf(r);
            return h;
        };
        std::vector<lxw_row_t> breaks;
        double used = 0;
        lxw_row_t done = headingRows_;
        for (auto [first, last] : blocks_) {
            if (first < done) continue;
            const double before = height(done, first), block = height(first, last + 1);
            if (used + before > 0 && used + before + block > room) {
                breaks.push_back(first);
                used = 0;
            } else {
                used += before;
            }
            used += block;
            // a block taller than a page goes on over pages of its own
            if (used > room) used = std::fmod(used, room);
            done = last + 1;
        }
        if (breaks.empty()) return;
        if (breaks.size() > 1023) breaks.resize(1023);
        breaks.push_back(0);
        note(worksheet_set_h_pagebreaks(sheet_, breaks.data()));
    }

    Book& book_;
    lxw_worksheet* sheet_;
    lxw_error error_ = LXW_NO_ERROR;
    std::vector<NumberStyle> styles_;   // the styles of the formats used here
    std::vector<int> widths_, fixed_;   // by column: the widest cell, a fixed width
    std::map<lxw_row_t, double> heights_;  // rows made taller (points)
    std::vector<std::pair<lxw_col_t, double>> drawings_;
    std::vector<std::pair<lxw_row_t, lxw_row_t>> blocks_;
    lxw_row_t headingRows_ = 0;
};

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
        const std::string name = cellText(set.Name);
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
void groundSheet(Book& book, Sheet& sheet, const Formats& f, const NchiProject& project, const AppSettings& settings,
                 const StatisticsResult& stats) {
    const GroundConstants g = ComputeGroundConstants(project, stats, settings.GroundConstants.DesignN);
    const std::vector<std::string> strataHeadings = {"地層名", "土質", "標本数", "平均Ｎ値", "標準偏差", "設計用Ｎ値",
                                                     "φ道示H8(度)", "φ大崎(度)", "qu(kN/m2)", "c(kN/m2)",
                                                     "E0(kN/m2)", "Vs(m/s)", "φ道示H14(度)"};
    sheet.headings(0, strataHeadings);
    lxw_row_t row = 1;
    for (const StratumConstants& s : g.Strata) {
        const StratumStats& st = stats.Stats[static_cast<size_t>(s.Stratum)];
        sheet.text(row, 0, s.Name);
        sheet.text(row, 1, SoilKindLabel(s.Kind));
        sheet.number(row, 2, s.Count, f.whole);
        sheet.number(row, 3, st.Mean, f.stats);
        sheet.number(row, 4, st.StDev, f.stats);
        sheet.number(row, 5, singleOf(s.DesignN), f.stats);
        sheet.number(row, 6, singleOf(s.PhiRoad), f.one);
        sheet.number(row, 7, singleOf(s.PhiOsaki), f.one);
        sheet.number(row, 8, singleOf(s.Qu), f.one);
        sheet.number(row, 9, singleOf(s.C), f.one);
        sheet.number(row, 10, singleOf(s.E0), f.whole);
        sheet.number(row, 11, singleOf(s.Vs), f.whole);
        sheet.number(row, 12, s.PhiH14, f.one);
        ++row;
    }
    sheet.keepTogether(0, row - 1);
    ++row;
    const lxw_row_t borings = row;
    for (lxw_col_t c = 0; const char* h : {"孔名", "基盤面深度(m)", "TG(s)", "地盤種別", "備考"}) sheet.heading(row, c++, h);
    ++row;
    for (const BoringGroundType& b : g.Borings) {
        sheet.text(row, 0, b.Boring);
        if (b.HasResult) {
            if (b.BaseDepth) sheet.number(row, 1, depthDecimal(*b.BaseDepth), f.two);
            sheet.number(row, 2, b.TG, f.three);
            sheet.text(row, 3, b.Type);
        }
        sheet.text(row, 4, b.Note);
        ++row;
    }
    sheet.keepTogether(borings, row - 1);
    ++row;
    // the formulas and their sources, over the width of the table
    const lxw_row_t notes = row;
    const auto lastCol = static_cast<lxw_col_t>(strataHeadings.size() - 1);
    sheet.across(row++, 0, lastCol, kGroundConstantsTitle, book.wrap());
    for (const std::string& line : GroundConstantsNotes(settings.GroundConstants.DesignN, project.StDevMode))
        sheet.across(row++, 0, lastCol, line, book.wrap());
    sheet.keepTogether(notes, row - 1);
}

// 液状化: the liquefaction check as its CSV gives it, as numbers: a row per
// test with penetration, then a row per boring with PL; the inputs of the
// project and the formulas with their sources under them.
void liquefactionSheet(Book& book, Sheet& sheet, const Formats& f, const NchiProject& project,
                       const StatisticsResult& stats) {
    const LiquefactionResult r = ComputeLiquefaction(project, stats);
    const std::vector<std::string> testHeadings = {
        "孔名", "深度(m)", "地層名", "土質", "N", "σv(kN/m2)", "σ'v(kN/m2)", "N1", "φ道示H14(度)", "Fc(%)",
        "D50(mm)", "Na", "RL", "cw", "R", "rd", "L", "FL", "判定"};
    sheet.headings(0, testHeadings);
    sheet.freezeHeader();
    lxw_row_t row = 1;
    for (const LiquefactionBoring& b : r.Borings)
        for (const LiquefactionTest& t : b.Tests) {
            sheet.text(row, 0, b.Boring);
            sheet.number(row, 1, t.Depth, f.two);
            sheet.text(row, 2, t.Layer);
            sheet.text(row, 3, t.Kind);
            sheet.number(row, 4, static_cast<float>(t.N), f.two);
            sheet.number(row, 5, t.SigmaV, f.one);
            sheet.number(row, 6, t.SigmaV1, f.one);
            sheet.number(row, 7, t.N1, f.two);
            sheet.number(row, 8, t.Phi, f.two);
            sheet.number(row, 9, t.Fc, f.two);
            sheet.number(row, 10, t.D50, f.two);
            if (t.Assessed) {
                lxw_col_t c = 11;
                for (const auto& [value, format] : {std::pair{t.Na, f.two}, {t.RL, f.three}, {t.Cw, f.two},
                                                    {t.R, f.three}, {t.Rd, f.three}, {t.L, f.three},
                                                    {t.FL, f.three}})
                    sheet.number(row, c++, value, format);
            }
            sheet.text(row, 18, t.Verdict());
            ++row;
        }
    const auto lastCol = static_cast<lxw_col_t>(testHeadings.size() - 1);
    sheet.filter(std::max<lxw_row_t>(row - 1, 1), lastCol);
    ++row;
    const lxw_row_t borings = row;
    for (lxw_col_t c = 0; const char* h : {"孔名", "地下水位(GL-m)", "PL", "液状化の危険度"}) sheet.heading(row, c++, h);
    ++row;
    for (const LiquefactionBoring& b : r.Borings) {
        sheet.text(row, 0, b.Boring);
        sheet.number(row, 1, b.WaterDepth, f.two);
        sheet.number(row, 2, b.PL, f.two);
        sheet.text(row, 3, b.Risk);
        ++row;
    }
    sheet.keepTogether(borings, row - 1);
    ++row;
    const lxw_row_t notes = row;
    sheet.across(row++, 0, lastCol, kLiquefactionTitle, book.wrap());
    const std::string inputs = std::string("レベル2地震動 ") + (r.EarthquakeType == 2 ? "タイプⅡ" : "タイプⅠ") +
                               "　設計水平震度 khgL = " + (r.Khg ? formatNumber(*r.Khg, "0.000") : std::string("未入力"));
    sheet.across(row++, 0, lastCol, inputs, book.wrap());
    for (const std::string& line : LiquefactionNotes()) sheet.across(row++, 0, lastCol, line, book.wrap());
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
        book.describe(project.FigName);

        const Formats f = formatsOf(book, options.TabDcml);
        const std::vector<ListCell> cells = listCells(book);
        // the sheets in their order; each is written on its own afterwards
        Sheet list(book, kSheetList), summary(book, kSheetSummary), classes(book, kSheetClasses),
            ground(book, kSheetGround), liquefaction(book, kSheetLiquefaction), data(book, kSheetData);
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
                    liquefactionSheet(book, liquefaction, f, project, stats);
                }
            } catch (...) {
                sides.stop();  // the other side stops and is waited for on the way out
                throw;
            }
        }
        // every sheet laid out for the screen and the printer
        const PageTexts page = pageTextsOf(project);
        for (Sheet* sheet : {&list, &summary, &classes, &ground, &liquefaction, &data}) sheet->finish(page);
        // a failure on the データ side stopped the other: it is no cancel
        if (dataFailed) book.note(LXW_ERROR_MEMORY_MALLOC_FAILED);
        stopped = !dataFailed && (stopped || dataStopped);
        for (const Sheet* sheet : {&list, &summary, &classes, &ground, &liquefaction, &data})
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
            // the N and depths of the tests are single-precision values
            sheet.number(row, 3, static_cast<float>(s.Min), f.n);
            sheet.number(row, 4, static_cast<float>(s.Max), f.n);
            sheet.number(row, 5, s.mean(), f.stats);
            const std::optional<double> sd = s.stDev();
            sheet.number(row, 6, sd, f.stats);
            if (sd && s.mean() != 0) sheet.number(row, 7, *sd / s.mean(), f.stats);
            sheet.number(row, 8, s.typicalN(), f.stats);
            sheet.number(row, 9, static_cast<float>(s.DepthTop), f.depth);
            sheet.number(row, 10, static_cast<float>(s.DepthBottom), f.depth);
            if (s.WithElevation > 0) {
                sheet.number(row, 11, depthDecimal(s.ElevationTop), f.depth);
                sheet.number(row, 12, depthDecimal(s.ElevationBottom), f.depth);
            }
        }
        ++row;
    };
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!strata.Strata[i].Name.empty()) put(strata.Strata[i].Name, stats.Strata[i]);
    put(kUnclassified, stats.Unclassified);

    ++row;
    sheet.text(row, 0, "フォルダ", book.header());
    // over the columns of the figures, which it does not widen
    sheet.across(row++, 1, 12, region.Folder, book.wrap());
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

        regionSummarySheet(book, summary, f, region, stats, strata);
        // the classes as the project's sheet shows them
        StatisticsResult counted;
        counted.Stats = stats.Classes;
        classesSheet(book, classes, f, strata, counted);
        regionDataSheets(data, f, degrees, region, stats, strata, progress, stopped);
        // every sheet laid out for the screen and the printer
        const PageTexts page = pageTextsOf(strata);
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
