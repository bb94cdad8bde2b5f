// The ground constants as pages ("地盤定数表"): the title, the table of the
// strata (design N and the values estimated from it), the table of the
// borings (seismic ground type), and the formulas with their sources; the
// page furniture of the other pages (header, footer, owner caption). Rows
// that do not fit go on further pages under the table's heading again.
#pragma once

#include <string>
#include <vector>

#include "core/analysis/ground_constants.h"
#include "render/paged_output.h"
#include "render/table_page.h"

namespace nchi {

inline constexpr const char* kGroundConstantsTitle = "Ｎ値から推定した地盤定数（参考値）";
inline constexpr const char* kGroundConstantsJobName = "地盤定数表";

// The lines of formulas and sources under the tables: the design N as
// chosen (kDesignNHalf or kDesignNMean) with the deviation's symbol of the
// project (ｓ for the sample, σ for the population).
std::vector<std::string> GroundConstantsNotes(int designN, int stDevMode);

class GroundConstantsOutput final : public PagedOutput {
public:
    GroundConstantsOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                          const QPageLayout& page);
    // The same with the tables given (those of the settings' decimals above).
    GroundConstantsOutput(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                          const QPageLayout& page, GroundConstantsTables tables);

    int pageCount() const override { return static_cast<int>(pages_.size()); }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int page) const override;
    std::string emptyText() const override;

    const GroundConstants& constants() const { return constants_; }

    // One line of a page: a heading or row of a table, or a line of the notes.
    enum class LineKind { StratumHeading, StratumRow, BoringHeading, BoringRow, Gap, Note };
    struct Line {
        LineKind kind;
        int index = 0;  // the row of its table, or the note
    };
    const std::vector<std::vector<Line>>& pages() const { return pages_; }

private:
    void paginate(const NchiProject& project);

    QPageLayout page_;
    GroundConstantsTables tables_;
    std::vector<TablePageColumn> strataColumns_, boringColumns_;
    GroundConstants constants_;
    std::vector<std::string> notes_;
    bool named_ = false;
    float scale_ = 1;  // the tables are narrowed (and their texts with them) to fit the page's width
    std::vector<std::vector<Line>> pages_;
};

}  // namespace nchi
