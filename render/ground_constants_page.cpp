/*
 * Lays out and draws the estimated ground constants with their formulas. The constructor computes
 * the constants, fits the table scale to the paper and has paginate sort everything into pages of
 * Line entries, which hold only a kind and an index. drawPage walks the entries of one page and
 * fetches the texts they point to. Both add up the same heights from the same top, so a height or
 * a kind of line changed in one must be changed in the other. Without named strata there are no
 * pages at all.
 */
#include "render/ground_constants_page.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "render/figure.h"
#include "render/figure_output.h"
#include "render/sheet_output.h"
#include "render/table_page.h"

namespace nchi {

namespace {

constexpr const char* kTableFace = "ＭＳ Ｐゴシック";
constexpr const char* kTitleFaceOfTable = "ＭＳ ゴシック";
constexpr float kTablePoints = 8;
constexpr float kNotePoints = 7;
constexpr float kTitlePoints = 12;
// Heights (mm) of the parts at full width.
constexpr float kTitleHeight = 12;
constexpr float kHeadingHeight = 9;
constexpr float kRowHeight = 5.5f;
constexpr float kGapHeight = 6;
constexpr float kNoteHeight = 3.8f;


// The heights here are those at full width; the drawing calls get the scale separately.
constexpr TableLook kGroundLook{kTableFace, kTablePoints, kHeadingHeight, kRowHeight};

// The table pen with the page's texts outside the tables.
class GroundPen : public TablePen {
public:
    GroundPen(DrawSurface& s, float scale, int thin, int bold) : TablePen(s, scale, thin, bold, kTableFace) {}

