#include "render/list_text.h"

#include "core/text.h"

namespace nchi {

namespace {

constexpr const char* kDepthFormat = kListColumns[kColTop].numberFormat;
constexpr const char* kNFormat = kListColumns[kColN].numberFormat;
constexpr const char* kNoFiniteN = "---";

bool validColumn(int c) { return c >= 0 && c < kListColumnCount; }
const ListColumnInfo& listColumn(int c) { return kListColumns[static_cast<size_t>(c)]; }

// Collects the lines of the file; remembers where the last one lies. A line
// is either given whole or built in place between begin() and end().
struct LineWriter {
    std::string out;
    size_t start = 0;
    size_t lastBegin = 0, lastEnd = 0;
    bool hasLast = false;
    void begin() { start = out.size(); }
    void end() {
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

void appendPadded(std::string& out, std::string_view text, int width) {
    out += text;
    const int w = cp932Width(text);
    if (w < width) out.append(static_cast<size_t>(width - w), ' ');
}

struct Context {
    const ListOptions& o;
    const StatisticsResult& stats;
    bool comma;
    bool byStratum;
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
            if (!validColumn(c) || !chosen(c)) continue;
            if (comma) {
                if (!first) line += ",";
                line += commaHeading(c);
            } else {
                line += spaceHeading(c);
                line += "  ";
            }
            first = false;
        }
        return line;
    }

    // The N text of formats 0 and 1 (blows and penetration) into `text`;
    // format 2 is the converted N the caller gives.
    std::string_view nText(float blows, float pen, std::string_view converted, std::string& text) const {
        if (o.NType != 0 && o.NType != 1) return converted;
        text = formatNumber(blows, "0");
        text += o.NType == 1 && comma ? ",/," : "/";
        text += formatNumberText(pen, "0").view();
        return text;
    }

    bool chosenColumnAfter(size_t index) const {
        for (size_t i = index + 1; i < order.size(); ++i)
            if (validColumn(order[i]) && chosen(order[i])) return true;
        return false;
    }

    // One line of the list, written in place.
    void dataLine(LineWriter& w, const std::array<std::string_view, kListColumnCount>& values,
                  std::string_view marks) const {
        w.begin();
        std::string& line = w.out;
        // comma separated: every field and mark follows a comma, except the
        // very first thing on the line
        bool first = true;
        auto afterComma = [&](std::string_view piece) {
            if (first) {
                first = false;
                return piece.substr(1);
            }
            return piece;
        };
        for (size_t i = 0; i < order.size(); ++i) {
            const int c = order[i];
            if (!validColumn(c)) continue;
            const std::string_view v = values[static_cast<size_t>(c)];
            if (comma) {
                if (chosen(c)) {
                    if (!first) line += ',';
                    first = false;
                    line += v;
                }
                if (c == kColN && !marks.empty()) line += afterComma(marks);
                continue;
            }
            if (c == kColN && byStratum) {
                // the N-value of the list by stratum is written as it is,
                // normally as the last column; a column after it is kept
                // apart by the usual two spaces
                if (chosen(c)) line += v;
                line += marks;
                if ((chosen(c) || !marks.empty()) && chosenColumnAfter(i)) line += "  ";
                continue;
            }
            if (chosen(c)) {
                appendPadded(line, v, width(c));
                line += "  ";
            }
        }
        w.end();
    }

    std::string ratio(const StratumStats& st) const {
        return st.Mean == 0.0f ? std::string(fixedTables().MarkNone) : formatNumber(st.StDev / st.Mean, fmt);
    }
    std::string typical(const StratumStats& st) const { return formatNumber(st.Mean - st.StDev / 2.0f, fmt); }

