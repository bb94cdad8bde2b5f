// Grouping the layer names of the borings into the engineering strata: a
// named stratum takes the layers of its own name and of its members. Here
// are the layer names a project offers (with their counts and kinds), the
// proposal of a grouping, applying a grouping or a table of one, the names
// left out (未分類), the palette colours of newly named strata and the kind
// of soil of a named stratum. The windows and nchi-batch build on these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/csv_table.h"
#include "core/base/fileio.h"
#include "core/model/project.h"
#include "core/analysis/soil_kind.h"
#include "core/analysis/statistics.h"

namespace nchi {

// --- which stratum takes a layer ------------------------------------------------

// Whether a named stratum takes a layer of this name: its own name or one of
// its members, compared as shown (standardText). An unnamed setting takes none.
bool StratumTakes(const StratumSetting& stratum, std::string_view layerName);

// The first named stratum taking a layer name (0..19); -1 when none does.
int StratumOfLayer(const NchiProject& p, std::string_view layerName);

// --- the layer names of a project -------------------------------------------------

struct LayerNameInfo {
    std::string Name;    // as shown (standardText); may be empty
    std::string Symbol;  // the exchange data's soil symbol (the first given); empty when none
    SoilReading Soil;    // from the name, else from the symbol
    int Borings = 0;     // borings with a layer of this name
    int Tests = 0;       // tests in those layers (0 when counted without a statistics run)
    int Stratum = -1;    // the first named stratum taking it; -1: 未分類
};

// Every distinct name of the layers in use (a bottom depth given) of the
// borings' stratum files, in order of first appearance (boring by boring,
// top down), read from the files; tests are not counted. Files that cannot
// be read are skipped.
std::vector<LayerNameInfo> FoundLayerNames(const NchiProject& p);
// The same from a statistics run of the project, with the tests of each
// name counted as the run assigns them to layers.
std::vector<LayerNameInfo> FoundLayerNames(const NchiProject& p, const StatisticsResult& stats);

// --- names left out ------------------------------------------------------------------

// What layer names no named stratum takes are called.
inline constexpr const char* kUnclassified = "未分類";

struct Unclassified {
    std::int64_t Names = 0;  // distinct names of layers in use that no named stratum takes
    std::int64_t Tests = 0;  // the tests in those layers
};
Unclassified UnclassifiedOf(const NchiProject& p, const StatisticsResult& stats);
// "未分類の地層: 3 名、12 試験"; empty when there is none. (Regions say it too.)
std::string UnclassifiedText(const Unclassified& u);

// --- groupings -------------------------------------------------------------------------

// One stratum of a grouping: its name and the layer names it takes.
struct StratumGroup {
    std::string Name;
    std::vector<std::string> Members;
    int Line = 0;  // the line of a table that first names it (0 when not from a table)

