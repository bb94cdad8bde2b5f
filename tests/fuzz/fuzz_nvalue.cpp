// N-value data files (.NCH); a boring log given as N-value file is read too.
#include "core/formats/nvalue_file.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("in.NCH", data, size);
    nchi::BoringLog first;
    if (!nchi::ReadNValueFile(in, first).ok()) return 0;

    const std::string out = fuzz::pathOf("out.NCH");
    if (!nchi::WriteNValueFile(out, first)) return 0;  // refused (a quote in a text): nothing saved
    nchi::BoringLog second;
    const nchi::ReadResult again = nchi::ReadNValueFile(out, second);
    fuzz::requireRead("N-value file", again.status);
    if (!again.ok()) fuzz::fail("N-value file", "the file the program wrote is not recognised");
    fuzz::requireSame("N-value file", fuzz::dumpLog(first), fuzz::dumpLog(second));
    fuzz::removeFile(out);
    return 0;
}
