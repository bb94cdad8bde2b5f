/*
 * Carries soil values and groundwater depths from parsed CSV tables into a project, and writes a
 * project's values out as the same tables. Both Apply functions change a copy of the project and
 * move it over the original after the last row has passed, so an error return midway leaves
 * nothing half applied. The column lists from SoilTable and GroundwaterTable serve both
 * directions: their headings are what the input is compared with, and their cell functions supply
 * the text that is written.
 */
#include "core/formats/soil_inputs.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <optional>
#include <vector>

#include "core/model/field_table.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

// A cell of a row; a row shorter than the header has blank cells.
std::string cell(const std::vector<std::string>& row, size_t k) { return k < row.size() ? row[k] : std::string(); }

// Reports the first surplus field: under a heading of 5 columns, a row of 7 fails at field 6. A
// row shorter than the heading passes, as cell() reads its missing fields as blank.
Status tooManyFields(const CsvTable& table, size_t r, const std::string& path) {
    const size_t fields = table.header.size();
    if (table.rows[r].size() <= fields) return Status::success();
    return Status::failureAt(path, "項目が多すぎます（" + std::to_string(fields) + "項目まで）", table.rowLines[r],
                             static_cast<int>(fields) + 1);
}

// A value of a cell: blank, or a number its field takes (the field table's
// limits, as the windows and the project files hold them).
Status valueOf(const std::string& text, FieldId id, const std::string& path, int line, int field,
               std::optional<double>& out) {
    // Cleared first, so that a blank or refused cell hands back no value.
    out.reset();
    if (text.empty()) return Status::success();
    const FieldInfo& info = FieldInfoOf(id);
    if (const std::string why = RefusalOfText(info, text); !why.empty()) return Status::failureAt(path, why, line, field);
    out = parseNumber(text);
    return Status::success();
}

// The heading of the columns a table may leave out at its end (the tables of
// earlier versions): the full heading, or the first `least` columns of it.
bool headerOf(const CsvTable& table, const std::vector<std::string>& full, size_t least) {
    if (table.header.size() < least || table.header.size() > full.size()) return false;
    return std::equal(table.header.begin(), table.header.end(), full.begin());
}

// The shortest text that reads back as the same value.
std::string cellTextOf(const std::optional<double>& v) {
    if (!v) return std::string();
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, *v).ptr;
    return std::string(text, end);
}

}  // namespace

