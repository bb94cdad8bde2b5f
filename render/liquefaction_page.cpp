/*
 * Draws the liquefaction assessment: per boring its inputs, a figure of FL over depth and the
 * table of its tests, then a summary of the borings and the notes. The constructor runs the
 * calculation, turns the paper to landscape, chooses the columns of the tests and calls paginate.
 * Each boring starts a page with its head, further pages carry only rows, and the summary with the
 * notes follows the last one. drawPage relies on paginate having reserved room with headHeight and
 * summaryHeight, so those must match what it draws.
 */
#include "render/liquefaction_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "core/base/number_format.h"
#include "render/figure.h"
#include "render/sheet_output.h"
#include "render/table_page.h"

namespace nchi {

namespace {

constexpr const char* kLiqTableFace = "ＭＳ Ｐゴシック";
constexpr const char* kLiqTitleFace = "ＭＳ ゴシック";
constexpr float kLiqTablePoints = 7;
constexpr float kInfoPoints = 8;
constexpr float kLiqNotePoints = 7;
constexpr float kLiqTitlePoints = 12;
// Heights (mm); the tables' at full width, narrowed with them.
constexpr float kLiqTitleHeight = 10;
constexpr float kInfoHeight = 4.8f;
constexpr float kLiqHeadingHeight = 8;
constexpr float kLiqRowHeight = 4.6f;
constexpr float kLiqGapHeight = 4;
constexpr float kLiqNoteHeight = 3.6f;
// The FL–depth figure beside the layers.
constexpr float kFigureGap = 6;
constexpr float kFigureMaxWidth = 70;
// The head of a boring is at least this high, so the figure stays readable beside a short list of
// layers.
constexpr float kFigureMinHeight = 72;
constexpr double kFigureFL = 2;      // FL across: 0 .. 2 (beyond drawn at the edge)
constexpr double kFigureDepth = 20;  // depth down: 0 .. 20 m, the depths assessed
constexpr Color kLiqGridColour = rgb(200, 200, 200);
constexpr Color kLimitColour = rgb(200, 0, 0);
constexpr Color kWaterColour = rgb(0, 90, 200);
constexpr Color kUnjudgeableColour = rgb(200, 0, 0);

// The layers of a boring, a table of the page alone.
const std::vector<TablePageColumn> kLayerColumns = {
    {"上端", "(m)", 10, true},      {"下端", "(m)", 10, true},      {"層名", "", 36, false}, {"層別設定", "", 20, false},
    {"γt", "(kN/m³)", 12, true},    {"γsat", "(kN/m³)", 12, true}, {"Fc", "(%)", 10, true}, {"D50", "(mm)", 10, true},
    {"D10", "(mm)", 10, true},      {"Ip", "", 8, true},            {"洪積層", "", 10, false},
};

// The summary of every boring after the last one.
const std::vector<TablePageColumn> kSummaryColumns = {
    {"孔名", "", 30, false},       {"地下水位", "(GL-m)", 14, true}, {"調査時水位", "(GL-m)", 16, true},
    {"地盤種別", "", 14, false},   {"khgL", "", 12, true},            {"最小 FL", "", 12, true},
    {"FL≦1 の層厚", "(m)", 18, true}, {"PL", "", 12, true},           {"液状化の危険度", "", 50, false},
};

// Shared by the three tables; the layers and tests are drawn at scale_, the summary at scale 1.
constexpr TableLook kLiquefactionLook{kLiqTableFace, kLiqTablePoints, kLiqHeadingHeight, kLiqRowHeight};


std::string fixed(double v, int decimals) { return formatNumber(v, DecimalFormatOf(decimals)); }

// The table pen with the page's texts and marks outside the tables.
class Pen : public TablePen {
public:
    Pen(DrawSurface& s, float scale, int thin, int bold) : TablePen(s, scale, thin, bold, kLiqTableFace) {}

