// A reader that fails at a field says where: the line of the file and, where
// the format counts fields, the field of that line, shown after the
// description as "（12行目、3項目）".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/base/fileio.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/settings_file.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

enum class Reader { NValue, Stratum, Settings };

// An N-value file: the head of seven lines (notes with a line break add
// one), then the rows given from line 8.
std::string nvalueFile(const std::string& notes, const std::string& rows) {
    return "SPT001\r\n\"t\"\r\n\"No.1\",12.35\r\n\"2024/4/1\",\"2024/4/3\"\r\n\"tester\",50\r\n\"" + notes +
           "\"\r\n\"r\",\"e\",\"s\",\"e\",\"r\",\"v\",\"e\"\r\n" + rows;
}

// A boring log of the TPJ layout: line 15 holds the ground height, line 22
// the first layer, then two "-1" lines and the test rows.
std::string tpjFile(const std::string& height, const std::string& layer, const std::string& rows) {
    std::string text = "TPJ Ge201\r\n";
    for (int n = 2; n <= 21; ++n) text += (n == 15 ? height : "s" + std::to_string(n)) + "\r\n";
    return text + layer + "\r\n-1\r\n-1\r\n" + rows;
}

struct Case {
    const char* name;
    const char* file;  // its extension chooses the reading
    std::string bytes;
    Reader reader;
    ErrorKind kind;
    int line;
    int field;
    const char* message;  // the description with its position
};

}  // namespace

TEST(ReadErrors, SayTheLineAndFieldWhereTheyFail) {
    const std::string bad = msg::kNotANumber;
    const std::vector<Case> cases = {
        // stratum files: a depth and a name a row
        {"third row's depth", "a.clm", "0,\"a\"\r\n1.5,\"b\"\r\nabc,\"c\"\r\n", Reader::Stratum,
         ErrorKind::NotANumber, 3, 1, "数値に変換できない項目があります（3行目、1項目）"},
        {"second row on the first line", "a.clm", "0,\"a\",abc,\"b\"\r\n", Reader::Stratum, ErrorKind::NotANumber, 1,
         3, "数値に変換できない項目があります（1行目、3項目）"},
        // fields 0 | "a,b" | 1 | "c" | x: the commas inside the quotes separate nothing
        {"commas inside a quoted name", "a.clm", "0,\"a,b\",1,\"c\",x\r\n", Reader::Stratum, ErrorKind::NotANumber,
         1, 5, "数値に変換できない項目があります（1行目、5項目）"},
        // line 1 `1,"a`, line 2 `b"`, line 3 `2,"c",x`: the break inside the
        // name starts a line of the file
        {"line break inside a quoted name", "a.clm", "1,\"a\r\nb\"\r\n2,\"c\",x\r\n", Reader::Stratum,
         ErrorKind::NotANumber, 3, 3, "数値に変換できない項目があります（3行目、3項目）"},
        {"LF, CR and CR LF line ends", "a.clm", "0,\"a\"\n1,\"b\"\r2,\"c\"\r\nq,\"d\"\r\n", Reader::Stratum,
         ErrorKind::NotANumber, 4, 1, "数値に変換できない項目があります（4行目、1項目）"},
        {"ended within a row", "a.clm", "0,\"a\"\r\n1.5", Reader::Stratum, ErrorKind::EndedEarly, 0, 0,
         "ファイルが途中で終わっています"},
        // N-value files: the head line is read whole, the rest as fields
        {"ground height", "a.nch", "SPT001\r\n\"t\"\r\n\"No.1\",abc\r\n", Reader::NValue, ErrorKind::NotANumber, 3, 2,
         "数値に変換できない項目があります（3行目、2項目）"},
        {"depth of the first row", "a.nch", nvalueFile("n", "2.5.1,3,10,3,10,4,10,0,0,0,0,0,0\r\n"), Reader::NValue,
         ErrorKind::NotANumber, 8, 1, "数値に変換できない項目があります（8行目、1項目）"},
        {"blow count of the second row", "a.nch",
         nvalueFile("n", "1,3,10,3,10,4,10,0,0,0,0,0,0\r\n2,10,20,10,x,5,10,0,0,0,0,0,0\r\n"), Reader::NValue,
         ErrorKind::NotANumber, 9, 5, "数値に変換できない項目があります（9行目、5項目）"},
        {"count beyond 16 bits after notes of two lines", "a.nch",
         nvalueFile("n1\r\nn2", "1,3,10,3,10,4,10,0,0,0,0,0,0\r\n2,10,20,10,10,5,10,0,0,0,0,0,40000\r\n"),
         Reader::NValue, ErrorKind::NotANumber, 10, 13, "数値に変換できない項目があります（10行目、13項目）"},
        // settings file: line 3 holds FigNamePos, DrawDir and the two pitches
        {"settings: draw direction", "a.tvg", "\"TVG004\"\r\n\"title\"\r\n1,abc,5,10\r\n", Reader::Settings,
         ErrorKind::NotANumber, 3, 2, "数値に変換できない項目があります（3行目、2項目）"},
        // boring logs: fields cut at blanks
        {"TPJ ground height", "a.bor", tpjFile("1E+39 x", "2.5 砂 x", ""), Reader::NValue, ErrorKind::NotANumber,
         15, 1, "数値に変換できない項目があります（15行目、1項目）"},
        {"TPJ depth of the second test", "a.bor",
         tpjFile("15.2 x", "2.5 砂 x", "1.15 x 10 10 12 10 15 8\r\n1E+39 x 3 10 4 10 4 5\r\n"), Reader::NValue,
         ErrorKind::NotANumber, 26, 1, "数値に変換できない項目があります（26行目、1項目）"},
        {"TPJ first layer", "a.bor", tpjFile("15.2 x", "1E+39 砂 x", ""), Reader::Stratum, ErrorKind::NotANumber, 22,
         1, "数値に変換できない項目があります（22行目、1項目）"},
        {"GTJ ground height", "a.gan", "GTJ Ge201\r\n1000 site\r\n1013 1E+39\r\n", Reader::NValue,
         ErrorKind::NotANumber, 3, 2, "数値に変換できない項目があります（3行目、2項目）"},
        {"GTJ depth of the second test", "a.gan",
         "GTJ Ge201 2002\r\n1000 site\r\n4000 12.15 x 10 10 8 10 12 15\r\n4000 1E+39 x 1 1 1 1 1 1\r\n",
         Reader::NValue, ErrorKind::NotANumber, 4, 2, "数値に変換できない項目があります（4行目、2項目）"},
        {"GTJ second layer", "a.gan", "GTJ Ge201\r\n2000 3.5 a\r\n9999 other\r\n2000 1E+39 b\r\n", Reader::Stratum,
         ErrorKind::NotANumber, 4, 2, "数値に変換できない項目があります（4行目、2項目）"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.file);
        test::writeBytes(path, *encodeCp932(c.bytes));
        Status st;
        if (c.reader == Reader::NValue) {
            BoringLog log;
            const ReadResult r = ReadNValueFile(path, log);
            ASSERT_EQ(r.kind, ReadKind::Failed);
            st = r.status;
        } else if (c.reader == Reader::Stratum) {
            LayerTable t;
            const ReadResult r = ReadStratumFile(path, t);
            ASSERT_EQ(r.kind, ReadKind::Failed);
            st = r.status;
        } else {
            NchiProject p;
            st = ReadSettingsFile(path, p);
        }
        ASSERT_FALSE(st);
        EXPECT_EQ(st.error.path, path);
        EXPECT_EQ(st.error.kind, c.kind);
        EXPECT_EQ(st.error.line, c.line);
        EXPECT_EQ(st.error.field, c.field);
        // the description stays the text it always was; the message adds the place
        EXPECT_EQ(st.error.description, c.kind == ErrorKind::NotANumber ? bad : std::string(msg::kEndedEarly));
        EXPECT_EQ(FileErrorMessage(st.error), c.message);
    }
}