Status ApplySoilTable(const CsvTable& table, const std::string& path, NchiProject& project) {
    const std::vector<std::string> full = SoilTable().headings();
    constexpr size_t kFirstColumns = 5;  // 地層名,γt,γsat,Fc,D50: the table of earlier versions
    // Two lengths are taken: five columns, or the full eight. A heading of six or seven matching
    // columns fails this test and is checked against the full one.
    if (table.header.size() != kFirstColumns || !headerOf(table, full, kFirstColumns))
        if (Status st = ExpectCsvHeader(table, path, full); !st) return st;
    const size_t columns = table.header.size();
    // The order is that of columns 1 to 5 and of values[0] to values[4] where they are stored
    // below, so a change here has to be made in SoilTable and in those assignments too.
    constexpr FieldId kNumbers[] = {FieldId::GammaT, FieldId::GammaSat, FieldId::Fc, FieldId::D50, FieldId::D10};
    constexpr size_t kIpColumn = 6, kDiluvialColumn = 7;
    NchiProject changed = project;
    std::vector<std::string> seen;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int at = table.rowLines[r];
        if (Status st = tooManyFields(table, r, path); !st) return st;
        // Names are compared as standardText gives them, while messages quote the cell as written.
        // Two spellings with the same standard form thus count as one stratum listed twice.
        const std::string name = standardText(cell(row, 0));
        if (name.empty()) return Status::failureAt(path, "地層名がありません", at, 1);
        for (const std::string& s : seen)
            if (s == name) return Status::failureAt(path, "地層名が二度あります: " + cell(row, 0), at, 1);
        seen.push_back(name);
        std::optional<double> values[std::size(kNumbers)];
        // With a five-column heading k stops at 3: column 4, D50, goes to values[3] and a refusal
        // names field 5, while values[4] for D10 stays empty and is not stored.
        for (size_t k = 0; k < std::size(kNumbers) && k + 1 < columns; ++k)
            if (Status st = valueOf(cell(row, k + 1), kNumbers[k], path, at, static_cast<int>(k) + 2, values[k]); !st)
                return st;
        // Ip: a number, or NP (non-plastic)
        std::optional<double> ip;
        // NP and a number exclude each other: NP leaves ip empty and sets the flag, a number does
        // the reverse, and a blank cell leaves both off.
        bool nonPlastic = false;
        if (columns > kIpColumn) {
            const std::string text = standardText(cell(row, kIpColumn));
            if (text == "NP" || text == "np" || text == "Np") {
                nonPlastic = true;
            } else if (Status st = valueOf(cell(row, kIpColumn), FieldId::Ip, path, at, kIpColumn + 1, ip); !st) {
                return Status::failureAt(path, st.error.description + "（または NP）", at, kIpColumn + 1);
            }
        }
        // 洪積層: 1, 0, or blank for what the name says
        int diluvial = -1;
        // The cell is compared as text, so 1.0 is refused although it equals 1. A blank keeps -1.
        if (columns > kDiluvialColumn) {
            const std::string text = cell(row, kDiluvialColumn);
            if (text == "1" || text == "0") diluvial = text == "1" ? 1 : 0;
            else if (!text.empty())
                return Status::failureAt(path, "洪積層には 1、0 か空欄を指定してください: " + text, at, kDiluvialColumn + 1);
        }
        // The loop goes on after a match because several strata may bear the name. Strata that no
        // row names keep their values.
        bool found = false;
        for (StratumSetting& s : changed.Strata) {
            if (s.Name.empty() || standardText(s.Name) != name) continue;
            found = true;
            s.GammaT = values[0];
            s.GammaSat = values[1];
            s.Fc = values[2];
            s.D50 = values[3];
            if (columns > kFirstColumns) s.D10 = values[4];
            if (columns > kIpColumn) {
                s.Ip = ip;
                s.IpNonPlastic = nonPlastic ? 1 : 0;
            }
            if (columns > kDiluvialColumn) s.Diluvial = diluvial;
        }
        if (!found) return Status::failureAt(path, "層別設定にない地層名です: " + cell(row, 0), at, 1);
    }
    project = std::move(changed);
    return Status::success();
}

Status ApplyGroundwaterTable(const CsvTable& table, const std::string& path, NchiProject& project) {
    const std::vector<std::string> full = GroundwaterTable().headings();
    if (!headerOf(table, full, 2))
        if (Status st = ExpectCsvHeader(table, path, full); !st) return st;
    const bool survey = table.header.size() > 2;
    NchiProject changed = project;
    std::array<bool, kSlotCount> seen{};
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int at = table.rowLines[r];
        if (Status st = tooManyFields(table, r, path); !st) return st;
        const std::string number = cell(row, 0);
        const std::optional<double> n = parseNumber(number);
        // The number is parsed as a double, so that it is whole and in range must be known before
        // the cast to an index: 2.5 and 0 are refused, 3 becomes slot 2.
        if (number.empty() || !n || *n != std::floor(*n) || *n < 1 || *n > kSlotCount)
            return Status::failureAt(path, "番号には 1 から " + std::to_string(kSlotCount) + " までの整数を指定してください: " + number,
                                     at, 1);
        const size_t slot = static_cast<size_t>(*n) - 1;
        if (seen[slot]) return Status::failureAt(path, "番号が二度あります: " + number, at, 1);
        seen[slot] = true;
        std::optional<double> value, surveyValue;
        if (Status st = valueOf(cell(row, 1), FieldId::WaterDepth, path, at, 2, value); !st) return st;
        if (survey)
            if (Status st = valueOf(cell(row, 2), FieldId::SurveyWaterDepth, path, at, 3, surveyValue); !st) return st;
        // A listed slot with a blank cell loses the depth it had, and a slot without a row keeps
        // its own. The survey level is touched only when the heading has its column.
        changed.Borings[slot].WaterDepth = value;
        if (survey) changed.Borings[slot].SurveyWaterDepth = surveyValue;
    }
    project = std::move(changed);
    return Status::success();
}