    // A text from (x, y), shrunk to fit `room` when given.
    void text(const std::string& t, float x, float y, float points, const char* face = kLiqTableFace, float room = 0,
              Color colour = kBlack) {
        s_.FontName = face;
        s_.FontSize = points;
        while (room > 0 && s_.TextWidth(t) > room && s_.FontSize > 3) s_.FontSize -= 0.25f;
        s_.ForeColor = colour;
        s_.CurrentX = x;
        s_.CurrentY = y;
        s_.PrintText(t);
    }
    // Leaves its font set on the surface. That does no harm to text, which sets its own before
    // printing.
    float width(const std::string& t, float points, const char* face = kLiqTableFace) {
        s_.FontName = face;
        s_.FontSize = points;
        return s_.TextWidth(t);
    }
    float height(const std::string& t, float points) {
        s_.FontName = kLiqTableFace;
        s_.FontSize = points;
        return s_.TextHeight(t);
    }
    void circle(float x, float y, float r, Color fill) {
        s_.ForeColor = kBlack;
        s_.DrawWidth = thin_;
        s_.FilledCircle(x, y, r, fill);
    }
};

std::vector<std::string> layerRowTexts(const NchiProject& project, const LiquefactionBoring& b, size_t i) {
    const StressLayer& L = b.Layers[i];
    // A layer begins where the one above ends, and at the surface at the earliest. Its bottom is
    // not shown above its top: after a layer down to 3.20 m, one down to 3.00 m reads 3.20 to
    // 3.20.
    const double top = i == 0 ? 0.0 : std::max(0.0, b.Layers[i - 1].Bottom);
    const auto opt = [](const std::optional<double>& v, int d) { return v ? fixed(*v, d) : std::string(); };
    const StratumSetting* s = L.Stratum >= 0 ? &project.Strata[static_cast<size_t>(L.Stratum)] : nullptr;
    // An asterisk marks a unit weight that was not typed in, as the caption above the table
    // explains.
    return {fixed(top, 2),
            fixed(std::max(top, L.Bottom), 2),
            L.Name,
            s ? s->Name : std::string(),
            fixed(L.GammaT, 1) + (L.GammaTTyped ? "" : "*"),
            fixed(L.GammaSat, 1) + (L.GammaSatTyped ? "" : "*"),
            opt(L.Fc, 1),
            opt(L.D50, 2),
            opt(L.D10, 3),
            L.IpNonPlastic ? std::string("NP") : opt(L.Ip, 1),
            s && StratumIsDiluvial(*s) ? std::string("対象外") : std::string()};
}

// Takes the last UTF-8 character off a text.
void dropLastCharacter(std::string& text) {
    // Continuation bytes of UTF-8 have the form 10xxxxxx. For 層 (E5 B1 A4) the loop takes off A4
    // and B1, then E5, and stops there because E5 is a lead byte. An empty text stays empty.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

std::string depthText(const std::optional<double>& v) { return v ? "GL−" + fixed(*v, 2) + " m" : std::string("なし"); }

// The lines above a boring's layers: the site, khgL, PL with the summary,
// the layers' caption; the ones to be drawn in red where the boring is not judged.
std::vector<std::pair<std::string, bool>> infoLines(const LiquefactionBoring& b) {
    std::string site = "孔名 " + b.Boring + "　　地下水位 hw = " + depthText(b.WaterDepth);
    site += "　　調査時水位 " + depthText(b.SurveyWater);
    site += "　　地盤種別 " + (b.GroundType.empty() ? std::string("不明") : b.GroundType);
    std::string pl;
    // A boring without PL shows the reason in b.Risk instead, followed by the refused input if
    // there is one.
    if (b.PL) {
        pl = "PL = " + fixed(*b.PL, 2) + "　　液状化の危険度：" + b.Risk + "（" + kPLSource + "）";
        pl += "　　最小 FL = " + (b.LeastFL ? fixed(*b.LeastFL, 3) : std::string("－")) + "　　FL ≦ 1 の層厚 " +
              fixed(b.LiquefiableThickness, 2) + " m";
    } else {
        pl = "PL は求めていません（" + b.Risk + "）";
        // which value was refused
        std::string bad = b.BadInput;
        // The refusal of the boring itself comes first; failing that, the first test refused for a
        // bad input names it.
        for (const LiquefactionTest& t : b.Tests)
            if (bad.empty() && t.Reason == kBadInput) bad = t.BadInput;
        if (!bad.empty()) pl += "：" + bad;
    }
    // Each pair is a line and whether it is red. The second turns red when khgL is missing, the
    // third when the boring cannot be judged.
    return {{site, false},
            {"設計水平震度：" + b.KhgSource, !b.Khg},
            {pl, b.Unjudgeable},
            {"各層の入力値（層別設定の入力値。* は既定値：γ のない層と地層のない深さは γt 18.0・γsat 19.0 kN/m³）", false}};
}

// Must equal the number of lines infoLines returns: headHeight and figureBox reserve room by it,
// and a line more would push the layers' table down while the figure stayed in place.
constexpr size_t kInfoLines = 4;

// The texts follow the order of kSummaryColumns. The thickness is a plain number with no empty
// state of its own, so it is left blank unless PL exists.
std::vector<std::string> summaryTexts(const LiquefactionBoring& b) {
    const auto opt = [](const std::optional<double>& v, int d) { return v ? fixed(*v, d) : std::string(); };
    return {b.Boring,
            opt(b.WaterDepth, 2),
            opt(b.SurveyWater, 2),
            b.GroundType,
            opt(b.Khg, 3),
            opt(b.LeastFL, 3),
            b.PL ? fixed(b.LiquefiableThickness, 2) : std::string(),
            opt(b.PL, 2),
            b.Risk};
}

}  // namespace

// Builds the lines for one edition; any value other than kEdition2012 gets the other wording. The
// formulas are text only and have to be kept in step with ComputeLiquefaction. Lines are printed
// without wrapping, and their number goes into the page division.
std::vector<std::string> LiquefactionNotes(int edition) {
    const bool e2012 = edition == kEdition2012;
    std::vector<std::string> notes = {
        std::string("判定は ") + EditionTitle(edition) + " による参考計算である。設計には地盤調査・試験結果と合わせて判断すること。",
        "x：試験の深度（貫入区間の中点、GL−m）。貫入量のない試験（50/0 など）は対象外。N は層別設定の最大Ｎ値で頭打ちした値（* 印）。",
        "σv = Σ γ·h（地表から x まで。地下水位より上は γt、下は γsat）、σ'v = σv − 9.8·(x − hw)（x > hw のとき）。σ'vb は調査時水位による σ'v",
        "N1 = 170·N / (σ'vb + 70)",
        "φ = 4.8·ln N1' + 21（度）、N1' = 170·N / (σ'vb' + 70)、σ'vb' は σ'vb（50 kN/m² 未満は 50）。砂質土で N > 5 の試験",
        "　道路橋示方書・同解説 Ⅳ下部構造編（平成14年）",
        "判定の対象外（この順に最初の理由）：岩、洪積層、地下水位なし、地下水位10m以深、20m以深、地下水位以浅、Fc なし（砂質土は Fc未入力、ほかは土質）、",
        "　Fc > 35 % で Ip > 15（Ip が NP または 15 以下なら対象）、D50 > 10 mm、D10 > 1 mm。Fc のある地層は層名によらず Fc・Ip で判定する。",
    };
    if (e2012) {
        notes.push_back("Na = c1·N1 + c2（D50 < 2 mm）、c1 = 1（Fc < 10 %）、(Fc + 40)/50（10 ≦ Fc < 60 %）、Fc/20 − 1（Fc ≧ 60 %）、"
                        "c2 = 0（Fc < 10 %）、(Fc − 10)/18（Fc ≧ 10 %）");
    } else {
        notes.push_back("Na = cFc·(N1 + 2.47) − 2.47（D50 < 2 mm）、cFc = 1（Fc < 10 %）、(Fc + 20)/30（10 ≦ Fc < 40 %）、(Fc − 16)/12（Fc ≧ 40 %）");
    }
    notes.push_back("Na = {1 − 0.36·log10(D50/2)}·N1（D50 ≧ 2 mm）");
    notes.push_back(e2012 ? "RL = 0.0882·√(Na/1.7)（Na < 14）、0.0882·√(Na/1.7) + 1.6×10^-6·(Na − 14)^4.5（Na ≧ 14）"
                          : "RL = 0.0882·√((0.85·Na + 2.1)/1.7)（Na < 14）、0.0882·√(Na/1.7) + 1.6×10^-6·(Na − 14)^4.5（Na ≧ 14）");
    notes.push_back("R = cw·RL、cw = 1.0（タイプⅠ）、タイプⅡは 1.0（RL ≦ 0.1）、3.3·RL + 0.67（0.1 < RL ≦ 0.4）、2.0（RL > 0.4）");
    notes.push_back("L = rd·khgL·σv/σ'v、rd = 1.0 − 0.015·x、FL = R/L（FL ≦ 1.0 で液状化する）");
    notes.push_back(std::string("khgL = ") + RegionFactorSymbol(edition, 1) + (e2012 ? "" : "（タイプⅡは cIIz）") +
                    "·khgL0（地盤種別 I・II・III：タイプⅠ 0.50・0.45・0.40、タイプⅡ 0.80・0.70・0.60。「II以上」は II 種として）、"
                    "または入力値（すべての孔）");
    // Each of these lines becomes a note of its own, so the total is known only after the list is
    // built.
    for (const std::string& line : ReductionFactorLines()) notes.push_back(line);
    notes.push_back("　" + EditionTitle(edition));
    notes.push_back(SeismicTablesSource(edition));
    // By this formula a test at x = 10 m with FL = 0.6 and Δx = 1 m adds (1 − 0.6) × (10 − 5) × 1
    // = 2.0 to PL.
    notes.push_back("PL = Σ ΔPL、ΔPL = (1 − FL)·(10 − 0.5·x)·Δx（FL < 1 の試験）。Δx は同じ層の上下の試験との中間点の間（なければ層の上端・下端まで）");
    notes.push_back("　を hw ～ 20 m に限った厚さ。" + PLRiskClassLine());
    notes.push_back("khgL・地下水位がない孔、判定範囲の砂質土に Fc のない試験がある孔、入力値が範囲外の孔は PL を求めず「判定不能」とする。");
    return notes;
}

// Says where khgL comes from, in order of precedence: a typed value, which holds for all borings,
// then the region class, then the remark that it is not given. An earthquake type other than 2 is
// shown as type I.
std::string LiquefactionInputsLine(const LiquefactionResult& r) {
    std::string line = EditionTitle(r.Code.Edition) + "　地震動 " + (r.EarthquakeType == 2 ? "タイプⅡ" : "タイプⅠ") + "　khgL ";
    if (r.Khg) line += fixed(*r.Khg, 3) + "（入力値、すべての孔）";
    else if (!r.RegionClass.empty()) line += "地域区分 " + r.RegionClass + " と孔ごとの地盤種別から（レベル2地震動）";
    else line += "未入力（判定不能）";
    return line;
}

LiquefactionOutput::LiquefactionOutput(const NchiProject& project, const AppSettings& settings,
                                       const StatisticsResult& stats, const QPageLayout& page)
    : LiquefactionOutput(project, settings, stats, page, LiquefactionTablesOf()) {}

// testColumns_ is read from tables_, and notes_ from result_, so the class has to declare each
// source before the member made from it. Widths below are taken from page_, not from `page`, since
// page_ may have been turned.
LiquefactionOutput::LiquefactionOutput(const NchiProject& project, const AppSettings&, const StatisticsResult& stats,
                                       const QPageLayout& page, LiquefactionTables tables)
    : page_(page),
      tables_(std::move(tables)),
      testColumns_(PageColumnsOf(tables_.tests)),
      result_(ComputeLiquefaction(project, stats)),
      notes_(LiquefactionNotes(result_.Code.Edition)) {
    // landscape, so that the table of the tests keeps its full size
    if (page_.orientation() == QPageLayout::Portrait) page_.setOrientation(QPageLayout::Landscape);
    // These remarks go in before paginate runs, because their number decides whether the notes
    // still fit under the last boring.
    for (const LiquefactionBoring& b : result_.Borings)
        for (const LiquefactionTest& t : b.Tests)
            if (!t.KindNote.empty()) notes_.push_back("注：" + b.Boring + " x = " + fixed(t.Depth, 2) + " m の" + t.KindNote);
    // the columns of the tests: those of inputs none of the tests has are
    // left out, then φ (the ground constants' page has it) where the rest
    // would not fit; the table is never narrowed (its text stays at 7 pt)
    const float available = PrintableWidthMm(page_) - TablePageLeft(project) - kTablePageRightRoom;
    // A copy of the full list, since testColumns_ is emptied and refilled below.
    const std::vector<TablePageColumn> all = testColumns_;
    // Goes through the texts of all tests for one column. With no tests at all a column counts as
    // empty.
    const auto emptyColumn = [&](size_t c) {
        for (const LiquefactionBoring& b : result_.Borings)
            for (const LiquefactionTest& t : b.Tests)
                if (!tables_.tests.pageTexts({&b, &t})[c].empty()) return false;
        return true;
    };
    std::vector<bool> keep(all.size(), true);
    // The columns are recognised by their heading texts, so a heading renamed in the tables must
    // be renamed here too, or its column will stay even when empty.
    for (size_t c = 0; c < all.size(); ++c)
        if (((all[c].top == "土質" && all[c].bottom == "試験") || all[c].top == "Ip" || all[c].top == "D10") && emptyColumn(c)) keep[c] = false;
    const auto width = [&] {
        float w = 0;
        for (size_t c = 0; c < all.size(); ++c)
            if (keep[c]) w += all[c].width;
        return w;
    };
    // The width is worked out anew for each column, so φ goes only while the table is too wide. No
    // other column is given up for width.
    for (size_t c = 0; c < all.size() && width() > available; ++c)
        if (all[c].top == "φ") keep[c] = false;
    testColumns_.clear();
    for (size_t c = 0; c < all.size(); ++c)
        if (keep[c]) {
            // testColumns_[k] and shown_[k] belong together, the latter being the column's place
            // in the full list. If column 3 is dropped, shown_ runs 0, 1, 2, 4 and testColumns_[3]
            // takes text 4.
            testColumns_.push_back(all[c]);
            shown_.push_back(c);
        }
    scale_ = 1;
    // Without borings nothing is laid out; paginate needs at least one, because it goes back to
    // the last page for the notes.
    if (!result_.Borings.empty()) paginate(project);
}

// Picks the texts of the columns kept, in the order of testColumns_. Takes the surface because the
// cut depends on widths measured in its font.
std::vector<std::string> LiquefactionOutput::rowTexts(const LiquefactionBoring& b, const LiquefactionTest& t,
                                                      DrawSurface& surface) const {
    const std::vector<std::string> texts = tables_.tests.pageTexts({&b, &t});
    std::vector<std::string> out;
    for (size_t k = 0; k < shown_.size(); ++k) {
        std::string text = texts[shown_[k]];
        // a name too long for its column is cut (the layers' table above
        // gives it whole), so that the row keeps its size of text
        if (!testColumns_[k].right) {
            // Only left-aligned columns are cut, to their width less 2 mm: a column of 20 mm
            // leaves 18 mm for the text. Right-aligned ones hold numbers, which would read as
            // other values if they lost digits.
            const float room = testColumns_[k].width - 2;
            const auto wide = [&](const std::string& x) { return surface.TextWidthIn(x, kLiqTableFace, kLiqTablePoints) > room; };
            // The mark is added only to a text that is too wide, and it is measured along with the
            // rest, so the cut text still fits. If no character fits beside it, the mark stands
            // alone.
            if (wide(text)) {
                while (!text.empty() && wide(text + "…")) dropLastCharacter(text);
                text += "…";
            }
        }
        out.push_back(std::move(text));
    }
    return out;
}

// Not multiplied by scale_, as the summary is drawn at scale 1. For five borings it is 4 + 4.8 + 8
// + 5 × 4.6 = 39.8 mm.
float LiquefactionOutput::summaryHeight() const {
    return kLiqGapHeight + kInfoHeight + kLiqHeadingHeight + kLiqRowHeight * static_cast<float>(result_.Borings.size());
}

// Height from below the title to the first table of tests, closing gap included. Ten layers need 8
// + 46 = 54 mm, less than the figure's 72, so the head is 19.2 + 72 + 4 = 95.2 mm; from 14 layers
// on (72.4 mm) the layers decide. A boring without layers counts one row, for the line that says
// so.
float LiquefactionOutput::headHeight(int boring) const {
    const LiquefactionBoring& b = result_.Borings[static_cast<size_t>(boring)];
    const float layers = kLiqHeadingHeight * scale_ + kLiqRowHeight * scale_ * static_cast<float>(std::max<size_t>(b.Layers.size(), 1));
    return kInfoLines * kInfoHeight + std::max(layers, kFigureMinHeight) + kLiqGapHeight;
}

// Returns the frame of the plot itself, with the room for its labels already taken off. The
// layers' columns add up to 148 mm, so at full width the plot runs from 165 to 221 mm right of the
// margin, unless the table of tests ends sooner. In the minimum height of 72 mm it is 55 mm high,
// or 2.75 mm per metre of depth.
LiquefactionOutput::FigureBox LiquefactionOutput::figureBox(const NchiProject& project, int boring) const {
    const float left = TablePageLeft(project) + TableWidthOf(kLayerColumns) * scale_ + kFigureGap;
    const float right =
        std::min(left + kFigureMaxWidth, TablePageLeft(project) + TableWidthOf(testColumns_) * scale_);
    const float top = TablePageTop(project) + kLiqTitleHeight + kInfoLines * kInfoHeight;
    const float bottom = TablePageTop(project) + kLiqTitleHeight + headHeight(boring) - kLiqGapHeight;
    // room for the FL labels above, the depth labels left, the key below
    return {left + 11, top + 10, right - 3, bottom - 7};
}

// Gives each boring a head page and as many further pages as its tests need, then finds a place
// for the summary and notes. Needs the final scale_, columns and notes_.
void LiquefactionOutput::paginate(const NchiProject& project) {
    const float top = TablePageTop(project) + kLiqTitleHeight;
    const float bottom = TablePageBottom(project, PrintableHeightMm(page_));
    const float row = kLiqRowHeight * scale_, heading = kLiqHeadingHeight * scale_;
    float y = top;
    for (int i = 0; i < static_cast<int>(result_.Borings.size()); ++i) {
        const int rows = static_cast<int>(result_.Borings[static_cast<size_t>(i)].Tests.size());
        // The fields are the boring, whether it has the head, the first row, the number of rows
        // and the first note, where −1 means no notes.
        Page p{i, true, 0, 0, -1};
        // A boring without tests needs one more line, for the sentence drawn in place of the
        // table.
        y = top + headHeight(i) + (rows == 0 ? kInfoHeight : 0);
        for (int next = 0;;) {
            // With 90 mm left, (90 − 8) / 4.6 = 17.8 gives 17 rows. A tall head may leave room for
            // none; that page then shows the head alone and the table starts on the next. On later
            // pages the minimum of one row below keeps the loop from running for ever.
            int fit = std::max(0, static_cast<int>((bottom - y - heading) / row));
            if (!p.head) fit = std::max(fit, 1);  // a page of its own holds a row at least
            p.firstRow = next;
            p.rows = std::min(rows - next, fit);
            next += p.rows;
            if (p.rows > 0) y += heading + row * static_cast<float>(p.rows);
            pages_.push_back(p);
            // Comes after the page is stored, so a boring with no tests still gets its head page.
            if (next >= rows) break;
            p = Page{i, false, next, 0, -1};
            y = top;
        }
    }
    // the summary of the borings and the notes after the last boring, on a
    // page of their own when they do not fit
    const float notesHeight = summaryHeight() + kLiqGapHeight + kLiqNoteHeight * static_cast<float>(notes_.size());
    // Here y is the end of the last boring's last page, so the room left there is what counts.
    if (y + notesHeight <= bottom) {
        pages_.back().firstNote = 0;
    } else {
        // Boring −1 makes drawPage skip the head and the tests and go straight to the summary.
        pages_.push_back(Page{-1, false, 0, 0, 0});
    }
}

QString LiquefactionOutput::jobName(int page) const {
    return NumberedJobName(kLiquefactionJobName, page, pageCount());
}

// Draws from the stored result and page division; the context supplies the project for margins and
// stratum names, and the line widths. y is moved on by the same heights paginate counted.
PageOutcome LiquefactionOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page < 1 || page > pageCount()) return PageOutcome::Empty;
    if (context.ClearFirst) surface.Cls();
    surface.SetScaleMode(kScaleMillimetres);
    const NchiProject& project = context.Project;
    const int thin = LineDots(context, std::max(1, context.Settings.ThinLine), 1);
    const int bold = LineDots(context, std::max(1, context.Settings.BoldLine), 2);
    Pen pen(surface, scale_, thin, bold);
    const float left = TablePageLeft(project);
    const float tableWidth = TableWidthOf(testColumns_) * scale_;
    float y = TablePageTop(project);
    const Page& p = pages_[static_cast<size_t>(page - 1)];

