/*
 * Looks up the table values that a liquefaction check needs and words the same tables for display.
 * The edition number picks the region factors and the titles, while khgL0, DE and the PL classes
 * take no edition. The lookups are plain functions over constant tables and may be called in any
 * order. The displayed lines are literals written apart from the computing code, so a changed
 * threshold or value has to be changed in both.
 */
#include "core/analysis/seismic_code_tables.h"

namespace nchi {

namespace {

// Regional correction factors.
// 平成24年: region A 1.0, B 0.85, C 0.7 (one factor cz for both types).
const std::vector<RegionClassRow> kRegions2012 = {{"A", 1.0, 1.0}, {"B", 0.85, 0.85}, {"C", 0.7, 0.7}};
// 平成29年: cIz for type I, cIIz for type II.
const std::vector<RegionClassRow> kRegions2017 = {
    {"A1", 1.2, 1.0}, {"A2", 1.0, 1.0}, {"B1", 1.2, 0.85}, {"B2", 1.0, 0.85}, {"C", 0.8, 0.7}};

// khgL0 of level 2 earthquake motion, ground types I, II, III (the same
// values in both editions).
constexpr double kKhgL0TypeI[3] = {0.50, 0.45, 0.40};
constexpr double kKhgL0TypeII[3] = {0.80, 0.70, 0.60};

}  // namespace

std::string EditionTitle(int edition) {
    return edition == kEdition2012 ? "道路橋示方書・同解説 V 耐震設計編（平成24年）"
                                   : "道路橋示方書・同解説 V 耐震設計編（平成29年）";
}

std::string SeismicTablesSource(int edition) {
    return "地域別補正係数・khgL0・DE の表：" + EditionTitle(edition) + "（二次資料による引用値）";
}

const std::vector<RegionClassRow>& RegionClassesOf(int edition) {
    return edition == kEdition2012 ? kRegions2012 : kRegions2017;
}

std::optional<double> RegionFactor(int edition, std::string_view regionClass, int earthquakeType) {
    for (const RegionClassRow& r : RegionClassesOf(edition))
        if (regionClass == r.name) return earthquakeType == 2 ? r.typeII : r.typeI;
    return std::nullopt;
}

const char* RegionFactorSymbol(int edition, int earthquakeType) {
    if (edition == kEdition2012) return "cz";
    return earthquakeType == 2 ? "cIIz" : "cIz";
}

std::string GroundTypeForTable(std::string_view groundType) {
    constexpr std::string_view kAtLeast = "以上";
    if (groundType.ends_with(kAtLeast)) groundType.remove_suffix(kAtLeast.size());
    if (groundType == "I" || groundType == "II" || groundType == "III") return std::string(groundType);
    return {};
}

std::optional<double> StandardKhgL0(std::string_view groundType, int earthquakeType) {
    const std::string type = GroundTypeForTable(groundType);
    if (type.empty()) return std::nullopt;
    // The length of the numeral gives the row: "II以上" is cut to "II", length 2, index 1, so type 2
    // yields 0.70. The return on an empty type above keeps this subtraction from wrapping round.
    const size_t k = type.size() - 1;  // I 0, II 1, III 2
    return earthquakeType == 2 ? kKhgL0TypeII[k] : kKhgL0TypeI[k];
}

double ReductionFactorDE(double fl, double x, double r) {
    // Upper bounds are inclusive: FL 0.5 at x = 10 with R = 0.35 takes the shallow column of the
    // second row, 2/3.
    const bool shallow = x <= 10;
    if (fl <= 1.0 / 3) return shallow ? (r <= 0.3 ? 0.0 : 1.0 / 6) : 1.0 / 3;
    if (fl <= 2.0 / 3) return shallow ? (r <= 0.3 ? 1.0 / 3 : 2.0 / 3) : 2.0 / 3;
    if (fl <= 1) return shallow ? (r <= 0.3 ? 2.0 / 3 : 1.0) : 1.0;
    return 1;
}

std::vector<std::string> ReductionFactorLines() {
    return {
        "DE（土質定数の低減係数）：FL ≦ 1/3：x ≦ 10 m で 0（R ≦ 0.3）・1/6（R > 0.3）、10 < x ≦ 20 m で 1/3；"
        "1/3 < FL ≦ 2/3：1/3・2/3、2/3；2/3 < FL ≦ 1：2/3・1、1；FL > 1：1",
    };
}

const char* PLRiskClass(double pl) {
    if (!(pl > 0)) return "かなり低い";
    if (pl <= 5) return "低い";
    if (pl <= 15) return "高い";
    return "極めて高い";
}

std::string PLRiskClassLine() {
    return std::string("PL の危険度（") + kPLSource +
           "）：PL = 0 かなり低い、0 < PL ≦ 5 低い、5 < PL ≦ 15 高い、PL > 15 極めて高い";
}

}  // namespace nchi