// ApplySoilTable finds cells by position (Ip at 6, 洪積層 at 7) and takes the first five headings as
// the short form, so the column order here must not change alone. For Ip the non-plastic flag wins
// over a stored number, in the text and in the value.
TableSpec<StratumSetting> SoilTable() {
    const auto value = [](const char* heading, std::optional<double> StratumSetting::*member, int decimals) {
        return TableColumn<StratumSetting>(heading, [member](const StratumSetting& s) { return cellTextOf(s.*member); },
                                           [member](const StratumSetting& s) { return s.*member; }, decimals);
    };
    TableSpec<StratumSetting> t;
    t.columns = {{"地層名", [](const StratumSetting& s) { return s.Name; }}, value("γt", &StratumSetting::GammaT, 1),
                 value("γsat", &StratumSetting::GammaSat, 1), value("Fc", &StratumSetting::Fc, 1),
                 value("D50", &StratumSetting::D50, 2), value("D10", &StratumSetting::D10, 3),
                 {"Ip", [](const StratumSetting& s) { return s.IpNonPlastic == 1 ? std::string("NP") : cellTextOf(s.Ip); },
                  [](const StratumSetting& s) { return s.IpNonPlastic == 1 ? std::nullopt : s.Ip; }, 1},
                 {"洪積層",
                  [](const StratumSetting& s) {
                      // A setting other than 0 or 1, such as the -1 stored for a blank cell, is
                      // written as blank and so reads back as -1.
                      return s.Diluvial == 0 || s.Diluvial == 1 ? std::to_string(s.Diluvial) : std::string();
                  },
                  [](const StratumSetting& s) {
                      return s.Diluvial == 0 || s.Diluvial == 1 ? std::optional<double>(s.Diluvial) : std::nullopt;
                  },
                  0}};
    return t;
}

std::string SoilTableText(const NchiProject& project) { return SoilTableText(project, SoilTable()); }

std::string SoilTableText(const NchiProject& project, const TableSpec<StratumSetting>& table) {
    std::string out = table.csvHeader();
    std::vector<std::string> written;
    for (const StratumSetting& s : project.Strata) {
        if (s.Name.empty()) continue;
        const std::string name = standardText(s.Name);
        // ApplySoilTable refuses a name listed twice, so a repeated name must not get a second
        // row. Two strata 砂 with γt 18 and 19 give one row with 18, and applying that table sets
        // both to 18.
        bool again = false;
        for (const std::string& w : written) again = again || w == name;
        if (again) continue;  // the first of a name gives its values
        written.push_back(name);
        out += table.csvLine(s);
    }
    return out;
}

TableSpec<GroundwaterRow> GroundwaterTable() {
    TableSpec<GroundwaterRow> t;
    t.columns = {{"番号", [](const GroundwaterRow& r) { return std::to_string(r.Slot + 1); },
                  [](const GroundwaterRow& r) { return std::optional<double>(static_cast<double>(r.Slot + 1)); }, 0},
                 {"地下水位", [](const GroundwaterRow& r) { return cellTextOf(r.Boring->WaterDepth); },
                  [](const GroundwaterRow& r) { return r.Boring->WaterDepth; }, 2},
                 {"調査時水位", [](const GroundwaterRow& r) { return cellTextOf(r.Boring->SurveyWaterDepth); },
                  [](const GroundwaterRow& r) { return r.Boring->SurveyWaterDepth; }, 2}};
    return t;
}

std::string GroundwaterTableText(const NchiProject& project) {
    return GroundwaterTableText(project, GroundwaterTable());
}

// The rows point into `project`, which outlives them. Slots keep their numbers: with files in
// slots 0 and 4 alone, the table lists 1 and 5. A slot with a depth but neither file gets no row.
std::string GroundwaterTableText(const NchiProject& project, const TableSpec<GroundwaterRow>& table) {
    std::vector<GroundwaterRow> rows;
    for (size_t f = 0; f < kSlotCount; ++f) {
        const BoringSlot& b = project.Borings[f];
        if (!b.NFile.empty() || !b.ClmFile.empty()) rows.push_back({f, &b});
    }
    return table.csv(rows);
}

}  // namespace nchi
