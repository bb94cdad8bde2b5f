// The reading of a region: the input is put in a delivered folder both as
// its index BORING.XML and as an exchange file of its DATA folder, and once
// more as a loose copy, and the region read on two threads. Whatever the
// bytes, every test belongs to a boring and a layer of the region, the
// borings' counts add up to the tests, and a boring found twice is counted
// once (a duplicate has no test and names a file that is not one).
#include <algorithm>

#include "core/region/region.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::filesystem::create_directories(fuzz::pathOf("region/BORING/DATA"));
        std::filesystem::create_directories(fuzz::pathOf("region/copy"));
        return fuzz::pathOf("region");
    }();
    const std::vector<std::string> files = {fuzz::putFile("region/BORING/BORING.XML", data, size),
                                            fuzz::putFile("region/BORING/DATA/BED0001.XML", data, size),
                                            fuzz::putFile("region/copy/BED0001.XML", data, size)};
    nchi::RegionOptions options;
    options.Threads = 2;
    nchi::Region r;
    if (!nchi::ReadRegion(folder, files, options, r)) {
        std::fprintf(stderr, "a region without a cancel failed\n");
        std::abort();
    }
    size_t tests = 0;
    for (const nchi::RegionBoring& b : r.Borings) tests += b.Tests;
    bool sound = tests == r.Tests.size();
    for (const nchi::RegionTest& t : r.Tests) sound = sound && t.Boring < r.Borings.size() && t.Layer < r.Layers.size();
    for (size_t i = 1; i < r.Borings.size(); ++i) sound = sound && r.Borings[i - 1].Path <= r.Borings[i].Path;
    for (const nchi::RegionBoring& b : r.Borings) {
        if (b.State != nchi::RegionState::Duplicate) continue;
        sound = sound && b.Tests == 0;
        const auto counted = std::find_if(r.Borings.begin(), r.Borings.end(), [&](const nchi::RegionBoring& o) {
            return b.Reason == "同じボーリング: " + o.Path;
        });
        sound = sound && counted != r.Borings.end() && counted->State != nchi::RegionState::Duplicate;
    }
    if (!sound) {
        std::fprintf(stderr, "the region's counts do not add up\n");
        std::abort();
    }
    return 0;
}
