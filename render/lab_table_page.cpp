/*
 * Lists the laboratory samples boring by boring on as many pages as they need. The constructor
 * groups the rows by boring, fits the scale to the paper width and lets paginate cut each boring
 * into runs, a run being the consecutive rows that share one page. drawPage then prints the runs
 * of its page, each under an information line and a table heading, and the notes on the last page.
 * The heights added in paginate and in drawPage have to agree.
 */
#include "render/lab_table_page.h"

#include <algorithm>

#include "render/figure.h"
#include "render/sheet_output.h"

namespace nchi {

namespace {

constexpr const char* kLabFace = "ＭＳ Ｐゴシック";
constexpr const char* kLabTitleFace = "ＭＳ ゴシック";
constexpr float kLabPoints = 7;
constexpr float kLabInfoPoints = 8;
constexpr float kLabTitlePoints = 12;
constexpr float kLabTitleHeight = 10;
constexpr float kLabInfoHeight = 5;
constexpr float kLabHeadingHeight = 8;
constexpr float kLabRowHeight = 4.6f;
constexpr float kLabGapHeight = 4;
constexpr float kLabNoteHeight = 3.6f;

constexpr TableLook kLabLook{kLabFace, kLabPoints, kLabHeadingHeight, kLabRowHeight};

// Prints one line, shrinking it in steps of 0.25 pt until it fits `room` or has come down to 3 pt;
// a room of 0 means no limit. If widths follow the size, a text 200 mm wide at 8 pt ends at 7 pt
// (175 mm) in a room of 180 mm. The font and colour stay set on the surface.
void labText(DrawSurface& s, const std::string& t, float x, float y, float points, const char* face, float room = 0) {
    s.FontName = face;
    s.FontSize = points;
    while (room > 0 && s.TextWidth(t) > room && s.FontSize > 3) s.FontSize -= 0.25f;
    s.ForeColor = kBlack;
    s.CurrentX = x;
    s.CurrentY = y;
    s.PrintText(t);
}

}  // namespace

std::vector<std::string> LabTableNotes() {
    return {
        "数値は土質試験結果一覧表のとおり（空欄は試験なし、または未測定 −1）。Ip の NP は非塑性。qu は最初の供試体の値。",
        "層名・層別設定：試料の上端と下端の中点の深度にある層（標準貫入試験と同じ決め方）と、その層を含む地層。",
        "Fc = シルト分 + 粘土分（どちらかがあるとき、ないほうは 0）、ふるい分けだけのときは 100 − 石分 − 礫分 − 砂分。",
    };
}

LabTableOutput::LabTableOutput(const NchiProject& project, const StatisticsResult& stats, const QPageLayout& page)
    : page_(page), columns_(PageColumnsOf(LabTableOf())), notes_(LabTableNotes()) {
    // A new group starts when the slot changes, so borings of the same name stay apart, and the
    // rows of one boring must arrive one after another. Each group gets its first row at once,
    // which makes front() valid for the next comparison.
    for (LabTableRow& r : LabTableRows(project, stats)) {
        if (borings_.empty() || borings_.back().Rows.front().Placed.Slot != r.Placed.Slot)
            borings_.push_back({r.Boring, r.BoringFile, {}});
        borings_.back().Rows.push_back(std::move(r));
    }
    const float available = PrintableWidthMm(page) - TablePageLeft(project) - kTablePageRightRoom;
    scale_ = std::clamp(available / TableWidthOf(columns_), 0.3f, 1.0f);
    paginate(project);
}

// Fills a page with runs and stores it when it is turned. borings_, notes_ and scale_ must be set
// before.
void LabTableOutput::paginate(const NchiProject& project) {
    const float top = TablePageTop(project) + kLabTitleHeight;
    const float bottom = TablePageBottom(project, PrintableHeightMm(page_));
    const float row = kLabRowHeight * scale_, heading = kLabHeadingHeight * scale_;
    float y = top;
    Page page;
    // Storing the page moves its contents out, so a fresh one is assigned before it is used again.
    const auto turn = [&] {
        pages_.push_back(std::move(page));
        page = Page{};
        y = top;
    };
    for (int i = 0; i < static_cast<int>(borings_.size()); ++i) {
        const int rows = static_cast<int>(borings_[static_cast<size_t>(i)].Rows.size());
        for (int next = 0; next < rows;) {
            // With 100 mm left at scale 1, (100 − 5 − 8) / 4.6 = 18.9 gives 18 rows. On a full
            // page the value can be 0 or negative, which the next check catches.
            int fit = static_cast<int>((bottom - y - kLabInfoHeight - heading) / row);
            // a run goes on a new page when not even two of its rows fit
            if (!page.runs.empty() && fit < std::min(2, rows - next)) {
                // The same rows are tried again from the top of the new page. That page has no
                // runs yet, so the check cannot turn it a second time.
                turn();
                continue;
            }
            // At least one row is taken even on a very low page; otherwise the loop would not end.
            fit = std::max(fit, 1);
            const Run run{i, next, std::min(rows - next, fit)};
            page.runs.push_back(run);
            next += run.rows;
            y += kLabInfoHeight + heading + row * static_cast<float>(run.rows) + kLabGapHeight;
            if (next < rows) turn();
        }
    }
    // The notes move on as a block. The page is stored in either case, so a project without
    // samples still gets one page.
    if (y + kLabNoteHeight * static_cast<float>(notes_.size()) > bottom && !page.runs.empty()) turn();
    page.notes = true;
    pages_.push_back(std::move(page));
}

QString LabTableOutput::jobName(int page) const {
    return NumberedJobName(kLabTableTitle, page, pageCount());
}

PageOutcome LabTableOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page < 1 || page > pageCount()) return PageOutcome::Empty;
    if (context.ClearFirst) surface.Cls();
    surface.SetScaleMode(kScaleMillimetres);
    const NchiProject& project = context.Project;
    const int thin = LineDots(context, std::max(1, context.Settings.ThinLine), 1);
    const int bold = LineDots(context, std::max(1, context.Settings.BoldLine), 2);
    TablePen pen(surface, scale_, thin, bold, kLabFace);
    const float left = TablePageLeft(project);
    const float tableWidth = TableWidthOf(columns_) * scale_;
    float y = TablePageTop(project);

    labText(surface, kLabTableTitle, left, y, kLabTitlePoints, kLabTitleFace);
    if (pageCount() > 1) {
        const std::string label = std::to_string(page) + "/" + std::to_string(pageCount());
        // The font has to be set before TextWidth measures the label for right alignment; labText
        // sets it only afterwards.
        surface.FontName = kLabFace;
        surface.FontSize = kLabInfoPoints;
        labText(surface, label, left + tableWidth - surface.TextWidth(label), y + 2, kLabInfoPoints, kLabFace);
    }
    y += kLabTitleHeight;

    const Page& p = pages_[static_cast<size_t>(page - 1)];
    if (borings_.empty()) {
        labText(surface, kNoSamplesText, left, y, kLabInfoPoints, kLabFace);
        y += kLabInfoHeight + kLabGapHeight;
    }
    for (const Run& run : p.runs) {
        const Boring& b = borings_[static_cast<size_t>(run.boring)];
        // The number is that of all samples of the boring, also on a page that shows only some of
        // them.
        const std::string info = "孔名 " + b.Name + "（" + b.File + "）　試料 " + std::to_string(b.Rows.size()) +
                                 (run.firstRow == 0 ? "" : "（続き）");
        labText(surface, info, left, y + 0.5f, kLabInfoPoints, kLabFace, tableWidth);
        y += kLabInfoHeight;
        DrawTableHeading(pen, columns_, kLabLook, left, y, scale_);
        y += kLabHeadingHeight * scale_;
        // The last-row flag belongs to the run, not to the boring, so the table is finished on
        // each page it appears on.
        for (int r = run.firstRow; r < run.firstRow + run.rows; ++r) {
            DrawTableRow(pen, columns_, kLabLook, LabTableOf().pageTexts(b.Rows[static_cast<size_t>(r)]), left, y,
                         scale_, r + 1 == run.firstRow + run.rows);
            y += kLabRowHeight * scale_;
        }
        y += kLabGapHeight;
    }
    if (p.notes) {
        for (const std::string& note : notes_) {
            labText(surface, note, left, y, kLabPoints, kLabFace, PrintableWidthMm(page_) - left - kTablePageRightRoom);
            y += kLabNoteHeight;
        }
    }

    DrawTablePageFurniture(surface, project, context.Settings, PrintableWidthMm(page_), PrintableHeightMm(page_), y);
    return PageOutcome::Drawn;
}

}  // namespace nchi
