// A large project for benchmarks and speed checks: 20 borings of `rows`
// tests each, layered into 20 strata, written into a folder.
#pragma once

#include <string>

#include "core/formats/nvalue_file.h"
#include "core/model/project.h"
#include "core/formats/stratum_file.h"

namespace nchi::test {

// The project returned refers to the files written here, two for each boring, so the folder must
// be kept as long as they are to be read.
inline NchiProject writeLargeProject(const std::string& folder, int rows = 200) {
    NchiProject p;
    for (int f = 0; f < kSlotCount; ++f) {
        BoringLog log(rows);
        log.PointNo = "B-" + std::to_string(f + 1);
        log.SiteTitle = "性能確認用";
        // Tests count from 1; index 0 stays as BoringLog made it.
        for (int r = 1; r <= rows; ++r) {
            const size_t i = static_cast<size_t>(r);
            log.Depth[i] = static_cast<float>(r) + 0.15f;
            for (size_t k = 0; k < 3; ++k) {
                // Repeatable blows from 0 to 24: the first test of the first boring gets 7, 8 and
                // 9.
                log.Blows[i][k] = (r * 7 + f * 3 + static_cast<int>(k)) % 25;
                log.Pen[i][k] = 10;
            }
        }
        log.RowCount = rows;
        LayerTable t;
        for (size_t k = 0; k < 20; ++k) {
            // Multiplies before the whole-number division: 200 rows give bottoms 11, 21 and so on
            // to 201, below the last test at 200.15.
            t.LayerBottom[k] = static_cast<float>((k + 1) * static_cast<size_t>(rows) / 20) + 1.0f;
            // Shifts the names by one per boring, so a stratum lies at differing depths: the
            // second boring starts with 地層2 and ends with 地層1.
            t.LayerName[k] = "地層" + std::to_string((k + static_cast<size_t>(f)) % 20 + 1);
        }
        const std::string base = folder + "/b" + std::to_string(f + 1);
        (void)WriteNValueFile(base + ".NCH", log);
        (void)WriteStratumFile(base + ".CLM", t);
        p.Borings[static_cast<size_t>(f)] = {base + ".NCH", base + ".CLM"};
    }
    for (int i = 0; i < kSlotCount; ++i) {
        auto& s = p.Strata[static_cast<size_t>(i)];
        s.Name = "地層" + std::to_string(i + 1);
        if (i % 2) {
            s.PitchMode = 1;
            s.FreePitch = "0,4,10,30,50";
        }
    }
    return p;
}

}  // namespace nchi::test
