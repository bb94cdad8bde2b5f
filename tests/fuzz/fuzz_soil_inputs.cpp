// The soil table (地層名,γt,γsat,Fc,D50,D10,Ip,洪積層) and the groundwater
// table (番号,地下水位,調査時水位) of the liquefaction check: the input is applied as either
// table to a project whose strata are named from its first column, the
// project's table is written and applied again to the project as it was
// before, and both must give the same values.
#include <cstdio>

#include "core/formats/soil_inputs.h"
#include "fuzz_util.h"

namespace {

void number(fuzz::Dump& d, const std::string& name, const std::optional<double>& v) {
    char buf[96] = "blank";
    if (v) std::snprintf(buf, sizeof buf, "%a", *v == 0 ? 0.0 : *v);
    d.text(name, buf);
}

fuzz::Dump dumpInputs(const nchi::NchiProject& p) {
    fuzz::Dump d;
    for (size_t i = 0; i < nchi::kSlotCount; ++i) {
        const nchi::StratumSetting& s = p.Strata[i];
        const std::string n = "stratum " + std::to_string(i) + " ";
        d.text(n + "name", s.Name);
        number(d, n + "γt", s.GammaT);
        number(d, n + "γsat", s.GammaSat);
        number(d, n + "Fc", s.Fc);
        number(d, n + "D50", s.D50);
        number(d, n + "D10", s.D10);
        number(d, n + "Ip", s.Ip);
        d.text(n + "NP", std::to_string(s.IpNonPlastic));
        d.text(n + "洪積層", std::to_string(s.Diluvial));
        number(d, "boring " + std::to_string(i), p.Borings[i].WaterDepth);
        number(d, "boring at the tests " + std::to_string(i), p.Borings[i].SurveyWaterDepth);
    }
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("table.csv", data, size);
    nchi::CsvTable table;
    if (!nchi::ReadCsvTable(in, table)) return 0;
    // strata named as the rows name them (the first 20 names), every slot naming a file
    nchi::NchiProject before;
    size_t named = 0;
    for (const auto& row : table.rows) {
        if (row.empty() || named == nchi::kSlotCount) continue;
        before.Strata[named++].Name = row[0];
    }
    for (nchi::BoringSlot& b : before.Borings) b.NFile = "B.XML";

    nchi::NchiProject first = before;
    const bool soil = nchi::ApplySoilTable(table, in, first).ok;
    const bool water = !soil && nchi::ApplyGroundwaterTable(table, in, first).ok;
    if (!soil && !water) {
        if (dumpInputs(first).str() != dumpInputs(before).str()) fuzz::fail("table.csv", "a refused table changed the project");
        return 0;
    }
    const std::string text = soil ? nchi::SoilTableText(first) : nchi::GroundwaterTableText(first);
    nchi::CsvTable again;
    fuzz::requireRead("table.csv", nchi::ParseCsvTable(text, "again.csv", again));
    nchi::NchiProject second = before;
    fuzz::requireRead("table.csv", soil ? nchi::ApplySoilTable(again, "again.csv", second)
                                        : nchi::ApplyGroundwaterTable(again, "again.csv", second));
    // the written table lists every named stratum and every slot naming a
    // file, also those the input left as they were
    fuzz::requireSame("table.csv", dumpInputs(first), dumpInputs(second));
    return 0;
}
