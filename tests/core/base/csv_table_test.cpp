/*
 * Checks the reading of CSV tables from bytes or a file into a header, rows and the line each row
 * starts on. ParseCsvTable does the reading, ExpectCsvHeader then compares the header, and
 * CsvField writes a field so that it reads back unchanged. Failures come back as a Status naming
 * the path and, where there is one, the line and field.
 */
#include "core/base/csv_table.h"

#include <gtest/gtest.h>

#include "core/base/cp932.h"
#include "test_util.h"

namespace nchi {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The result is taken without a check, so pass only text that CP932 can hold.
std::string cp932(std::string_view utf8) { return encodeCp932(utf8).value(); }

// The same table in the forms an editor or spreadsheet saves it.
TEST(CsvTable, ReadsEveryEncodingAndLineEnd) {
    const std::string utf8 = "層名,地層名\r\n盛土、礫混じり砂質粘土,盛土\r\nシルト質砂礫,Dg\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CP932 CR LF", cp932(utf8)},
        {"UTF-8 CR LF", utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
        {"LF only", "層名,地層名\n盛土、礫混じり砂質粘土,盛土\nシルト質砂礫,Dg"},
        {"CR only, blank lines and blanks around fields",
         "層名 , 地層名\r\r\t盛土、礫混じり砂質粘土,\xE3\x80\x80盛土\r ,  \rシルト質砂礫,Dg\r"},
    };
    // All forms must give one table. In the last, the ideographic space E3 80 80 is trimmed like a
    // blank, and the row holding only a comma and blanks is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvTable t;
        ASSERT_TRUE(ParseCsvTable(c.bytes, "g.csv", t));
        EXPECT_EQ(t.header, (std::vector<std::string>{"層名", "地層名"}));
        EXPECT_EQ(t.rows, (Rows{{"盛土、礫混じり砂質粘土", "盛土"}, {"シルト質砂礫", "Dg"}}));
    }
}

TEST(CsvTable, QuotedFieldsAndTheirLines) {
    // line 2: a comma and a doubled quote; line 3 carries over to line 4;
    // line 5 is empty; the last row starts on line 6
    const std::string text =
        "層名,地層名\r\n\"砂礫,玉石混じり\",\"A\"\"1\"\r\n\"二行\r\nの名\", B \r\n\r\n  \"x\"  ,y";
    CsvTable t;
    ASSERT_TRUE(ParseCsvTable(text, "g.csv", t));
    EXPECT_EQ(t.rows, (Rows{{"砂礫,玉石混じり", "A\"1"}, {"二行\r\nの名", "B"}, {"x", "y"}}));
    EXPECT_EQ(t.rowLines, (std::vector<int>{2, 3, 6}));
    // blanks inside quotes are kept
    ASSERT_TRUE(ParseCsvTable("a\r\n\" b \"\r\n", "g.csv", t));
    // t still held three rows, so a parse has to replace them.
    EXPECT_EQ(t.rows, (Rows{{" b "}}));
}

TEST(CsvTable, FailuresNameLineAndField) {
    // An open quote is reported where it starts, not where the text ends; 0, 0 means no single
    // place is to blame. The literal after the BOM is split because the hex escape would otherwise
    // take in the letter a.
    struct Case {
        const char* name;
        std::string bytes;
        int line, field;
    } cases[] = {
        {"quote left open", "a,b\r\nx,\"y\r\nz\r\n", 2, 2},
        {"text after a closing quote", "a,b\r\n\r\nx,\"y\"z\r\n", 3, 2},
        {"no header", "\r\n \r\n", 0, 0},
        {"empty file", "", 0, 0},
        {"invalid UTF-8 after a BOM", "\xEF\xBB\xBF" "a\r\n\xFF\r\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvTable t;
        const Status st = ParseCsvTable(c.bytes, "g.csv", t);
        EXPECT_FALSE(st);
        EXPECT_EQ(st.error.path, "g.csv");
        EXPECT_EQ(st.error.line, c.line);
        EXPECT_EQ(st.error.field, c.field);
    }
    CsvTable t;
    // One byte over the limit is refused.
    EXPECT_FALSE(ParseCsvTable(std::string(kMaxCsvBytes + 1, 'a'), "g.csv", t));
}

TEST(CsvTable, HeaderCheckNamesTheExpectedHeader) {
    CsvTable t;
    ASSERT_TRUE(ParseCsvTable("層名,地層名\r\n", "g.csv", t));
    EXPECT_TRUE(ExpectCsvHeader(t, "g.csv", {"層名", "地層名"}));
    const Status st = ExpectCsvHeader(t, "g.csv", {"地層名", "γt", "γsat", "Fc", "D50"});
    // The column names are compared, not just their number, and the message carries the expected
    // header joined by commas.
    ASSERT_FALSE(st);
    EXPECT_NE(st.error.description.find("地層名,γt,γsat,Fc,D50"), std::string::npos);
    EXPECT_EQ(st.error.line, 1);
}

// What CsvField writes reads back as the same field.
TEST(CsvTable, WrittenFieldsReadBack) {
    const std::vector<std::string> fields = {"盛土", "砂礫,玉石", "A\"1", " lead", "trail\xE3\x80\x80", "二\r\n行", ""};
    std::string text = "h\r\n";
    for (const std::string& f : fields) text += CsvField(f) + "," + CsvField(f) + "\r\n";
    CsvTable t;
    ASSERT_TRUE(ParseCsvTable(text, "g.csv", t));
    // The empty field must stay last in the list: its dropped row would otherwise shift the
    // indexes compared below.
    ASSERT_EQ(t.rows.size(), fields.size() - 1);  // a row of empty fields is left out
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        SCOPED_TRACE(fields[i]);
        EXPECT_EQ(t.rows[i], (std::vector<std::string>{fields[i], fields[i]}));
    }
    // Quotes are added only where the field needs them.
    EXPECT_EQ(CsvField("盛土"), "盛土");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
}

TEST(CsvTable, ReadsAFile) {
    test::TempDir dir;
    test::writeBytes(dir.file("g.csv"), cp932("層名,地層名\r\n埋土,盛土\r\n"));
    CsvTable t;
    ASSERT_TRUE(ReadCsvTable(dir.file("g.csv"), t));
    EXPECT_EQ(t.rows, (Rows{{"埋土", "盛土"}}));
    EXPECT_FALSE(ReadCsvTable(dir.file("none.csv"), t));
}

}  // namespace
}  // namespace nchi
