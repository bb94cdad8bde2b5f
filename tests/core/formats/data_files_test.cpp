// N-value data files, stratum classification files and boring logs.
#include <gtest/gtest.h>

#include "core/base/file_kind.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;
using test::dataPath;
using test::readBytes;

// The same log goes through read, recount and write, and the output must match the fixture. A
// field that is lost or reformatted on the way therefore shows up even if the checks on single
// values pass.
TEST(NValueFile, ReadsAndWritesTheFixtureByteForByte) {
    BoringLog log;
    // Stale values, so the 6 and the 0 expected below can only have been set by the read.
    log.RowCount = 99;
    log.NDataDirty = 1;
    ReadResult r = ReadNValueFile(dataPath("basic/A.NCH"), log);
    ASSERT_TRUE(r.ok()) << r.status.error.description;
    EXPECT_EQ(log.SiteTitle, "○○地区地盤調査, 第1期");
    EXPECT_EQ(log.PointNo, "No.1");
    EXPECT_FLOAT_EQ(log.GroundHeight, 12.35f);
    EXPECT_EQ(log.TestDate[1], "2024/4/3");
    EXPECT_EQ(log.Tester, "山田　太郎");
    EXPECT_EQ(log.MaxBlows, 50);
    EXPECT_EQ(log.Notes, "特記事項：\r\n地下水位 GL-2.5m～");
    EXPECT_EQ(log.RowCount, 6);
    EXPECT_EQ(log.NDataDirty, 0);
    // Data rows count from 1, so this is the fourth row; the second index of Blows and Pen counts
    // from 0.
    EXPECT_EQ(log.Depth[4], 4.0f);
    EXPECT_EQ(log.Blows[4][1], 30);
    EXPECT_EQ(log.Pen[4][1], 5);

    test::TempDir dir;
    // Recount works from the table's contents, so getting 6 again shows that its end-of-data rule
    // agrees with the rows the reader stored.
    Recount(log);
    EXPECT_EQ(log.RowCount, 6);
    EXPECT_EQ(log.Blows[2][6], 25);
    EXPECT_EQ(log.Pen[2][6], 50);
    // Set again because the read cleared it; the 0 after the write must come from WriteNValueFile,
    // which changes the log it is given.
    log.NDataDirty = 1;
    ASSERT_TRUE(WriteNValueFile(dir.file("out.nch"), log));
    EXPECT_EQ(log.NDataDirty, 0);
    EXPECT_EQ(readBytes(dir.file("out.nch")), readBytes(dataPath("basic/A.NCH")));
}

TEST(NValueFile, ReadsAtMostMaxDataRows) {
    test::TempDir dir;
    // Seven header lines must come before the data: the signature, five lines of texts and
    // numbers, and a line of seven texts. Each data row then needs 13 numbers, the depth and
    // twelve more.
    std::string text = "SPT001\r\n\"t\"\r\n\"p\",0\r\n\"\",\"\"\r\n\"\",50\r\n\"\"\r\n\"r\",\"e\",\"s\",\"e\",\"r\",\"v\",\"e\"\r\n";
    for (int i = 1; i <= 8; ++i) text += std::to_string(i) + ",1,10,0,0,0,0,0,0,0,0,0,0\r\n";
    test::writeBytes(dir.file("many.nch"), text);
    // The table has room for five rows and the file holds eight. Rows 6 to 8 are dropped and the
    // read still succeeds, so a file longer than the table is not an error.
    BoringLog log(5);
    ASSERT_TRUE(ReadNValueFile(dir.file("many.nch"), log).ok());
    EXPECT_EQ(log.RowCount, 5);
    EXPECT_EQ(log.Depth[5], 5.0f);
}

TEST(NValueFile, RecountEndsAtTheFirstEmptyRowAfterRowOne) {
    BoringLog log(10);
    Recount(log);
    EXPECT_EQ(log.RowCount, 1);  // row 1 counts even when empty
    // Row 1 gets only a blow count and row 2 only a penetration, so a value in either array is
    // enough to make a row count. Row 3 stays empty and ends the data at 2.
    log.Blows[1][0] = 5;
    log.Pen[2][0] = 10;
    log.Blows[4][0] = 7;  // after the empty row 3: not part of the data
    Recount(log);
    EXPECT_EQ(log.RowCount, 2);
    // Filling one late column closes the gap at row 3. With no empty row left, the count has to
    // stop at the table's capacity of 10.
    for (int r = 1; r <= 10; ++r) log.Pen[static_cast<size_t>(r)][5] = 1;
    Recount(log);
    EXPECT_EQ(log.RowCount, 10);
}

