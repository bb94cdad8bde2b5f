// A stratum that takes layer names as members gives the same list and
// statistics as the same project whose stratum files name those layers
// with the stratum's name.
#include <gtest/gtest.h>

#include <vector>

#include "core/analysis/grouping.h"
#include "core/analysis/statistics.h"
#include "core/formats/stratum_file.h"
#include "render/list_text.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

const std::string kListData = std::string(NCHI_TEST_DATA) + "/list/";

struct Layer {
    float bottom;
    const char* name;      // as the boring log names it
    const char* stratum;   // the stratum taking it
};

std::string writeLayers(const test::TempDir& dir, const std::string& file, const std::vector<Layer>& layers,
                        bool asStratum) {
    LayerTable t;
    for (size_t i = 0; i < layers.size(); ++i) {
        t.LayerBottom[i] = layers[i].bottom;
        t.LayerName[i] = asStratum ? layers[i].stratum : layers[i].name;
    }
    const std::string path = dir.file(file);
    EXPECT_TRUE(WriteStratumFile(path, t).ok);
    return path;
}

}  // namespace

// B-1: 1.15 and 2.15 in 盛土、砂礫 and シルト質砂, 3.15-5.15 in 礫混じり粘土;
// No.12: 1.00, 2.50 in シルト質砂, 5.00 (50/0) and 12.15 in 砂礫, 14.00 in 粘土.
TEST(GroupingOutputs, MembersListAndCountAsRenamedLayers) {
    test::TempDir dir;
    const std::vector<Layer> b1{{1.5f, "盛土、砂礫", "盛土"}, {2.5f, "シルト質砂", "砂質土"}, {6, "礫混じり粘土", "粘性土"}};
    const std::vector<Layer> no12{{3, "シルト質砂", "砂質土"}, {13, "砂礫", "礫質土"}, {14.5f, "粘土", "粘性土"}};
    NchiProject members, renamed;
    members.Borings[0] = {kListData + "B-1.NCH", writeLayers(dir, "m1.CLM", b1, false), {}};
    members.Borings[2] = {kListData + "No12.NCH", writeLayers(dir, "m2.CLM", no12, false), {}};
    renamed.Borings[0] = {kListData + "B-1.NCH", writeLayers(dir, "r1.CLM", b1, true), {}};
    renamed.Borings[2] = {kListData + "No12.NCH", writeLayers(dir, "r2.CLM", no12, true), {}};
    for (NchiProject* p : {&members, &renamed}) {
        p->Strata[0].Name = "盛土";
        p->Strata[1].Name = "砂質土";
        p->Strata[3].Name = "粘性土";
        p->Strata[5].Name = "礫質土";
        p->Strata[5].IgnoreZeroPen = 0;
    }
    members.Strata[0].Members = {"盛土、砂礫"};
    members.Strata[1].Members = {"シルト質砂"};
    members.Strata[3].Members = {"礫混じり粘土", "粘土"};
    members.Strata[5].Members = {"砂礫"};

    const StatisticsResult a = RunStatistics(members, 200), b = RunStatistics(renamed, 200);
    ASSERT_TRUE(a.Problems.empty());
    ASSERT_TRUE(b.Problems.empty());
    for (size_t s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE("stratum " + std::to_string(s));
        EXPECT_EQ(a.Stats[s].Count, b.Stats[s].Count);
        EXPECT_EQ(a.Stats[s].Mean, b.Stats[s].Mean);
        EXPECT_EQ(a.Stats[s].StDev, b.Stats[s].StDev);
        EXPECT_EQ(a.Stats[s].ClassCount, b.Stats[s].ClassCount);
        EXPECT_EQ(a.Values[s].size(), b.Values[s].size());
    }
    EXPECT_EQ(a.Stats[3].Count, 3);  // 粘性土: B-1's 3.15 and 5.15 (not 4.15, 50/0), No.12's 14.00
    EXPECT_EQ(a.Stats[5].Count, 2);  // 礫質土 counts its 50/0
    for (size_t f = 0; f < kSlotCount; ++f)
        for (size_t j = 1; j < a.Tests[f].size(); ++j) EXPECT_EQ(a.Tests[f][j].Stratum, b.Tests[f][j].Stratum);
    for (int sortType : {0, 1})
        for (int nType : {0, 2}) {
            SCOPED_TRACE("sort " + std::to_string(sortType) + ", N format " + std::to_string(nType));
            ListOptions o;
            o.SortType = sortType;
            o.NType = nType;
            const std::string text = BuildListText(o, members, a).Text;
            EXPECT_EQ(text, BuildListText(o, renamed, b).Text);
            EXPECT_EQ(text.find("シルト質砂"), std::string::npos);  // listed under their strata's names
        }
    EXPECT_EQ(UnclassifiedOf(members, a).Names, 0);
}
