/*
 * Writes a region's results directly as CSV lines under fixed header texts. One line is made per
 * named stratum with the unclassified tests last, or one per file of the region; both go through
 * line(), which makes the fields fit CP932. The order of the fields here has to match the header
 * constants.
 */
#include "core/region_report.h"

#include "core/csv_table.h"
#include "core/grouping.h"
#include "core/text.h"

namespace nchi {

namespace {

std::string two(double v) { return formatNumber(v, "0.00"); }

// A line of texts as a CP932 file can hold them.
std::string line(std::vector<std::string> fields) {
    for (std::string& f : fields) f = Cp932Safe(f);
    return CsvLine(fields);
}

std::vector<std::string> statsRow(const std::string& name, const RegionStratumStats& s) {
    std::vector<std::string> row{name, std::to_string(s.Borings), std::to_string(s.Tests)};
    // Sized to all 12 columns at once, so a figure that cannot be given leaves an empty cell and
    // later ones keep their column.
    row.resize(12);
    // Returns with the counts alone, because the zeros a stratum without tests still holds are no
    // figures.
    if (s.Tests == 0) return row;
    row[3] = two(s.Min);
    row[4] = two(s.Max);
    row[5] = two(s.mean());
    // Stays empty below two tests, as does the typical N in the next column.
    if (const auto sd = s.stDev()) row[6] = two(*sd);
    if (const auto typical = s.typicalN()) row[7] = two(*typical);
    row[8] = two(s.DepthTop);
    row[9] = two(s.DepthBottom);
    if (s.WithElevation > 0) {
        row[10] = two(s.ElevationTop);
        row[11] = two(s.ElevationBottom);
    }
    return row;
}

}  // namespace

const char* RegionStateText(RegionState state) {
    switch (state) {
    case RegionState::Read: return "読込";
    case RegionState::Skipped: return "除外";
    case RegionState::Failed: return "失敗";
    }
    return "";
}

std::string LayerNameText(const std::string& name) { return name.empty() ? "（層名なし）" : name; }

std::string RegionStatsCsv(const NchiProject& strata, const RegionStatistics& stats) {
    std::string out = std::string(kRegionStatsHeader) + "\r\n";
    // Slots keep the order of the settings; unnamed ones give no line.
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!strata.Strata[i].Name.empty()) out += line(statsRow(strata.Strata[i].Name, stats.Strata[i]));
    out += line(statsRow(kUnclassified, stats.Unclassified));
    return out;
}

std::string RegionListCsv(const Region& region) {
    std::string out = std::string(kRegionListHeader) + "\r\n";
    for (const RegionBoring& b : region.Borings) {
        // A position is printed only when complete, so a lone latitude or longitude leaves both
        // cells empty.
        const bool placed = b.Latitude && b.Longitude;
        out += line({b.Path, b.Name, placed ? formatNumber(*b.Latitude, "0.000000") : std::string(),
                     placed ? formatNumber(*b.Longitude, "0.000000") : std::string(), b.Datum,
                     std::to_string(b.Tests), RegionStateText(b.State), b.Reason});
    }
    return out;
}

std::string UnclassifiedNote(const RegionStatistics& stats) {
    Unclassified u;
    u.Names = static_cast<std::int64_t>(stats.UnclassifiedLayers.size());
    // Only the counts are summed; the layer indexes are not needed for the note.
    for (const auto& [layer, count] : stats.UnclassifiedLayers) u.Tests += count;
    return UnclassifiedText(u);
}

std::string Cp932Safe(std::string_view utf8) {
    if (!firstUnencodable(utf8)) return std::string(utf8);
    std::string out;
    // One "?" stands for a whole character, however many bytes it has in UTF-8.
    for (const std::string& c : utf8Characters(utf8)) out += firstUnencodable(c) ? std::string("?") : c;
    return out;
}

}  // namespace nchi
