/*
 * Turns computed statistics into the text of the test list, either comma separated or in columns
 * padded with spaces, and can write it to a file. BuildListText gathers the options into one
 * Context, writes the title and runs the list by stratum or by boring; an optional summary
 * follows. All of these append to one LineWriter, so the order of the calls is the order of the
 * text. The last line of the list must be read before the summary is added, since the writer
 * remembers just the latest line. WriteListFile wraps this with two points where it can be
 * cancelled.
 */
#include "render/list_text.h"

#include "core/base/cp932.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

// Minimum and maximum N use this format whatever number of decimals is chosen; the mean,
// deviation, ratio and typical value follow Context::fmt.
constexpr const char* kNFormat = list_cells::kNFormat;

// Guards the table lookups: listColumn() and Context::chosen() index without a check, so a number
// from a column order has to pass here first.
bool validColumn(int c) { return c >= 0 && c < kListColumnCount; }
const ListColumnInfo& listColumn(int c) { return kListColumns[static_cast<size_t>(c)]; }

// Collects the lines of the file; remembers where the last one lies. A line
// is either given whole or built in place between begin() and end().
struct LineWriter {
    std::string out;
    size_t start = 0;
    // Offsets into `out`, not pointers, so they stay good when the string reallocates. For a first
    // line "abc" they are 0 and 3, while `out` is 5 bytes long with its line break.
    size_t lastBegin = 0, lastEnd = 0;
    bool hasLast = false;
    void begin() { start = out.size(); }
    void end() {
        // The end is taken before the line break is added, so last() returns the line without it.
        lastBegin = start;
        lastEnd = out.size();
        hasLast = true;
        out += "\r\n";
    }
    void line(std::string_view text) {
        begin();
        out += text;
        end();
    }
    void forgetLast() { hasLast = false; }
    std::string last() const { return hasLast ? out.substr(lastBegin, lastEnd - lastBegin) : std::string(); }
};

// Pads what was appended to `out` from `start` on up to the width.
void padFrom(std::string& out, size_t start, int width) {
    const int w = cp932Width(std::string_view(out).substr(start));
    // Text already wider than the column is kept whole, which pushes the rest of that line to the
    // right.
    if (w < width) out.append(static_cast<size_t>(width - w), ' ');
}

// What both lists and the summary need to know. The options, statistics and column order are held
// by reference, so a Context must not outlive the arguments of BuildListText.
struct Context {
    const ListOptions& o;
    const StatisticsResult& stats;
    bool comma;
    bool byStratum;
    ListTextStyle style;
    std::string sym;
    std::string fmt;
    const ListColumnOrder& order;

    bool chosen(int c) const { return o.Columns[static_cast<size_t>(c)] != 0; }

    int width(int c) const {
        switch (listColumn(c).widthKind) {
        case ListColumnWidth::BoringNames: return stats.BoringNameWidth;
        case ListColumnWidth::StratumNames: return stats.StratumNameWidth;
        case ListColumnWidth::Fixed: break;
        }
        return listColumn(c).width;
    }

    std::string commaHeading(int c) const { return listColumn(c).heading; }

    std::string spaceHeading(int c) const {
        // the N-value by stratum is not padded (see dataLine)
        if (c == kColN && byStratum) return listColumn(c).heading;
        return padToWidth(listColumn(c).heading, width(c));
    }

    std::string headingLine() const {
        std::string line;
        bool first = true;
        for (int c : order) {
            // The order of these two tests matters: chosen() would index out of range for an
            // invalid column.
            if (!validColumn(c) || !chosen(c)) continue;
            if (comma) {
                if (!first) line += ",";
                line += commaHeading(c);
            } else {
                line += spaceHeading(c);
                // Each padded column is followed by two spaces, the last one too, as in dataLine.
                line += "  ";
            }
            first = false;
        }
        return line;
    }

    // Tells whether an unpadded N-value still needs a gap behind it; invalid and unchosen columns
    // in the rest of the order don't count.
    bool chosenColumnAfter(size_t index) const {
        for (size_t i = index + 1; i < order.size(); ++i)
            if (validColumn(order[i]) && chosen(order[i])) return true;
        return false;
    }

