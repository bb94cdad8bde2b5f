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
constexpr float kFigureMinHeight = 88;
constexpr double kFigureFL = 2;      // FL across: 0 .. 2 (beyond drawn at the edge)
constexpr double kFigureDepth = 20;  // depth down: 0 .. 20 m, the depths assessed
constexpr Color kLiqGridColour = rgb(200, 200, 200);
constexpr Color kLimitColour = rgb(200, 0, 0);
constexpr Color kWaterColour = rgb(0, 90, 200);

// The layers of a boring, a table of the page alone.
const std::vector<TablePageColumn> kLayerColumns = {
    {"上端", "(m)", 11, true}, {"下端", "(m)", 11, true}, {"層名", "", 24, false}, {"層別設定", "", 20, false},
    {"γt", "(kN/m³)", 12, true}, {"γsat", "(kN/m³)", 12, true}, {"Fc", "(%)", 10, true}, {"D50", "(mm)", 10, true},
};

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
    const double top = i == 0 ? 0.0 : std::max(0.0, b.Layers[i - 1].Bottom);
    const auto opt = [](const std::optional<double>& v, int d) { return v ? fixed(*v, d) : std::string(); };
    return {fixed(top, 2),
            fixed(std::max(top, L.Bottom), 2),
            L.Name,
            L.Stratum >= 0 ? project.Strata[static_cast<size_t>(L.Stratum)].Name : std::string(),
            fixed(L.GammaT, 1),
            fixed(L.GammaSat, 1),
            opt(L.Fc, 1),
            opt(L.D50, 2)};
}

// The three lines above a boring's layers: the site inputs, PL, the layers' caption.
std::array<std::string, 3> infoLines(const LiquefactionResult& r, const LiquefactionBoring& b) {
    std::string site = "孔名 " + b.Boring + "　　地下水位 hw = ";
    site += b.WaterDepth ? "GL−" + fixed(*b.WaterDepth, 2) + " m" : std::string("なし");
    site += std::string("　　レベル2地震動 ") + (r.EarthquakeType == 2 ? "タイプⅡ" : "タイプⅠ");
    site += "　　設計水平震度 khgL = " + (r.Khg ? fixed(*r.Khg, 3) : std::string("未入力"));  // as typed: 0.175
    std::string pl = b.PL ? "PL = " + fixed(*b.PL, 2) + "　　液状化の危険度：" + b.Risk
                          : "PL は求めていません（" + b.Risk + "）";
    return {site, pl,
            "各層の入力値（層別設定の値。値のない γ と、地層のない深さは γt 18.0・γsat 19.0 kN/m³）"};
}

}  // namespace

std::vector<std::string> LiquefactionNotes() {
    return {
        "x：試験の深度（貫入区間の中点、GL−m）。貫入量のない試験（50/0 など）は対象外。N は層別設定の最大Ｎ値で頭打ちした値。",
        "σv = Σ γ·h（地表から x まで。地下水位より上は γt、下は γsat）、σ'v = σv − 9.8·(x − hw)（x > hw のとき）",
        "N1 = 170·N / (σ'v + 70)",
        "φ = 4.8·ln N1' + 21（度）、N1' = 170·N / (σ'v' + 70)、σ'v' は σ'v（50 kN/m² 未満は 50）。砂質土で N > 5 の試験",
        "　道路橋示方書・同解説 Ⅳ下部構造編（平成14年）",
        "判定の対象：砂質土で、hw ≦ 10 m、hw < x ≦ 20 m、Fc ≦ 35 %、D50 ≦ 10 mm（対象外の試験は判定欄にその理由）",
        "Na = cFc·(N1 + 2.47) − 2.47（D50 < 2 mm）、cFc = 1（Fc < 10 %）、(Fc + 20)/30（10 ≦ Fc < 40 %）、(Fc − 16)/12（Fc ≧ 40 %）",
        "Na = {1 − 0.36·log10(D50/2)}·N1（D50 ≧ 2 mm）",
        "RL = 0.0882·√((0.85·Na + 2.1)/1.7)（Na < 14）、0.0882·√(Na/1.7) + 1.6×10^-6·(Na − 14)^4.5（Na ≧ 14）",
        "R = cw·RL、cw = 1.0（タイプⅠ）、タイプⅡは 1.0（RL ≦ 0.1）、3.3·RL + 0.67（0.1 < RL ≦ 0.4）、2.0（RL > 0.4）",
        "L = rd·khgL·σv/σ'v、rd = 1.0 − 0.015·x、FL = R/L（FL ≦ 1.0 で液状化する）",
        "　道路橋示方書・同解説 Ⅴ耐震設計編（平成24年）",
        "PL = Σ ΔPL、ΔPL = (1 − FL)·(10 − 0.5·x)·Δx（FL < 1 の試験）。Δx は上下の試験との中間点の間（最初と最後は x ± 0.5 m）",
        "　を hw ～ 20 m に限った厚さ。危険度：PL = 0 かなり低い、0 < PL ≦ 5 低い、5 < PL ≦ 15 高い、PL > 15 極めて高い",
        "hw か khgL がないと判定せず、PL も求めない。参考計算である。設計には地盤調査・試験結果と合わせて判断すること。",
    };
}

