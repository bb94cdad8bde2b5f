// The xlsx toolkit of the workbooks (libxlsxwriter): a workbook with its
// formats, a sheet written row by row that measures its cells for the
// column widths and lays itself out for the screen and the printer, a
// table description's cells written into a sheet, and the progress of
// two sheets written side by side on two threads. render/workbook.cpp
// writes the program's sheets with it.
#pragma once

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/progress.h"
#include "core/base/version.h"
#include "core/model/project.h"
#include "core/base/number_format.h"
#include "render/table_sheet.h"


namespace nchi::xlsx {

inline constexpr const char* kApplication = "Ｎ値統計処理システム " NCHI_VERSION;
// The most characters a cell's text may hold.
inline constexpr size_t kLongestCellText = 32767;

// Column widths, in the display width of CP932 (a full-width character
// counts 2, as in the list text): a column is as wide as its widest cell,
// at least kNarrowest and at most kWidest; a longer text wraps.
inline constexpr int kNarrowest = 4;
inline constexpr int kWidest = 40;
// A column of w display characters in the spreadsheet's width unit (the
// digit width of its default font): a full-width character takes a little
// more than two digits, and a cell keeps a margin on either side.
inline double columnWidth(int w) {
    return std::ceil(w * 1.05) + 1.0;
}
// Its width in pixels as the spreadsheet programs lay it out (a digit of
// 7 pixels, 5 pixels of margin).
inline double columnPixels(double width) {
    return std::floor(width * 7.0 + 5.0);
}
// Row heights in points: a line of the default font, the most a row may be.
inline constexpr double kLineHeight = 15.0;
inline constexpr double kTallestRow = 409.0;

// A4 less the default margins (0.7 in left and right, 0.75 in top and
// bottom), in pixels at 96 per inch across and in points down.
inline constexpr double kA4WidePx = (297.0 / 25.4 - 1.4) * 96.0;
inline constexpr double kA4NarrowPx = (210.0 / 25.4 - 1.4) * 96.0;
inline constexpr double kA4TallPt = (297.0 / 25.4 - 1.5) * 72.0;
inline constexpr double kA4LowPt = (210.0 / 25.4 - 1.5) * 72.0;
inline constexpr uint8_t kPaperA4 = 9;

// A text as a cell may hold it: no control characters but tab and line
// feed (they would break the file's XML), at most the cell's length.
std::string cellText(std::string_view utf8);
// The words of a text (split at blanks, half- or full-width) with their
// display widths.
std::vector<int> wordWidths(std::string_view utf8);
// The lines a text takes wrapped at blanks into `width` display
// characters; a word wider than that is broken where it fills a line.
int linesOf(std::string_view utf8, int width);
// The number pattern of the program as a number format: the exponent's
// sign as the spreadsheet writes it, and the room of a blank after the
// number, which keeps a number apart from a text left-aligned beside it.
std::string excelFormat(std::string_view pattern);
// The digits of the whole part of a non-negative number.
int wholeDigits(double a);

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
std::string headerText(std::string_view utf8, size_t most);

// What every printed page of the workbook carries: the project's header
// text (else the figure's title) and the sheet's name at the top, the
// footer text and the page number at the foot, each where the project
// places its header and footer.
struct PageTexts {
    std::string header, footer;
};

PageTexts pageTextsOf(const NchiProject& project);

class Book {
public:
    explicit Book(const std::string& path);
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
    void describe(const std::string& figureName);

    // Adds a sheet. Its rows go to a temporary file of its own, through a
    // buffer of a megabyte rather than the usual few kilobytes: a large
    // sheet takes a few hundred system calls instead of a hundred thousand.
    lxw_worksheet* addSheet(const char* name);

    lxw_format* header() { return header_; }
    // A text too wide for its column: wrapped, from the top of the cell.
    lxw_format* wrap() { return wrap_; }
    // Gives every format made so far its style number now. A format takes
    // it, in the workbook's shared table, when a cell first uses it; fixed
    // beforehand, sheets written on threads of their own only read it.
    void fixStyles();
    // The number format of a pattern of the program ("0.00", "0.0E-00"),
    // made once.
    lxw_format* number(const std::string& pattern);
    // How a format made by number() shows a number (the general format for
    // any other).
    NumberStyle styleOf(lxw_format* format);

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

    void text(lxw_row_t row, lxw_col_t col, std::string_view t, lxw_format* format = nullptr);
    // A finite number; anything else leaves the cell empty. A float is
    // written as the decimal it reads as, a double as the decimal of 12
    // significant digits it stands for (no tail of binary arithmetic).
    void number(lxw_row_t row, lxw_col_t col, double v, lxw_format* format = nullptr);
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
    void heading(lxw_row_t row, lxw_col_t col, std::string_view name);
    void headings(lxw_row_t row, const std::vector<std::string>& names) {
        for (size_t c = 0; c < names.size(); ++c) heading(row, static_cast<lxw_col_t>(c), names[c]);
    }
    // A text over the cells first..last of a row, wrapped in them; it does
    // not widen them. The row is made as tall as the text's lines at the
    // widths the columns have so far.
    void across(lxw_row_t row, lxw_col_t first, lxw_col_t last, std::string_view t, lxw_format* format);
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
    void finish(const PageTexts& page);

private:
    NumberStyle styleOf(lxw_format* format);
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
    void tallRow(lxw_row_t row, int lines);
    double heightOf(lxw_row_t row) const {
        const auto i = heights_.find(row);
        return i == heights_.end() ? kLineHeight : i->second;
    }

    // Page breaks before the blocks a page would cut. The rows of a page
    // are counted at the scale that makes the sheet one page wide, with a
    // tenth to spare for fonts drawn wider than measured: a page then
    // holds at least the rows counted, and breaks only where it is told
    // to, but within a block taller than a page.
    void pageBreaks(bool across, double wide);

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

// A table's cells written into a sheet, each number with the format of
// its decimals.
class SheetCells final : public TableCells {
public:
    SheetCells(Book& book, Sheet& sheet) : book_(book), sheet_(sheet) {}
    void heading(std::uint32_t row, std::uint16_t col, const std::string& text) override {
        sheet_.heading(row, col, text);
    }
    void text(std::uint32_t row, std::uint16_t col, const std::string& text) override { sheet_.text(row, col, text); }
    void number(std::uint32_t row, std::uint16_t col, double value, int decimals) override {
        sheet_.number(row, col, value, book_.number(DecimalFormatOf(decimals)));
    }

private:
    Book& book_;
    Sheet& sheet_;
};

// Two long sheets written side by side, each on a thread of its own,
// report to the caller's progress as one step with their rows together. A
// stop asked for there, or a failure on either side, stops both.
class SideBySide final : public Progress {
public:
    // The two sides report as the steps `first` and any other; the caller's
    // progress hears them together as `step` of `total`.
    SideBySide(Progress* to, std::string step, std::string first, std::int64_t total)
        : to_(to), step_(std::move(step)), first_(std::move(first)), total_(total) {}
    bool report(std::string_view step, std::int64_t done, std::int64_t) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        (step == first_ ? list_ : data_) = done;
        if (!stopped_ && !GoOn(to_, step_, list_ + data_, total_)) stopped_ = true;
        return !stopped_;
    }
    void stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }

private:
    Progress* to_;
    std::string step_, first_;
    std::int64_t total_;
    std::mutex mutex_;
    std::int64_t list_ = 0, data_ = 0;
    bool stopped_ = false;
};

}  // namespace nchi::xlsx