    pen.text(kLiquefactionTitle, left, y, kLiqTitlePoints, kLiqTitleFace);
    // Starts 6 mm after the title, whose width is measured in the title's own face and size.
    pen.text(LiquefactionInputsLine(result_), left + pen.width(kLiquefactionTitle, kLiqTitlePoints, kLiqTitleFace) + 6, y + 2,
             kInfoPoints);
    std::string label;
    // The label names the boring, marked as continued on pages without a head, and adds the page
    // number only when there are several pages.
    if (p.boring >= 0) label = result_.Borings[static_cast<size_t>(p.boring)].Boring + (p.head ? "" : "（続き）") + "　";
    if (pageCount() > 1) label += std::to_string(page) + "/" + std::to_string(pageCount());
    if (!label.empty()) pen.text(label, left + tableWidth - pen.width(label, kInfoPoints), y + 2, kInfoPoints);
    y += kLiqTitleHeight;

    if (p.boring >= 0) {
        const LiquefactionBoring& b = result_.Borings[static_cast<size_t>(p.boring)];
        if (p.head) {
            // Kept because the head ends at a height counted from here, whichever of the layers
            // and the figure is taller.
            const float headTop = y;
            for (const auto& [line, red] : infoLines(b)) {
                pen.text(line, left, y + 0.5f, kInfoPoints, kLiqTableFace, 0, red ? kUnjudgeableColour : kBlack);
                y += kInfoHeight;
            }
            // the layers
            DrawTableHeading(pen, kLayerColumns, kLiquefactionLook, left, y, scale_);
            // The layers have a running height of their own; y itself is set again once the head
            // is complete.
            float ly = y + kLiqHeadingHeight * scale_;
            if (b.Layers.empty()) {
                DrawTableRow(pen, kLayerColumns, kLiquefactionLook, {"", "", "地層データなし"}, left, ly, scale_, true);
            }
            for (size_t i = 0; i < b.Layers.size(); ++i) {
                DrawTableRow(pen, kLayerColumns, kLiquefactionLook, layerRowTexts(project, b, i), left, ly, scale_, i + 1 == b.Layers.size());
                ly += kLiqRowHeight * scale_;
            }
            // the FL–depth figure
            const FigureBox box = figureBox(project, p.boring);
            // FL beyond the scale is held at the edge: 3.1 lands at the right border like 2.0, and
            // 1.0 is exactly halfway across.
            const auto xOf = [&](double fl) {
                return box.left + static_cast<float>(std::clamp(fl, 0.0, kFigureFL) / kFigureFL) * (box.right - box.left);
            };
            // Depth is not limited here, so callers must pass 0 to 20 m. The water level is
            // checked for this before it is drawn, and of the tests only the assessed ones are
            // plotted.
            const auto yOf = [&](double depth) {
                return box.top + static_cast<float>(depth / kFigureDepth) * (box.bottom - box.top);
            };
            const float labelH = pen.height("0", kLiqTablePoints);
            // Inner grid lines only; the borders are drawn last, with the frame.
            for (double fl = 0.5; fl < kFigureFL; fl += 0.5) pen.line(xOf(fl), box.top, xOf(fl), box.bottom, false, kLiqGridColour);
            for (double d = 2; d < kFigureDepth; d += 2) pen.line(box.left, yOf(d), box.right, yOf(d), false, kLiqGridColour);
            // The small allowance makes sure of the end label: 0.0, 0.5, 1.0, 1.5 and 2.0 are
            // printed.
            for (double fl = 0; fl <= kFigureFL + 1e-9; fl += 0.5) {
                const std::string t = fixed(fl, 1);
                pen.text(t, xOf(fl) - pen.width(t, kLiqTablePoints) / 2, box.top - 1.5f - labelH, kLiqTablePoints);
            }
            pen.text("FL", (box.left + box.right) / 2 - pen.width("FL", kLiqTablePoints) / 2, box.top - 3 - 2 * labelH,
                     kLiqTablePoints);
            for (double d = 0; d <= kFigureDepth + 1e-9; d += 2) {
                const std::string t = fixed(d, 0);
                pen.text(t, box.left - 1.5f - pen.width(t, kLiqTablePoints), yOf(d) - labelH / 2, kLiqTablePoints);
            }
            pen.text("深度 (m)", box.left - 11, box.top - 3 - 2 * labelH, kLiqTablePoints);
            // the groundwater and FL = 1
            if (b.WaterDepth && *b.WaterDepth <= kFigureDepth) {
                // A water level deeper than the figure is left out rather than drawn below the
                // frame.
                const float wy = yOf(*b.WaterDepth);
                pen.line(box.left, wy, box.right, wy, false, kWaterColour, kDashedLine);
                const std::string w = "▽ hw";
                pen.text(w, box.right - pen.width(w, kLiqTablePoints) - 0.5f, wy - labelH - 0.2f, kLiqTablePoints,
                         kLiqTableFace, 0, kWaterColour);
            }
            pen.line(xOf(1), box.top, xOf(1), box.bottom, true, kLimitColour, kDashedLine);
            // the assessed tests: filled where they liquefy, a line through them
            const LiquefactionTest* previous = nullptr;
            // A test that is not assessed breaks the line, so two points are not joined across a
            // depth for which there is no FL.
            for (const LiquefactionTest& t : b.Tests) {
                if (!t.Assessed) {
                    previous = nullptr;
                    continue;
                }
                if (previous) pen.line(xOf(previous->FL), yOf(previous->Depth), xOf(t.FL), yOf(t.Depth));
                previous = &t;
            }
            // The circles come after the lines and cover their ends. FL of exactly 1 is filled, in
            // keeping with the rule FL ≦ 1.0 in the notes.
            for (const LiquefactionTest& t : b.Tests)
                if (t.Assessed) pen.circle(xOf(t.FL), yOf(t.Depth), 0.9f, t.FL <= 1 ? kBlack : kWhite);
            for (const auto& [x1, y1, x2, y2] : {std::array<float, 4>{box.left, box.top, box.right, box.top},
                                                 {box.right, box.top, box.right, box.bottom},
                                                 {box.right, box.bottom, box.left, box.bottom},
                                                 {box.left, box.bottom, box.left, box.top}})
                pen.line(x1, y1, x2, y2, true);
            pen.text("● 液状化する　○ しない（FL > 2 は右端）", box.left, box.bottom + 1.5f, kLiqTablePoints);
            // Jumps to the end of the head as paginate reckoned it, so the table of tests starts
            // where its rows were counted from.
            y = headTop + headHeight(p.boring);
        }
        if (p.rows > 0) {
            DrawTableHeading(pen, testColumns_, kLiquefactionLook, left, y, scale_);
            y += kLiqHeadingHeight * scale_;
            for (int r = p.firstRow; r < p.firstRow + p.rows; ++r) {
                // The texts are cut to the columns kept, and the last row on this page is flagged
                // even if the boring goes on.
                DrawTableRow(pen, testColumns_, kLiquefactionLook, rowTexts(b, b.Tests[static_cast<size_t>(r)], surface),
                             left, y, scale_, r + 1 == p.firstRow + p.rows);
                y += kLiqRowHeight * scale_;
            }
        } else if (b.Tests.empty()) {
            // Only for a boring with no tests. A head page whose rows all moved to the next page
            // prints nothing here.
            pen.text("貫入量のある試験がありません。", left, y, kInfoPoints);
            y += kInfoHeight;
        }
    }
    if (p.firstNote >= 0) {
        y += kLiqGapHeight;
        // every boring's summary
        pen.text("孔ごとのまとめ", left, y, kInfoPoints);
        y += kInfoHeight;
        // Scale 1 is passed and the heights are added unscaled, which is what summaryHeight counts
        // on.
        DrawTableHeading(pen, kSummaryColumns, kLiquefactionLook, left, y, 1);
        y += kLiqHeadingHeight;
        for (size_t i = 0; i < result_.Borings.size(); ++i) {
            const LiquefactionBoring& b = result_.Borings[i];
            // a boring not judged in red, as on its own page
            pen.textColour(b.Unjudgeable ? kUnjudgeableColour : kBlack);
            DrawTableRow(pen, kSummaryColumns, kLiquefactionLook, summaryTexts(b), left, y, 1, i + 1 == result_.Borings.size());
            pen.textColour(kBlack);
            y += kLiqRowHeight;
        }
        y += kLiqGapHeight;
        // Runs to the end of the list: the notes are not divided over pages, and paginate sets the
        // first one to 0 where they are printed.
        for (size_t i = static_cast<size_t>(p.firstNote); i < notes_.size(); ++i) {
            pen.text(notes_[i], left, y, kLiqNotePoints);
            y += kLiqNoteHeight;
        }
    }

    DrawTablePageFurniture(surface, project, context.Settings, PrintableWidthMm(page_), PrintableHeightMm(page_), y);
    return PageOutcome::Drawn;
}

}  // namespace nchi
