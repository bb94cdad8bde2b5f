// Files written by other programs: bytes CP932 gives no character, characters
// written with the second of their two codes, an empty field at the very end,
// settings outside their range, numbers at the edge of single precision. Each
// is read, and a file read and written unchanged keeps what it held.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/model/app_settings.h"
#include "core/base/fileio.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/orv_items.h"
#include "core/formats/settings_file.h"
#include "core/analysis/statistics.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "tests/core/test_util.h"

using namespace nchi;
using test::readBytes;
using test::writeBytes;

namespace {

// Builds a complete boring file around the two parts a test varies. `header3` goes in raw as the
// third line, so a test can put stray bytes in the point number; `rows` must bring its own line
// ends, 13 numbers a row, as in "1,10,30" followed by ten zeros.
std::string spt(const std::string& header3, const std::string& rows) {
    // Several tests compare a rewritten file with this text byte for byte, so its quotes, empty
    // fields and CRLFs have to be exactly what WriteNValueFile puts out for the same data.
    return "SPT001\r\n\"t\"\r\n" + header3 + "\r\n\"\",\"\"\r\n\"\",50\r\n\"\"\r\n" +
           "\"r\",\"e\",\"s\",\"e\",\"r\",\"v\",\"e\"\r\n" + rows;
}

}  // namespace

// Decodes bytes that have no character and encodes the result again. The decoder must neither fail
// nor substitute a replacement character, since either would lose what a foreign file held.
TEST(ForeignBytes, EveryByteCp932GivesNoCharacterComesBackUnchanged) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"0x80", "a\x80z"},
        {"0xA0", "\xA0"},
        {"0xFD-0xFF", "\xFD\xFE\xFF"},
        {"unassigned pair 0x8540", "\x85\x40"},
        {"unassigned pair between Japanese", "\x88\x9F\x85\x9F\x8D\xBB"},  // 亜, unassigned, 砂
        {"lead byte cut off by the end", "No.1\x82"},
    };
    // The width check follows from the byte count: "No.1" and the cut-off lead byte make 5
    // columns, and 亜, the unassigned pair and 砂 make 2 + 2 + 2 = 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = decodeCp932(c.bytes);
        ASSERT_TRUE(text);
        const auto back = encodeCp932(*text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.bytes);
        // every such byte takes one column, as in the file
        EXPECT_EQ(cp932Width(*text), static_cast<int>(c.bytes.size()));
    }
    // a character that comes from valid CP932 is still decoded as such
    EXPECT_EQ(decodeCp932("\x88\x9F\xA0"), "亜" + *decodeCp932("\xA0"));
}

TEST(ForeignBytes, DataFilesReadAndRewriteThemByteForByte) {
    test::TempDir dir;
    // a point number and a note with bytes Windows reads but CP932 tables refuse
    const std::string nch = spt("\"No.\xFD" "1\",12.5", "1,10,30,0,0,0,0,0,0,0,0,0,0\r\n");
    // The literal above is split after \xFD because a hex escape takes in all hex digits that
    // follow it; unsplit, the "1" of the point number would become part of the escape.
    writeBytes(dir.file("a.nch"), nch);
    BoringLog log;
    // The log is read and written with nothing changed in between, so a difference between a.nch
    // and b.nch can come only from the reader or the writer.
    ReadResult r = ReadNValueFile(dir.file("a.nch"), log);
    ASSERT_TRUE(r.ok()) << r.status.error.description;
    EXPECT_EQ(log.RowCount, 1);
    EXPECT_EQ(cp932Width(log.PointNo), 5);  // "No.", the stray byte, "1"
    ASSERT_TRUE(WriteNValueFile(dir.file("b.nch"), log));
    EXPECT_EQ(readBytes(dir.file("b.nch")), nch);

    std::string clm = "2.5,\"\x8d\xbb\x80\"\r\n";  // 砂 and a stray byte
    // The loop adds 19 empty rows to the one above, 20 in all. The reader takes shorter files too,
    // but the writer puts out the full table, so the input needs all 20 rows for the byte
    // comparison to hold.
    for (int k = 1; k < 20; ++k) clm += "0,\"\"\r\n";
    writeBytes(dir.file("a.clm"), clm);
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(dir.file("a.clm"), t).ok());
    EXPECT_EQ(t.LayerBottom[0], 2.5f);
    ASSERT_TRUE(WriteStratumFile(dir.file("b.clm"), t));
    EXPECT_EQ(readBytes(dir.file("b.clm")), clm);

    // where such a byte stands in a number, that field cannot be read
    writeBytes(dir.file("bad.clm"), "2.5\xA0,\"a\"\r\n");
    // The reader must not settle for the leading 2.5 and drop the rest: a stray byte after the
    // digits makes the whole field unreadable, and the error says so.
    EXPECT_EQ(ReadStratumFile(dir.file("bad.clm"), t).status.error.description, msg::kNotANumber);
}