TEST(NValueFile, FailuresNameTheFileAndKeepRowCount) {
    test::TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        const char* description;
    } cases[] = {
        {"short.nch", "SPT001\r\n\"title\"\r\n\"p\"", msg::kEndedEarly},
        {"nan.nch", "SPT001\r\n\"t\"\r\n\"p\",high\r\n", msg::kNotANumber},
        {"row.nch",
         "SPT001\r\n\"t\"\r\n\"p\",1\r\n\"\",\"\"\r\n\"\",50\r\n\"\"\r\n\"r\",\"e\",\"s\",\"e\",\"r\",\"v\",\"e\"\r\n1,2,3\r\n",
         msg::kEndedEarly},
    };
    // The three texts break at different stages: inside the header, at a word where a number
    // belongs, and in a data row with 3 of its 13 values.
    for (const auto& c : cases) {
        test::writeBytes(dir.file(c.name), c.text);
        BoringLog log;
        log.RowCount = 3;
        log.NDataDirty = 1;
        ReadResult r = ReadNValueFile(dir.file(c.name), log);
        EXPECT_EQ(r.kind, ReadKind::Failed) << c.name;
        EXPECT_EQ(r.status.error.path, dir.file(c.name));
        EXPECT_EQ(r.status.error.description, c.description) << c.name;
        // The count and the dirty flag may change only once the whole file has been read, so a
        // failed read leaves both as they were.
        EXPECT_EQ(log.RowCount, 3);
        EXPECT_EQ(log.NDataDirty, 1);
    }
    BoringLog log;
    EXPECT_EQ(ReadNValueFile(dir.file("none.nch"), log).kind, ReadKind::Failed);
    // an empty file has no first line to recognise
    test::writeBytes(dir.file("empty.nch"), "");
    ReadResult empty = ReadNValueFile(dir.file("empty.nch"), log);
    EXPECT_EQ(empty.kind, ReadKind::Failed);
    EXPECT_EQ(empty.status.error.description, msg::kEndedEarly);
}

TEST(NValueFile, UnknownFirstLineReadsNothing) {
    test::TempDir dir;
    test::writeBytes(dir.file("x.nch"), "SPT002\r\n\"t\"\r\n");
    BoringLog log;
    log.PointNo = "keep";
    // A first line that is present but unknown gives Unrecognised, not Failed, and the log is left
    // untouched. An empty file, by contrast, is a failure.
    ReadResult r = ReadNValueFile(dir.file("x.nch"), log);
    EXPECT_EQ(r.kind, ReadKind::Unrecognised);
    EXPECT_EQ(log.PointNo, "keep");
}

TEST(NValueFile, RefusesATextThatWouldNotReadBack) {
    test::TempDir dir;
    BoringLog log;
    // Texts are stored between quotes, so a quote inside one would end it early when read back.
    // The writer refuses the log and leaves no file behind.
    log.PointNo = "No.\"1\"";
    Status st = WriteNValueFile(dir.file("q.nch"), log);
    EXPECT_FALSE(st);
    EXPECT_FALSE(fileExists(dir.file("q.nch")));
}

TEST(StratumFile, RoundTripAndExtensionRules) {
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(dataPath("basic/A.CLM"), t).ok());
    // Layers count from 0, unlike the N-value rows, which start at 1.
    EXPECT_EQ(t.LayerBottom[0], 2.25f);
    EXPECT_EQ(t.LayerName[1], "粘性土");
    EXPECT_EQ(t.LayerBottom[2], 8.0f);
    // Rows after the last layer hold depth 0 and an empty name.
    EXPECT_EQ(t.LayerBottom[3], 0.0f);
    EXPECT_EQ(t.LayerName[3], "");
    test::TempDir dir;
    ASSERT_TRUE(WriteStratumFile(dir.file("a.clm"), t));
    EXPECT_EQ(readBytes(dir.file("a.clm")), readBytes(dataPath("basic/A.CLM")));

    // Only the part after the last dot counts, in any case, and it may continue after "clm". So
    // "a.b.clmx" qualifies, while "a.clm.bak" and "a.cl" do not.
    for (const char* p : {"a.CLM", "a.clm", "x.y/a.Clm2", "a.b.clmx"})
        EXPECT_EQ(FileKindOf(p), FileKind::Stratum) << p;
    for (const char* p : {"a", "a.cl", "a.clm.bak"}) EXPECT_NE(FileKindOf(p), FileKind::Stratum) << p;
}

