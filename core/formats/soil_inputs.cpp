#include "core/formats/soil_inputs.h"

#include <charconv>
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

Status tooManyFields(const CsvTable& table, size_t r, const std::string& path) {
    const size_t fields = table.header.size();
    if (table.rows[r].size() <= fields) return Status::success();
    return Status::failureAt(path, "項目が多すぎます（" + std::to_string(fields) + "項目まで）", table.rowLines[r],
                             static_cast<int>(fields) + 1);
}

// A value of a cell: blank, or a finite number within its range.
struct AllowedValues {
    const char* name;
    double least;
    bool leastIncluded;
    std::optional<double> most;
    std::string rule;  // "0 から 100 までの数値"
};

// The values a field of the project may hold, as the windows take them.
AllowedValues allowedOf(FieldId id, const char* name) {
    const Limits l = FieldInfoOf(id).limits;
    return {name, l.lo, true, l.hi, DoubleText(l.lo) + " から " + DoubleText(l.hi) + " までの数値"};
}

Status valueOf(const std::string& text, const AllowedValues& range, const std::string& path, int line, int field,
               std::optional<double>& out) {
    out.reset();
    if (text.empty()) return Status::success();
    const std::optional<double> v = parseNumber(text);
    const bool inRange = v && std::isfinite(*v) && (range.leastIncluded ? *v >= range.least : *v > range.least) &&
                         (!range.most || *v <= *range.most);
    if (!inRange)
        return Status::failureAt(path, std::string(range.name) + "には" + range.rule + "を指定してください: " + text,
                                 line, field);
    out = v;
    return Status::success();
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
    if (Status st = ExpectCsvHeader(table, path, SoilTable().headings()); !st) return st;
    const AllowedValues ranges[] = {allowedOf(FieldId::GammaT, "γt"), allowedOf(FieldId::GammaSat, "γsat"),
                                    allowedOf(FieldId::Fc, "Fc"), allowedOf(FieldId::D50, "D50")};
    NchiProject changed = project;
    std::vector<std::string> seen;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int at = table.rowLines[r];
        if (Status st = tooManyFields(table, r, path); !st) return st;
        const std::string name = standardText(cell(row, 0));
        if (name.empty()) return Status::failureAt(path, "地層名がありません", at, 1);
        for (const std::string& s : seen)
            if (s == name) return Status::failureAt(path, "地層名が二度あります: " + cell(row, 0), at, 1);
        seen.push_back(name);
        std::optional<double> values[4];
        for (size_t k = 0; k < 4; ++k)
            if (Status st = valueOf(cell(row, k + 1), ranges[k], path, at, static_cast<int>(k) + 2, values[k]); !st)
                return st;
        bool found = false;
        for (StratumSetting& s : changed.Strata) {
            if (s.Name.empty() || standardText(s.Name) != name) continue;
            found = true;
            s.GammaT = values[0];
            s.GammaSat = values[1];
            s.Fc = values[2];
            s.D50 = values[3];
        }
        if (!found) return Status::failureAt(path, "層別設定にない地層名です: " + cell(row, 0), at, 1);
    }
    project = std::move(changed);
    return Status::success();
}

Status ApplyGroundwaterTable(const CsvTable& table, const std::string& path, NchiProject& project) {
    if (Status st = ExpectCsvHeader(table, path, GroundwaterTable().headings()); !st) return st;
    const AllowedValues depth{"地下水位", 0, true, std::nullopt, "0 以上の数値 (GL-m)"};
    NchiProject changed = project;
    std::array<bool, kSlotCount> seen{};
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int at = table.rowLines[r];
        if (Status st = tooManyFields(table, r, path); !st) return st;
        const std::string number = cell(row, 0);
        const std::optional<double> n = parseNumber(number);
        if (number.empty() || !n || *n != std::floor(*n) || *n < 1 || *n > kSlotCount)
            return Status::failureAt(path, "番号には 1 から " + std::to_string(kSlotCount) + " までの整数を指定してください: " + number,
                                     at, 1);
        const size_t slot = static_cast<size_t>(*n) - 1;
        if (seen[slot]) return Status::failureAt(path, "番号が二度あります: " + number, at, 1);
        seen[slot] = true;
        std::optional<double> value;
        if (Status st = valueOf(cell(row, 1), depth, path, at, 2, value); !st) return st;
        changed.Borings[slot].WaterDepth = value;
    }
    project = std::move(changed);
    return Status::success();
}

TableSpec<StratumSetting> SoilTable() {
    const auto value = [](const char* heading, std::optional<double> StratumSetting::*member, int decimals) {
        return TableColumn<StratumSetting>(heading, [member](const StratumSetting& s) { return cellTextOf(s.*member); },
                                           [member](const StratumSetting& s) { return s.*member; }, decimals);
    };
    TableSpec<StratumSetting> t;
    t.columns = {{"地層名", [](const StratumSetting& s) { return s.Name; }}, value("γt", &StratumSetting::GammaT, 1),
                 value("γsat", &StratumSetting::GammaSat, 1), value("Fc", &StratumSetting::Fc, 1),
                 value("D50", &StratumSetting::D50, 2)};
    return t;
}

std::string SoilTableText(const NchiProject& project) { return SoilTableText(project, SoilTable()); }

std::string SoilTableText(const NchiProject& project, const TableSpec<StratumSetting>& table) {
    std::string out = table.csvHeader();
    std::vector<std::string> written;
    for (const StratumSetting& s : project.Strata) {
        if (s.Name.empty()) continue;
        const std::string name = standardText(s.Name);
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
                  [](const GroundwaterRow& r) { return r.Boring->WaterDepth; }, 2}};
    return t;
}

std::string GroundwaterTableText(const NchiProject& project) {
    return GroundwaterTableText(project, GroundwaterTable());
}

std::string GroundwaterTableText(const NchiProject& project, const TableSpec<GroundwaterRow>& table) {
    std::vector<GroundwaterRow> rows;
    for (size_t f = 0; f < kSlotCount; ++f) {
        const BoringSlot& b = project.Borings[f];
        if (!b.NFile.empty() || !b.ClmFile.empty()) rows.push_back({f, &b});
    }
    return table.csv(rows);
}

}  // namespace nchi
