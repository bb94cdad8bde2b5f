// The borings a section is drawn from: each boring of the project read from
// its exchange data file (name, position, collar elevation, layers grouped
// into the project's strata, tests, groundwater), and the borings of a
// section chosen by their names, placed at their distances along it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/analysis/section.h"
#include "core/formats/delivery.h"  // LatLon
#include "core/model/project.h"

namespace nchi {

// One boring of the project as a section sees it.
struct SectionSource {
    int Slot = 0;                     // the boring table's row (0..19)
    std::string Name;                 // ボーリング名; the file's name when it has none
    std::optional<LatLon> Position;   // JGD2011, decimal degrees
    std::optional<double> Collar;     // 孔口標高, m
    // Why it cannot be in a section ("位置がありません", ...); empty when it can.
    std::string Problem;
    SectionBoring Boring;             // its column, Distance not set
};

// Every boring slot of the project naming a file, in the table's order.
// A name, position or collar elevation the file lacks is taken from the
// index BORING.XML of its delivered folder when there is one.
std::vector<SectionSource> SectionSources(const NchiProject& project);

// A boring that a section cannot take, and why.
struct SectionRefusal {
    std::string Name;
    std::string Reason;
};
std::string RefusalText(const std::vector<SectionRefusal>& refused);

struct ChosenSection {
    std::vector<SectionBoring> Borings;    // at their distances, in the order named
    std::vector<SectionRefusal> Refused;   // empty when every name was taken
    bool ok() const { return Refused.empty() && Borings.size() >= 2; }
};

// The borings of the names in order, the first at distance 0 and each
// further one at the sum of the geodesic distances between consecutive
// borings. Refused: a name no boring has, a name of two borings, a name
// given twice, a boring without position or collar elevation; fewer than
// two names.
ChosenSection ChooseSection(const std::vector<SectionSource>& sources, const std::vector<std::string>& names);

// The names of a "名1,名2,名3" list (blanks around each trimmed, empty items left out).
std::vector<std::string> SectionNamesOf(const std::string& list);

// The named sections a project keeps: each a list of its name and then
// its borings' names.
struct NamedSection {
    std::string Name;
    std::vector<std::string> Borings;
};
std::vector<NamedSection> SectionsOf(const NchiProject& project);
// The project's current section; none when it has none.
std::optional<NamedSection> CurrentSectionOf(const NchiProject& project);

}  // namespace nchi

namespace nchi {

// The section a page or a DXF file draws: the project's current section
// laid out, or why there is none.
struct ProjectSection {
    std::string Name;              // the section's name
    std::optional<CrossSection> Drawn;  // none: see Problem
    std::string Problem;           // "断面が指定されていません", or the refusals
};
ProjectSection MakeProjectSection(const NchiProject& project);
// The same of the project's borings read beforehand (SectionSources).
ProjectSection MakeProjectSection(const NchiProject& project, const std::vector<SectionSource>& sources);

// The message of a project without a section.
inline constexpr const char* kNoSectionText = "断面が指定されていません。「断面図の作成」でボーリングを選んでください。";

}  // namespace nchi

namespace nchi {

// Makes the section of these borings the project's current one: a section
// of the same borings already kept, else a new one in the first free place,
// named `name` (empty: "名1～名n"). The place (0..19); -1 when every place
// is taken.
int PutSection(NchiProject& project, const std::vector<std::string>& borings, std::string name = "");

// The name a section of these borings gets: its first and last boring, "名1～名n".
std::string SectionNameOf(const std::vector<std::string>& borings);

}  // namespace nchi