LiquefactionOutput::LiquefactionOutput(const NchiProject& project, const AppSettings& settings,
                                       const StatisticsResult& stats, const QPageLayout& page)
    : LiquefactionOutput(project, settings, stats, page, LiquefactionTablesOf()) {}

LiquefactionOutput::LiquefactionOutput(const NchiProject& project, const AppSettings&, const StatisticsResult& stats,
                                       const QPageLayout& page, LiquefactionTables tables)
    : page_(page),
      tables_(std::move(tables)),
      testColumns_(PageColumnsOf(tables_.tests)),
      result_(ComputeLiquefaction(project, stats)),
      notes_(LiquefactionNotes()) {
    const float available = PrintableWidthMm(page) - TablePageLeft(project) - kTablePageRightRoom;
    scale_ = std::clamp(available / TableWidthOf(testColumns_), 0.3f, 1.0f);
    if (!result_.Borings.empty()) paginate(project);
}

float LiquefactionOutput::headHeight(int boring) const {
    const LiquefactionBoring& b = result_.Borings[static_cast<size_t>(boring)];
    const float layers = kLiqHeadingHeight * scale_ + kLiqRowHeight * scale_ * static_cast<float>(std::max<size_t>(b.Layers.size(), 1));
    return 3 * kInfoHeight + std::max(layers, kFigureMinHeight) + kLiqGapHeight;
}

LiquefactionOutput::FigureBox LiquefactionOutput::figureBox(const NchiProject& project, int boring) const {
    const float left = TablePageLeft(project) + TableWidthOf(kLayerColumns) * scale_ + kFigureGap;
    const float right =
        std::min(left + kFigureMaxWidth, TablePageLeft(project) + TableWidthOf(testColumns_) * scale_);
    const float top = TablePageTop(project) + kLiqTitleHeight + 3 * kInfoHeight;
    const float bottom = TablePageTop(project) + kLiqTitleHeight + headHeight(boring) - kLiqGapHeight;
    // room for the FL labels above, the depth labels left, the key below
    return {left + 11, top + 10, right - 3, bottom - 7};
}

void LiquefactionOutput::paginate(const NchiProject& project) {
    const float top = TablePageTop(project) + kLiqTitleHeight;
    const float bottom = TablePageBottom(project, PrintableHeightMm(page_));
    const float row = kLiqRowHeight * scale_, heading = kLiqHeadingHeight * scale_;
    float y = top;
    for (int i = 0; i < static_cast<int>(result_.Borings.size()); ++i) {
        const int rows = static_cast<int>(result_.Borings[static_cast<size_t>(i)].Tests.size());
        Page p{i, true, 0, 0, -1};
        y = top + headHeight(i) + (rows == 0 ? kInfoHeight : 0);
        for (int next = 0;;) {
            int fit = std::max(0, static_cast<int>((bottom - y - heading) / row));
            if (!p.head) fit = std::max(fit, 1);  // a page of its own holds a row at least
            p.firstRow = next;
            p.rows = std::min(rows - next, fit);
            next += p.rows;
            if (p.rows > 0) y += heading + row * static_cast<float>(p.rows);
            pages_.push_back(p);
            if (next >= rows) break;
            p = Page{i, false, next, 0, -1};
            y = top;
        }
    }
    // the notes after the last boring, on a page of their own when they do not fit
    const float notesHeight = kLiqGapHeight + kLiqNoteHeight * static_cast<float>(notes_.size());
    if (y + notesHeight <= bottom) {
        pages_.back().firstNote = 0;
    } else {
        pages_.push_back(Page{-1, false, 0, 0, 0});
    }
}

