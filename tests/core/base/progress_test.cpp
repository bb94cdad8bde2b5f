// Long work reports its steps and stops when asked, leaving nothing behind.
#include <gtest/gtest.h>

#include "core/base/progress.h"
#include "core/analysis/statistics.h"
#include "tests/core/large_project.h"
#include "tests/core/stopping_progress.h"
#include "tests/core/test_util.h"

using namespace nchi;
using test::StoppingProgress;

// Ten units reported every four: at 0 (the start), 4 and 8. Stopped at the
// second report (unit 4), the loop ends there and stays ended.
TEST(ProgressCounter, ReportsEveryFewUnitsAndRemembersAStop) {
    StoppingProgress all;
    ProgressCounter counter(&all, "一覧", 10, 4);
    int units = 0;
    while (units < 10 && counter.next()) ++units;
    EXPECT_EQ(units, 10);
    ASSERT_EQ(all.reports.size(), 3u);
    EXPECT_EQ(all.reports[1].step, "一覧");
    EXPECT_EQ(all.reports[1].done, 4);
    EXPECT_EQ(all.reports[2].done, 8);
    EXPECT_EQ(all.reports[2].total, 10);

    StoppingProgress stopping(2);
    ProgressCounter stopped(&stopping, "一覧", 10, 4);
    units = 0;
    while (units < 10 && stopped.next()) ++units;
    EXPECT_EQ(units, 3);  // units 1-3 done; the 4th asked and was told to stop
    EXPECT_TRUE(stopped.stopped());
    EXPECT_FALSE(stopped.next());
    EXPECT_EQ(stopping.reports.size(), 2u);

    // without a progress nothing is reported and nothing stops
    ProgressCounter silent(nullptr, "一覧", 10, 1);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(silent.next());
}

// 20 borings of 5 tests: 40 files read, each reported before it is read,
// then the counting; the result equals a run without a progress. Stopped at
// the third file, the run gives nothing.
TEST(StatisticsProgress, EachFileIsReportedAndAStopGivesNoResult) {
    test::TempDir dir;
    const NchiProject project = test::writeLargeProject(dir.path(), 5);
    StoppingProgress all;
    const std::optional<StatisticsResult> run = RunStatistics(project, 200, all);
    ASSERT_TRUE(run);
    ASSERT_EQ(all.reports.size(), 41u);
    EXPECT_EQ(all.reports[0].step, "読み込み b1.NCH");
    EXPECT_EQ(all.reports[0].done, 0);
    EXPECT_EQ(all.reports[0].total, 40);
    EXPECT_EQ(all.reports[20].step, "読み込み b1.CLM");
    EXPECT_EQ(all.reports[40].step, "集計");
    EXPECT_EQ(all.reports[40].done, 40);
    const StatisticsResult plain = RunStatistics(project, 200);
    for (size_t s = 0; s < kSlotCount; ++s) {
        EXPECT_EQ(run->Values[s].size(), plain.Values[s].size()) << "stratum " << s;
        EXPECT_EQ(run->Stats[s].Count, plain.Stats[s].Count) << "stratum " << s;
    }

    StoppingProgress third(3);
    EXPECT_FALSE(RunStatistics(project, 200, third));
    EXPECT_EQ(third.reports.size(), 3u);
}
