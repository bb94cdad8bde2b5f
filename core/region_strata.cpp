/*
 * Reads a table that assigns layer names to strata and applies it to a project's strata.
 * ReadLayerGroups checks the file and keeps the line numbers, so that ApplyLayerGroups can still
 * point to a row when the strata run out. Names are compared through standardText, so spellings it
 * makes equal count as one name. The other two functions set up strata by kind and copy settings
 * between strata of the same name.
 */
#include "core/region_strata.h"

#include <algorithm>
#include <unordered_map>

#include "core/csv_table.h"
#include "core/text.h"

namespace nchi {

namespace {

// The setting of a stratum named `name` (as the statistics compare names); null when none.
StratumSetting* namedStratum(NchiProject& p, const std::string& name) {
    // Standardised once, outside the loop. Unnamed slots are passed over, so a free slot is never
    // returned as a match.
    const std::string shown = standardText(name);
    for (StratumSetting& s : p.Strata)
        if (!s.Name.empty() && standardText(s.Name) == shown) return &s;
    return nullptr;
}

}  // namespace

Status ReadLayerGroups(const std::string& path, LayerGroups& groups) {
    // Cleared first, so rows of an earlier read do not remain; after a failure it holds the rows
    // accepted before the faulty one.
    groups = LayerGroups{};
    CsvTable table;
    if (Status st = ReadCsvTable(path, table); !st) return st;
    if (Status st = ExpectCsvHeader(table, path, {"層名", "地層名"}); !st) return st;
    std::unordered_map<std::string, int> seen;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int line = table.rowLines[r];
        if (row.size() < 2 || row[0].empty() || row[1].empty())
            return Status::failureAt(path, "層名と地層名を指定してください", line);
        // Extra cells are accepted while they are empty, such as those left by trailing commas.
        // The first filled one is reported by its column, counted from 1.
        if (row.size() > 2)
            for (size_t f = 2; f < row.size(); ++f)
                if (!row[f].empty()) return Status::failureAt(path, "項目が多すぎます", line, static_cast<int>(f) + 1);
        // Maps a standardised layer name to the line where it first stood, so the message for a
        // repeated name can cite both places.
        const auto [at, added] = seen.try_emplace(standardText(row[0]), line);
        if (!added)
            return Status::failureAt(path, "層名「" + row[0] + "」が二度あります（" + std::to_string(at->second) + "行目）",
                                     line, 1);
        groups.Rows.push_back({row[0], row[1], line});
    }
    return Status::success();
}

Status ApplyLayerGroups(const LayerGroups& groups, const std::string& path, NchiProject& strata) {
    // Works on a copy that replaces `strata` only at the end, so a table that fails halfway
    // changes nothing.
    NchiProject p = strata;
    for (const LayerGroups::Row& row : groups.Rows) {
        StratumSetting* s = namedStratum(p, row.Stratum);
        if (!s) {
            // A new stratum takes the first free slot, so with no gaps new strata follow the order
            // in which the table first names them. Later rows with that name then find it through
            // namedStratum.
            const auto empty = std::find_if(p.Strata.begin(), p.Strata.end(),
                                            [](const StratumSetting& t) { return t.Name.empty(); });
            if (empty == p.Strata.end())
                return Status::failureAt(path,
                                         "地層は" + std::to_string(kSlotCount) + "までです（「" + row.Stratum +
                                             "」から先は入りません）",
                                         row.Line, 2);
            empty->Name = row.Stratum;
            s = &*empty;
        }
        // The stratum's own name already takes that layer, so it is not repeated among the
        // members.
        if (standardText(row.Layer) != standardText(s->Name) &&
            std::find(s->Members.begin(), s->Members.end(), row.Layer) == s->Members.end())
            s->Members.push_back(row.Layer);
    }
    strata = std::move(p);
    return Status::success();
}

void ProposeRegionStrata(const std::vector<RegionLayer>&, NchiProject& strata) {
    // the strata by kind; which names each takes comes with the kinds of soil names
    ResetStrata(strata);
    // The names go into the first five slots, which are free after the reset; no members are
    // assigned here.
    const char* names[] = {"盛土", "粘性土", "砂質土", "礫質土", "岩"};
    for (size_t i = 0; i < std::size(names); ++i) strata.Strata[i].Name = names[i];
}

void TakeStratumSettings(const NchiProject& from, NchiProject& strata) {
    for (StratumSetting& s : strata.Strata) {
        if (s.Name.empty()) continue;
        const std::string shown = standardText(s.Name);
        const auto same = std::find_if(from.Strata.begin(), from.Strata.end(), [&](const StratumSetting& f) {
            return !f.Name.empty() && standardText(f.Name) == shown;
        });
        if (same == from.Strata.end()) continue;
        // Copied whole so that the settings come over together; name and members are then moved
        // back from `s` before it is overwritten.
        StratumSetting taken = *same;
        taken.Name = std::move(s.Name);
        taken.Members = std::move(s.Members);
        s = std::move(taken);
    }
}

}  // namespace nchi