TEST(StratumFile, ShortEmptyAndUnknownFiles) {
    test::TempDir dir;
    test::writeBytes(dir.file("empty.clm"), "");
    test::writeBytes(dir.file("short.CLM"), *encodeCp932("0,\"粘性土\"\r\n3.5,\"砂\"\r\n"));
    test::writeBytes(dir.file("noext"), "hello\r\n");
    test::writeBytes(dir.file("odd.clm"), "2.5,\"a\"\r\n3.5\r\n");
    test::writeBytes(dir.file("bad.clm"), "deep,\"a\"\r\n");

    LayerTable t;
    // A leftover depth, to show that an empty .clm file is a valid empty table and still clears
    // what was there.
    t.LayerBottom[5] = 9;
    ASSERT_TRUE(ReadStratumFile(dir.file("empty.clm"), t).ok());
    EXPECT_EQ(t.LayerBottom[5], 0.0f);

    ASSERT_TRUE(ReadStratumFile(dir.file("short.CLM"), t).ok());
    EXPECT_EQ(t.LayerBottom[0], 0.0f);  // a row not in use that still has a name
    EXPECT_EQ(t.LayerName[0], "粘性土");
    EXPECT_EQ(t.LayerName[1], "砂");

    t.LayerName[7] = "keep";
    // Without the extension the first line has to identify the file. "hello" does not, and the
    // table must not be cleared before that is known.
    EXPECT_EQ(ReadStratumFile(dir.file("noext"), t).kind, ReadKind::Unrecognised);
    EXPECT_EQ(t.LayerName[7], "keep");

    // The same empty content fails under .bor, because that extension needs a first line to
    // recognise; the old table survives.
    test::writeBytes(dir.file("empty.bor"), "");
    EXPECT_EQ(ReadStratumFile(dir.file("empty.bor"), t).status.error.description, msg::kEndedEarly);
    EXPECT_EQ(t.LayerName[7], "keep");

    // The second row has a depth but no name, so the data ends in the middle of a row.
    EXPECT_EQ(ReadStratumFile(dir.file("odd.clm"), t).status.error.description, msg::kEndedEarly);
    EXPECT_EQ(ReadStratumFile(dir.file("bad.clm"), t).status.error.description, msg::kNotANumber);
}

TEST(BoringLogImport, TpjLayoutNValuesAndLayers) {
    BoringLog log;
    // This layout does not set the notes or the blow limit, so the caller's values must survive
    // the import.
    log.Notes = "kept";
    log.MaxBlows = 60;
    ASSERT_TRUE(ReadNValueFile(dataPath("import/C.BOR"), log).ok());
    EXPECT_EQ(log.SiteTitle, "テスト現場");
    EXPECT_EQ(log.PointNo, "BOR-1");
    EXPECT_EQ(log.TestDate[0], "2024/4/1");
    EXPECT_EQ(log.TestDate[1], "2024/4/5");
    EXPECT_EQ(log.Tester, "鈴木");
    EXPECT_FLOAT_EQ(log.GroundHeight, 15.2f);
    EXPECT_EQ(log.Notes, "kept");
    EXPECT_EQ(log.MaxBlows, 60);
    ASSERT_EQ(log.RowCount, 2);
    EXPECT_FLOAT_EQ(log.Depth[1], 1.15f);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int, 7>{10, 12, 15, 0, 0, 0, 0}), log.Blows[1]);
    EXPECT_EQ((std::array<int, 7>{10, 10, 8, 0, 0, 0, 0}), log.Pen[1]);
    EXPECT_EQ(log.Blows[2][1], 0);  // negative values become 0
    EXPECT_EQ(log.Pen[2][2], 0);

    // The same file also serves the stratum reader, which takes the layers and passes over the
    // N-values.
    LayerTable t;
    t.LayerName[5] = "old";
    ASSERT_TRUE(ReadStratumFile(dataPath("import/C.BOR"), t).ok());
    EXPECT_EQ(t.LayerBottom[0], 2.5f);
    EXPECT_EQ(t.LayerName[0], "表土");
    EXPECT_EQ(t.LayerBottom[1], 6.0f);
    EXPECT_EQ(t.LayerName[1], "砂質土");
    EXPECT_EQ(t.LayerBottom[2], 0.0f);  // stopped at the "9999" line
    EXPECT_EQ(t.LayerName[5], "");      // cleared before reading

    // A log without tests reads successfully with 0 rows, whereas Recount on an empty table gives
    // 1.
    BoringLog none;
    ASSERT_TRUE(ReadNValueFile(dataPath("import/nodata.BOR"), none).ok());
    EXPECT_EQ(none.RowCount, 0);
}

