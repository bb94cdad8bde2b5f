/*
 * Builds the texts of a region's results: two column tables, one over strata and one over files,
 * and the CSV text made from them. A column carries a text for the file and, for figures, also a
 * number for the sheet, so both outputs share one definition. RegionStatsRows supplies the rows of
 * the strata table, and csvOf joins headings and rows of either table. Text passes through
 * Cp932Safe on its way into a CSV line.
 */
#include "core/region/region_report.h"

#include "core/base/csv_table.h"
#include "core/analysis/grouping.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

std::string two(double v) { return formatNumber(v, "0.00"); }

// A line of texts as a CP932 file can hold them.
std::string line(std::vector<std::string> fields) {
    // Replaced before CsvLine joins the fields, so the line is built from the characters that will
    // really be written.
    for (std::string& f : fields) f = Cp932Safe(f);
    return CsvLine(fields);
}

// The CSV text of a table, as a CP932 file can hold it.
template <class Row>
std::string csvOf(const TableSpec<Row>& table, const std::vector<Row>& rows) {
    std::string out = line(table.headings());
    for (const Row& r : rows) out += line(table.texts(r));
    return out;
}

using StatsColumn = TableColumn<RegionStatsRow>;

// The number the sheet holds of a figure: as it is (worked out in double),
// as the single-precision value it is (the tests' N and depths), to the
// tenth of a millimetre (an elevation, a float height less a float depth).
double heldAsIs(double v) { return v; }
// The tests' N and depths were widened from float to double, so narrowing them gives back exactly
// the value the test held. Without it 0.1 would come through as 0.10000000149.
double singleDecimal(double v) { return decimalOf(static_cast<float>(v)); }
double toMillimetres(double v) { return depthDecimal(v); }

// A figure of a stratum with tests: two decimals in the file, `decimals`
// in the sheet.
StatsColumn figure(std::string heading, std::string sheetHeading, std::optional<double> (*of)(const RegionStratumStats&),
                   double (*held)(double), int decimals) {
    // Both lambdas hold `of` as a plain function pointer, so the functions given to it must
    // capture nothing. The text is rounded from the figure itself and not from the `held` number.
    return {std::move(heading),
            [of](const RegionStatsRow& r) {
                // The test count is checked first because a stratum without tests still holds
                // zeros in Min, Max and mean(), which would read as measured figures.
                const std::optional<double> v = r.Stats->Tests > 0 ? of(*r.Stats) : std::nullopt;
                return v ? two(*v) : std::string();
            },
            [of, held](const RegionStatsRow& r) {
                const std::optional<double> v = r.Stats->Tests > 0 ? of(*r.Stats) : std::nullopt;
                return v ? std::optional<double>(held(*v)) : std::nullopt;
            },
            decimals, {}, std::move(sheetHeading)};
}

}  // namespace

const char* RegionStateText(RegionState state) {
    switch (state) {
    case RegionState::Read: return "読込";
    case RegionState::Skipped: return "除外";
    case RegionState::Failed: return "失敗";
    case RegionState::Duplicate: return "重複";
    case RegionState::Other: return "その他";
    }
    // Reached only by a value outside the enumeration; the states themselves return above.
    return "";
}

std::string LayerNameText(const std::string& name) { return name.empty() ? "（層名なし）" : name; }

std::vector<RegionStatsRow> RegionStatsRows(const NchiProject& strata, const RegionStatistics& stats) {
    std::vector<RegionStatsRow> rows;
    // The rows point into `stats` and do not copy its figures, so `stats` must outlive them.
    for (size_t i = 0; i < kSlotCount; ++i)
        if (!strata.Strata[i].Name.empty()) rows.push_back({strata.Strata[i].Name, &stats.Strata[i]});
    // This row is added even when no test is unclassified; its counts are then 0 and its figures
    // blank.
    rows.push_back({kUnclassified, &stats.Unclassified});
    return rows;
}

