/*
 * Decides which named stratum takes each layer of the borings, and proposes, applies, reads and
 * writes such groupings. Layer names are gathered from layer files or from a statistics run, read
 * as soils and sorted into groups; applying a group finds or names a stratum, assigns the members
 * and gives palette colours. A group table from a file goes through the same apply step, on a copy
 * of the project. Names are compared as standardText shows them throughout, so differently written
 * forms of one name count as the same. The last part settles the soil kind of a stratum for
 * calculations that need one.
 */
#include "core/analysis/grouping.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/base/fileio.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"

namespace nchi {

namespace {

// Swaps the outer bytes and leaves green in place: 0xE69F00 becomes 0x009FE6.
constexpr int32_t barColourOf(int hex) {
    // #RRGGBB as a bar colour: red in the lowest byte
    return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16);
}

bool sameShown(std::string_view a, std::string_view b) { return standardText(a) == standardText(b); }

// Collects the distinct names of the layers in use, boring by boring, with
// the borings and tests of each.
class NameCollector {
public:
    explicit NameCollector(const NchiProject& p) : p_(p) {}

    // To be called once per boring, as the count of borings relies on it. The first loop enters
    // the names and remembers which entry each row belongs to; the second uses that to credit the
    // tests. Without `tests` the test counts stay as they are.
    void boring(const LayerTable& table, const std::vector<BoringTest>* tests) {
        // SIZE_MAX stands for a row not in use, whose tests are then not counted.
        std::vector<size_t> rowEntry(table.rows(), SIZE_MAX);
        // Runs parallel to names_ and must grow with it, hence the push_back beside each new name.
        std::vector<bool> seen(names_.size(), false);
        for (size_t row = 0; row < table.rows(); ++row) {
            if (table.LayerBottom[row] == 0.0f) continue;
            const std::string shown = standardText(table.LayerName[row]);
            auto at = index_.find(shown);
            if (at == index_.end()) {
                LayerNameInfo info;
                info.Name = shown;
                info.Stratum = StratumOfLayer(p_, shown);
                at = index_.emplace(shown, names_.size()).first;
                names_.push_back(std::move(info));
                seen.push_back(false);
            }
            LayerNameInfo& info = names_[at->second];
            // The first symbol found for a name is kept, even when it comes from a later boring
            // than the name.
            if (info.Symbol.empty()) info.Symbol = table.symbolOf(row);
            // A name that appears in several layers of one boring still counts as one boring.
            if (!seen[at->second]) {
                seen[at->second] = true;
                ++info.Borings;
            }
            rowEntry[row] = at->second;
        }
        if (!tests) return;
        for (size_t j = 1; j < tests->size(); ++j) {
            const BoringTest& t = (*tests)[j];
            if (!t.InLayer) continue;
            const auto row = static_cast<size_t>(t.LayerRow);
            if (row < rowEntry.size() && rowEntry[row] != SIZE_MAX) ++names_[rowEntry[row]].Tests;
        }
    }

    // The soil is read only now because a symbol may turn up after the name was entered. The list
    // is moved out, so the collector is finished after this call.
    std::vector<LayerNameInfo> take() {
        for (LayerNameInfo& info : names_) info.Soil = ReadLayerSoil(info.Name, info.Symbol);
        return std::move(names_);
    }

private:
    const NchiProject& p_;
    std::vector<LayerNameInfo> names_;
    // From the name as shown to its place in names_, which itself keeps the order of first
    // appearance.
    std::map<std::string, size_t> index_;
};

// The index of a named stratum of this name as shown; -1 when none.
int namedStratum(const NchiProject& p, std::string_view name) {
    for (size_t i = 0; i < p.Strata.size(); ++i)
        if (!p.Strata[i].Name.empty() && sameShown(p.Strata[i].Name, name)) return static_cast<int>(i);
    return -1;
}

std::string groupsRow(std::string_view a, std::string_view b) { return CsvLine({std::string(a), std::string(b)}); }

}  // namespace

// --- which stratum takes a layer --------------------------------------------------

bool StratumTakes(const StratumSetting& s, std::string_view layerName) {
    // An unnamed stratum takes nothing, whatever its members; this also keeps a layer without a
    // name from matching an empty stratum name.
    if (s.Name.empty()) return false;
    const std::string shown = standardText(layerName);
    if (standardText(s.Name) == shown) return true;
    return std::any_of(s.Members.begin(), s.Members.end(),
                       [&](const std::string& m) { return standardText(m) == shown; });
}

