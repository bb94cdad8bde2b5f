// The one snapshot of the preferences that the list file, the printed list
// and the workbook are written with.
#include "core/model/list_options.h"

#include <gtest/gtest.h>

using namespace nchi;

namespace {

TEST(ListOptionsTest, FromSettingsAndProject) {
    AppSettings s;
    NchiProject p;
    s.TxtFileHL = "";
    s.TFSortType = 1;
    s.ListColumns[kColBottom] = 1;
    s.OrderHole = {5, 4, 3, 2, 1, 0};
    s.TabDcml = 4;
    s.MaxData = 300;
    p.StDevMode = 0;
    p.TypicalN = 1;
    p.OwnerCaption = "○○建設";
    const ListOptions o = ListOptionsFrom(s, p);
    // an empty remembered title gives the default one
    EXPECT_EQ(o.Title, "表　標準貫入試験結果一覧");
    EXPECT_EQ(o.SortType, 1);
    EXPECT_EQ(o.Columns, (ListColumnFlags{1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(o.OrderHole, (ListColumnOrder{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(o.TabDcml, 4);
    EXPECT_EQ(o.MaxData, 300);
    EXPECT_EQ(o.StDevMode, 0);
    EXPECT_EQ(o.TypicalN, 1);
    EXPECT_EQ(o.OwnerCaption, "○○建設");

    // the project's switches as the outputs read them: out of range is the
    // last choice, anything but 1 is off
    p.StDevMode = 7;
    p.TypicalN = 2;
    const ListOptions clamped = ListOptionsFrom(s, p);
    EXPECT_EQ(clamped.StDevMode, 1);
    EXPECT_EQ(clamped.TypicalN, 0);
}

}  // namespace