    // One line of the list, written in place.
    void dataLine(LineWriter& w, const ListedTest& test, std::string_view marks) const {
        w.begin();
        std::string& line = w.out;
        // comma separated: every field and mark follows a comma, except the
        // very first thing on the line
        bool first = true;
        auto afterComma = [&](std::string_view piece) {
            if (first) {
                first = false;
                // Marks arrive with their separator in front. When nothing precedes them on the
                // line, that one character is dropped; the piece must not be empty, which the
                // caller checks.
                return piece.substr(1);
            }
            return piece;
        };
        for (size_t i = 0; i < order.size(); ++i) {
            const int c = order[i];
            if (!validColumn(c)) continue;
            const ListColumnInfo& column = listColumn(c);
            if (comma) {
                if (chosen(c)) {
                    if (!first) line += ',';
                    first = false;
                    column.text(line, test, style);
                }
                // The marks belong to the place of the N column and are written there even when
                // the column itself is not chosen.
                if (c == kColN && !marks.empty()) line += afterComma(marks);
                continue;
            }
            if (c == kColN && byStratum) {
                // the N-value of the list by stratum is written as it is,
                // normally as the last column; a column after it is kept
                // apart by the usual two spaces
                if (chosen(c)) column.text(line, test, style);
                line += marks;
                if ((chosen(c) || !marks.empty()) && chosenColumnAfter(i)) line += "  ";
                continue;
            }
            if (chosen(c)) {
                const size_t start = line.size();
                column.text(line, test, style);
                padFrom(line, start, width(c));
                line += "  ";
            }
        }
        w.end();
    }

    std::string ratio(const StratumStats& st) const {
        // A mean of exactly zero gives the mark instead of a division by zero. Otherwise a
        // deviation of 2 and a mean of 10 give 0.2.
        return st.Mean == 0.0f ? std::string(fixedTables().MarkNone) : formatNumber(st.StDev / st.Mean, fmt);
    }
    // Mean less half the deviation: 10 and 4 give 8.
    std::string typical(const StratumStats& st) const { return formatNumber(st.Mean - st.StDev / 2.0f, fmt); }

    // The statistics of a stratum, a line each: its name, the label and the
    // value; the two styles label a few lines a little differently.
    void statisticsLines(LineWriter& w, const std::string& name, const StratumStats& st) const {
        // One row per possible line, in output order. Values are formatted even for rows that are
        // not shown, so each must be computable for any stratum; ratio() sees to the zero mean.
        struct Line {
            bool shown;
            std::string commaLabel, spaceLabel, value;
        };
        const Line lines[] = {
            {true, "データ数 ｎ=", "データ数 ｎ=", std::to_string(st.Count)},
            {o.ExpMaxMin != 0, "最小Ｎ値 Ｎmin=", "最小Ｎ値 Ｎmin =", formatNumber(st.Min, kNFormat)},
            {o.ExpMaxMin != 0, "最大Ｎ値 Ｎmax=", "最大Ｎ値 Ｎmax =", formatNumber(st.Max, kNFormat)},
            {true, "平均Ｎ値 Ｎ=", "平均Ｎ値 Ｎ=", formatNumber(st.Mean, fmt)},
            {true, "標準偏差 " + sym + "=", "標準偏差 " + sym + "=", formatNumber(st.StDev, fmt)},
            // without a mean the mark stands one space further
            {o.ExpVcoef != 0, sym + "/Ｎ=", sym + (st.Mean == 0.0f ? "/Ｎ= " : "/Ｎ="), ratio(st)},
            {o.TypicalN != 0, "Ｎ-" + sym + "/2 =", "Ｎ-" + sym + "/2=", typical(st)},
        };
        const std::string padded = comma ? std::string() : padToWidth(name, stats.StratumNameWidth);
        for (const Line& l : lines) {
            if (!l.shown) continue;
            if (comma)
                w.line(name + "," + l.commaLabel + " ," + l.value);
            else
                w.line(padded + "  " + l.spaceLabel + " " + l.value);
        }
    }
};

std::string join(const std::string* first, size_t count, const char* separator) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += separator;
        out += first[i];
    }
    return out;
}

void listByStratum(const Context& cx, const NchiProject& project, LineWriter& w) {
    const FixedTables& ft = fixedTables();
    for (size_t s = 0; s < kSlotCount; ++s) {
        const std::string& name = project.Strata[s].Name;
        // A slot without a name is left out with all its values.
        if (name.empty()) continue;
        const StratumStats& st = cx.stats.Stats[s];
        w.line(cx.headingLine());
        const std::string sep = cx.comma ? "," : " ";
        // The separator is part of each mark, as dataLine expects. These strings must live through
        // the loop below, because `marks` is just a view of them.
        const std::string markDown = sep + ft.MarkDown, markUp = sep + ft.MarkUp, markBoth = markDown + markUp;
        for (const StratumValue& v : cx.stats.Values[s]) {
            std::string_view marks;
            if (cx.o.ExpMaxMin) {
                // Ties are all marked: in 5, 8, 12, 12 the 5 gets the down mark and both 12s the
                // up mark. If all values are equal, each gets both.
                const bool down = v.N == st.Min, up = v.N == st.Max;
                marks = down && up ? markBoth : down ? markDown : up ? markUp : std::string_view();
            }
            cx.dataLine(w, ListedTestOf(v, name), marks);
        }
        cx.statisticsLines(w, name, st);
    }
}

