// Grouping tables of layer names (層名,地層名). A table read and applied
// names a stratum for every row, and the rows written again field by field
// read back as the same table.
#include <algorithm>

#include "core/csv_table.h"
#include "core/region_strata.h"
#include "core/text.h"
#include "fuzz_util.h"

namespace {

fuzz::Dump dumpGroups(const nchi::LayerGroups& g) {
    fuzz::Dump d;
    for (size_t r = 0; r < g.Rows.size(); ++r) {
        d.text("layer " + std::to_string(r), g.Rows[r].Layer);
        d.text("stratum " + std::to_string(r), g.Rows[r].Stratum);
    }
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("groups.csv", data, size);
    nchi::LayerGroups first;
    if (!nchi::ReadLayerGroups(in, first)) return 0;
    nchi::NchiProject p;
    if (nchi::ApplyLayerGroups(first, in, p)) {
        // every row's layer name is its stratum's name or one of its members
        for (const auto& row : first.Rows) {
            const std::string stratum = nchi::standardText(row.Stratum);
            const auto s = std::find_if(p.Strata.begin(), p.Strata.end(), [&](const nchi::StratumSetting& t) {
                return !t.Name.empty() && nchi::standardText(t.Name) == stratum;
            });
            const bool taken = s != p.Strata.end() &&
                               (nchi::standardText(s->Name) == nchi::standardText(row.Layer) ||
                                std::find(s->Members.begin(), s->Members.end(), row.Layer) != s->Members.end());
            if (!taken) {
                std::fprintf(stderr, "groups.csv: line %d is not applied\n", row.Line);
                std::abort();
            }
        }
    }
    std::string text = "\xEF\xBB\xBF層名,地層名\r\n";
    for (const auto& row : first.Rows) text += nchi::CsvField(row.Layer) + "," + nchi::CsvField(row.Stratum) + "\r\n";
    const std::string again = fuzz::pathOf("again.csv");
    fuzz::requireRead("groups.csv", nchi::writeBytesFile(again, text));
    nchi::LayerGroups second;
    fuzz::requireRead("groups.csv", nchi::ReadLayerGroups(again, second));
    fuzz::requireSame("groups.csv", dumpGroups(first), dumpGroups(second));
    return 0;
}