    // The size is used as given: the title, page label and notes keep their points when the tables
    // are narrowed.
    void text(const std::string& t, float x, float y, float points, const char* face = kTableFace) {
        s_.PrintTextAt(x, y, t, face, points);
    }
    float width(const std::string& t, float points, const char* face = kTableFace) {
        return s_.TextWidthIn(t, face, points);
    }
};

}  // namespace

// Each string is printed as one line of kNoteHeight and is neither wrapped nor shrunk, so a long
// sentence is split by hand and its continuation starts with a full-width space. These are words
// only: a formula changed in the calculation has to be changed here as well. A designN other than
// kDesignNMean gets the text with half the deviation.
std::vector<std::string> GroundConstantsNotes(int designN, int stDevMode) {
    const std::string dev = SwitchOn(stDevMode) ? "ｓ" : "σ";
    std::vector<std::string> notes = {
        designN == kDesignNMean ? "設計用Ｎ値 Nd = 平均Ｎ値"
                                : "設計用Ｎ値 Nd = 平均Ｎ値 − " + dev + "/２（0 未満は 0）",
        "φ 道示H8 = 15 + √(15·Nd) ≦ 45 度（砂質土、Nd > 5）　道路橋示方書・同解説 Ⅳ下部構造編（平成8年）式(解7.5.1)",
        "φ 道示H14 = 試験ごとの φ = 4.8·ln N1' + 21 の平均（砂質土で N > 5 の試験）、N1' = 170·N/(σ'v' + 70)、",
        "　σ'v' は地下水位と単位体積重量から求めた有効上載圧（50 kN/m² 未満は 50）　同 Ⅳ下部構造編（平成14年）",
        "φ 大崎 = 15 + √(20·Nd) 度（砂質土）　大崎の式",
        "qu = 12.5·Nd kN/m²、c = qu/2 = 6.25·Nd kN/m²（粘性土）　Terzaghi–Peck（qu ≒ N/8 kgf/cm²）",
        "qu 試験 = 地層の試料の一軸圧縮強さ（土質試験結果一覧表）の平均と試料数（粘性土）。Ｎ値による qu と比べて確かめる",
        "E0 = 2800·Nd kN/m²（砂質土・粘性土）　平板載荷試験の繰返し曲線から求めた変形係数相当",
        "岩・不明の地層には φ、qu、c、E0 を求めない（Ｎ値による土の推定式のため）。",
        "Vs = 100·Nd^(1/3) m/s（粘性土、1 ≦ Nd ≦ 25）、80·Nd^(1/3) m/s（砂質土・岩・不明、1 ≦ Nd ≦ 50）",
        "　道路橋示方書・同解説 Ⅴ耐震設計編",
        "地盤種別：TG = 4·Σ Hi/Vsi（耐震設計上の基盤面より上の層、Hi 層厚 m）、Ⅰ種 TG < 0.2 s、",
        "　Ⅱ種 0.2 ≦ TG < 0.6 s、Ⅲ種 TG ≧ 0.6 s。基盤面は粘性土 N ≧ 25、砂質土 N ≧ 50 の最初の層の上面",
        "　（層の土質はその層を含む地層の目盛の設定、なければ層名、それでも分からなければ地層の土質。",
        "　岩・不明の層は Vs、基盤面とも砂質土として扱う）。",
        "　層のＮ値はその層の試験の平均（30cm換算、50 を超えるもの・貫入量 0 は 50）。試験のない層は",
        "　下の最も近い層（なければ上の層）のＮ値。基盤面が確認できないときは全層で求めた下限値。",
        "土質の「（名称）」は地層名・層名から推定したもの（目盛の設定がないとき）、「（構成）」は",
        "　地層に含む層の土質が分かれるときの試験数の最も多い土質。",
        std::string(kFewTestsMark) + "：試験数が " + std::to_string(kFewTests) +
            " 未満の地層。そのばらつきが分からないため、設計用Ｎ値と φ、qu、c、E0 は目安にとどまる。",
        "設計には地盤調査・試験結果と合わせて判断すること。",
    };
    return notes;
}

// Limits the decimals of the settings to 0 to 8 before the tables are made from them.
GroundConstantsOutput::GroundConstantsOutput(const NchiProject& project, const AppSettings& settings,
                                             const StatisticsResult& stats, const QPageLayout& page)
    : GroundConstantsOutput(project, settings, stats, page,
                            GroundConstantsTablesOf(std::clamp(settings.TabDcml, 0, 8))) {}

// Members are initialised in the order the class declares them, so tables_ must stay declared
// ahead of the two column lists that are read from it. The notes, too, must be there before
// paginate counts them.
GroundConstantsOutput::GroundConstantsOutput(const NchiProject& project, const AppSettings& settings,
                                             const StatisticsResult& stats, const QPageLayout& page,
                                             GroundConstantsTables tables)
    : page_(page),
      tables_(std::move(tables)),
      strataColumns_(PageColumnsOf(tables_.strata)),
      boringColumns_(PageColumnsOf(tables_.borings)),
      constants_(ComputeGroundConstants(project, stats, settings.GroundConstants.DesignN)),
      notes_(GroundConstantsNotes(settings.GroundConstants.DesignN, project.StDevMode)),
      named_(NamedStrataCount(project) > 0) {
    // The strata table alone decides the scale and the table of borings shares it. With 170 mm
    // available and columns of 200 mm the scale is 0.85 and a row is 5.5 × 0.85 = 4.675 mm high. A
    // narrower table is not stretched, and nothing goes below 0.3.
    const float available = PrintableWidthMm(page) - TablePageLeft(project) - kTablePageRightRoom;
    scale_ = std::clamp(available / TableWidthOf(strataColumns_), 0.3f, 1.0f);
    // Otherwise pages_ stays empty, pageCount is 0 and drawPage answers Empty for any page.
    if (named_) paginate(project);
}

// Goes down the page with y, the top of the next line, and opens a new page before a line that
// would pass the bottom. Needs scale_, constants_ and notes_ to be set.
void GroundConstantsOutput::paginate(const NchiProject& project) {
    const float top = TablePageTop(project) + kTitleHeight;
    const float bottom = TablePageBottom(project, PrintableHeightMm(page_));
    const float s = scale_;
    // Headings and rows shrink with the tables, while gaps and notes keep their height because
    // their texts are not scaled.
    auto heightOf = [&](LineKind k) {
        switch (k) {
            case LineKind::StratumHeading:
            case LineKind::BoringHeading: return kHeadingHeight * s;
            case LineKind::StratumRow:
            case LineKind::BoringRow: return kRowHeight * s;
            case LineKind::Gap: return kGapHeight;
            case LineKind::Note: return kNoteHeight;
        }
        return 0.0f;
    };
    // Starting with one empty page keeps pages_.back() valid in all the steps below.
    pages_.assign(1, {});
    float y = top;
    auto newPage = [&] {
        pages_.emplace_back();
        y = top;
    };
    // Adds a line without looking at the room left; the callers check that first.
    auto put = [&](Line line) {
        pages_.back().push_back(line);
        y += heightOf(line.kind);
    };
    // Places one table. An empty one leaves no heading and no gap.
    auto table = [&](LineKind heading, LineKind row, int rows) {
        if (rows == 0) return;
        if (!pages_.back().empty()) put({LineKind::Gap});
        // A heading moves on together with its first row, so it is not left alone at the foot of a
        // page. The gap placed just before stays behind on the old page.
        if (y + heightOf(heading) + heightOf(row) > bottom && !pages_.back().empty()) newPage();
        put({heading});
        for (int i = 0; i < rows; ++i) {
            // At scale 1 with 100 mm left, the heading and 16 rows take 9 + 88 = 97 mm; the 17th
            // row would end at 102.5 mm and goes on a new page under a repeated heading.
            if (y + heightOf(row) > bottom) {
                newPage();
                put({heading});
            }
            put({row, i});
        }
    };
    table(LineKind::StratumHeading, LineKind::StratumRow, static_cast<int>(constants_.Strata.size()));
    table(LineKind::BoringHeading, LineKind::BoringRow, static_cast<int>(constants_.Borings.size()));
    // the notes stay together when they fit on a page at all
    const int notes = static_cast<int>(notes_.size());
    // The 21 notes need 6 + 21 × 3.8 = 85.8 mm, the gap above them included.
    const float notesHeight = kGapHeight + kNoteHeight * static_cast<float>(notes);
    // The last condition stops a useless page turn: notes too long even for an empty page start
    // right here and are split by the loop below.
    if (y + notesHeight > bottom && !pages_.back().empty() && top + notesHeight <= bottom) newPage();
    if (!pages_.back().empty()) put({LineKind::Gap});
    for (int i = 0; i < notes; ++i) {
        // An empty page takes a note whatever its height, so no blank page is left behind.
        if (y + kNoteHeight > bottom && !pages_.back().empty()) newPage();
        put({LineKind::Note, i});
    }
}

QString GroundConstantsOutput::jobName(int page) const {
    return NumberedJobName(kGroundConstantsJobName, page, pageCount());
}

std::string GroundConstantsOutput::emptyText() const { return kNoStrataText; }

// Pages count from 1; numbers out of range draw nothing. The project and line settings come from
// the context, while the constants and the page division are those of the constructor.
PageOutcome GroundConstantsOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page < 1 || page > pageCount()) return PageOutcome::Empty;
    if (context.ClearFirst) surface.Cls();
    surface.SetScaleMode(kScaleMillimetres);
    const NchiProject& project = context.Project;
    GroundPen pen(surface, scale_, LineDots(context, std::max(1, context.Settings.ThinLine), 1),
                 LineDots(context, std::max(1, context.Settings.BoldLine), 2));
    const float left = TablePageLeft(project);
    float y = TablePageTop(project);

    pen.text(kGroundConstantsTitle, left, y, kTitlePoints, kTitleFaceOfTable);
    if (pageCount() > 1) {
        const std::string label = std::to_string(page) + "/" + std::to_string(pageCount());
        // Set flush with the right edge of the strata table as drawn, hence the scaled width.
        pen.text(label, left + TableWidthOf(strataColumns_) * scale_ - pen.width(label, kTablePoints), y + 1,
                 kTablePoints);
    }
    y += kTitleHeight;

    const auto& lines = pages_[static_cast<size_t>(page - 1)];
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // A table ends where the kind changes or the page stops, so a table continued on the next
        // page also gets a last row on this one.
        const bool lastOfTable = i + 1 == lines.size() || lines[i + 1].kind != line.kind;
        switch (line.kind) {
            case LineKind::StratumHeading:
                DrawTableHeading(pen, strataColumns_, kGroundLook, left, y, scale_);
                y += kHeadingHeight * scale_;
                break;
            case LineKind::StratumRow: {
                const StratumConstants& s = constants_.Strata[static_cast<size_t>(line.index)];
                DrawTableRow(pen, strataColumns_, kGroundLook, tables_.strata.pageTexts(s), left, y, scale_, lastOfTable);
                y += kRowHeight * scale_;
                break;
            }
            case LineKind::BoringHeading:
                DrawTableHeading(pen, boringColumns_, kGroundLook, left, y, scale_);
                y += kHeadingHeight * scale_;
                break;
            case LineKind::BoringRow:
                DrawTableRow(pen, boringColumns_, kGroundLook,
                             tables_.borings.pageTexts(constants_.Borings[static_cast<size_t>(line.index)]), left, y,
                             scale_, lastOfTable);
                y += kRowHeight * scale_;
                break;
            case LineKind::Gap: y += kGapHeight; break;
            case LineKind::Note:
                pen.text(notes_[static_cast<size_t>(line.index)], left, y, kNotePoints);
                y += kNoteHeight;
                break;
        }
    }

    // By now y stands below the last line drawn.
    DrawTablePageFurniture(surface, project, context.Settings, PrintableWidthMm(page_), PrintableHeightMm(page_), y);
    return PageOutcome::Drawn;
}

}  // namespace nchi