void listByBoring(const Context& cx, const NchiProject& project, LineWriter& w) {
    // The heading is written once, before the first named boring, and not at all if there is none.
    bool headed = false;
    for (size_t f = 0; f < kSlotCount; ++f) {
        if (cx.stats.BoringName[f].empty()) continue;
        if (!headed) {
            w.line(cx.headingLine());
            headed = true;
        }
        const auto& tests = cx.stats.Tests[f];
        // Rows count from 1; entry 0 is skipped. The size check bounds a row count larger than the
        // vector: with 3 rows and 3 entries, rows 1 and 2 are listed.
        for (int r = 1; r <= cx.stats.BoringRows[f] && static_cast<size_t>(r) < tests.size(); ++r)
            cx.dataLine(w, ListedTestOf(tests[static_cast<size_t>(r)], cx.stats.BoringName[f]), std::string_view());
    }
    w.line(std::string());
    for (size_t s = 0; s < kSlotCount; ++s) {
        const std::string& name = project.Strata[s].Name;
        if (!name.empty()) cx.statisticsLines(w, name, cx.stats.Stats[s]);
    }
}

void summary(const Context& cx, const NchiProject& project, LineWriter& w) {
    const std::array<std::string, 19> labels = SummaryLabels(cx.o.StDevMode);
    const char* sep = cx.comma ? "," : " ";
    w.line(std::string());
    w.line(labels[0]);
    w.line(join(&labels[1], 8, sep));
    // The second label row takes entries 11 to 18, the end of the array of 19; entries 9 and 10
    // are not written here.
    w.line(join(&labels[11], 8, sep));
    for (size_t s = 0; s < kSlotCount; ++s) {
        const std::string& name = project.Strata[s].Name;
        if (name.empty()) continue;
        const StratumStats& st = cx.stats.Stats[s];
        const std::string fields[8] = {
            name,
            std::to_string(st.Count),
            formatNumber(st.Min, kNFormat),
            formatNumber(st.Max, kNFormat),
            formatNumber(st.Mean, cx.fmt),
            formatNumber(st.StDev, cx.fmt),
            cx.ratio(st),
            cx.typical(st),
        };
        w.line(join(fields, 8, sep));
    }
}

}  // namespace

ListText BuildListText(const ListOptions& options, const NchiProject& project, const StatisticsResult& stats) {
    // Any value other than 1 selects the list by stratum, and likewise the comma style below.
    const bool byStratum = options.SortType != 1;
    const bool comma = options.Style != 1;
    const Context cx{options,
                     stats,
                     comma,
                     byStratum,
                     ListTextStyle{.NType = options.NType, .Comma = comma},
                     SdSymbolOf(options.StDevMode),
                     DecimalFormatOf(options.TabDcml),
                     byStratum ? options.OrderLayer : options.OrderHole};
    LineWriter w;
    // room for the lines of the list, about 64 bytes each
    size_t lines = 0;
    for (size_t i = 0; i < kSlotCount; ++i) lines += byStratum ? stats.Values[i].size() : stats.Tests[i].size();
    w.out.reserve(lines * 64 + 4096);
    w.line(options.Title);
    w.line(std::string());
    // The title and the blank line are not part of the list; with no named stratum, the list by
    // stratum thus leaves LastListLine empty.
    w.forgetLast();
    if (byStratum)
        listByStratum(cx, project, w);
    else
        listByBoring(cx, project, w);
    ListText result;
    // Has to come before the summary, whose lines would replace the remembered one, and before the
    // text is moved out of the writer.
    result.LastListLine = w.last();
    if (options.ExpSummary) summary(cx, project, w);
    result.Text = std::move(w.out);
    return result;
}

Status WriteListFile(const std::string& path, const ListOptions& options, const NchiProject& project,
                     const StatisticsResult& stats, std::string* lastListLine, Progress* progress) {
    if (!GoOn(progress, "一覧", 0, 1)) return Status::failure(path, msg::kCancelled);
    ListText t = BuildListText(options, project, stats);
    // Set before the second cancel point and the writing, so the caller may receive the line even
    // when the call then fails. The pointer may be null.
    if (lastListLine) *lastListLine = t.LastListLine;
    // the last moment the writing can be called off; the file itself is
    // written whole or not at all
    if (!GoOn(progress, "書き込み", 1, 1)) return Status::failure(path, msg::kCancelled);
    return writeTextFile(path, t.Text);
}

}  // namespace nchi
