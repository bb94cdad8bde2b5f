#include "render/xlsx_book.h"

#include <charconv>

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

}  // namespace nchi::xlsx