// The exchange-data reader words the line into its own text, as expat's
// reason or the element need it: the message names it once.
TEST(ReadErrors, ExchangeDataNamesItsLineOnce) {
    const std::string root = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    struct XmlCase {
        const char* name;
        std::string bytes;
        ErrorKind kind;
        int line;
        const char* position;  // as the text words it
    };
    const XmlCase cases[] = {
        {"tag closed out of order", root + "<ボーリング情報 DTD_version=\"3.00\">\n<標題情報>\n</ボーリング情報>\n",
         ErrorKind::NotBoringXml, 4, "（4行目: "},
        {"depth no number",
         root + "<ボーリング情報 DTD_version=\"3.00\"><コア情報>\n<標準貫入試験>\n"
                "<標準貫入試験_開始深度>1.1.5</標準貫入試験_開始深度></標準貫入試験></コア情報></ボーリング情報>",
         ErrorKind::NotANumber, 4, "（4行目 "},
    };
    test::TempDir dir;
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("b.xml");
        test::writeBytes(path, c.bytes);
        BoringLog log;
        const ReadResult r = ReadNValueFile(path, log);
        ASSERT_EQ(r.kind, ReadKind::Failed);
        EXPECT_EQ(r.status.error.kind, c.kind);
        EXPECT_EQ(r.status.error.line, c.line);
        EXPECT_EQ(r.status.error.field, 0);
        const std::string message = FileErrorMessage(r.status.error);
        EXPECT_EQ(message, r.status.error.description);
        EXPECT_NE(message.find(c.position), std::string::npos) << message;
        EXPECT_EQ(message.find("行目"), message.rfind("行目")) << message;
    }
}

TEST(ReadErrors, PositionText) {
    const struct {
        int line, field;
        const char* text;
    } cases[] = {{12, 3, "12行目、3項目"}, {12, 0, "12行目"}, {0, 3, ""}, {0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PositionText(c.line, c.field), c.text);
    }
    // failures that are no reading of a field keep their description alone
    const Status missing = Status::failure("/x/a.NCH", msg::kNoSuchFile);
    EXPECT_EQ(missing.error.kind, ErrorKind::NoSuchFile);
    EXPECT_EQ(FileErrorMessage(missing.error), msg::kNoSuchFile);
}

// A path naming a folder, a device or a pipe says so (a pipe without a
// writer must not hang the reading); a missing file is still missing.
TEST(ReadErrors, WhatIsNotARegularFile) {
    test::TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        ErrorKind kind;
    };
    for (const Case& c : {Case{dir.path(), ErrorKind::NotRegularFile}, Case{"/dev/null", ErrorKind::NotRegularFile},
                          Case{fifo, ErrorKind::NotRegularFile}, Case{dir.file("none.TVG"), ErrorKind::NoSuchFile}}) {
        std::string text;
        const Status st = readTextFile(c.path, text);
        EXPECT_FALSE(st.ok) << c.path;
        EXPECT_EQ(st.error.kind, c.kind) << c.path;
        if (c.kind == ErrorKind::NotRegularFile) {
            EXPECT_EQ(st.error.description, msg::kNotRegularFile) << c.path;
        }
    }
}
