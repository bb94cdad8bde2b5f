// The free class division presets (PICHITEM.TXT). The file keeps only the
// presets that are not empty, in their order, so those are compared.
#include "core/model/app_settings.h"
#include "fuzz_util.h"

namespace {

fuzz::Dump dumpPresets(const nchi::PitchPresets& presets) {
    fuzz::Dump d;
    int n = 0;
    for (const auto& p : presets)
        if (!p.empty()) d.text("preset " + std::to_string(n++), p);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("PICHITEM.TXT", data, size);
    nchi::PitchPresets first;
    if (!nchi::ReadPitchPresets(in, first)) return 0;
    bool any = false;
    for (const auto& p : first) any = any || !p.empty();
    if (!any) return 0;  // nothing to keep: the file is not written

    const std::string out = fuzz::pathOf("out.TXT");
    fuzz::removeFile(out);
    if (!nchi::WritePitchPresets(out, first)) return 0;  // refused (a quote in a preset): nothing saved
    nchi::PitchPresets second;
    fuzz::requireRead("PICHITEM.TXT", nchi::ReadPitchPresets(out, second));
    fuzz::requireSame("PICHITEM.TXT", dumpPresets(first), dumpPresets(second));
    fuzz::removeFile(out);
    return 0;
}