// Characters with two codes in CP932: a file keeps the code it was written
// with, the character itself is written with the code Windows writes, and
// the text shows, compares and measures as that character.
TEST(SecondCodes, EachCodeIsKeptAndTheCharacterIsWrittenAsWindowsWritesIt) {
    // `second` is the code a foreign file used, `character` what the reader should see, and
    // `usual` the code that the plain character is encoded with.
    const struct {
        const char* what;
        std::string second, character, usual;
    } cases[] = {
        {"NEC-selected IBM kanji", "\xED\x40", "纊", "\xFA\x5C"},
        {"NEC-selected IBM, last code", "\xEE\xFC", "＂", "\xFA\x57"},
        {"NEC-selected small roman", "\xEE\xEF", "ⅰ", "\xFA\x40"},
        {"NEC-selected not sign", "\xEE\xF9", "￢", "\x81\xCA"},
        {"NEC row 13 nearly equal", "\x87\x90", "≒", "\x81\xE0"},
        {"NEC row 13 because", "\x87\x9A", "∵", "\x81\xE6"},
        {"NEC row 13 union", "\x87\x9C", "∪", "\x81\xBE"},
        {"IBM roman numeral", "\xFA\x4A", "Ⅰ", "\x87\x54"},
        {"IBM not sign", "\xFA\x54", "￢", "\x81\xCA"},
        {"IBM company sign", "\xFA\x58", "㈱", "\x87\x8A"},
        {"IBM because", "\xFA\x5B", "∵", "\x81\xE6"},
    };
    // The code stands once after a single-byte character and once after a double-byte one, so that
    // pairing is tried from both. The width is 1 + 2 + 2 + 2 = 7 columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = "A" + c.second + "\x88\x9F" + c.second;  // A, the code, 亜, the code
        const auto text = decodeCp932(bytes);
        ASSERT_TRUE(text);
        // The decoded text has to remember which code it came from: it encodes back to `second`,
        // while standardText drops that memory and leaves the plain character.
        EXPECT_EQ(encodeCp932(*text), bytes);
        EXPECT_EQ(standardText(*text), "A" + c.character + "亜" + c.character);
        EXPECT_EQ(cp932Width(*text), 7);
        EXPECT_FALSE(firstUnencodable(*text));
        // Typed text carries no memory of a code, so the plain character gets the usual one, and
        // decoding the usual code gives the plain character with nothing added.
        EXPECT_EQ(encodeCp932(c.character), c.usual);
        EXPECT_EQ(decodeCp932(c.usual), c.character);
    }
}

TEST(SecondCodes, AfterAStrayLeadByteTheTextReadsBackTheSame) {
    // found by fuzzing: written with the usual code, the character paired
    // differently with the stray byte before it and read back otherwise
    for (const std::string bytes : {"\x81\xEE\xEF\"", "\xEE\xED\x87\x90\"", "\x81\xEA\xFA\x4A\"", "\x81\xED\xED\x40\""}) {
        // Two things must be stable after one pass: the bytes written equal the bytes read, and
        // decoding them again gives the very text of the first decoding. Matching bytes alone
        // would not show that the text survives.
        const auto first = decodeCp932(bytes);
        ASSERT_TRUE(first);
        const auto written = encodeCp932(*first);
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, bytes);
        EXPECT_EQ(decodeCp932(*written), first);
    }
}

