// The liquefaction check as landscape pages ("液状化判定表"): per boring the
// inputs used (groundwater levels, ground type, how khgL was obtained, each
// layer with its unit weights, Fc, D50, D10, Ip, defaults marked), PL with
// its class or why the boring is not judged (in red), the least FL and the
// liquefiable thickness, an FL–depth figure, and the table of every test
// with penetration; after the last boring a summary of every boring and
// the formulas with the edition of the code and the sources. A boring's rows that do not fit go on further pages
// under the table's heading again. The page furniture is that of the other
// pages (header, footer, owner caption).
#pragma once

#include <string>
#include <vector>

#include "core/analysis/liquefaction.h"
#include "render/paged_output.h"
#include "render/table_page.h"

namespace nchi {

inline constexpr const char* kLiquefactionTitle = "液状化の判定（参考計算）";
inline constexpr const char* kLiquefactionJobName = "液状化判定表";
inline constexpr const char* kNoBoringsText = "ボーリングのデータがありません。";

// The lines of formulas and sources under the last boring, for the edition
// followed.
std::vector<std::string> LiquefactionNotes(int edition);

// The line of the project's inputs: the edition, the earthquake type and how
// khgL is obtained.
std::string LiquefactionInputsLine(const LiquefactionResult& result);

class LiquefactionOutput final : public PagedOutput {
public:
    LiquefactionOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                       const QPageLayout& page);
    // The same with the tables given (the program's above).
    LiquefactionOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                       const QPageLayout& page, LiquefactionTables tables);

    int pageCount() const override { return static_cast<int>(pages_.size()); }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int page) const override;
    std::string emptyText() const override { return kNoBoringsText; }

    const LiquefactionResult& result() const { return result_; }

    // What one page holds: a boring's head (inputs and figure) and a run of
    // its rows, and the notes from one of them on.
    struct Page {
        int boring = -1;     // index into result().Borings; -1: notes only
        bool head = false;   // the boring's first page
        int firstRow = 0, rows = 0;
        int firstNote = -1;  // -1: no notes
    };
    const std::vector<Page>& pages() const { return pages_; }

    // Where the parts of a page lie (mm on the printable area), for the
    // tests: the figure's box of FL 0..2 across and depth 0..20 m down.
    struct FigureBox {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    FigureBox figureBox(const NchiProject& project, int boring) const;

private:
    void paginate(const NchiProject& project);
    float headHeight(int boring) const;
    float summaryHeight() const;
    std::vector<std::string> rowTexts(const LiquefactionBoring& b, const LiquefactionTest& t, DrawSurface& surface) const;

    QPageLayout page_;
    LiquefactionTables tables_;
    std::vector<TablePageColumn> testColumns_;  // those shown
    std::vector<size_t> shown_;                 // their places among the table's page columns
    LiquefactionResult result_;
    std::vector<std::string> notes_;
    float scale_ = 1;  // the tables are narrowed (and their texts with them) to fit the page's width
    std::vector<Page> pages_;
};

}  // namespace nchi
