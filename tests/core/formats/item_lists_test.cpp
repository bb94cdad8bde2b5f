// NCHIITEM.TXT: the recently used texts of the N-value data editor.
#include <gtest/gtest.h>

#include "core/formats/nchi_items.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;
using nchi::test::readBytes;
using nchi::test::TempDir;
using nchi::test::writeBytes;

TEST(ItemLists, ThirtyQuotedLinesInListOrderRoundTrip) {
    TempDir dir;
    ItemLists lists;
    lists[0][0] = "○○地区地盤調査, 第1期";  // a comma stays inside its quotes
    lists[0][9] = "最後";
    lists[1][0] = "No.1";
    lists[2][1] = "山田　太郎";
    const std::string path = dir.file("NCHIITEM.TXT");
    ASSERT_TRUE(WriteItemLists(path, lists).ok);

    const auto lines = splitLines(*decodeCp932(readBytes(path)));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "\"○○地区地盤調査, 第1期\"");
    EXPECT_EQ(lines[9], "\"最後\"");
    EXPECT_EQ(lines[10], "\"No.1\"");
    EXPECT_EQ(lines[21], "\"山田　太郎\"");
    EXPECT_EQ(lines[29], "\"\"");
    // The comparisons above say nothing of line endings, so the raw bytes are searched for CR LF.
    EXPECT_NE(readBytes(path).find("\r\n"), std::string::npos);

    ItemLists back;
    back[1][5] = "stale";
    ASSERT_TRUE(ReadItemLists(path, back).ok);
    EXPECT_EQ(back, lists);
}

TEST(ItemLists, MissingShortAndLongFiles) {
    TempDir dir;
    ItemLists lists;
    lists[2][9] = "stale";
    // A file that is not there reads as success with empty lists, and the old entry goes.
    ASSERT_TRUE(ReadItemLists(dir.file("none.TXT"), lists).ok);
    EXPECT_FALSE(AnyItem(lists));

    // a short file fills the first entries in order; the rest stay empty
    writeBytes(dir.file("short.TXT"), "\"a\"\r\n\"b\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"p\"\r\n");
    // "p" is the eleventh line, index 10, and so the first entry of the second list.
    ASSERT_TRUE(ReadItemLists(dir.file("short.TXT"), lists).ok);
    EXPECT_EQ(lists[0][0], "a");
    EXPECT_EQ(lists[0][1], "b");
    EXPECT_EQ(lists[1][0], "p");
    EXPECT_EQ(lists[2][0], "");

    std::string longText;
    for (int i = 0; i < 35; ++i) longText += "\"" + std::to_string(i) + "\"\r\n";
    writeBytes(dir.file("long.TXT"), longText);
    ASSERT_TRUE(ReadItemLists(dir.file("long.TXT"), lists).ok);
    EXPECT_EQ(lists[2][9], "29");
}

TEST(ItemLists, NothingWrittenWhenEmptyAndNothingReplacedByAQuote) {
    TempDir dir;
    const std::string path = dir.file("NCHIITEM.TXT");
    writeBytes(path, "\"keep\"\r\n");
    ItemLists lists;
    // Writing lists with no text reports success yet leaves the existing file as it was.
    ASSERT_TRUE(WriteItemLists(path, lists).ok);
    EXPECT_EQ(readBytes(path), "\"keep\"\r\n");
    lists[1][0] = "a\"b";
    // A quote inside a text makes the write fail, and the earlier content must survive that.
    EXPECT_FALSE(WriteItemLists(path, lists).ok);
    EXPECT_EQ(readBytes(path), "\"keep\"\r\n");
}

TEST(ItemLists, PromoteKeepsEachTextOnceMostRecentFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string text;
        bool changed;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"third moves to the front", {"a", "b", "c", "d"}, "c", true, {"c", "a", "b", "d"}},
        {"new text pushes the others down", {"a", "b"}, "x", true, {"x", "a", "b"}},
        {"already first", {"a", "b"}, "a", false, {"a", "b"}},
        {"empty text", {"a"}, "", false, {"a"}},
        {"full list drops the oldest", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "x", true,
         {"x", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {"last of a full list", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "9", true,
         {"9", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const Case& c : cases) {
        ItemList list;
        // The copy fills only the front; the entries behind it stay empty and are compared too. A
        // case may hold at most ten texts.
        std::copy(c.before.begin(), c.before.end(), list.begin());
        EXPECT_EQ(PromoteItem(list, c.text), c.changed) << c.name;
        ItemList want;
        std::copy(c.after.begin(), c.after.end(), want.begin());
        EXPECT_EQ(list, want) << c.name;
    }
}
