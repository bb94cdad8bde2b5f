// ORVITEM.TXT: the stratum names of the stratum classification editor.
#include <filesystem>
#include <gtest/gtest.h>

#include "core/formats/orv_items.h"
#include "core/base/cp932.h"
#include "test_util.h"

using namespace nchi;

namespace {

// Fills from index 0 and leaves the remaining entries empty. An expected list built this way
// therefore also checks that nothing stays behind after the given names.
StratumItems itemsOf(std::initializer_list<const char*> names) {
    StratumItems items;
    size_t i = 0;
    for (const char* n : names) items[i++] = n;
    return items;
}

}  // namespace

TEST(StratumItemFile, CreatedWithTheTenNamesThenRead) {
    test::TempDir dir;
    const std::string path = dir.file(kStratumItemsFileName);
    StratumItems items;
    // Slot 15 lies past the ten default names. The comparison below holds only if reading replaces
    // the whole list, not just the entries it has names for.
    items[15] = "stale";
    ASSERT_TRUE(ReadStratumItems(path, items));
    EXPECT_EQ(items, DefaultStratumItems());
    // CP932, one quoted name a line, CR LF
    EXPECT_EQ(test::readBytes(path),
              encodeCp932("\"粘性土\"\r\n\"砂質土\"\r\n\"礫混り土\"\r\n\"軟岩\"\r\n\"中硬岩\"\r\n"
                          "\"硬岩\"\r\n\"移動層\"\r\n\"不動層\"\r\n\"移動岩塊\"\r\n\"基岩\"\r\n")
                  .value_or("?"));
}

TEST(StratumItemFile, ReadsItemByItemUpToTwenty) {
    test::TempDir dir;
    const std::string path = dir.file(kStratumItemsFileName);
    struct Case {
        const char* bytes;
        StratumItems expected;
    };
    // The table below keeps only a pointer to this text, so the string has to outlive it. It holds
    // 25 names, of which n0 to n19 fit and the last five are dropped without an error.
    std::string many;
    for (int i = 0; i < 25; ++i) many += "\"n" + std::to_string(i) + "\"\r\n";
    StratumItems first20;
    for (size_t i = 0; i < first20.size(); ++i) first20[i] = "n" + std::to_string(i);
    const Case cases[] = {
        {"\"a,b\",c\r\nd\r\n", itemsOf({"a,b", "c", "d"})},  // commas part unquoted items only
        {"", StratumItems{}},                                // an existing empty file offers nothing
        {many.c_str(), first20},
    };
    for (const Case& c : cases) {
        test::writeBytes(path, c.bytes);
        // Starting from the ten defaults makes leftovers visible: the empty file must clear them
        // all, and the three-item file must clear entries 3 to 9.
        StratumItems items = DefaultStratumItems();
        ASSERT_TRUE(ReadStratumItems(path, items)) << c.bytes;
        EXPECT_EQ(items, c.expected) << c.bytes;
    }
}

TEST(StratumItemFile, WritesTheNonEmptyEntriesInOrder) {
    test::TempDir dir;
    const std::string path = dir.file(kStratumItemsFileName);
    StratumItems items;
    items[0] = "b";
    // The gaps at 1, 2 and 4 to 18 are skipped when writing. Only the order survives, not the
    // position: "a" goes out from index 3 and comes back at index 1.
    items[3] = "a";
    items[19] = "z";
    ASSERT_TRUE(WriteStratumItems(path, items));
    EXPECT_EQ(test::readBytes(path), "\"b\"\r\n\"a\"\r\n\"z\"\r\n");
    StratumItems back;
    ASSERT_TRUE(ReadStratumItems(path, back));
    EXPECT_EQ(back, itemsOf({"b", "a", "z"}));
}

TEST(StratumItemFile, FailuresNameTheFile) {
    test::TempDir dir;
    // a folder that cannot take the new file: the names are offered anyway
    const std::string nowhere = dir.file("missing/" + std::string(kStratumItemsFileName));
    // The list starts empty, so the default names found after the failure must have been filled in
    // by the failing call itself.
    StratumItems items;
    Status st = ReadStratumItems(nowhere, items);
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error.path, nowhere);
    EXPECT_EQ(items, DefaultStratumItems());

    // a list that cannot be read (a folder stands where the file should be)
    const std::string folder = dir.file("folder");
    std::filesystem::create_directories(folder + "/" + kStratumItemsFileName);
    st = ReadStratumItems(folder + "/" + kStratumItemsFileName, items);
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error.path, folder + "/" + kStratumItemsFileName);

    const std::string path = dir.file(kStratumItemsFileName);

    // Each name is stored between quotes, so one that contains a quote is refused with its own
    // message.
    items = itemsOf({"a\"b"});
    st = WriteStratumItems(path, items);
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error.description, msg::kQuoteInText);
}

TEST(StratumItemList, MostRecentlyUsedFirst) {
    StratumItems full;
    for (size_t i = 0; i < full.size(); ++i) full[i] = "n" + std::to_string(i);
    // Builds an expected list from indexes into the full one, with any negative index standing for
    // the new name. {3, 0, 1, 2, 4, ...} puts n3 first, shifts n0 to n2 down by one and leaves n4
    // onward in place.
    auto moved = [&](std::initializer_list<int> order) {
        StratumItems r;
        size_t i = 0;
        for (int k : order) r[i++] = k < 0 ? "new" : "n" + std::to_string(k);
        return r;
    };
    struct Case {
        const char* name;
        // The expected return value. It is false where the list stays as it was: an empty name,
        // the name already in front, or a name with a quote.
        bool changes;
        StratumItems expected;
    };
    const Case cases[] = {
        {"", false, full},
        {"n0", false, full},
        {"n3", true, moved({3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})},
        {"n18", true, moved({18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19})},
        // the last entry is pushed out like any other new name: it stays once
        {"n19", true, moved({19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
        {"new", true, moved({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
        {"a\"b", false, full},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one promotion does not shift the list the next case
        // starts from.
        StratumItems items = full;
        EXPECT_EQ(PromoteStratumItem(items, c.name), c.changes) << c.name;
        EXPECT_EQ(items, c.expected) << c.name;
    }

    // a short list grows at the front
    StratumItems shortList = itemsOf({"a", "b"});
    // Moving "b" from index 1 swaps the two names. The new "c" then pushes both down into free
    // entries, so nothing is lost until the list is full.
    EXPECT_TRUE(PromoteStratumItem(shortList, "b"));
    EXPECT_EQ(shortList, itemsOf({"b", "a"}));
    EXPECT_TRUE(PromoteStratumItem(shortList, "c"));
    EXPECT_EQ(shortList, itemsOf({"c", "b", "a"}));
}
