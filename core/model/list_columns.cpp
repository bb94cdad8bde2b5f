/*
 * Translates the choice of list columns to and from its settings text, and yields the cells of a
 * listed test in two forms. The functions taking a string append display text to it, while those
 * ending in Value return a number, or nothing where there is none. Both forms read the same
 * ListedTest and change nothing in it.
 */
#include "core/model/list_columns.h"

#include "core/base/number_format.h"
#include "core/base/strings.h"

namespace nchi {

std::string OrderByStratumKey(int place) { return "Order(Layer)" + std::to_string(place); }
std::string OrderByBoringKey(int place) { return "Order(Hole)" + std::to_string(place); }

std::optional<ListColumnFlags> ParseListColumns(std::string_view text) {
    ListColumnFlags flags{};
    for (const std::string& piece : splitText(text, ',')) {
        // One bad piece refuses the whole text, so "1,,0" yields nothing rather than columns 1 and
        // 0.
        if (piece.empty()) return std::nullopt;
        int c = 0;
        for (const char digit : piece) {
            if (digit < '0' || digit > '9') return std::nullopt;
            c = c * 10 + (digit - '0');
            // Checked after each digit, so c stays below the column count before it is multiplied
            // again and a long run of digits cannot overflow it.
            if (c >= kListColumnCount) return std::nullopt;
        }
        flags[static_cast<size_t>(c)] = 1;
    }
    return flags;
}

// Writes the columns in ascending order and once each, so "1,0,1" parsed and written again becomes
// "0,1". With no column on, the text is empty.
std::string ListColumnsText(const ListColumnFlags& flags) {
    std::string text;
    for (int c = 0; c < kListColumnCount; ++c) {
        if (!flags[static_cast<size_t>(c)]) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(c);
    }
    return text;
}

namespace list_cells {

namespace {

void append(std::string& out, float value, std::string_view pattern) {
    // The view is used up within this statement, while the temporary it looks into still exists.
    out += formatNumberText(value, pattern).view();
}

}  // namespace

void boring(std::string& out, const ListedTest& t, const ListTextStyle&) { out += t.Boring; }
void top(std::string& out, const ListedTest& t, const ListTextStyle&) { append(out, t.Top, kDepthFormat); }
void bottom(std::string& out, const ListedTest& t, const ListTextStyle&) { append(out, t.Bottom, kDepthFormat); }
void centre(std::string& out, const ListedTest& t, const ListTextStyle&) {
    append(out, (t.Top + t.Bottom) / 2.0f, kDepthFormat);
}
void stratum(std::string& out, const ListedTest& t, const ListTextStyle&) { out += t.Stratum; }

// Blows and penetration ("25/30"; "25,/,30" as three fields of a
// comma-separated list), or the converted N.
void n(std::string& out, const ListedTest& t, const ListTextStyle& style) {
    if (style.NType == 0 || style.NType == 1) {
        append(out, t.BlowSum, "0");
        // The comma form needs both NType 1 and Comma; NType 0 keeps "25/30" as one field even in
        // a comma-separated list.
        out += style.NType == 1 && style.Comma ? ",/," : "/";
        append(out, t.PenSum, "0");
    } else if (t.HasN) {
        append(out, t.N, kNFormat);
    } else {
        out += kNoN;
    }
}

// A depth as the decimal it reads as, to a tenth of a millimetre.
std::optional<double> topValue(const ListedTest& t) { return depthDecimal(t.Top); }
std::optional<double> bottomValue(const ListedTest& t) { return depthDecimal(t.Bottom); }
// the middle of the two depths as written, not of their single-precision values
std::optional<double> centreValue(const ListedTest& t) {
    // The outer call clears what binary arithmetic leaves behind: 0.1 and 0.2 average to
    // 0.15000000000000002 in doubles, which becomes 0.15 again.
    return depthDecimal((depthDecimal(t.Top) + depthDecimal(t.Bottom)) / 2.0);
}
std::optional<double> blowsValue(const ListedTest& t) { return decimalOf(t.BlowSum); }
std::optional<double> penetrationValue(const ListedTest& t) { return decimalOf(t.PenSum); }
std::optional<double> nValue(const ListedTest& t) {
    // Returns nothing where n, in its converted form, writes kNoN, so a missing N is not taken for
    // 0.
    if (!t.HasN) return std::nullopt;
    return decimalOf(t.N);
}

}  // namespace list_cells

}  // namespace nchi