QString LiquefactionOutput::jobName(int page) const {
    if (pageCount() <= 1) return QString::fromUtf8(kLiquefactionJobName);
    return QStringLiteral("%1 %2-%3").arg(QString::fromUtf8(kLiquefactionJobName)).arg(page).arg(pageCount());
}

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
    std::string label;
    if (p.boring >= 0) label = result_.Borings[static_cast<size_t>(p.boring)].Boring + (p.head ? "" : "（続き）") + "　";
    if (pageCount() > 1) label += std::to_string(page) + "/" + std::to_string(pageCount());
    if (!label.empty()) pen.text(label, left + tableWidth - pen.width(label, kInfoPoints), y + 2, kInfoPoints);
    y += kLiqTitleHeight;

    if (p.boring >= 0) {
        const LiquefactionBoring& b = result_.Borings[static_cast<size_t>(p.boring)];
        if (p.head) {
            const float headTop = y;
            for (const std::string& line : infoLines(result_, b)) {
                pen.text(line, left, y + 0.5f, kInfoPoints, kLiqTableFace, tableWidth);
                y += kInfoHeight;
            }
            // the layers
            DrawTableHeading(pen, kLayerColumns, kLiquefactionLook, left, y, scale_);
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
            const auto xOf = [&](double fl) {
                return box.left + static_cast<float>(std::clamp(fl, 0.0, kFigureFL) / kFigureFL) * (box.right - box.left);
            };
            const auto yOf = [&](double depth) {
                return box.top + static_cast<float>(depth / kFigureDepth) * (box.bottom - box.top);
            };
            const float labelH = pen.height("0", kLiqTablePoints);
            for (double fl = 0.5; fl < kFigureFL; fl += 0.5) pen.line(xOf(fl), box.top, xOf(fl), box.bottom, false, kLiqGridColour);
            for (double d = 2; d < kFigureDepth; d += 2) pen.line(box.left, yOf(d), box.right, yOf(d), false, kLiqGridColour);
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
                const float wy = yOf(*b.WaterDepth);
                pen.line(box.left, wy, box.right, wy, false, kWaterColour, kDashedLine);
                const std::string w = "▽ hw";
                pen.text(w, box.right - pen.width(w, kLiqTablePoints) - 0.5f, wy - labelH - 0.2f, kLiqTablePoints,
                         kLiqTableFace, 0, kWaterColour);
            }
            pen.line(xOf(1), box.top, xOf(1), box.bottom, true, kLimitColour, kDashedLine);
            // the assessed tests: filled where they liquefy, a line through them
            const LiquefactionTest* previous = nullptr;
            for (const LiquefactionTest& t : b.Tests) {
                if (!t.Assessed) {
                    previous = nullptr;
                    continue;
                }
                if (previous) pen.line(xOf(previous->FL), yOf(previous->Depth), xOf(t.FL), yOf(t.Depth));
                previous = &t;
            }
            for (const LiquefactionTest& t : b.Tests)
                if (t.Assessed) pen.circle(xOf(t.FL), yOf(t.Depth), 0.9f, t.FL <= 1 ? kBlack : kWhite);
            for (const auto& [x1, y1, x2, y2] : {std::array<float, 4>{box.left, box.top, box.right, box.top},
                                                 {box.right, box.top, box.right, box.bottom},
                                                 {box.right, box.bottom, box.left, box.bottom},
                                                 {box.left, box.bottom, box.left, box.top}})
                pen.line(x1, y1, x2, y2, true);
            pen.text("● 液状化する　○ しない（FL > 2 は右端）", box.left, box.bottom + 1.5f, kLiqTablePoints * 0.9f,
                     kLiqTableFace, box.right - box.left);
            y = headTop + headHeight(p.boring);
        }
        if (p.rows > 0) {
            DrawTableHeading(pen, testColumns_, kLiquefactionLook, left, y, scale_);
            y += kLiqHeadingHeight * scale_;
            for (int r = p.firstRow; r < p.firstRow + p.rows; ++r) {
                DrawTableRow(pen, testColumns_, kLiquefactionLook, tables_.tests.pageTexts({&b, &b.Tests[static_cast<size_t>(r)]}),
                             left, y, scale_, r + 1 == p.firstRow + p.rows);
                y += kLiqRowHeight * scale_;
            }
        } else if (b.Tests.empty()) {
            pen.text("貫入量のある試験がありません。", left, y, kInfoPoints);
            y += kInfoHeight;
        }
    }
    if (p.firstNote >= 0) {
        y += kLiqGapHeight;
        for (size_t i = static_cast<size_t>(p.firstNote); i < notes_.size(); ++i) {
            pen.text(notes_[i], left, y, kLiqNotePoints, kLiqTableFace, PrintableWidthMm(page_) - left - kTablePageRightRoom);
            y += kLiqNoteHeight;
        }
    }

    // header, footer and owner caption as on the other pages (no figure title)
    NchiProject furniture = project;
    furniture.FigName.clear();
    const float W = PrintableWidthMm(page_), H = PrintableHeightMm(page_);
    FigureFrame frame = PlainPageFrame(furniture, context.Settings, W, H);
    frame.Extents.Left = 0;
    frame.Extents.Right = W - frame.OriginX;
    frame.Extents.Top = frame.PageTopY - TablePageTop(project);
    frame.Extents.Bottom = frame.PageTopY - y;
    DrawPageFurniture(surface, furniture, frame);
    return PageOutcome::Drawn;
}

}  // namespace nchi