// When several strata would take the layer, the first in the order of the settings gets it.
int StratumOfLayer(const NchiProject& p, std::string_view layerName) {
    for (size_t i = 0; i < p.Strata.size(); ++i)
        if (StratumTakes(p.Strata[i], layerName)) return static_cast<int>(i);
    return -1;
}

// --- the layer names of a project ------------------------------------------------------

std::vector<LayerNameInfo> FoundLayerNames(const NchiProject& p) {
    // Works from the layer files alone, before any statistics run, so Tests stays 0. Files that
    // are missing or cannot be read are passed over without a message.
    NameCollector names(p);
    for (const BoringSlot& slot : p.Borings) {
        if (slot.ClmFile.empty() || !fileExists(slot.ClmFile)) continue;
        LayerTable table;
        if (!ReadStratumFile(slot.ClmFile, table).ok()) continue;
        names.boring(table, nullptr);
    }
    return names.take();
}

std::vector<LayerNameInfo> FoundLayerNames(const NchiProject& p, const StatisticsResult& stats) {
    NameCollector names(p);
    for (size_t f = 0; f < kSlotCount; ++f) names.boring(stats.Layers[f], &stats.Tests[f]);
    return names.take();
}

// --- names left out -------------------------------------------------------------------

Unclassified UnclassifiedOf(const NchiProject& p, const StatisticsResult& stats) {
    // Names are distinct names over all borings: one left-out name met in three borings counts
    // once, while its tests from all three are added up.
    Unclassified u;
    for (const LayerNameInfo& info : FoundLayerNames(p, stats))
        if (info.Stratum < 0) {
            ++u.Names;
            u.Tests += info.Tests;
        }
    return u;
}

std::string UnclassifiedText(const Unclassified& u) {
    if (u.Names == 0) return {};
    return std::string(kUnclassified) + "の地層: " + std::to_string(u.Names) + " 名、" + std::to_string(u.Tests) + " 試験";
}

// --- groupings ------------------------------------------------------------------------

std::vector<StratumGroup> ProposeGrouping(const std::vector<LayerNameInfo>& names) {
    // One group per main soil, plus one for fill. Names that read as a symbol get a group each
    // instead of being merged.
    StratumGroup fill{kFillStratum, {}}, cohesive{kCohesiveStratum, {}}, sand{kSandStratum, {}},
        gravel{kGravelStratum, {}}, rock{kRockStratum, {}};
    std::vector<StratumGroup> symbols;
    for (const LayerNameInfo& info : names) {
        const SoilReading& r = info.Soil;
        // A layer without a name cannot be a member of a group.
        if (info.Name.empty()) continue;
        if (r.Symbol) {
            // Needs no members, since a stratum takes the layers that bear its own name.
            symbols.push_back({info.Name, {}});
            continue;
        }
        StratumGroup* to = nullptr;
        // Fill is asked first, so fill whose main soil is sand goes to the fill group. A name that
        // fits none of these leaves `to` null and stays out of the proposal.
        if (r.Fill) to = &fill;
        else if (r.Main == MainSoil::Cohesive) to = &cohesive;
        else if (r.Main == MainSoil::Sand) to = &sand;
        else if (r.Main == MainSoil::Gravel) to = &gravel;
        else if (r.Main == MainSoil::Rock) to = &rock;
        if (to) to->Members.push_back(info.Name);
    }
    std::vector<StratumGroup> out;
    // Fill, symbols, cohesive, sand, gravel, rock: this order also decides who gets the free
    // strata in ApplyGrouping, so the last ones are left out first when places run short.
    if (!fill.Members.empty()) out.push_back(std::move(fill));
    for (StratumGroup& g : symbols) out.push_back(std::move(g));
    for (StratumGroup* g : {&cohesive, &sand, &gravel, &rock})
        if (!g->Members.empty()) out.push_back(std::move(*g));
    return out;
}

// A group goes to the stratum that already bears its name, else to the first unnamed one, else
// into the returned list. The loop goes on after a group is left out, because a later one may
// match a stratum that exists.
std::vector<StratumGroup> ApplyGrouping(NchiProject& p, const std::vector<StratumGroup>& groups) {
    std::vector<StratumGroup> leftOut;
    for (const StratumGroup& g : groups) {
        int at = namedStratum(p, g.Name);
        if (at < 0) {
            for (size_t i = 0; i < p.Strata.size() && at < 0; ++i)
                if (p.Strata[i].Name.empty()) at = static_cast<int>(i);
            if (at < 0) {
                leftOut.push_back(g);
                continue;
            }
            p.Strata[static_cast<size_t>(at)].Name = g.Name;
        }
        for (const std::string& member : g.Members) AssignLayer(p, static_cast<size_t>(at), member);
    }
    // Comes after all groups are placed, since only named strata receive a colour.
    GivePaletteColours(p);
    return leftOut;
}

