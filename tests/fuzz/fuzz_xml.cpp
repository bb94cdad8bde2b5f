// Boring exchange data (XML): its tests and layers are read through the
// N-value and stratum readers, saved as N-value and stratum files (the
// editors' save of an opened exchange file) and read again.
#include "core/boring_xml.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::checkSavedAsOwnFiles(fuzz::putFile("in.xml", data, size), "exchange data");
    return 0;
}
