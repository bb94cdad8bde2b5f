/*
 * Builds an .xlsx through libxlsxwriter, sizing columns, rows and pages from the cells as they are
 * written. Book owns the workbook, its shared formats and the first error; Sheet cleans each text,
 * measures it and passes it on in ascending row order, since finished rows leave memory. Row
 * heights are therefore settled while writing, whereas column widths and page breaks wait for
 * finish(), which must run after the last cell and before the book is closed. Number formats are
 * shared between writing threads under the book's mutex.
 */
#include "render/xlsx_book.h"

#include <charconv>

#include "core/base/cp932.h"

namespace nchi::xlsx {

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
    // The limit is applied to bytes, so the text also stays within the same number of characters.
    if (out.size() > kLongestCellText) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the character
        // at the cut, so that no partial character is left.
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
            // The full-width blank takes three bytes in UTF-8, so all three are skipped.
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
        // The 1 is the blank between two words. With width 10, words of 4, 5 and 12 give 4, then
        // 4+1+5 = 10 on the same line; the 12 starts a new line and takes two, 3 lines in all with
        // 2 used.
        if (used > 0 && used + 1 + w <= width) {
            used += 1 + w;
            continue;
        }
        lines += std::max(1, (w + width - 1) / width);
        // What a broken word leaves on its last line; an exact multiple fills that line, so the
        // next word cannot join it.
        used = w % width == 0 ? width : w % width;
    }
    return std::max(lines, 1);
}

// The number pattern of the program as a number format: the exponent's
// sign as the spreadsheet writes it, and the room of a blank after the
// number, which keeps a number apart from a text left-aligned beside it.
std::string excelFormat(std::string_view pattern) {
    std::string f(pattern);
    // For example "0.0E-00" becomes "0.0E+00_ ".
    const size_t e = f.find("E-");
    if (e != std::string::npos) f.replace(e, 2, "E+");
    return f + "_ ";
}

// The digits of the whole part of a non-negative number.
int wholeDigits(double a) {
    int digits = 1;
    // The largest double has 309 whole digits; the bound also ends the loop for infinity, where
    // the comparison stays true.
    for (double ten = 10.0; a >= ten && digits < 309; ten *= 10.0) ++digits;
    return digits;
}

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
        // Doubled ampersands come in pairs, so an odd run before the cut means a pair was split;
        // its remaining half is dropped too.
        out.resize(cut - amps % 2);
    }
    return out;
}

PageTexts pageTextsOf(const NchiProject& project) {
    // the spreadsheet takes at most 255 characters of either
    constexpr size_t kMost = 200;
    auto line = [](std::array<std::string, 3> at) {
        std::string out;
        // Empty places are left out; the others follow in the order left, centre, right, each
        // behind its control code.
        for (size_t i = 0; i < 3; ++i)
            if (!at[i].empty()) out += std::string(i == 0 ? "&L" : i == 1 ? "&C" : "&R") + at[i];
        return out;
    };
    const std::string& title = project.HeaderText.empty() ? project.FigName : project.HeaderText;
    std::array<std::string, 3> top, foot;
    const auto h = static_cast<size_t>(ChoiceOf(project.HeaderPos, 2));
    top[h] = headerText(title, kMost);
    // The sheet's name (&A) goes to the left, or to the right when the title already stands there.
    top[h == 0 ? 2 : 0] = "&A";
    const auto f = static_cast<size_t>(ChoiceOf(project.FooterPos, 2));
    foot[f] = headerText(project.FooterText, kMost);
    // The page number takes the centre unless a footer text fills it, then the right.
    foot[f == 1 && !foot[1].empty() ? 2 : 1] = "&P / &N";
    return {line(top), line(foot)};
}

Book::Book(const std::string& path) {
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

void Book::describe(const std::string& figureName) {
    const std::string title = cellText(figureName);
    const std::string application = kApplication;
    lxw_doc_properties properties{};
    // The library's struct wants plain char pointers; the local strings outlive the call.
    properties.title = const_cast<char*>(title.c_str());
    properties.comments = const_cast<char*>(application.c_str());
    note(workbook_set_properties(book_, &properties));
    note(workbook_set_custom_property_string(book_, "作成プログラム", application.c_str()));
}

lxw_worksheet* Book::addSheet(const char* name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name);
    if (sheet && sheet->optimize_tmpfile) {
        constexpr size_t kBuffer = size_t{1} << 20;
        // A stream uses its buffer until it is closed, so the book keeps it. The heap block stays
        // in place when the vector grows, and setvbuf has to come before the first write to the
        // stream.
        buffers_.push_back(std::make_unique<char[]>(kBuffer));
        setvbuf(sheet->optimize_tmpfile, buffers_.back().get(), _IOFBF, kBuffer);
    }
    return sheet;
}

void Book::fixStyles() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (lxw_format* f : {header_, wrap_})
        if (f) lxw_format_get_xf_index(f);
    // Reaches only patterns already requested through number(), so request those the writing
    // threads need beforehand.
    for (auto& [p, s] : numberFormats_) lxw_format_get_xf_index(s.format);
}

lxw_format* Book::number(const std::string& pattern) {
    // Searching and adding happen under one lock, so two threads asking for the same new pattern
    // get one format.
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

NumberStyle Book::styleOf(lxw_format* format) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [p, s] : numberFormats_)
        if (s.format == format) return s;
    return {};
}

