/*
 * Turns the text of two boring-log layouts into test rows or layers. The first line picks the
 * layout: Tpj data is found by line position and "-1" lines, Gtj data by the four-character code
 * that starts each line. Both go through Fields, which cuts a line and converts its numbers, and a
 * number that cannot be taken ends the reading with its line and field. Reading also stops, with
 * success, when the rows of the log or table are full. A first line of neither layout is a success
 * that reads nothing, so callers that care must ask boringLogLayoutOf.
 */
#include "core/formats/boring_import.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"

namespace nchi {

namespace {

// Fields of a line cut at every single blank.
class Fields {
public:
    explicit Fields(std::string_view line) : f_(splitText(line, ' ')) {}
    // A field beyond the end of a short line reads as empty, so callers need not count fields
    // first.
    std::string text(size_t n) const { return n < f_.size() ? f_[n] : std::string(); }
    // The number at the start of field n; false when it is beyond single
    // precision (such a file cannot be read).
    bool number(size_t n, float& out) const {
        const auto v = toSingle(leadingNumber(text(n)));
        // `out` keeps its value when the number does not fit.
        if (v) out = *v;
        return v.has_value();
    }
    int count(size_t n) const {
        long v = roundToInt(leadingNumber(text(n)), 0, 32767);  // negative becomes 0
        return static_cast<int>(v);
    }
    // Joins three fields in a row: "2020", "4", "1" give "2020/4/1". The slashes are there even
    // when the fields are empty.
    std::string date(size_t first) const { return text(first) + "/" + text(first + 1) + "/" + text(first + 2); }

private:
    std::vector<std::string> f_;
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A field that is not a number: at a line of the file (1 for the first) and
// a field of that line counted from 0 as Fields counts them.
Status notANumberAt(const std::string& path, size_t line, size_t field) {
    // Fields are counted from 0 inside and from 1 in the error, so field 0 is reported as 1.
    return Status::failureAt(path, msg::kNotANumber, static_cast<int>(line), static_cast<int>(field + 1));
}

// Stores one test row of three increments.
void setRow(BoringLog& log, int row, float depth, const int blows[3], const int pen[3]) {
    const size_t r = static_cast<size_t>(row);
    log.Depth[r] = depth;
    // A row has six increments and these files give three; the other three are set to 0 so that
    // nothing from earlier use of the log stays in them. Rows count from 1, as both readers raise
    // their counter before the call.
    for (size_t k = 0; k < 6; ++k) {
        log.Blows[r][k] = k < 3 ? blows[k] : 0;
        log.Pen[r][k] = k < 3 ? pen[k] : 0;
    }
}

// Each length check stands before the first use of its line. A file cut short therefore fails, but
// the header fields read up to there are already in `log`.
Status readTpjNValues(const std::vector<std::string>& lines, const std::string& path, BoringLog& log) {
    // lines[0] is line 1
    auto line = [&](size_t n) -> const std::string& { return lines[n - 1]; };
    auto need = [&](size_t n) { return lines.size() >= n; };
    if (!need(2)) return Status::failure(path, msg::kEndedEarly);
    log.SiteTitle = line(2);
    if (!need(6)) return Status::failure(path, msg::kEndedEarly);
    log.PointNo = line(6);
    if (!need(11)) return Status::failure(path, msg::kEndedEarly);
    {
        // Field 0 is skipped; fields 1 to 3 are the first date and 4 to 6 the second.
        Fields f(line(11));
        log.TestDate[0] = f.date(1);
        log.TestDate[1] = f.date(4);
    }
    if (!need(14)) return Status::failure(path, msg::kEndedEarly);
    log.Tester = Fields(line(14)).text(3);
    if (!need(15)) return Status::failure(path, msg::kEndedEarly);
    if (!Fields(line(15)).number(0, log.GroundHeight)) return notANumberAt(path, 15, 0);
    // Tells a height of 0 that is written in the file from an empty field.
    log.GroundHeightGiven = !Fields(line(15)).text(0).empty();
    if (!need(21)) return Status::failure(path, msg::kEndedEarly);

    const int maxData = log.maxData();
    size_t n = 22;
    bool previousMinusOne = false;
    for (; n <= lines.size(); ++n) {
        bool minusOne = startsWith(line(n), "-1");
        if (minusOne && previousMinusOne) break;
        previousMinusOne = minusOne;
    }
    int rows = 0;
    for (++n; n <= lines.size() && rows < maxData; ++n) {
        if (startsWith(line(n), "-1")) break;
        Fields f(line(n));
        int blows[3], pen[3];
        for (size_t k = 0; k < 3; ++k) {
            // Blows and penetration alternate here: blows in fields 2, 4 and 6, penetration in 3,
            // 5 and 7.
            blows[k] = f.count(2 * k + 2);
            pen[k] = f.count(2 * k + 3);
        }
        float depth = 0;
        if (!f.number(0, depth)) return notANumberAt(path, n, 0);
        setRow(log, ++rows, depth, blows, pen);
    }
    // Set last, so a failure above leaves the earlier RowCount standing even though some rows were
    // written.
    log.RowCount = rows;
    return Status::success();
}

Status readGtjNValues(const std::vector<std::string>& lines, const std::string& path, BoringLog& log) {
    const int maxData = log.maxData();
    int rows = 0;
    // Starts behind the layout line. The records may come in any order, and a later one of the
    // same code replaces the header field; each "4000" line adds a row.
    for (size_t i = 1; i < lines.size() && rows < maxData; ++i) {
        std::string_view kind = std::string_view(lines[i]).substr(0, 4);
        Fields f(lines[i]);
        if (kind == "1000") {
            log.SiteTitle = f.text(1);
        } else if (kind == "1004") {
            log.PointNo = f.text(1);
        } else if (kind == "1009") {
            log.TestDate[0] = f.date(2);
            log.TestDate[1] = f.date(5);
        } else if (kind == "1012") {
            log.Tester = f.text(4);
        } else if (kind == "1013") {
            if (!f.number(1, log.GroundHeight)) return notANumberAt(path, i + 1, 1);
            log.GroundHeightGiven = !f.text(1).empty();
        } else if (kind == "4000") {
            int blows[3], pen[3];
            for (size_t k = 0; k < 3; ++k) {
                // Unlike the Tpj layout the values are grouped: penetration in fields 3 to 5, then
                // blows in 6 to 8.
                pen[k] = f.count(k + 3);
                blows[k] = f.count(k + 6);
            }
            float depth = 0;
            if (!f.number(1, depth)) return notANumberAt(path, i + 1, 1);
            setRow(log, ++rows, depth, blows, pen);
        }
    }
    log.RowCount = rows;
    return Status::success();
}

}  // namespace

BoringLogLayout boringLogLayoutOf(std::string_view firstLine) {
    // The whole line has to match; a trailing blank or another ending gives None.
    if (firstLine == "TPJ Ge201") return BoringLogLayout::Tpj;
    if (firstLine == "GTJ Ge201" || firstLine == "GTJ Ge201 2002") return BoringLogLayout::Gtj;
    return BoringLogLayout::None;
}

Status ReadBoringLogNValues(std::string_view text, const std::string& path, BoringLog& log) {
    std::vector<std::string> lines = splitLines(text);
    if (lines.empty()) return Status::failure(path, msg::kEndedEarly);
    // Cleared before reading because a Gtj file may have no "1013" line, and a reused log would
    // then keep the flag of the file before.
    log.GroundHeightGiven = false;
    switch (boringLogLayoutOf(lines[0])) {
        case BoringLogLayout::Tpj:
            return readTpjNValues(lines, path, log);
        case BoringLogLayout::Gtj:
            return readGtjNValues(lines, path, log);
        case BoringLogLayout::None:
            break;
    }
    return Status::success();
}

Status ReadBoringLogLayers(std::string_view text, const std::string& path, LayerTable& table) {
    std::vector<std::string> lines = splitLines(text);
    if (lines.empty()) return Status::failure(path, msg::kEndedEarly);
    const BoringLogLayout layout = boringLogLayoutOf(lines[0]);
    // The next free row, counted from 0 and moved on by `add`. `add` does not check the bound
    // itself, so both loops test it against kLayerRows first.
    size_t layer = 0;
    // Carries the error out of `add`, whose own result only says whether to go on.
    Status failed;
    // adds the layer of lines[i]: its bottom, then its name in field nameField
    auto add = [&](size_t i, size_t nameField) {
        Fields f(lines[i]);
        // The bottom stands in the field just before the name: fields 1 and 2 for Gtj, 0 and 1 for
        // Tpj. The name is stored only after the number was accepted.
        if (!f.number(nameField - 1, table.LayerBottom[layer])) {
            failed = notANumberAt(path, i + 1, nameField - 1);
            return false;
        }
        table.LayerName[layer] = f.text(nameField);
        ++layer;
        return true;
    };
    if (layout == BoringLogLayout::Gtj) {
        for (size_t i = 1; i < lines.size() && layer < kLayerRows; ++i)
            if (startsWith(lines[i], "2000") && !add(i, 2)) return failed;
    } else if (layout == BoringLogLayout::Tpj) {
        if (lines.size() < 22) return Status::failure(path, msg::kEndedEarly);
        if (!add(21, 1)) return failed;
        size_t i = 22;
        while (i < lines.size() && layer < kLayerRows) {
            while (i < lines.size() && !startsWith(lines[i], "-1")) ++i;
            // If index 24 is the next "-1" line, index 25 is looked at: another "-1" or "9999"
            // ends the layers, anything else is a layer and the search goes on from 26.
            if (++i >= lines.size()) break;  // the line after the "-1" line
            const std::string& next = lines[i];
            if (startsWith(next, "-1") || startsWith(next, "9999")) break;
            if (!add(i, 1)) return failed;
            ++i;
        }
    }
    return Status::success();
}

}  // namespace nchi
