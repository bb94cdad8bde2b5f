// Three borings for the depth figure, with every number worked out by hand.
//
//   B1, ground height 10.0: layers Ac to 4.5 m, As to 20 m; tests of 30 cm
//       at 1, 2, 3, 4 m with 4, 6, 10, 12 blows (Ac, mid-depths 1.15 ... 4.15)
//       and at 5 m with 60 blows (As, mid-depth 5.15, N 60 capped at 50).
//   B2, ground height 5.5: layer As to 20 m; 10 and 12 blows at 1 and 2 m,
//       and 50 blows without penetration at 3 m (mid-depth 3.0): taken as
//       the cap (50) since As counts such a test.
//   B3, no ground height (its field is empty): layers As to 2.5 m, 盛土 (no
//       named stratum) to 20 m; 20 and 25 blows at 1 and 2 m (As), 7 blows
//       at 3 m (盛土, mid-depth 3.15).
//
// Ac: points (1.15, 4) (2.15, 6) (3.15, 10) (4.15, 12): mean 8; deviations
//     of z -1.5 -0.5 0.5 1.5 and of N -4 -2 2 4, so b = 14 / 5 = 2.8 and
//     a = 8 - 2.8 * 2.65 = 0.58; sample s = sqrt(40 / 3) = 3.6515.
// As: 50 (5.15) from B1; 10 (1.15), 12 (2.15), 50 (3.0) from B2; 20 (1.15),
//     25 (2.15) from B3: n = 6, mean 167 / 6 = 27.833.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/fileio.h"
#include "core/formats/nvalue_file.h"
#include "core/model/project.h"
#include "core/formats/stratum_file.h"
#include "tests/core/test_util.h"

namespace nchi::test {

inline constexpr int32_t kAcColour = 0x0000FF;  // red (red in the lowest byte)
inline constexpr int32_t kAsColour = 0xFF0000;  // blue

struct DepthTest {
    float depth;
    int blows;
    int pen;  // cm
};

inline void writeDepthBoring(const std::string& nch, const std::string& clm, const std::string& name, float height,
                             bool withHeight, const std::vector<DepthTest>& tests,
                             const std::vector<std::pair<float, std::string>>& layers) {
    BoringLog log(static_cast<int>(tests.size()) + 1);
    log.PointNo = name;
    log.GroundHeight = height;
    for (size_t r = 1; r <= tests.size(); ++r) {
        log.Depth[r] = tests[r - 1].depth;
        log.Blows[r][0] = tests[r - 1].blows;
        log.Pen[r][0] = tests[r - 1].pen;
    }
    log.RowCount = static_cast<int>(tests.size());
    std::string text = NValueFileText(log);
    if (!withHeight) {
        const std::string line = "\"" + name + "\",0\r\n";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, line.size(), "\"" + name + "\",\r\n");
    }
    ASSERT_TRUE(writeTextFile(nch, text));
    LayerTable t;
    for (size_t i = 0; i < layers.size(); ++i) {
        t.LayerBottom[i] = layers[i].first;
        t.LayerName[i] = layers[i].second;
    }
    ASSERT_TRUE(WriteStratumFile(clm, t));
}

// The project of the three borings in `dir`; strata 0 Ac (red), 1 As (blue),
// both capped at 50, As counting a test without penetration.
inline NchiProject depthProject(const TempDir& dir) {
    writeDepthBoring(dir.file("B1.NCH"), dir.file("B1.CLM"), "B1", 10.0f, true,
                     {{1, 4, 30}, {2, 6, 30}, {3, 10, 30}, {4, 12, 30}, {5, 60, 30}}, {{4.5f, "Ac"}, {20, "As"}});
    writeDepthBoring(dir.file("B2.NCH"), dir.file("B2.CLM"), "B2", 5.5f, true, {{1, 10, 30}, {2, 12, 30}, {3, 50, 0}},
                     {{20, "As"}});
    writeDepthBoring(dir.file("B3.NCH"), dir.file("B3.CLM"), "B3", 0, false, {{1, 20, 30}, {2, 25, 30}, {3, 7, 30}},
                     {{2.5f, "As"}, {20, "盛土"}});
    NchiProject p;
    for (int i = 0; i < 3; ++i) {
        const std::string b = "B" + std::to_string(i + 1);
        p.Borings[static_cast<size_t>(i)] = {dir.file(b + ".NCH"), dir.file(b + ".CLM")};
    }
    p.Strata[0].Name = "Ac";
    p.Strata[0].BarColor = kAcColour;
    p.Strata[1].Name = "As";
    p.Strata[1].BarColor = kAsColour;
    p.Strata[1].IgnoreZeroPen = 0;
    p.StDevMode = 1;
    return p;
}

}  // namespace nchi::test
