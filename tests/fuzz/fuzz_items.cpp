// The recently used texts of the N-value data editor (NCHIITEM.TXT).
#include "core/formats/nchi_items.h"
#include "fuzz_util.h"

namespace {

fuzz::Dump dumpLists(const nchi::ItemLists& lists) {
    fuzz::Dump d;
    for (size_t l = 0; l < lists.size(); ++l)
        for (size_t e = 0; e < lists[l].size(); ++e)
            d.text("list " + std::to_string(l) + " entry " + std::to_string(e), lists[l][e]);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("NCHIITEM.TXT", data, size);
    nchi::ItemLists first;
    if (!nchi::ReadItemLists(in, first)) return 0;
    if (!nchi::AnyItem(first)) return 0;  // nothing to keep: the file is not written

    const std::string out = fuzz::pathOf("out.TXT");
    if (!nchi::WriteItemLists(out, first)) return 0;  // refused (a quote in a text): nothing saved
    nchi::ItemLists second;
    fuzz::requireRead("item lists", nchi::ReadItemLists(out, second));
    fuzz::requireSame("item lists", dumpLists(first), dumpLists(second));
    fuzz::removeFile(out);
    return 0;
}
