// The values of the road-bridge code's seismic part (道路橋示方書・同解説 V
// 耐震設計編) that the liquefaction check reads from tables, in one place:
// the regional correction factors by region class, the standard design
// horizontal seismic coefficient of earthquake motion level 2 at the ground
// surface by ground type and earthquake type, the reduction factor DE of
// soil constants, and the classes of the liquefaction potential PL.
//
// Sources: for 平成24年 (2012) and 平成29年 (2017), the editions' own tables
// as quoted by secondary sources (design guides and lecture notes on the
// code); the PL classes from 岩崎・龍岡・常田・安田 (1980), not a provision of
// the road-bridge code. A correction of a value is an edit of this file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nchi {

// The editions the check follows.
inline constexpr int kEdition2012 = 2012;
inline constexpr int kEdition2017 = 2017;
// "道路橋示方書・同解説 V 耐震設計編（平成29年）"
std::string EditionTitle(int edition);
// The line naming where the tables come from, for the pages.
std::string SeismicTablesSource(int edition);
inline constexpr const char* kPLSource = "岩崎・龍岡・常田・安田 1980";

// A region class and its correction factor: 2012 one cz for both types of
// earthquake, 2017 cIz (type I) and cIIz (type II).
struct RegionClassRow {
    const char* name;
    double typeI, typeII;
};
// The classes of an edition in their order ("A", "B", "C"; "A1" … "C").
const std::vector<RegionClassRow>& RegionClassesOf(int edition);
// The factor of a class for the earthquake type (1 or 2); none when the
// class is not one of the edition's.
std::optional<double> RegionFactor(int edition, std::string_view regionClass, int earthquakeType);
// "cz" (2012), "cIz" or "cIIz" (2017).
const char* RegionFactorSymbol(int edition, int earthquakeType);

// khgL0 of level 2 earthquake motion by ground type ("I", "II", "III"; a
// type "X以上" of a boring whose base was not reached takes X) and
// earthquake type; none for a ground type not known.
std::optional<double> StandardKhgL0(std::string_view groundType, int earthquakeType);
// The ground type the table is read with ("II以上" → "II"); empty when none.
std::string GroundTypeForTable(std::string_view groundType);

// DE by FL, the depth x (m) and the dynamic shear strength ratio R.
double ReductionFactorDE(double fl, double x, double r);
// The DE table as lines for the pages.
std::vector<std::string> ReductionFactorLines();

// The class of PL: 0 かなり低い, up to 5 低い, up to 15 高い, above 極めて高い.
const char* PLRiskClass(double pl);
// The classes as a line for the pages.
std::string PLRiskClassLine();

}  // namespace nchi
