// Histogram settings files (.TVG), versions TVG001 to TVG005 read, saved as
// TVG004 and read again.
#include "core/formats/settings_file.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("in.TVG", data, size);
    nchi::NchiProject first;
    int version = 0;
    if (!nchi::ReadSettingsFile(in, first, &version) || version == 0) return 0;

    const std::string out = fuzz::pathOf("out.TVG");
    if (!nchi::WriteSettingsFile(out, first)) return 0;  // refused (a quote in a text): nothing saved
    nchi::NchiProject second;
    int secondVersion = 0;
    fuzz::requireRead("settings file", nchi::ReadSettingsFile(out, second, &secondVersion));
    if (secondVersion != 4) fuzz::fail("settings file", "the file the program wrote is not TVG004");
    fuzz::requireSame("settings file", fuzz::dumpProject(first), fuzz::dumpProject(second));
    fuzz::removeFile(out);
    return 0;
}