// Uses iconv's CP932 table as the reference. For each pair iconv can decode, the pair must survive
// decoding and encoding, and its standard text must equal iconv's character.
TEST(SecondCodes, EveryDoubleByteCodeComesBackUnchangedAndShowsAsItsCharacter) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int codes = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Lead bytes run from 0x81 to 0x9F and from 0xE0 to 0xFC, 31 + 29 = 60 of them. With 189
        // trail bytes from 0x40 to 0xFC that makes 11340 pairs to try.
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            char out[16];
            char* in = code.data();
            // iconv advances `in` and `o` and counts down both lengths, so they have to be set
            // afresh for each pair; afterwards `o - out` is the length of the UTF-8 character.
            size_t inLeft = code.size(), outLeft = sizeof out;
            char* o = out;
            // A pair that iconv refuses is skipped, as there is no reference character to compare
            // with. CP932 has no shift state, so the same handle can go on with the next pair.
            if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) continue;
            ++codes;
            const std::string character(out, static_cast<size_t>(o - out));
            const auto text = decodeCp932(code);
            ASSERT_TRUE(text);
            // ASSERT rather than EXPECT ends the test at the first mismatch; a broken table would
            // otherwise report thousands of codes. The code is printed in hex.
            ASSERT_EQ(encodeCp932(*text), code) << std::hex << lead << trail;
            ASSERT_EQ(standardText(*text), character) << std::hex << lead << trail;
        }
    }
    iconv_close(cd);
    // Guards against an empty success: if iconv refused nearly all pairs, the loop would check
    // next to nothing and still pass.
    EXPECT_GT(codes, 9000);
}

// Follows second codes from the files through to the statistics: rewriting keeps the bytes, while
// matching a layer to a stratum goes by the character shown.
TEST(SecondCodes, DataFilesKeepTheirCodesAndStrataMatchAsShown) {
    test::TempDir dir;
    // point number and layer names written with second codes: ≒ of NEC row
    // 13, Ⅰ of the IBM extensions, 纊 of the NEC-selected IBM extensions
    const std::string nch = spt("\"No.\x87\x90" "1\",12.5", "1,10,30,0,0,0,0,0,0,0,0,0,0\r\n");
    writeBytes(dir.file("a.nch"), nch);
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(dir.file("a.nch"), log).ok());
    EXPECT_EQ(standardText(log.PointNo), "No.≒1");
    ASSERT_TRUE(WriteNValueFile(dir.file("b.nch"), log));
    EXPECT_EQ(readBytes(dir.file("b.nch")), nch);

    // Gives a stratum file whose first layer has the given name and its bottom at 5, followed by
    // 19 empty rows. The boring's one test is at depth 1 and so falls in that layer.
    auto clmWith = [](const std::string& name) {
        std::string clm = "5,\"" + name + "\"\r\n";
        for (int k = 1; k < 20; ++k) clm += "0,\"\"\r\n";
        return clm;
    };
    const std::string ibm = clmWith("\xFA\x4A\x91\x77");      // Ⅰ層, IBM code
    const std::string nec = clmWith("\x87\x54\x91\x77");      // Ⅰ層, NEC code (the usual one)
    const std::string kanji = clmWith("\xED\x40\x8D\xBB");  // 纊砂, NEC-selected code
    writeBytes(dir.file("ibm.clm"), ibm);
    writeBytes(dir.file("nec.clm"), nec);
    writeBytes(dir.file("kanji.clm"), kanji);
    // nec.clm is left out because its name already has the usual code; the two files here would
    // change if the writer fell back to the usual codes.
    for (const char* name : {"ibm.clm", "kanji.clm"}) {
        SCOPED_TRACE(name);
        LayerTable t;
        ASSERT_TRUE(ReadStratumFile(dir.file(name), t).ok());
        ASSERT_TRUE(WriteStratumFile(dir.file("out.clm"), t));
        EXPECT_EQ(readBytes(dir.file("out.clm")), readBytes(dir.file(name)));
    }

    // a stratum typed by the user takes the tests of layers written with
    // either code
    NchiProject p;
    // The slots hold paths only, so the files written above must still be on disk when
    // RunStatistics runs. All three borings share a.nch and differ just in their layer names.
    p.Borings[0] = {dir.file("a.nch"), dir.file("ibm.clm")};
    p.Borings[1] = {dir.file("a.nch"), dir.file("nec.clm")};
    p.Borings[2] = {dir.file("a.nch"), dir.file("kanji.clm")};
    p.Strata[0].Name = "Ⅰ層";
    p.Strata[1].Name = "纊砂";
    const StatisticsResult r = RunStatistics(p, 200);
    // Results stand at the index of their stratum. Ⅰ層 gets one test from ibm.clm and one from
    // nec.clm, 2 in all, and 纊砂 gets the single one from kanji.clm.
    EXPECT_EQ(r.Stats[0].Count, 2);
    EXPECT_EQ(r.Stats[1].Count, 1);
}

