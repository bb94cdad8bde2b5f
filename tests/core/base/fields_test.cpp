#include <gtest/gtest.h>

#include <vector>

#include "core/base/fields.h"
#include "core/base/number_format.h"

using namespace nchi;

TEST(FieldReader, QuotedFieldsRunAcrossCommasAndLineBreaks) {
    FieldReader in("  \"a, b\"  ,\"line1\r\nline2\",12.5\r\nplain text  ,\r\n,.5\r\n", "x");
    std::string s;
    float f = -1;
    ASSERT_TRUE(in.readText(s));
    EXPECT_EQ(s, "a, b");
    ASSERT_TRUE(in.readText(s));
    EXPECT_EQ(s, "line1\r\nline2");
    ASSERT_TRUE(in.readSingle(f));
    EXPECT_EQ(f, 12.5f);
    ASSERT_TRUE(in.readText(s));
    EXPECT_EQ(s, "plain text");
    ASSERT_TRUE(in.readText(s));  // empty field before the line end
    EXPECT_EQ(s, "");
    ASSERT_TRUE(in.readSingle(f));  // empty field is 0
    EXPECT_EQ(f, 0.0f);
    ASSERT_TRUE(in.readSingle(f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(in.readText(s));
    EXPECT_EQ(in.status().error.description, msg::kEndedEarly);
}

TEST(FieldReader, NumbersAreCheckedAndRounded) {
    FieldReader in("2.5,3.5,abc", "file.txt");
    int a = 0, b = 0, c = 7;
    ASSERT_TRUE(in.readInt(a));
    ASSERT_TRUE(in.readInt(b));
    EXPECT_EQ(a, 2);  // halves to even, like the integer conversion of the settings
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(in.readInt(c));
    EXPECT_EQ(c, 7);
    EXPECT_EQ(in.status().error.path, "file.txt");
    EXPECT_EQ(in.status().error.description, msg::kNotANumber);
    // the first failure sticks
    std::string s;
    EXPECT_FALSE(in.readText(s));

    FieldReader big("70000", "f");
    EXPECT_FALSE(big.readInt(a));
    // a single cannot hold these: the field is not a number, not an infinity
    for (const char* text : {"1E+39", "-1e999"}) {
        FieldReader huge(text, "f");
        float f = 7;
        EXPECT_FALSE(huge.readSingle(f)) << text;
        EXPECT_EQ(f, 7.0f);
        EXPECT_EQ(huge.status().error.description, msg::kNotANumber);
    }
}

// The rows of the N-value files are read a row of integers at a time: that
// reads every field as reading the fields one by one does.
TEST(FieldReader, ARowOfIntegersReadsAsItsFieldsOneByOne) {
    const char* rows[] = {
        "1,2,3\r\n4",       " 3 , 10\t,-0\r\n",  "32767,-32768,007", "32768,1,2",  "123456,1,2",
        "2.5,3.5,+4",       "1E1,\"7\",9",        ",,\r\n",           "5\r6\n7",    "1,2",
        "12a,1,2",          "1,\"x\",2",          "-,1,2",            "4\r\n\r\n,5,6",  "12,34,56,7",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        FieldReader together(row, "f"), oneByOne(row, "f");
        int a[3] = {-1, -1, -1}, b[3] = {-1, -1, -1};
        const bool ok = together.readInts(a, 3);
        bool okOne = true;
        for (int& v : b) okOne = okOne && oneByOne.readInt(v);
        EXPECT_EQ(ok, okOne);
        EXPECT_EQ(together.status().error.description, oneByOne.status().error.description);
        EXPECT_EQ(together.status().error.line, oneByOne.status().error.line);
        EXPECT_EQ(together.status().error.field, oneByOne.status().error.field);
        if (!ok) continue;
        EXPECT_EQ(std::vector<int>(a, a + 3), std::vector<int>(b, b + 3));
        // and the reading goes on from the same place
        EXPECT_EQ(together.atEnd(), oneByOne.atEnd());
        std::string restA, restB;
        EXPECT_EQ(together.readText(restA), oneByOne.readText(restB));
        EXPECT_EQ(restA, restB);
    }
}

// Depths are read in place when they are plain: the same single as the
// general reading of the field, and the reading goes on after it.
TEST(FieldReader, ANumberReadsAsItsFieldIsConverted) {
    const char* fields[] = {"1.15",  "0.5", "12345678901234.5", "1234567890123456", ".5",   "5.", "007.250",
                            "-1.5",  " 2.5", "2.5 ",            "1E2",              "3.4028234E38"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        for (const char* after : {",7", "\r\n7", "\n7"}) {
            const std::string text = std::string(field) + after;  // the reader keeps a view of it
            FieldReader in(text, "f");
            float v = 0;
            int next = 0;
            ASSERT_TRUE(in.readSingle(v));
            EXPECT_EQ(v, static_cast<float>(*parseNumber(field)));
            ASSERT_TRUE(in.readInt(next));
            EXPECT_EQ(next, 7);
            EXPECT_TRUE(in.atEnd());
        }
    }
    for (const char* bad : {"1.2.3,7", "1.5x,7", ".,7"}) {
        FieldReader in(bad, "f");
        float v = 0;
        EXPECT_FALSE(in.readSingle(v)) << bad;
    }
}

// A field that is no number is reported at the line and field where it
// starts, counted as the reading separates the fields.
TEST(FieldReader, AFieldThatIsNoNumberIsReportedWhereItStarts) {
    const struct {
        const char* name;
        const char* text;
        bool head;   // the first line is read whole first
        int before;  // fields read as text before the one read as a number
        int line, field;
    } cases[] = {
        // "1" | "" | "  " | "" ,"x": each empty line is a field of its own
        {"blank lines", "1\r\n\r\n  \r\n,x", false, 4, 4, 2},
        // the quote in the head line opens no text
        {"after a head line", "HEAD,\"x\r\n1,y", true, 1, 2, 2},
        {"blanks around fields", "\"a,b\" , 7 ,z", false, 2, 1, 3},
        {"a quoted text ended by the end of a line", "\"a\"b,c\r\nd", false, 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldReader in(c.text, "f");
        if (c.head) in.readLine();
        std::string s;
        for (int i = 0; i < c.before; ++i) ASSERT_TRUE(in.readText(s));
        float v = 0;
        EXPECT_FALSE(in.readSingle(v));
        EXPECT_EQ(in.status().error.kind, ErrorKind::NotANumber);
        EXPECT_EQ(in.status().error.line, c.line);
        EXPECT_EQ(in.status().error.field, c.field);
    }
}

TEST(FieldReader, BlankLinesAndEndOfFileMarkAtTheEnd) {
    FieldReader in("1\r\n\r\n  \r\n,2\r\n \x1a", "f");
    float a = 0, b = 0, c = 0;
    ASSERT_TRUE(in.readSingle(a));
    ASSERT_FALSE(in.atEnd());
    ASSERT_TRUE(in.readSingle(b));  // the empty lines are empty fields
    ASSERT_TRUE(in.readSingle(b));
    ASSERT_TRUE(in.readSingle(b));
    EXPECT_EQ(b, 0.0f);
    ASSERT_TRUE(in.readSingle(c));
    EXPECT_EQ(c, 2.0f);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(FieldReader(" \r\n\t", "f").atEnd());
    EXPECT_TRUE(FieldReader("", "f").atEnd());
}

TEST(FieldReader, UnterminatedQuoteEndsAtTheEnd) {
    FieldReader in("\"abc,def", "f");
    std::string s;
    ASSERT_TRUE(in.readText(s));
    EXPECT_EQ(s, "abc,def");
    EXPECT_TRUE(in.atEnd());
}

TEST(FieldWriter, WritesQuotedTextsBareNumbersAndCrLf) {
    FieldWriter w;
    w.text("No.1, A").number(123.45f).integer(50).endLine().raw("SPT001").endLine();
    EXPECT_EQ(w.str(), "\"No.1, A\",123.45,50\r\nSPT001\r\n");
    EXPECT_TRUE(w.valid());
    w.text("say \"hi\"");
    EXPECT_FALSE(w.valid());
}