    bool operator==(const StratumGroup& o) const { return Name == o.Name && Members == o.Members; }
};

// The names of the proposal's strata.
inline constexpr const char* kFillStratum = "盛土";
inline constexpr const char* kCohesiveStratum = "粘性土";
inline constexpr const char* kSandStratum = "砂質土";
inline constexpr const char* kGravelStratum = "礫質土";
inline constexpr const char* kRockStratum = "岩";

// The proposal ("自動提案"): names marked as fill go to 盛土; a name that is
// a stratum symbol (Ac1, Dg) keeps a stratum of its own; the others by
// their main soil to 粘性土, 砂質土 (sand), 礫質土 (gravel) or 岩. Names
// whose kind is not known stay out. The strata in this order: 盛土, the
// symbol strata as the names appear, 粘性土, 砂質土, 礫質土, 岩; only those
// that take a name.
std::vector<StratumGroup> ProposeGrouping(const std::vector<LayerNameInfo>& names);

// Names the strata of a grouping in order. A group whose name a named
// stratum already has goes to that stratum, any other to the next empty
// setting; each of its layer names is first taken out of the members of
// every other stratum, and becomes a member unless it is the stratum's own
// name. Newly named strata take palette colours (GivePaletteColours).
// Returns the groups that found no empty setting (nothing of them applied).
std::vector<StratumGroup> ApplyGrouping(NchiProject& p, const std::vector<StratumGroup>& groups);

// Names the strata of a new project by the proposal on its layer names.
void ProposeAndApply(NchiProject& p);

// The proposal in place of the grouping there is: the strata named as a
// group of it keep their place and settings, every other stratum is
// unnamed, no stratum keeps its members; then ApplyGrouping. Returns what
// ApplyGrouping left out.
std::vector<StratumGroup> ReplaceByGrouping(NchiProject& p, const std::vector<StratumGroup>& groups);

// Gives a layer name to one named stratum: taken out of the members of
// every stratum first, then a member of `stratum` unless it is its name.
void AssignLayer(NchiProject& p, size_t stratum, const std::string& layerName);

// Takes a layer name out of the members of every stratum. A stratum of
// that name without members is unnamed; one with members keeps it (its
// name is returned in `kept`, else `kept` is left as it is).
void TakeOutLayer(NchiProject& p, const std::string& layerName, std::string* kept = nullptr);

// --- the grouping as a table (層名,地層名) ----------------------------------------------

inline constexpr const char* kGroupsLayerColumn = "層名";
inline constexpr const char* kGroupsStratumColumn = "地層名";

// The groups of a table read: each row a layer name and the stratum taking
// it; a row whose two names are equal names the stratum alone. The strata
// in the order the table first names them. Fails, naming the line, on a
// header other than 層名,地層名, an empty name, a third field that is not
// empty, or a layer name listed twice.
Status GroupsFromTable(const CsvTable& table, const std::string& path, std::vector<StratumGroup>& groups);

// Reads a table file and applies it to the project (ApplyGrouping). Fails,
// leaving the project unchanged, when the file cannot be read, as above, or
// when the strata would be more than 20 (naming the first one left out and
// its line).
Status ApplyGroupsFile(NchiProject& p, const std::string& path);

// The project's grouping as a table: for each named stratum in order a row
// for each member ("盛土、砂礫,盛土"), or for a stratum without members a row
// naming it alone ("Ac1,Ac1"). Read back by ApplyGroupsFile into a project
// without named strata, it gives the same named strata in the same order
// with the same members (strata of one name become one; a layer name is
// written once, for the first stratum taking it). UTF-8 with CR LF line ends.
std::string GroupsTableText(const NchiProject& p);
// The same written as CP932.
Status WriteGroupsFile(const std::string& path, const NchiProject& p);

// --- colours -------------------------------------------------------------------------

// The colours handed to newly named strata, in order (bar colours, red in
// the lowest byte): Okabe–Ito, then Dark2 and Set2 without the near
// repeats, a dark grey last.
const std::array<int32_t, kSlotCount>& StrataPalette();

// Gives every named stratum that still has the default grey the first
// palette colour no named stratum has, in the order of the settings. A
// colour other than the default grey is never changed.
void GivePaletteColours(NchiProject& p);
// The same for one stratum (0..19): a name typed into an empty setting.
void GivePaletteColour(NchiProject& p, size_t stratum);

// --- the kind of soil of a named stratum ------------------------------------------------

struct SoilKindOfStratum {
    SoilKind Kind = SoilKind::Unknown;
    bool ByName = false;  // read from names (no scale switch said it)
    bool Mixed = false;   // its layers differ: the kind of most of its tests
};

// By the scale switches alone (relative density: sandy, consistency:
// cohesive), else by the stratum's name.
SoilKindOfStratum SoilKindOf(const StratumSetting& stratum);
// The same, and where the name tells nothing, the kind of the layers it
// takes (their names, else their symbols): the one they share, or the kind
// of most of its tests (Mixed). Without tests its members' names count one each.
SoilKindOfStratum SoilKindOf(const NchiProject& p, size_t stratum, const StatisticsResult& stats);
// The kind of one layer of a boring: what the scale switches of the
// stratum taking it say; else what its own name (else its exchange data
// symbol) tells; else that stratum's kind. Null stratum: no named stratum
// takes it.
SoilKind LayerSoilKind(const SoilKindOfStratum* stratum, std::string_view name, std::string_view symbol);
// The kind as the tables show it: "粘性土", "砂質土（名称）", "岩（構成）".
std::string SoilKindLabel(const SoilKindOfStratum& kind);

}  // namespace nchi