void ProposeAndApply(NchiProject& p) { ApplyGrouping(p, ProposeGrouping(FoundLayerNames(p))); }

// Strata whose name is among the groups keep their place and their other settings; the rest lose
// their name. This has to be finished before applying, so that the freed strata can take new
// groups and no old member remains.
std::vector<StratumGroup> ReplaceByGrouping(NchiProject& p, const std::vector<StratumGroup>& groups) {
    for (StratumSetting& s : p.Strata) {
        s.Members.clear();
        const bool kept = std::any_of(groups.begin(), groups.end(),
                                      [&](const StratumGroup& g) { return sameShown(g.Name, s.Name); });
        if (!kept) s.Name.clear();
    }
    return ApplyGrouping(p, groups);
}

void AssignLayer(NchiProject& p, size_t stratum, const std::string& layerName) {
    // Removed from all strata first, so that the layer is a member of one stratum at most and is
    // not listed twice in this one.
    for (StratumSetting& s : p.Strata)
        std::erase_if(s.Members, [&](const std::string& m) { return sameShown(m, layerName); });
    StratumSetting& s = p.Strata[stratum];
    // A layer of the stratum's own name is taken through that name and needs no entry.
    if (!sameShown(layerName, s.Name)) s.Members.push_back(layerName);
}

// Undoes both ways of taking a layer, as a member and through the stratum's name. The name is
// cleared only if no other member depends on it; otherwise it stays, the stratum goes on taking
// the layer, and `kept` tells the caller which one it is.
void TakeOutLayer(NchiProject& p, const std::string& layerName, std::string* kept) {
    for (StratumSetting& s : p.Strata) {
        // Done before the test for remaining members, so a stratum that listed just this layer
        // counts as empty.
        std::erase_if(s.Members, [&](const std::string& m) { return sameShown(m, layerName); });
        if (s.Name.empty() || !sameShown(s.Name, layerName)) continue;
        if (s.Members.empty()) s.Name.clear();
        else if (kept) *kept = s.Name;
    }
}

// --- the grouping as a table -------------------------------------------------------------

Status GroupsFromTable(const CsvTable& table, const std::string& path, std::vector<StratumGroup>& groups) {
    // Emptied first, so a failure leaves no groups from an earlier call; those built before the
    // failing row may remain.
    groups.clear();
    if (Status st = ExpectCsvHeader(table, path, {kGroupsLayerColumn, kGroupsStratumColumn}); !st) return st;
    std::map<std::string, int> layerLines;  // layer name as shown -> the line listing it
    std::map<std::string, size_t> groupOf;  // stratum name as shown -> its group
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        // 0 when the table has no line number for this row.
        const int line = r < table.rowLines.size() ? table.rowLines[r] : 0;
        // Surplus fields are accepted while they are empty, such as those after trailing commas.
        // Column numbers in messages count from 1.
        for (size_t k = 2; k < row.size(); ++k)
            if (!row[k].empty())
                return Status::failureAt(path, "項目が多すぎます（層名と地層名の2項目です）", line, static_cast<int>(k) + 1);
        const std::string layer = row.empty() ? std::string() : row[0];
        // A missing field becomes an empty text, so a short row gets the same message as an empty
        // cell.
        const std::string stratum = row.size() < 2 ? std::string() : row[1];
        if (layer.empty()) return Status::failureAt(path, "層名がありません", line, 1);
        if (stratum.empty()) return Status::failureAt(path, "地層名がありません", line, 2);
        const std::string shownLayer = standardText(layer);
        // Refused even when both rows name the same stratum.
        if (const auto twice = layerLines.find(shownLayer); twice != layerLines.end())
            return Status::failureAt(path,
                                     "層名「" + layer + "」が二度あります（" + PositionText(twice->second) + "にもあります）",
                                     line, 1);
        layerLines.emplace(shownLayer, line);
        const std::string shownStratum = standardText(stratum);
        // Rows of one stratum need not stand together. The group takes its place, spelling and
        // line number from the first of them; later rows only add members.
        auto g = groupOf.find(shownStratum);
        if (g == groupOf.end()) {
            g = groupOf.emplace(shownStratum, groups.size()).first;
            groups.push_back({stratum, {}, line});
        }
        // A row with the same name twice creates the group without a member, which is how
        // GroupsTableText writes a stratum that has none.
        if (shownLayer != shownStratum) groups[g->second].Members.push_back(layer);
    }
    return Status::success();
}

