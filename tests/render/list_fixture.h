// The project of the list fixtures in tests/data/list, shared by the list
// writer tests and the batch command tests.
#pragma once

#include <string>

#include "core/model/project.h"

namespace nchi::test {

inline const std::string kListDataDir = std::string(NCHI_TEST_DATA) + "/list/";

// Two borings (slots 0 and 2) and four named strata (slots 0, 2, 5, 7):
//  B-1:   1.15 10/30, 2.15 25/30 (砂質土); 3.15 60/15 = N 120, 4.15 50/0, 5.15 8/30 (粘性土)
//  No.12: 1.00 5/30, 2.50 10/20 (砂質土); 5.00 50/0, 12.15 30/30 (礫質土); 14.00 20/30 (no layer)
// 粘性土 ignores tests without penetration, 礫質土 counts them (at its cap);
// ローム has no value at all.
inline NchiProject listFixtureProject() {
    NchiProject p;
    p.Borings[0] = {kListDataDir + "B-1.NCH", kListDataDir + "B-1.CLM"};
    p.Borings[2] = {kListDataDir + "No12.NCH", kListDataDir + "No12.CLM"};
    p.Strata[0].Name = "砂質土";
    p.Strata[2].Name = "粘性土";
    p.Strata[5].Name = "礫質土";
    p.Strata[5].IgnoreZeroPen = 0;
    p.Strata[7].Name = "ローム";
    return p;
}

}  // namespace nchi::test