TEST(SecondCodes, AFileNamedWithASecondCodeIsFoundByTheCharacterOnDisk) {
    test::TempDir dir;
    std::string clm = "5,\"a\"\r\n";
    for (int k = 1; k < 20; ++k) clm += "0,\"\"\r\n";
    writeBytes(dir.file("纊.clm"), clm);  // the name on disk is the character itself
    // the name as a settings file written with the NEC-selected code gives it
    const std::string named = dir.path() + "/" + *decodeCp932("\xED\x40") + ".clm";
    // `named` is a different string from the name on disk, as it carries the memory of its second
    // code. The existence check, the read and the write each have to turn it into the plain
    // character before they reach the file system.
    EXPECT_TRUE(fileExists(named));
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(named, t).ok());
    ASSERT_TRUE(WriteStratumFile(named, t));
    EXPECT_EQ(readBytes(dir.file("纊.clm")), clm);
}

// The search compares texts as shown, but the entry that moves is the stored one. Had the typed
// text been put in its place, the IBM code would be lost at the next save.
TEST(SecondCodes, AnItemChosenAsShownMovesUpAsItWasRead) {
    StratumItems items{};
    items[0] = "砂";
    items[3] = *decodeCp932("\xFA\x4A\x91\x77");  // Ⅰ層 read from its IBM code
    ASSERT_TRUE(PromoteStratumItem(items, "Ⅰ層"));
    EXPECT_EQ(encodeCp932(items[0]), "\xFA\x4A\x91\x77");
    // The item goes from index 3 to index 0 and 砂 shifts down to 1. The count of 1 shows that no
    // copy stays at the old place.
    EXPECT_EQ(items[1], "砂");
    EXPECT_EQ(std::count(items.begin(), items.end(), items[0]), 1);
    // The item is now at the head, so the same request has nothing to move and returns false.
    EXPECT_FALSE(PromoteStratumItem(items, "Ⅰ層"));
}

// A comma promises one more field, so an empty name after it is valid even when the file stops
// there. Each tail is compared with the same row placed before a further row.
TEST(FieldEnd, AnEmptyLastFieldReadsAsItDoesMidFile) {
    const struct {
        const char* what;
        std::string tail;  // what follows the first row "2,"a""
    } cases[] = {
        {"comma at the very end", "\r\n3.5,"},
        {"comma before the last line end", "\r\n3.5,\r\n"},
        {"comma before blanks and blank lines", "\r\n3.5,  \r\n\r\n"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir.file("end.clm"), "2,\"a\"" + c.tail);
        writeBytes(dir.file("mid.clm"), "2,\"a\"\r\n3.5,\r\n4,\"b\"\r\n");
        LayerTable end, mid;
        ReadResult r = ReadStratumFile(dir.file("end.clm"), end);
        ASSERT_TRUE(r.ok()) << r.status.error.description;
        ASSERT_TRUE(ReadStratumFile(dir.file("mid.clm"), mid).ok());
        EXPECT_EQ(end.LayerBottom[1], 3.5f);
        EXPECT_EQ(end.LayerName[1], "");
        EXPECT_EQ(mid.LayerBottom[1], 3.5f);
        EXPECT_EQ(mid.LayerName[1], "");
        // The blanks and blank lines after the comma must not be taken for a third layer, so its
        // bottom stays 0.
        EXPECT_EQ(end.LayerBottom[2], 0.0f);
    }
    // a last line without its comma still ends early
    writeBytes(dir.file("short.clm"), "2,\"a\"\r\n3.5\r\n");
    LayerTable t;
    // Without the comma the name of the second row is missing rather than empty, and the reader
    // reports that the file ended early.
    EXPECT_EQ(ReadStratumFile(dir.file("short.clm"), t).status.error.description, msg::kEndedEarly);
}

