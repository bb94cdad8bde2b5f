// The example project shipped in examples/: read as the program reads it,
// with the figures a newcomer sees.
#include <gtest/gtest.h>

#include "core/model/moved_files.h"
#include "core/formats/nvalue_file.h"
#include "core/model/project.h"
#include "core/formats/settings_file.h"
#include "core/analysis/statistics.h"

namespace nchi {
namespace {

TEST(ExampleProject, ReadsWholeWithItsRelativeFileNames) {
    const std::string folder = NCHI_EXAMPLES;
    NchiProject p;
    int version = 0;
    ASSERT_TRUE(ReadSettingsFile(folder + "/河川改修.TVG", p, &version).ok);
    EXPECT_EQ(version, 4);
    EXPECT_TRUE(FindMovedProjectFiles(p, folder).empty());  // relative names, nothing replaced
    EXPECT_EQ(p.Borings[5].NFile, folder + "/Ｎｏ．６.NCH");

    const StatisticsResult r = RunStatistics(p, kDefaultMaxData);
    EXPECT_TRUE(r.Problems.empty());
    EXPECT_EQ(r.NamedStrata, 5);
    EXPECT_EQ(r.BoringName[0], "Ｂ－１");
    EXPECT_EQ(r.BoringName[5], "Ｎｏ．６");
    const char* names[] = {"盛土", "Ac1", "As1", "Ac2", "Dg"};
    const int counts[] = {5, 21, 27, 12, 19};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(p.Strata[static_cast<size_t>(s)].Name, names[s]);
        EXPECT_EQ(r.Stats[static_cast<size_t>(s)].Count, counts[s]) << names[s];
        EXPECT_TRUE(r.Stats[static_cast<size_t>(s)].DivisionProblem.empty()) << names[s];
    }
    // Dg: the refusals ("50/3", and the one "50/0" counted) at the stratum's maximum
    EXPECT_FLOAT_EQ(r.Stats[4].Max, 60.0f);
    int zeroPenetration = 0;
    for (const StratumValue& v : r.Values[4]) zeroPenetration += v.Bottom == v.Top ? 1 : 0;
    EXPECT_EQ(zeroPenetration, 1);
}

}  // namespace
}  // namespace nchi
