#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/base/fileio.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "tests/core/test_util.h"

using namespace nchi;

TEST(Cp932, RoundTripsJapaneseIncludingWaveDash) {
    const std::string text = "地層区分～ＡＢｱｲ\\~";
    auto bytes = encodeCp932(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\\~");
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[8]), 0x81);  // "～" is 0x8160
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[9]), 0x60);
    auto back = decodeCp932(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
}

TEST(Cp932, KeepsBytesItHasNoCharacterForAndRejectsWhatItCannotRepresent) {
    for (const std::string& bytes : {std::string("\x82", 1), std::string("ab\xA0\xFF", 4)}) {
        SCOPED_TRACE(bytes);
        const auto text = decodeCp932(bytes);  // lead byte without trail; not CP932
        ASSERT_TRUE(text);
        EXPECT_EQ(encodeCp932(*text), bytes);
    }
    EXPECT_FALSE(encodeCp932("😀"));
    // A lone lead byte kept from a file (0x9B, read before ",") is written
    // back; typed before 盟 (96 BF) it would join it into 尠 (9B 96) and ｿ,
    // so that text cannot be written.
    const std::optional<std::string> lone = decodeCp932(std::string("\x9B,", 2));
    ASSERT_TRUE(lone);
    EXPECT_EQ(encodeCp932(*lone), std::string("\x9B,", 2));
    const std::string joined = lone->substr(0, lone->size() - 1) + "盟";
    EXPECT_FALSE(encodeCp932(joined));
    // the character that stands for byte DB where a file has it alone is
    // not ﾛ, which DB reads as: typed, it cannot be written either
    const std::string standsForDB = "\xEF\x9F\x9B";
    EXPECT_FALSE(encodeCp932(standsForDB));
}

TEST(Cp932, WidthCountsBytes) {
    EXPECT_EQ(cp932Width(""), 0);
    EXPECT_EQ(cp932Width("No.1"), 4);
    EXPECT_EQ(cp932Width("砂質土"), 6);
    EXPECT_EQ(cp932Width("ｻﾝﾌﾟﾙ"), 5);  // half-width katakana: one byte each
    EXPECT_EQ(cp932Width("Ｎ値A"), 5);
    EXPECT_EQ(padToWidth("孔名", 6), "孔名  ");
    EXPECT_EQ(padToWidth("No.123", 4), "No.123");
}

