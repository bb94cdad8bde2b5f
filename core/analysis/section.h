// The geological cross-section (推定地質断面図) between chosen borings: each
// boring at its ground distance along the line of the section and its
// collar elevation, its layers grouped into the engineer's strata, and the
// strata's boundaries inferred between neighbouring borings. Pure
// geometry in metres (x along the section from the first boring, y the
// elevation); the page and the DXF file draw it.
//
// The rules between two neighbouring borings A and B:
// - consecutive layers of one named stratum form a unit; a layer of no
//   named stratum is a unit of its own, drawn in its column only;
// - a stratum that is one unit in A and one unit in B is joined: its
//   bottom boundary is the straight line between its bottoms. Units joined
//   keep their order: of the units of named strata the longest run in the
//   same order in both columns is joined (where two strata would cross, one
//   of them is not; a stratum of several units in a column joins them in
//   their order);
// - a unit of one boring that is not joined pinches out halfway: it ends
//   in a point halfway between the borings on the bottom boundary of the
//   joined unit above it (the ground line when there is none);
// - a unit below the last joined one whose top lies at or below the other
//   boring's bottom was not reached by that boring: it runs on to it at
//   its own elevations, drawn dashed;
// - a boundary that one of the borings did not pass (its column ends in
//   the unit) is drawn dashed, reaching that boring no higher than its
//   bottom.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nchi {

struct SectionLayer {
    double Bottom = 0;    // depth below the collar, m
    int Stratum = -1;     // the named stratum taking it (0..19); -1: none
    std::string Name;     // the layer's name as shown
    std::string Symbol;   // the soil symbol of the exchange data; may be empty
};

struct SectionTest {
    double Depth = 0;       // the depth it is drawn at (mid-depth of its penetration), m
    std::string Text;       // its N as the page writes it: "12", "50/10"
    double N = 0;           // N (30 blows / penetration), for a bar
};

struct SectionBoring {
    std::string Name;
    double Distance = 0;  // along the section from the first boring, m
    double Collar = 0;    // 孔口標高, m
    double Depth = 0;     // the column's length: its deepest layer, else its drilled length or deepest test
    std::vector<SectionLayer> Layers;  // from the top down, bottoms increasing
    std::vector<SectionTest> Tests;
    std::optional<double> WaterDepth;  // GL-m
    bool TokyoDatum = false;           // its position was given in the Tokyo datum (shifted to JGD2011)
    double bottom() const { return Collar - Depth; }
};

// A unit of a column: consecutive layers of one stratum (or one unnamed layer).
struct SectionUnit {
    int Stratum = -1;
    std::string Name;  // the first layer's name
    std::string Symbol;
    double Top = 0, Bottom = 0;  // elevations, Top > Bottom
    bool BaseReached = true;     // false for the deepest unit: the boring ends in it
};

enum class UnitJoin {
    Joined,      // the same stratum continues in the other boring
    PinchedOut,  // ends halfway
    NotReached,  // the other boring ends above it: runs on to it, dashed
    Column,      // a layer of no named stratum: in its column only
};

struct SectionPoint {
    double X = 0, Y = 0;
};

// A boundary drawn between two borings.
struct SectionLine {
    SectionPoint From, To;
    int Stratum = -1;  // the unit whose bottom (or top, for a unit running on) it is
    bool Dashed = false;
};

// A filled area between two borings, painted in the order given (a later
// one over an earlier one).
struct SectionArea {
    std::vector<SectionPoint> Corners;
    int Stratum = -1;
    std::string Symbol;  // the soil symbol of the unit it continues, for its pattern
    std::string Name;
};

// How one unit of a pair's borings goes on toward the other.
struct UnitFate {
    int Side = 0;  // 0: a unit of the left boring, 1: of the right one
    int Unit = 0;  // its index among that boring's units
    UnitJoin Join = UnitJoin::Column;
};

// Between boring i and i+1.
struct SectionGap {
    std::vector<SectionArea> Areas;
    std::vector<SectionLine> Lines;
    std::vector<UnitFate> Fates;  // every unit of both borings, left first, top down
    std::vector<SectionPoint> Water;  // the groundwater line (two points), empty when one has none
};

struct CrossSection {
    std::vector<SectionBoring> Borings;            // in the order of the section
    std::vector<std::vector<SectionUnit>> Units;   // per boring
    std::vector<SectionGap> Gaps;                  // Borings.size() - 1 of them
    double Top = 0, Bottom = 0;                    // the highest collar and the lowest bottom
    double Length = 0;                             // the last boring's distance
};

// The units of a boring's column, from the top down; layers of no depth
// are left out.
std::vector<SectionUnit> UnitsOf(const SectionBoring& boring);

// Lays the section out; the borings' distances are given.
CrossSection ComputeSection(std::vector<SectionBoring> borings);

}  // namespace nchi
