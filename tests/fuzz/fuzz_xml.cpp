// Boring exchange data (XML): its tests and layers are read through the
// N-value and stratum readers, saved as N-value and stratum files (the
// editors' save of an opened exchange file) and read again. Its groundwater
// levels (never written) must be sane: finite, and the shallowest one at or
// below the surface and one of them.
#include <cmath>

#include "core/formats/boring_xml.h"
#include "core/formats/groundwater.h"
#include "fuzz_dumps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::putFile("in.xml", data, size);
    if (const auto water = nchi::WaterOfFile(path)) {
        bool found = !water->Shallowest;
        for (const auto& w : water->Levels) {
            if (w.Depth && !std::isfinite(*w.Depth)) fuzz::fail("exchange data: a water level not finite", w.Date);
            if (w.Depth && water->Shallowest && std::max(0.0, *w.Depth) == *water->Shallowest) found = true;
        }
        if (water->Shallowest && !(*water->Shallowest >= 0)) fuzz::fail("exchange data: shallowest level above the surface", "");
        if (!found) fuzz::fail("exchange data: the shallowest level is none of the levels", "");
    }
    fuzz::checkSavedAsOwnFiles(path, "exchange data");
    return 0;
}
