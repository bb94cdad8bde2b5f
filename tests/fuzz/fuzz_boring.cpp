// Boring logs of other programs (.BOR, .GAN): their N-values and layers are
// read through the N-value and stratum readers, saved as N-value and
// stratum files (the program's "save as" of an imported log) and read again.
#include "core/formats/boring_import.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::checkSavedAsOwnFiles(fuzz::putFile("in.BOR", data, size), "boring log");
    return 0;
}
