// Tables of layer names and strata (層名,地層名). A table that applies to a
// new project, written again as the project's table and applied to another
// new project, must give the same strata and members.
#include "core/analysis/grouping.h"
#include "fuzz_util.h"

namespace {

fuzz::Dump dumpStrata(const nchi::NchiProject& p) {
    fuzz::Dump d;
    for (size_t i = 0; i < p.Strata.size(); ++i) {
        const std::string s = "stratum " + std::to_string(i);
        d.text(s + " name", p.Strata[i].Name);
        for (size_t k = 0; k < p.Strata[i].Members.size(); ++k)
            d.text(s + " member " + std::to_string(k), p.Strata[i].Members[k]);
    }
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("groups.csv", data, size);
    nchi::NchiProject first;
    if (!nchi::ApplyGroupsFile(first, in)) return 0;
    const std::string again = fuzz::pathOf("again.csv");
    // a name CP932 cannot hold cannot be written: nothing to compare
    if (!nchi::WriteGroupsFile(again, first)) return 0;
    nchi::NchiProject second;
    fuzz::requireRead("groups.csv", nchi::ApplyGroupsFile(second, again));
    fuzz::requireSame("groups.csv", dumpStrata(first), dumpStrata(second));
    return 0;
}