Status ApplyGroupsFile(NchiProject& p, const std::string& path) {
    CsvTable table;
    if (Status st = ReadCsvTable(path, table); !st) return st;
    std::vector<StratumGroup> groups;
    if (Status st = GroupsFromTable(table, path, groups); !st) return st;
    // Works on a copy, so that the project is untouched if the groups do not all fit.
    NchiProject applied = p;
    const std::vector<StratumGroup> leftOut = ApplyGrouping(applied, groups);
    // The line and name reported are those of the first group that found no place.
    if (!leftOut.empty())
        return Status::failureAt(path,
                                 "地層が" + std::to_string(kSlotCount) + "を超えます（「" + leftOut.front().Name +
                                     "」から後は入りません）",
                                 leftOut.front().Line, 2);
    p = std::move(applied);
    return Status::success();
}

// Writes what GroupsFromTable can read back: as that refuses a repeated layer, a layer listed in
// two strata is written for the first one only.
std::string GroupsTableText(const NchiProject& p) {
    std::string text = groupsRow(kGroupsLayerColumn, kGroupsStratumColumn);
    std::vector<std::string> written;  // layer names as shown
    // True the first time a name is seen, and records it then.
    auto once = [&](const std::string& name) {
        const std::string shown = standardText(name);
        if (std::find(written.begin(), written.end(), shown) != written.end()) return false;
        written.push_back(shown);
        return true;
    };
    for (const StratumSetting& s : p.Strata) {
        if (s.Name.empty()) continue;
        bool named = false;
        // `once` has to come last in the condition, because it records the name: a member skipped
        // by the earlier tests must not be marked as written.
        for (const std::string& m : s.Members)
            if (!m.empty() && !sameShown(m, s.Name) && once(m)) {
                text += groupsRow(m, s.Name);
                named = true;
            }
        // a stratum without members is named by a row of its own
        if (!named && once(s.Name)) text += groupsRow(s.Name, s.Name);
    }
    return text;
}

Status WriteGroupsFile(const std::string& path, const NchiProject& p) { return writeTextFile(path, GroupsTableText(p)); }

// --- colours -----------------------------------------------------------------------------

const std::array<int32_t, kSlotCount>& StrataPalette() {
    // The order matters, since colours are handed out from the front: the first strata get the
    // ones easiest to tell apart.
    static const std::array<int32_t, kSlotCount> palette{
        // Okabe–Ito: told apart by barColourOf-blind readers and in grey print
        barColourOf(0xE69F00), barColourOf(0x56B4E9), barColourOf(0x009E73), barColourOf(0xF0E442), barColourOf(0x0072B2),
        barColourOf(0xD55E00), barColourOf(0xCC79A7), barColourOf(0x000000),
        // Dark2 without the three close to Okabe–Ito (1B9E77, D95F02, E6AB02)
        barColourOf(0x7570B3), barColourOf(0xE7298A), barColourOf(0x66A61E), barColourOf(0xA6761D),
        // Set2 without its light grey
        barColourOf(0x66C2A5), barColourOf(0xFC8D62), barColourOf(0x8DA0CB), barColourOf(0xE78AC3), barColourOf(0xA6D854),
        barColourOf(0xFFD92F), barColourOf(0xE5C494),
        // Dark2's grey, darker than the default bar grey
        barColourOf(0x666666)};
    return palette;
}

void GivePaletteColour(NchiProject& p, size_t stratum) {
    StratumSetting& s = p.Strata[stratum];
    // The default colour is read as "none chosen yet", so a colour set by the user is left alone.
    if (s.Name.empty() || s.BarColor != kDefaultBarColor) return;
    for (int32_t c : StrataPalette()) {
        // Compares with named strata only; a colour left on an unnamed one is free to be used. If
        // all palette colours are in use, the stratum keeps the default.
        const bool used = std::any_of(p.Strata.begin(), p.Strata.end(), [&](const StratumSetting& o) {
            return !o.Name.empty() && ColourOf(o.BarColor) == c;
        });
        if (!used) {
            s.BarColor = c;
            return;
        }
    }
}

