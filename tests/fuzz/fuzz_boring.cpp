// Boring logs of other programs (.BOR, .GAN): their N-values and layers are
// read through the N-value and stratum readers, saved as N-value and
// stratum files (the program's "save as" of an imported log) and read again.
#include "core/boring_import.h"
#include "core/nvalue_file.h"
#include "core/stratum_file.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("in.BOR", data, size);

    nchi::BoringLog log;
    if (nchi::ReadNValueFile(in, log).ok()) {
        const std::string out = fuzz::pathOf("out.NCH");
        if (nchi::WriteNValueFile(out, log)) {
            nchi::BoringLog again;
            const nchi::ReadResult r = nchi::ReadNValueFile(out, again);
            fuzz::requireRead("boring log saved as N-value file", r.status);
            if (!r.ok()) fuzz::fail("boring log saved as N-value file", "not recognised");
            fuzz::requireSame("boring log saved as N-value file", fuzz::dumpLog(log), fuzz::dumpLog(again));
            fuzz::removeFile(out);
        }
    }

    nchi::LayerTable table;
    if (nchi::ReadStratumFile(in, table).ok()) {
        const std::string out = fuzz::pathOf("out.CLM");
        if (nchi::WriteStratumFile(out, table)) {
            nchi::LayerTable again;
            const nchi::ReadResult r = nchi::ReadStratumFile(out, again);
            fuzz::requireRead("boring log saved as stratum file", r.status);
            if (!r.ok()) fuzz::fail("boring log saved as stratum file", "not recognised");
            fuzz::requireSame("boring log saved as stratum file", fuzz::dumpClmRows(table), fuzz::dumpLayers(again));
            fuzz::removeFile(out);
        }
    }
    return 0;
}
