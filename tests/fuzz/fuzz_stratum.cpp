// Stratum classification files (.CLM).
#include "core/formats/stratum_file.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("in.CLM", data, size);
    nchi::LayerTable first;
    // Input the reader turns down is no fault; only accepted files must survive the round trip.
    if (!nchi::ReadStratumFile(in, first).ok()) return 0;

    const std::string out = fuzz::pathOf("out.CLM");
    if (!nchi::WriteStratumFile(out, first)) return 0;  // refused (a quote in a name): nothing saved
    nchi::LayerTable second;
    const nchi::ReadResult again = nchi::ReadStratumFile(out, second);
    // Checked before ok() because this failure message carries the reader's error description.
    fuzz::requireRead("stratum file", again.status);
    if (!again.ok()) fuzz::fail("stratum file", "the file the program wrote is not recognised");
    fuzz::requireSame("stratum file", fuzz::dumpLayers(first), fuzz::dumpLayers(second));
    // Skipped after a fault: fail() aborts, so out.CLM stays in the work folder.
    fuzz::removeFile(out);
    return 0;
}