TEST(Numbers, LeadingNumberIsLenient) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},         {"abc", 0},   {".5", 0.5},     {"  12.5mm", 12.5}, {"-3", -3},
        {"+4.", 4},      {"1E3", 1000}, {"2.5e-1x", 0.25}, {"7E", 7},        {"1,234", 1},
        {"-.25", -0.25}, {".", 0},     {"12 34", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(Numbers, ParseNumberWantsTheWholeField) {
    EXPECT_EQ(parseNumber(""), 0.0);
    EXPECT_EQ(parseNumber(" 2.15 "), 2.15);
    EXPECT_EQ(parseNumber(".5"), 0.5);
    EXPECT_EQ(parseNumber("-1E2"), -100.0);
    // read exactly: the nearest double, as the general conversion gives it
    for (const char* exact : {"0.1", "-2.675", "5.", "-.25", "123456789012345", "1234567890123456", "0.000000000000001"})
        EXPECT_EQ(parseNumber(exact), std::strtod(exact, nullptr)) << exact;
    EXPECT_FALSE(parseNumber("12a"));
    EXPECT_FALSE(parseNumber("abc"));
    EXPECT_FALSE(parseNumber("1 2"));
    EXPECT_FALSE(parseNumber("."));
}

TEST(Numbers, PicturePatternsRoundHalvesAwayFromZero) {
    struct Case {
        float value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {2.675f, "0.00", "2.68"},      // the decimal a user sees, not the binary expansion
        {2.5f, "0", "3"},             {-2.5f, "0", "-3"},          {0.5f, "0", "1"},
        {0.45f, "0.0", "0.5"},        {-0.04f, "0.0", "0.0"},       {9.96f, "0.0", "10.0"},
        {10.2f, "0.00", "10.20"},     {3.4928498f, "0.00", "3.49"}, {0.0f, "0.000", "0.000"},
        {123.456f, "0.00000000", "123.45600000"},
        {0.0049f, "0.00", "0.00"},    {0.005f, "0.00", "0.01"},     {99999.5f, "0", "100000"},
        {1.005f, "0.00", "1.01"},     {0.045f, "0.00", "0.05"},     {0.125f, "0.00", "0.13"},  // shortest text on a half
        {-0.004f, "0.00", "0.00"},    {9999999.5f, "0", "10000000"}, {1.15f, "0.00", "1.15"},
        {21.428572f, "0.0", "21.4"},  {0.001f, "0.0000", "0.0010"},
        {1234.5f, "0E-00", "1E03"},   {1234.5f, "0.0E-00", "1.2E03"}, {0.00123f, "0.00E-00", "1.23E-03"},
        {9.96f, "0.0E-00", "1.0E01"}, {0.0f, "0.0E-00", "0.0E00"}, {-0.5f, "0.0E-00", "-5.0E-01"},
        {1e32f, "0", "100000000000000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    EXPECT_EQ(formatNumber(2.675, "0.00"), "2.68");
    EXPECT_EQ(formatNumber(std::nanf(""), "0.0"), "---");
    EXPECT_EQ(formatDecimals(10.25f, 1), "10.3");
}

TEST(Numbers, BareNumberTextReadsBackTheSameFloat) {
    EXPECT_EQ(numberText(123.45f), "123.45");
    EXPECT_EQ(numberText(5.0f), "5");
    EXPECT_EQ(numberText(-0.5f), "-0.5");
    EXPECT_EQ(numberText(0.0f), "0");
    EXPECT_EQ(numberText(-0.0f), "0");
    EXPECT_EQ(numberText(1e32f), "1E+32");
    // ordinary magnitudes are plain decimals, never "1E+05"
    EXPECT_EQ(numberText(100000.0f), "100000");
    EXPECT_EQ(numberText(-1000000.0f), "-1000000");
    EXPECT_EQ(numberText(0.0001f), "0.0001");
    for (float v : {2.15f, 0.1f, 1234567.0f, 3.3333333f, 1e-7f, 100000.0f, 0.0001f, 12345678.0f, 1e14f})
        EXPECT_EQ(static_cast<float>(leadingNumber(numberText(v))), v) << numberText(v);
}

TEST(Files, WriteReplacesAtomicallyAndReportsFailures) {
    test::TempDir dir;
    const std::string path = dir.file("a.txt");
    ASSERT_TRUE(writeTextFile(path, "一行目\r\n"));
    std::string back;
    ASSERT_TRUE(readTextFile(path, back));
    EXPECT_EQ(back, "一行目\r\n");

    // a text that cannot be encoded fails and leaves the old file as it was
    Status st = writeTextFile(path, "😀");
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error.path, path);
    EXPECT_FALSE(st.error.description.empty());
    ASSERT_TRUE(readTextFile(path, back));
    EXPECT_EQ(back, "一行目\r\n");

    EXPECT_FALSE(writeTextFile(dir.file("no/such/folder.txt"), "x"));
    EXPECT_FALSE(readTextFile(dir.file("missing.txt"), back));
    EXPECT_FALSE(readTextFile(dir.path(), back));  // a folder
    test::writeBytes(dir.file("bad.txt"), std::string("\x82", 1));
    // a byte CP932 has no character for is read and written back as it was
    ASSERT_TRUE(readTextFile(dir.file("bad.txt"), back));
    ASSERT_TRUE(writeTextFile(dir.file("bad.txt"), back));
    EXPECT_EQ(test::readBytes(dir.file("bad.txt")), std::string("\x82", 1));

    // a file the user may not write to is left alone (the superuser may write anything)
    if (::geteuid() != 0) {
        const std::string locked = dir.file("locked.txt");
        ASSERT_TRUE(writeTextFile(locked, "old\r\n"));
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
        Status ro = writeTextFile(locked, "new\r\n");
        EXPECT_FALSE(ro);
        EXPECT_EQ(ro.error.path, locked);
        EXPECT_EQ(test::readBytes(locked), "old\r\n");
        std::filesystem::remove(locked);
    }

    // no temporary files are left behind
    int count = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++count;
    EXPECT_EQ(count, 2);
}

TEST(Files, SplitLinesHandlesEveryLineEnd) {
    EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitLines("").empty());
    EXPECT_EQ(firstLine("SPT001\r\nx"), "SPT001");
}

TEST(Files, WritingThroughALinkKeepsTheLink) {
    test::TempDir dir;
    ASSERT_TRUE(writeTextFile(dir.file("real.txt"), "old"));
    std::filesystem::create_symlink(dir.file("real.txt"), dir.file("link.txt"));
    ASSERT_TRUE(writeTextFile(dir.file("link.txt"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(test::readBytes(dir.file("real.txt")), "new");
}