    void statisticsLines(LineWriter& w, const std::string& name, const StratumStats& st) const {
        const std::string count = std::to_string(st.Count);
        if (comma) {
            w.line(name + ",データ数 ｎ= ," + count);
            if (o.ExpMaxMin) {
                w.line(name + ",最小Ｎ値 Ｎmin= ," + formatNumber(st.Min, kNFormat));
                w.line(name + ",最大Ｎ値 Ｎmax= ," + formatNumber(st.Max, kNFormat));
            }
            w.line(name + ",平均Ｎ値 Ｎ= ," + formatNumber(st.Mean, fmt));
            w.line(name + ",標準偏差 " + sym + "= ," + formatNumber(st.StDev, fmt));
            if (o.ExpVcoef) w.line(name + "," + sym + "/Ｎ= ," + ratio(st));
            if (o.TypicalN) w.line(name + ",Ｎ-" + sym + "/2 = ," + typical(st));
            return;
        }
        const std::string p = padToWidth(name, stats.StratumNameWidth);
        w.line(p + "  データ数 ｎ= " + count);
        if (o.ExpMaxMin) {
            w.line(p + "  最小Ｎ値 Ｎmin = " + formatNumber(st.Min, kNFormat));
            w.line(p + "  最大Ｎ値 Ｎmax = " + formatNumber(st.Max, kNFormat));
        }
        w.line(p + "  平均Ｎ値 Ｎ= " + formatNumber(st.Mean, fmt));
        w.line(p + "  標準偏差 " + sym + "= " + formatNumber(st.StDev, fmt));
        if (o.ExpVcoef) {
            if (st.Mean == 0.0f)
                w.line(p + "  " + sym + "/Ｎ=  " + fixedTables().MarkNone);
            else
                w.line(p + "  " + sym + "/Ｎ= " + ratio(st));
        }
        if (o.TypicalN) w.line(p + "  Ｎ-" + sym + "/2= " + typical(st));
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
        if (name.empty()) continue;
        const StratumStats& st = cx.stats.Stats[s];
        w.line(cx.headingLine());
        const std::string sep = cx.comma ? "," : " ";
        const std::string markDown = sep + ft.MarkDown, markUp = sep + ft.MarkUp, markBoth = markDown + markUp;
        std::string pair;
        for (const StratumValue& v : cx.stats.Values[s]) {
            const NumberText top = formatNumberText(v.Top, kDepthFormat), bottom = formatNumberText(v.Bottom, kDepthFormat),
                             mid = formatNumberText((v.Top + v.Bottom) / 2.0f, kDepthFormat),
                             converted = formatNumberText(v.N, kNFormat);
            const std::string_view n = cx.nText(v.BlowSum, v.PenSum, converted.view(), pair);
            std::string_view marks;
            if (cx.o.ExpMaxMin) {
                const bool down = v.N == st.Min, up = v.N == st.Max;
                marks = down && up ? markBoth : down ? markDown : up ? markUp : std::string_view();
            }
            cx.dataLine(w, {v.Boring, top.view(), bottom.view(), mid.view(), name, n}, marks);
        }
        cx.statisticsLines(w, name, st);
    }
}

void listByBoring(const Context& cx, const NchiProject& project, LineWriter& w) {
    bool headed = false;
    for (size_t f = 0; f < kSlotCount; ++f) {
        if (cx.stats.BoringName[f].empty()) continue;
        if (!headed) {
            w.line(cx.headingLine());
            headed = true;
        }
        const auto& tests = cx.stats.Tests[f];
        std::string pair;
        for (int r = 1; r <= cx.stats.BoringRows[f] && static_cast<size_t>(r) < tests.size(); ++r) {
            const BoringTest& t = tests[static_cast<size_t>(r)];
            // a test without penetration has no finite 30 cm value
            NumberText nConv;
            if (t.PenSum != 0.0f) nConv = formatNumberText(t.NConv, kNFormat);
            const std::string_view converted = t.PenSum == 0.0f ? std::string_view(kNoFiniteN) : nConv.view();
            const NumberText top = formatNumberText(t.Top, kDepthFormat), bottom = formatNumberText(t.Bottom, kDepthFormat),
                             mid = formatNumberText((t.Top + t.Bottom) / 2.0f, kDepthFormat);
            const std::string_view n = cx.nText(t.BlowSum, t.PenSum, converted, pair);
            cx.dataLine(w, {cx.stats.BoringName[f], top.view(), bottom.view(), mid.view(), t.Stratum, n},
                        std::string_view());
        }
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

ListOptions ListOptionsFrom(const AppSettings& settings, const NchiProject& project) {
    ListOptions o;
    o.Title = settings.TxtFileHL.empty() ? AppSettings{}.TxtFileHL : settings.TxtFileHL;
    o.SortType = settings.TFSortType;
    o.Style = settings.TFStyle;
    o.NType = settings.TFNType;
    o.Columns = settings.ListColumns;
    o.OrderLayer = settings.OrderLayer;
    o.OrderHole = settings.OrderHole;
    o.ExpMaxMin = settings.ExpMaxMin;
    o.ExpVcoef = settings.ExpVcoef;
    o.ExpSummary = settings.ExpSummary;
    o.TypicalN = SwitchOn(project.TypicalN) ? 1 : 0;
    o.StDevMode = ChoiceOf(project.StDevMode, 1);
    o.TabDcml = settings.TabDcml;
    return o;
}

ListText BuildListText(const ListOptions& options, const NchiProject& project, const StatisticsResult& stats) {
    const bool byStratum = options.SortType != 1;
    const Context cx{options,
                     stats,
                     options.Style != 1,
                     byStratum,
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
    w.forgetLast();
    if (byStratum)
        listByStratum(cx, project, w);
    else
        listByBoring(cx, project, w);
    ListText result;
    result.LastListLine = w.last();
    if (options.ExpSummary) summary(cx, project, w);
    result.Text = std::move(w.out);
    return result;
}

Status WriteListFile(const std::string& path, const ListOptions& options, const NchiProject& project,
                     const StatisticsResult& stats, std::string* lastListLine, Progress* progress) {
    if (!GoOn(progress, "一覧", 0, 1)) return Status::failure(path, msg::kCancelled);
    ListText t = BuildListText(options, project, stats);
    if (lastListLine) *lastListLine = t.LastListLine;
    // the last moment the writing can be called off; the file itself is
    // written whole or not at all
    if (!GoOn(progress, "書き込み", 1, 1)) return Status::failure(path, msg::kCancelled);
    return writeTextFile(path, t.Text);
}

}  // namespace nchi