TEST(SettingsValues, KeptAsReadAndWrittenBackUnchanged) {
    test::TempDir dir;
    NchiProject p;
    p.Strata[0].Name = "砂";
    std::vector<std::string> lines = splitLines(SettingsFileText(p));
    lines[2] = "9,-1,5,10";          // FigNamePos, DrawDir
    lines[3] = "30,10,0,7";          // YAxisMode
    lines[4] = "\"\",5,\"f\",10";    // HeaderPos
    lines[26] = "\"砂\",3,5,50";      // PitchMode
    lines[27] = "\"\",2,50,2,-1";    // BarWidthMode, IgnoreZeroPen, BarColor with the high bits set
    lines[28] = "2,-3";              // the scale flags
    lines[86] = "-1,2";              // StDevMode, TypicalN
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    writeBytes(dir.file("odd.tvg"), *encodeCp932(text));

    NchiProject q;
    ASSERT_TRUE(ReadSettingsFile(dir.file("odd.tvg"), q));
    // Each row checks the stored value and, separately, the value in use. ChoiceOf brings a number
    // into 0 to its limit (9 with limit 5 gives 5, -1 gives 0), SwitchOn takes 2 and -3 as off,
    // and ColourOf keeps the low 24 bits of -1, 0xFFFFFF.
    const struct {
        const char* what;
        long read, expected, used, usedExpected;
    } cases[] = {
        {"FigNamePos", q.FigNamePos, 9, ChoiceOf(q.FigNamePos, 5), 5},
        {"DrawDir", q.DrawDir, -1, ChoiceOf(q.DrawDir, 1), 0},
        {"YAxisMode", q.YAxisMode, 7, ChoiceOf(q.YAxisMode, 2), 2},
        {"HeaderPos", q.HeaderPos, 5, ChoiceOf(q.HeaderPos, 2), 2},
        {"PitchMode", q.Strata[0].PitchMode, 3, ChoiceOf(q.Strata[0].PitchMode, 1), 1},
        {"BarWidthMode", q.Strata[0].BarWidthMode, 2, ChoiceOf(q.Strata[0].BarWidthMode, 1), 1},
        {"IgnoreZeroPen", q.Strata[0].IgnoreZeroPen, 2, SwitchOn(q.Strata[0].IgnoreZeroPen), 0},
        {"BarColor", q.Strata[0].BarColor, -1, ColourOf(q.Strata[0].BarColor), 0xFFFFFF},
        {"RelDensityScale", q.Strata[0].RelDensityScale, 2, SwitchOn(q.Strata[0].RelDensityScale), 0},
        {"ConsistencyScale", q.Strata[0].ConsistencyScale, -3, SwitchOn(q.Strata[0].ConsistencyScale), 0},
        {"StDevMode", q.StDevMode, -1, ChoiceOf(q.StDevMode, 1), 0},
        {"TypicalN", q.TypicalN, 2, SwitchOn(q.TypicalN), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read, c.expected);
        EXPECT_EQ(c.used, c.usedExpected);
    }
    // The odd values go out as they came in. Limiting them on reading instead of on use would
    // change the user's file here.
    ASSERT_TRUE(WriteSettingsFile(dir.file("again.tvg"), q));
    EXPECT_EQ(readBytes(dir.file("again.tvg")), readBytes(dir.file("odd.tvg")));
}

TEST(SettingsValues, ZeroPenetrationIsIgnoredOnlyWhenTheFlagIsExactlyOne) {
    test::TempDir dir;
    // 50 blows without penetration, and 10 blows over 30 cm
    writeBytes(dir.file("z.nch"), spt("\"Z\",0", "1,50,0,0,0,0,0,0,0,0,0,0,0\r\n2,10,30,0,0,0,0,0,0,0,0,0,0\r\n"));
    writeBytes(dir.file("z.clm"), *encodeCp932("9,\"砂\"\r\n"));
    // Both rows lie above the layer's bottom at 9, so 2 tests count unless the flag drops the one
    // without penetration. Only 1 does that; 2 and -1 are not rounded or read as true.
    for (const auto& [flag, counted] : {std::pair{0, 2}, {1, 1}, {2, 2}, {-1, 2}}) {
        SCOPED_TRACE(flag);
        NchiProject p;
        p.Borings[0] = {dir.file("z.nch"), dir.file("z.clm")};
        p.Strata[0].Name = "砂";
        p.Strata[0].IgnoreZeroPen = flag;
        // the flag as a settings file holds it
        ASSERT_TRUE(WriteSettingsFile(dir.file("z.tvg"), p));
        NchiProject q;
        ASSERT_TRUE(ReadSettingsFile(dir.file("z.tvg"), q));
        StatisticsResult r = RunStatistics(q, 200);
        EXPECT_EQ(r.Stats[0].Count, counted);
    }
}