void Sheet::text(lxw_row_t row, lxw_col_t col, std::string_view t, lxw_format* format) {
    if (!sheet_) return;
    const std::string s = cellText(t);
    if (s.empty()) {
        // A formatted empty cell is still written, so its border or fill shows; without a format
        // nothing is written.
        if (format) note(worksheet_write_blank(sheet_, row, col, format));
        return;
    }
    const int w = cp932Width(s);
    measure(col, std::min(w, kWidest));
    if (w > kWidest) {
        if (!format) format = book_.wrap();
        // The height is set before the cell is written, while the row can still be changed.
        tallRow(row, linesOf(s, kWidest));
    }
    note(worksheet_write_string(sheet_, row, col, s.c_str(), format));
}

void Sheet::number(lxw_row_t row, lxw_col_t col, double v, lxw_format* format) {
    if (!sheet_ || !std::isfinite(v)) return;
    // Rounded before measuring, so the width belongs to the value actually written.
    v = significantDecimal(v);
    measure(col, styleOf(format).width(v));
    note(worksheet_write_number(sheet_, row, col, v, format));
}

void Sheet::heading(lxw_row_t row, lxw_col_t col, std::string_view name) {
    if (!sheet_) return;
    const std::string s = cellText(name);
    const std::vector<int> words = wordWidths(s);
    const int w = std::clamp(words.empty() ? 0 : *std::max_element(words.begin(), words.end()), kNarrowest, kWidest);
    measure(col, w);
    // Counted at the heading's own width, because the final column width is not yet known. Two
    // words of width 5 give a width of 5 and two lines, even if later cells widen the column.
    tallRow(row, linesOf(s, w));
    note(worksheet_write_string(sheet_, row, col, s.c_str(), book_.header()));
}

void Sheet::across(lxw_row_t row, lxw_col_t first, lxw_col_t last, std::string_view t, lxw_format* format) {
    if (!sheet_) return;
    const std::string s = cellText(t);
    double px = 0;
    for (lxw_col_t c = first; c <= last; ++c) px += columnPixels(columnWidth(widthOf(c)));
    // Takes off the margins and converts pixels to display characters. Two columns of width 10 are
    // 89 pixels each, so (178 - 12) / 7 / 1.05 gives 22 characters.
    const int chars = std::max(1, static_cast<int>((px - 12.0) / 7.0 / 1.05));
    tallRow(row, linesOf(s, chars));
    // The library refuses to merge a single cell, so `first` must be below `last`.
    note(worksheet_merge_range(sheet_, row, first, row, last, s.c_str(), format));
}

void Sheet::finish(const PageTexts& page) {
    if (!sheet_) return;
    // left[c] is the left edge of column c in pixels, and the last entry the right edge of the
    // table.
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
        // A drawing may start beyond the last measured column; the columns between count at the
        // default width.
        const double from = col < widths_.size() ? left[col] : left.back() + (col - widths_.size()) * columnPixels(8.43);
        wide = std::max(wide, from + px);
    }
    // standing when it fits at 85 % or more
    const bool across = wide > kA4NarrowPx / 0.85;
    if (across) worksheet_set_landscape(sheet_);
    worksheet_set_paper(sheet_, kPaperA4);
    // One page wide; 0 leaves the number of pages down open.
    worksheet_fit_to_pages(sheet_, 1, 0);
    if (headingRows_ > 0) note(worksheet_repeat_rows(sheet_, 0, headingRows_ - 1));
    note(worksheet_set_header(sheet_, page.header.c_str()));
    note(worksheet_set_footer(sheet_, page.footer.c_str()));
    pageBreaks(across, wide);
}

NumberStyle Sheet::styleOf(lxw_format* format) {
    for (const NumberStyle& s : styles_)
        if (s.format == format) return s;
    styles_.push_back(book_.styleOf(format));
    // The book returns no format pointer for one it does not know; storing the key here lets the
    // next lookup find it without taking the book's lock.
    styles_.back().format = format;
    return styles_.back();
}

void Sheet::tallRow(lxw_row_t row, int lines) {
    if (lines <= 1) return;
    const double height = std::min(kTallestRow, lines * kLineHeight + 3.0);
    double& h = heights_[row];
    // A row only grows, so the tallest cell decides: two lines give 33 points, and a later cell of
    // one line changes nothing.
    if (height <= h) return;
    h = height;
    note(worksheet_set_row(sheet_, row, height, nullptr));
}

void Sheet::pageBreaks(bool across, double wide) {
    if (blocks_.empty()) return;
    const double scale = std::min(1.0, (across ? kA4WidePx : kA4NarrowPx) / std::max(wide, 1.0));
    // Room in unscaled points: shrinking the sheet lets more rows on a page. At full size a
    // standing page has about 660 points, 44 default rows.
    double room = (across ? kA4LowPt : kA4TallPt) / scale * 0.9;
    // The heading rows are repeated on every page, so their height is taken from each.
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
        // A block that overlaps one already placed is skipped.
        if (first < done) continue;
        const double before = height(done, first), block = height(first, last + 1);
        // The first test avoids a break at the very top of a page. With room for 645 points,
        // blocks of 300 with 15 between them fit twice (615); the third starts a new page.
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
    // A sheet may hold at most 1023 horizontal breaks; those further down are dropped.
    if (breaks.size() > 1023) breaks.resize(1023);
    // The library reads the array up to a zero, so the terminator is added after the cut.
    breaks.push_back(0);
    note(worksheet_set_h_pagebreaks(sheet_, breaks.data()));
}

}  // namespace nchi::xlsx