// `d` sets the sheet's decimals for mean, deviation, coefficient of variation and N−s/2 alone; N,
// depths and elevations keep their fixed ones. The order here is the order of the columns in the
// file.
TableSpec<RegionStatsRow> RegionStatsTable(int d) {
    using S = RegionStratumStats;
    TableSpec<RegionStatsRow> t;
    t.columns = {
        {"地層名", [](const RegionStatsRow& r) { return r.Name; }},
        {"孔数", [](const RegionStatsRow& r) { return std::to_string(r.Stats->Borings); },
         [](const RegionStatsRow& r) { return std::optional<double>(static_cast<double>(r.Stats->Borings)); }, 0},
        {"試験数", [](const RegionStatsRow& r) { return std::to_string(r.Stats->Tests); },
         [](const RegionStatsRow& r) { return std::optional<double>(static_cast<double>(r.Stats->Tests)); }, 0},
        figure("最小", "最小Ｎ値", [](const S& s) { return std::optional<double>(s.Min); }, singleDecimal, 1),
        figure("最大", "最大Ｎ値", [](const S& s) { return std::optional<double>(s.Max); }, singleDecimal, 1),
        figure("平均", "平均Ｎ値", [](const S& s) { return std::optional<double>(s.mean()); }, heldAsIs, d),
        figure("標準偏差", "標準偏差 ｓ", [](const S& s) { return s.stDev(); }, heldAsIs, d),
        figure("", "変動係数 ｓ/Ｎ",
               [](const S& s) {
                   const std::optional<double> sd = s.stDev();
                   // Needs two tests for s and a mean other than zero to divide by. With s = 5 and
                   // a mean of 20 the coefficient is 0.25.
                   return sd && s.mean() != 0 ? std::optional<double>(*sd / s.mean()) : std::nullopt;
               },
               heldAsIs, d),
        figure("平均-s/2", "Ｎ−ｓ/２", [](const S& s) { return s.typicalN(); }, heldAsIs, d),
        figure("上端深度", "上端深度 (m)", [](const S& s) { return std::optional<double>(s.DepthTop); }, singleDecimal, 2),
        figure("下端深度", "下端深度 (m)", [](const S& s) { return std::optional<double>(s.DepthBottom); }, singleDecimal, 2),
        figure("上端標高", "上端標高 (m)",
               [](const S& s) { return s.WithElevation > 0 ? std::optional<double>(s.ElevationTop) : std::nullopt; },
               toMillimetres, 2),
        figure("下端標高", "下端標高 (m)",
               [](const S& s) { return s.WithElevation > 0 ? std::optional<double>(s.ElevationBottom) : std::nullopt; },
               toMillimetres, 2),
    };
    return t;
}

TableSpec<RegionBoring> RegionListTable() {
    // Makes the text function for one coordinate from a pointer to member, so latitude and
    // longitude share the same rule and format.
    const auto degrees = [](const std::optional<double> RegionBoring::*member) {
        return [member](const RegionBoring& b) {
            // Both coordinates are required whichever is printed: a file with a latitude alone
            // shows neither.
            return b.Latitude && b.Longitude ? formatNumber(*(b.*member), "0.000000") : std::string();
        };
    };
    TableSpec<RegionBoring> t;
    t.columns = {
        {"ファイル", [](const RegionBoring& b) { return b.Path; }},
        {"孔名", [](const RegionBoring& b) { return b.Name; }},
        {"緯度", degrees(&RegionBoring::Latitude)},
        {"経度", degrees(&RegionBoring::Longitude)},
        {"測地系", [](const RegionBoring& b) { return b.Datum; }},
        {"試験数", [](const RegionBoring& b) { return std::to_string(b.Tests); }},
        {"状態", [](const RegionBoring& b) { return std::string(RegionStateText(b.State)); }},
        {"理由", [](const RegionBoring& b) { return b.Reason; }},
    };
    return t;
}

std::string RegionStatsCsv(const NchiProject& strata, const RegionStatistics& stats,
                           const TableSpec<RegionStatsRow>& table) {
    // The rows live only for this call, within the lifetime of the caller's `stats` they point
    // into.
    return csvOf(table, RegionStatsRows(strata, stats));
}

std::string RegionStatsCsv(const NchiProject& strata, const RegionStatistics& stats) {
    // The 2 affects only the sheet's decimals, which the CSV does not use; its figures have two
    // decimals in any case.
    return RegionStatsCsv(strata, stats, RegionStatsTable(2));
}

std::string RegionListCsv(const Region& region, const TableSpec<RegionBoring>& table) {
    return csvOf(table, region.Borings);
}

std::string RegionListCsv(const Region& region) { return RegionListCsv(region, RegionListTable()); }

std::string UnclassifiedNote(const RegionStatistics& stats) {
    Unclassified u;
    // Counts layer names as the region holds them, one entry per layer. Entries of 100 and 20
    // tests give 2 names and 120 tests.
    u.Names = static_cast<std::int64_t>(stats.UnclassifiedLayers.size());
    for (const auto& [layer, count] : stats.UnclassifiedLayers) u.Tests += count;
    return UnclassifiedText(u);
}

std::string Cp932Safe(std::string_view utf8) {
    // Text that can be encoded whole, the usual case, is returned without being split.
    if (!firstUnencodable(utf8)) return std::string(utf8);
    std::string out;
    // Works by character and not by byte, so a three-byte character that cannot be encoded becomes
    // one "?" and not three.
    for (const std::string& c : utf8Characters(utf8)) out += firstUnencodable(c) ? std::string("?") : c;
    return out;
}

}  // namespace nchi