TEST(BoringLogImport, GtjLayoutNValuesAndLayers) {
    BoringLog log;
    ASSERT_TRUE(ReadNValueFile(dataPath("import/D.GAN"), log).ok());
    EXPECT_EQ(log.SiteTitle, "サイト名");
    EXPECT_EQ(log.PointNo, "GAN-1");
    EXPECT_EQ(log.TestDate[0], "2023/12/1");
    EXPECT_EQ(log.TestDate[1], "2023/12/2");
    EXPECT_EQ(log.Tester, "佐藤");
    EXPECT_FLOAT_EQ(log.GroundHeight, 7.5f);
    ASSERT_EQ(log.RowCount, 2);
    EXPECT_FLOAT_EQ(log.Depth[1], 12.15f);
    EXPECT_EQ((std::array<int, 7>{10, 12, 15, 0, 0, 0, 0}), log.Blows[1]);
    EXPECT_EQ((std::array<int, 7>{10, 10, 8, 0, 0, 0, 0}), log.Pen[1]);
    EXPECT_EQ(log.Pen[2][0], 0);

    // As with the other layout, one file supplies both tables, and the row after the last layer
    // stays 0.
    LayerTable t;
    ASSERT_TRUE(ReadStratumFile(dataPath("import/D.GAN"), t).ok());
    EXPECT_EQ(t.LayerBottom[0], 3.5f);
    EXPECT_EQ(t.LayerName[0], "粘土");
    EXPECT_EQ(t.LayerBottom[1], 8.0f);
    EXPECT_EQ(t.LayerName[1], "砂礫");
    EXPECT_EQ(t.LayerBottom[2], 0.0f);
}

TEST(BoringLogImport, TruncatedTpjHeaderIsAFailure) {
    test::TempDir dir;
    test::writeBytes(dir.file("t.BOR"), "TPJ Ge201\r\nsite\r\n3\r\n4\r\n5\r\nNo.9\r\n");
    BoringLog log;
    log.RowCount = 4;
    ReadResult r = ReadNValueFile(dir.file("t.BOR"), log);
    EXPECT_EQ(r.kind, ReadKind::Failed);
    EXPECT_EQ(log.PointNo, "No.9");  // read before the failure
    EXPECT_EQ(log.RowCount, 4);
    LayerTable t;
    EXPECT_EQ(ReadStratumFile(dir.file("t.BOR"), t).kind, ReadKind::Failed);
}

TEST(BoringLogImport, DepthsBeyondSinglePrecisionAreAFailure) {
    // a depth a single cannot hold would be written back as a text no reader takes
    test::TempDir dir;
    std::string tpj = "TPJ Ge201\r\n";
    for (int n = 2; n <= 21; ++n) tpj += "x\r\n";
    // 1e999 appears once as a layer depth and once as a test depth, so each reader meets it in its
    // own section. It exceeds even double precision, so a conversion that yields infinity must be
    // rejected too.
    tpj += "1e999 layer\r\n-1\r\n-1\r\n1e999 x 10 10 0 0 0 0\r\n";
    test::writeBytes(dir.file("huge.BOR"), tpj);
    test::writeBytes(dir.file("huge.GAN"), "GTJ Ge201\r\n2000 1e999 clay\r\n4000 1e999 x 10 0 0 10 0 0\r\n");
    for (const char* name : {"huge.BOR", "huge.GAN"}) {
        BoringLog log;
        log.RowCount = 3;
        ReadResult r = ReadNValueFile(dir.file(name), log);
        EXPECT_EQ(r.kind, ReadKind::Failed) << name;
        EXPECT_EQ(r.status.error.description, msg::kNotANumber) << name;
        EXPECT_EQ(log.RowCount, 3) << name;
        LayerTable t;
        ReadResult layers = ReadStratumFile(dir.file(name), t);
        EXPECT_EQ(layers.kind, ReadKind::Failed) << name;
        EXPECT_EQ(layers.status.error.description, msg::kNotANumber) << name;
    }
}