TEST(SingleLimit, NumbersAtTheEdgeOfSinglePrecisionReadBackTheSame) {
    // These are the ends of the range and their neighbours. -1E-45f is no exact single and rounds
    // to the smallest negative one, so the text has to bring back a denormal as well.
    const float edge[] = {FLT_MAX, -FLT_MAX, std::nextafter(FLT_MAX, 0.0f), 3.4028233E38f, 1E38f,
                          FLT_MIN, std::numeric_limits<float>::denorm_min(), -1E-45f, 1E32f};
    for (float v : edge) {
        SCOPED_TRACE(numberText(v));
        // parseNumber gives a double and toSingle refuses one outside the range of a single, so
        // the text must have enough digits. Seven are too few: 3.402823E38 reads back two steps
        // below FLT_MAX.
        const auto back = parseNumber(numberText(v));
        ASSERT_TRUE(back);
        const auto single = toSingle(*back);
        ASSERT_TRUE(single);
        // Compared exactly: EXPECT_FLOAT_EQ would accept a neighbouring single and hide a lost
        // digit.
        EXPECT_EQ(*single, v);
    }
}

TEST(SingleLimit, EveryWriterKeepsTheLargestSingle) {
    test::TempDir dir;
    // a one-line stratum file and, below, a one-line NCHISET.INI
    writeBytes(dir.file("big.clm"), "3.4028234E38,\"a\"\r\n");
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(dir.file("big.clm"), t).ok());
    // The eight digits of the file lie nearest to FLT_MAX, so the read gives exactly that value.
    // This has to hold before the rewrite below can prove anything.
    ASSERT_EQ(t.LayerBottom[0], FLT_MAX);
    ASSERT_TRUE(WriteStratumFile(dir.file("again.clm"), t));
    LayerTable t2;
    ReadResult r = ReadStratumFile(dir.file("again.clm"), t2);
    ASSERT_TRUE(r.ok()) << r.status.error.description;
    EXPECT_EQ(t2.LayerBottom[0], FLT_MAX);

    writeBytes(dir.file("big.nch"), spt("\"P\",-3.4028234E38", "3.4028234E38,1,10,0,0,0,0,0,0,0,0,0,0\r\n"));
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(dir.file("big.nch"), log).ok());
    ASSERT_TRUE(WriteNValueFile(dir.file("again.nch"), log));
    BoringLog log2;
    r = ReadNValueFile(dir.file("again.nch"), log2);
    ASSERT_TRUE(r.ok()) << r.status.error.description;
    EXPECT_EQ(log2.GroundHeight, -FLT_MAX);
    // Test rows are counted from 1 in the log, so the first row of the file is Depth[1], whereas
    // the layers above start at 0.
    EXPECT_EQ(log2.Depth[1], FLT_MAX);

    NchiProject p;
    p.HistPitch[0] = FLT_MAX;
    p.Strata[0].ClassMax = FLT_MAX;
    p.Strata[0].NMaxConv = -FLT_MAX;
    p.HeaderSize = std::nextafter(FLT_MAX, 0.0f);
    ASSERT_TRUE(WriteSettingsFile(dir.file("big.tvg"), p));
    NchiProject q;
    Status st = ReadSettingsFile(dir.file("big.tvg"), q);
    ASSERT_TRUE(st) << st.error.description;
    EXPECT_EQ(q.HistPitch[0], FLT_MAX);
    EXPECT_EQ(q.Strata[0].ClassMax, FLT_MAX);
    EXPECT_EQ(q.Strata[0].NMaxConv, -FLT_MAX);
    EXPECT_EQ(q.HeaderSize, std::nextafter(FLT_MAX, 0.0f));

    // `field` points to the member that the line sets, so one loop serves them all. `written` is
    // the exact text expected back, or null where only the value counts.
    const struct {
        const char* line;
        float NchiProject::*field;
        float expected;
        const char* written;
    } ini[] = {
        {"FooterVtune=3.4028234E38", &NchiProject::FooterVtune, FLT_MAX, nullptr},
        {"HeaderVtune=-3.4028234E38", &NchiProject::HeaderVtune, -FLT_MAX, nullptr},
        {"HeaderSize=10.25", &NchiProject::HeaderSize, 10.25f, "HeaderSize=10.25"},
        {"FooterSize=10.5", &NchiProject::FooterSize, 10.5f, "FooterSize=10.5"},  // one decimal as usual
        {"FooterSize=12", &NchiProject::FooterSize, 12.0f, "FooterSize=12.0"},
    };
    for (const auto& c : ini) {
        SCOPED_TRACE(c.line);
        AppSettings s;
        NchiProject a;
        ApplyAppSettingsText(std::string(c.line) + "\r\n", s, a);
        ASSERT_EQ(a.*c.field, c.expected);
        const std::string written = AppSettingsText(s, a);
        // The line end is part of the search, so "HeaderSize=10.25" cannot match the start of a
        // longer number. One decimal would not do here, as 10.2 or 10.3 would read back as another
        // size.
        if (c.written) {
            EXPECT_NE(written.find(std::string(c.written) + "\r\n"), std::string::npos) << written;
        }
        AppSettings s2;
        NchiProject b;
        ApplyAppSettingsText(written, s2, b);
        EXPECT_EQ(b.*c.field, c.expected);
    }
}

