// Boring exchange data (XML): its tests and layers are read through the
// N-value and stratum readers, saved as N-value and stratum files (the
// editors' save of an opened exchange file) and read again. Its groundwater
// levels (never written) must be sane: finite, and the shallowest one at or
// below the surface and one of them. The records of its log (read for the
// boring log page) hold finite depths and notes without carriage returns.
#include <cmath>

#include "core/formats/boring_record.h"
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
    const nchi::BoringRecord rec = nchi::ReadBoringRecord(nchi::BoringSlot{path, path}, 200);
    const auto finite = [](double v, const char* what) {
        if (!std::isfinite(v)) fuzz::fail("exchange data: a depth not finite", what);
    };
    for (const auto& c : rec.Log.Colours) finite(c.Bottom, "色調");
    for (const auto& n : rec.Log.Notes) {
        finite(n.Top, "観察記事");
        finite(n.Bottom, "観察記事");
        if (n.Text.find('\r') != std::string::npos) fuzz::fail("exchange data: a note keeps a carriage return", n.Text);
        if (!n.Text.empty() && (n.Text.front() == '\n' || n.Text.back() == '\n'))
            fuzz::fail("exchange data: a note starts or ends with an empty line", n.Text);
    }
    for (double f : rec.Log.NoteFrames) finite(f, "観察記事枠線");
    for (const auto& d : rec.Log.Densities) finite(d.Bottom, "相対密度稠度");
    for (const auto& s : rec.Log.Samples) {
        finite(s.Top, "試料採取");
        finite(s.Bottom, "試料採取");
    }
    for (const auto& t : rec.Log.Tests)
        for (const auto& inc : t.Increments)
            if (inc && !(std::isfinite(inc->PenCm) && inc->PenCm >= 0))
                fuzz::fail("exchange data: a penetration per 10 cm not finite or negative", "");
    fuzz::checkSavedAsOwnFiles(path, "exchange data");
    return 0;
}
