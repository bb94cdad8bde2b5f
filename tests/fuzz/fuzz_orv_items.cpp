// The stratum names of the stratum classification editor (ORVITEM.TXT).
// The file keeps only the names that are not empty, in their order, so
// those are compared.
#include "core/formats/orv_items.h"
#include "fuzz_util.h"

namespace {

fuzz::Dump dumpItems(const nchi::StratumItems& items) {
    fuzz::Dump d;
    int n = 0;
    for (const auto& name : items)
        if (!name.empty()) d.text("item " + std::to_string(n++), name);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("ORVITEM.TXT", data, size);
    nchi::StratumItems first;
    if (!nchi::ReadStratumItems(in, first)) return 0;
    bool any = false;
    for (const auto& name : first) any = any || !name.empty();
    if (!any) return 0;

    const std::string out = fuzz::pathOf("out.TXT");
    fuzz::removeFile(out);
    if (!nchi::WriteStratumItems(out, first)) return 0;  // refused (a quote in a name): nothing saved
    nchi::StratumItems second;
    fuzz::requireRead("ORVITEM.TXT", nchi::ReadStratumItems(out, second));
    fuzz::requireSame("ORVITEM.TXT", dumpItems(first), dumpItems(second));
    fuzz::removeFile(out);
    return 0;
}