TEST(UnstorableText, TheSaveNamesThePathAndTheCharacterAndWritesNothing) {
    test::TempDir dir;
    NchiProject p;
    ASSERT_TRUE(WriteSettingsFile(dir.file("keep.tvg"), p));
    // The target already holds a good file, so the test can see whether a refused save truncates
    // or replaces it.
    const std::string before = readBytes(dir.file("keep.tvg"));
    // Each change spoils one field of a fresh project. In "Ⅹ砂😀" the first two characters have
    // codes, so the message has to name 😀 and not simply the start of the text.
    const struct {
        const char* what;
        void (*change)(NchiProject&);
        const char* description;
        std::vector<std::string> named;
    } cases[] = {
        {"boring file", [](NchiProject& q) { q.Borings[3].NFile = "/home/josé/b.nch"; }, msg::kPathNotStorable,
         {"/home/josé/b.nch", "「é」", "移し"}},
        {"stratum file", [](NchiProject& q) { q.Borings[0].ClmFile = "/data/地層€/a.clm"; }, msg::kPathNotStorable,
         {"/data/地層€/a.clm", "「€」"}},
        {"stratum name", [](NchiProject& q) { q.Strata[2].Name = "Ⅹ砂😀"; }, msg::kCannotEncode, {"Ⅹ砂😀", "「😀」"}},
        {"number that would not read back", [](NchiProject& q) { q.HistPitch[1] = std::nanf(""); },
         msg::kWouldNotReadBack, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NchiProject q;
        c.change(q);
        // Set by hand so that the check after the save means something: a refused save must leave
        // the project marked as unsaved, or the user could close it and lose the changes.
        q.ProjectDirty = 1;
        Status st = WriteSettingsFile(dir.file("keep.tvg"), q);
        ASSERT_FALSE(st);
        EXPECT_EQ(st.error.description, c.description);
        // the message text starts with the file being saved and names the culprit
        EXPECT_EQ(st.error.path.rfind(dir.file("keep.tvg"), 0), 0u);
        // The NaN case has no parts to look for, as its trouble is a number and not a character or
        // a path; its description alone identifies it.
        for (const std::string& part : c.named) EXPECT_NE(st.error.path.find(part), std::string::npos) << st.error.path;
        EXPECT_EQ(q.ProjectDirty, 1);
        EXPECT_EQ(readBytes(dir.file("keep.tvg")), before);
    }
}