void GivePaletteColours(NchiProject& p) {
    // Each call sees the colours given before it, so two strata still on the default get different
    // ones: the first 0xE69F00 and the next 0x56B4E9, if neither is in use.
    for (size_t i = 0; i < p.Strata.size(); ++i) GivePaletteColour(p, i);
}

// --- the kind of soil of a named stratum ----------------------------------------------------

SoilKindOfStratum SoilKindOf(const StratumSetting& s) {
    // A scale decides only when it is on alone. With both or neither on, the name is read and
    // ByName is set.
    const bool density = SwitchOn(s.RelDensityScale), consistency = SwitchOn(s.ConsistencyScale);
    if (density && !consistency) return {SoilKind::Sandy, false, false};
    if (consistency && !density) return {SoilKind::Cohesive, false, false};
    return {ReadSoilName(s.Name).Kind, true, false};
}

// Goes beyond the settings only when the stratum's name says nothing about the soil. The layers it
// takes then vote with one vote per test, and without tests its members vote by name.
SoilKindOfStratum SoilKindOf(const NchiProject& p, size_t stratum, const StatisticsResult& stats) {
    const StratumSetting& s = p.Strata[stratum];
    SoilKindOfStratum k = SoilKindOf(s);
    if (!k.ByName || k.Kind != SoilKind::Unknown || s.Name.empty()) return k;
    // the layers it takes, weighed by their tests as the stratum counts them
    std::array<long, 4> weight{};
    long total = 0;
    // Kinds serve as indexes and are not negative, so these two cannot be mistaken for one. They
    // let each row be read once, at its first test.
    constexpr int kNotTaken = -1, kNotRead = -2;
    for (size_t f = 0; f < kSlotCount; ++f) {
        const LayerTable& layers = stats.Layers[f];
        std::vector<int> kindOfRow(layers.rows(), kNotRead);
        const std::vector<BoringTest>& tests = stats.Tests[f];
        for (size_t j = 1; j < tests.size(); ++j) {
            const BoringTest& t = tests[j];
            if (!t.InLayer) continue;
            const auto row = static_cast<size_t>(t.LayerRow);
            if (row >= kindOfRow.size()) continue;
            if (kindOfRow[row] == kNotRead)
                kindOfRow[row] = StratumTakes(s, layers.LayerName[row])
                                     ? static_cast<int>(ReadLayerSoil(layers.LayerName[row], layers.symbolOf(row)).Kind)
                                     : kNotTaken;
            if (kindOfRow[row] == kNotTaken) continue;
            // Left out when the stratum's switch ignores tests without penetration, so the votes
            // match the tests it counts.
            if (SwitchOn(s.IgnoreZeroPen) && t.Bottom == t.Top) continue;
            ++weight[static_cast<size_t>(kindOfRow[row])];
            ++total;
        }
    }
    // One vote per member, from the name alone, as there is no layer symbol to consult here.
    if (total == 0)
        for (const std::string& m : s.Members) ++weight[static_cast<size_t>(ReadSoilName(m).Kind)];
    int kinds = 0;
    // Starting at Unknown gives it the ties: with 3 votes each for Unknown and sandy, Unknown
    // stays. Without votes of its own it yields to the first kind that has some.
    size_t most = static_cast<size_t>(SoilKind::Unknown);
    for (size_t i = 0; i < weight.size(); ++i) {
        if (weight[i] == 0) continue;
        ++kinds;
        if (weight[most] == 0 || weight[i] > weight[most]) most = i;
    }
    // Neither tests nor members: the Unknown read from the name stands.
    if (kinds == 0) return k;
    return {static_cast<SoilKind>(most), true, kinds > 1};
}

SoilKind LayerSoilKind(const SoilKindOfStratum* stratum, std::string_view name, std::string_view symbol) {
    const SoilKind own = ReadLayerSoil(name, symbol).Kind;
    // A kind set by a scale switch overrides the layer's own reading. One that comes from names
    // only fills in when the layer's own name and symbol say nothing.
    if (stratum && (!stratum->ByName || own == SoilKind::Unknown)) return stratum->Kind;
    return own;
}

std::string SoilKindLabel(const SoilKindOfStratum& k) {
    std::string text = SoilKindText(k.Kind);
    // Asked before ByName, because a mixed kind carries both flags.
    if (k.Mixed) text += "（構成）";
    else if (k.ByName) text += "（名称）";
    return text;
}

}  // namespace nchi
