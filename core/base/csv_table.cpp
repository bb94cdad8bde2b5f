/*
 * Turns comma-separated bytes into a header and rows of UTF-8 fields, and builds such lines from
 * fields. The parser settles the encoding first, then scans the text once, record by record: the
 * first record with a non-empty field becomes the header, later ones become rows, each with its
 * starting line kept beside it. Reading from a path ends in the same parser, and the header check
 * works on a table already filled. The writing half quotes whatever the parser would otherwise
 * split, trim or unquote.
 */
#include "core/base/csv_table.h"

#include "core/base/cp932.h"

namespace nchi {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";

// Needs i < s.size(). len is set only when the result is true: 1 for a space or tab, 3 for the
// full-width space, so callers step by whole characters.
bool isBlankAt(std::string_view s, size_t i, size_t& len) {
    if (s[i] == ' ' || s[i] == '\t') {
        len = 1;
        return true;
    }
    if (s.substr(i, kFullWidthSpace.size()) == kFullWidthSpace) {
        len = kFullWidthSpace.size();
        return true;
    }
    return false;
}

// The result is a view into the argument and lives no longer than its text.
std::string_view trimBlanks(std::string_view s) {
    size_t len = 0;
    while (!s.empty() && isBlankAt(s, 0, len)) s.remove_prefix(len);
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
            s.remove_suffix(1);
        } else if (s.size() >= kFullWidthSpace.size() && s.ends_with(kFullWidthSpace)) {
            s.remove_suffix(kFullWidthSpace.size());
        } else {
            return s;
        }
    }
}

bool isRecordEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over one line end (CR LF, LF or CR) at i.
size_t afterLineEnd(std::string_view s, size_t i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') return i + 2;
    return i + 1;
}

}  // namespace

Status ParseCsvTable(std::string_view bytes, const std::string& path, CsvTable& table) {
    table = CsvTable();
    if (bytes.size() > kMaxCsvBytes) return Status::failure(path, msg::kTooLarge);
    std::string text;
    if (bytes.starts_with(kUtf8Bom)) {
        // A byte order mark settles the encoding: what follows must be valid UTF-8, with no
        // fallback to CP932. The mark is dropped so that it does not become part of the first
        // header name.
        bytes.remove_prefix(kUtf8Bom.size());
        if (!validUtf8(bytes)) return Status::failure(path, msg::kBadEncoding);
        text = bytes;
    } else if (validUtf8(bytes)) {
        text = bytes;
    } else if (auto decoded = decodeCp932(bytes)) {
        text = std::move(*decoded);
    } else {
        return Status::failure(path, msg::kBadEncoding);
    }

    const std::string_view s = text;
    int line = 1;
    bool haveHeader = false;
    size_t i = 0;
    while (i < s.size()) {
        // one record, which a quoted field may carry over further lines
        const int firstLine = line;
        std::vector<std::string> fields;
        bool any = false;  // a field that is not empty (a spreadsheet saves empty rows as ",,")
        for (;;) {
            size_t len = 0;
            size_t j = i;
            while (j < s.size() && isBlankAt(s, j, len)) j += len;
            std::string field;
            if (j < s.size() && s[j] == '"') {
                ++j;
                for (;;) {
                    // Reported at the line the record began on, since an unclosed quote runs to
                    // the end of the text and line has moved on by then.
                    if (j >= s.size())
                        return Status::failureAt(path, "引用符(\")が閉じていません", firstLine,
                                                 static_cast<int>(fields.size()) + 1);
                    if (s[j] == '"') {
                        // A doubled quote is one literal quote: "a""b" in the file gives a"b.
                        if (j + 1 < s.size() && s[j + 1] == '"') {
                            field += '"';
                            j += 2;
                            continue;
                        }
                        ++j;
                        break;
                    }
                    // A line end inside quotes is data and is kept as written, but still counted
                    // so that later line numbers stay right.
                    if (isRecordEnd(s[j])) {
                        const size_t next = afterLineEnd(s, j);
                        field.append(s.substr(j, next - j));
                        ++line;
                        j = next;
                        continue;
                    }
                    field += s[j++];
                }
                while (j < s.size() && isBlankAt(s, j, len)) j += len;
                if (j < s.size() && s[j] != ',' && !isRecordEnd(s[j]))
                    return Status::failureAt(path, "引用符(\")の後に文字があります", line,
                                             static_cast<int>(fields.size()) + 1);
                if (!field.empty()) any = true;
            } else {
                // Quotes count only at the start of a field: a"b is taken literally here. Outer
                // blanks are dropped, while those inside a quoted field stay.
                const size_t start = j;
                while (j < s.size() && s[j] != ',' && !isRecordEnd(s[j])) ++j;
                field = trimBlanks(s.substr(start, j - start));
                if (!field.empty()) any = true;
            }
            fields.push_back(std::move(field));
            if (j < s.size() && s[j] == ',') {
                // The loop runs once more even when the comma ends the text, so "a," gives two
                // fields, the second empty.
                i = j + 1;
                continue;
            }
            i = j < s.size() ? afterLineEnd(s, j) : j;
            ++line;
            break;
        }
        if (!any) continue;  // an empty row
        if (!haveHeader) {
            table.header = std::move(fields);
            haveHeader = true;
        } else {
            // rows and rowLines grow together, so one index serves both. A row's field count is
            // not compared with the header's.
            table.rows.push_back(std::move(fields));
            table.rowLines.push_back(firstLine);
        }
    }
    if (!haveHeader) return Status::failure(path, "見出しの行がありません");
    return Status::success();
}

Status ReadCsvTable(const std::string& path, CsvTable& table) {
    table = CsvTable();
    std::string bytes;
    if (Status st = readBytesFile(path, bytes, kMaxCsvBytes); !st) return st;
    return ParseCsvTable(bytes, path, table);
}

Status ExpectCsvHeader(const CsvTable& table, const std::string& path, std::initializer_list<std::string_view> names) {
    // The explicit vector selects the other overload, which does the comparison.
    return ExpectCsvHeader(table, path, std::vector<std::string>(names.begin(), names.end()));
}

Status ExpectCsvHeader(const CsvTable& table, const std::string& path, const std::vector<std::string>& names) {
    // Names must match exactly, in number and order.
    if (table.header == names) return Status::success();
    std::string expected;
    for (const std::string& n : names) {
        if (!expected.empty()) expected += ',';
        expected += n;
    }
    return Status::failureAt(path, "見出しの行は「" + expected + "」としてください", 1);
}

std::string CsvField(std::string_view utf8) {
    bool quote = utf8.find_first_of(",\"\r\n") != std::string_view::npos;
    // Outer blanks force quotes, as the parser would trim them from a bare field.
    if (!quote && !utf8.empty()) quote = trimBlanks(utf8).size() != utf8.size();
    if (!quote) return std::string(utf8);
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvLine(const std::vector<std::string>& utf8Fields) {
    std::string line;
    for (size_t k = 0; k < utf8Fields.size(); ++k) {
        if (k > 0) line += ',';
        line += CsvField(utf8Fields[k]);
    }
    // With no fields this is a bare line end, which the parser skips as an empty row.
    return line + "\r\n";
}

}  // namespace nchi
