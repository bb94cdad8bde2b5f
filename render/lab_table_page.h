// The laboratory samples as pages ("土質試験一覧"): per boring its samples
// in the order of its list, each with its depths, the layer at its
// mid-depth and that layer's stratum, its wet density, grain fractions, Fc,
// D50, D10, Ip and qu as the list gives them; after the last boring how Fc
// is worked out. A boring's rows that do not fit go on further pages under
// the table's heading again. A project without samples has one page
// that says so.
#pragma once

#include <string>
#include <vector>

#include "core/analysis/lab_samples.h"
#include "render/paged_output.h"
#include "render/table_page.h"

namespace nchi {

inline constexpr const char* kLabTableTitle = "土質試験一覧";
inline constexpr const char* kNoSamplesText = "土質試験の試料がありません。";

// The lines under the last boring.
std::vector<std::string> LabTableNotes();

class LabTableOutput final : public PagedOutput {
public:
    LabTableOutput(const NchiProject& project, const StatisticsResult& stats, const QPageLayout& page);

    int pageCount() const override { return static_cast<int>(pages_.size()); }
    QPageLayout pageLayout(int) const override { return page_; }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override;
    QString jobName(int page) const override;
    std::string emptyText() const override { return kNoSamplesText; }

    // The samples of each boring with samples, in slot order.
    struct Boring {
        std::string Name, File;
        std::vector<LabTableRow> Rows;
    };
    const std::vector<Boring>& borings() const { return borings_; }

    // What one page holds: runs of the borings' rows, each under its
    // boring's line and the table's heading, and the notes after the last.
    struct Run {
        int boring = 0;
        int firstRow = 0, rows = 0;
    };
    struct Page {
        std::vector<Run> runs;
        bool notes = false;
    };
    const std::vector<Page>& pages() const { return pages_; }

private:
    void paginate(const NchiProject& project);

    QPageLayout page_;
    std::vector<TablePageColumn> columns_;
    std::vector<Boring> borings_;
    std::vector<std::string> notes_;
    float scale_ = 1;
    std::vector<Page> pages_;
};

}  // namespace nchi
