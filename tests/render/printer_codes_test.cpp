/*
 * Checks the lookups between numeric paper, orientation and bin codes and Qt's page sizes,
 * orientations and paper sources, including what unknown input gives.
 */
#include <gtest/gtest.h>

#include "render/printer_codes.h"

using namespace nchi;

TEST(PrinterCodes, PaperSizesByCodeNameAndQtSize) {
    // QPageSize::B5 is the ISO size and has no code here, hence 0, while JisB5 gives 13.
    struct Case {
        QPageSize::PageSizeId id;
        int code;
    } cases[] = {{QPageSize::A4, 9}, {QPageSize::A3, 8}, {QPageSize::Letter, 1}, {QPageSize::Legal, 5},
                 {QPageSize::B4, 12}, {QPageSize::JisB5, 13}, {QPageSize::A5, 11}, {QPageSize::B5, 0}};
    for (const auto& c : cases) EXPECT_EQ(PaperCodeOf(QPageSize(c.id)), c.code) << c.id;
    EXPECT_EQ(PaperByCode(12).width, 250);
    // An unknown code falls back to A4, an unknown name gives null.
    EXPECT_STREQ(PaperByCode(999).name, "A4");
    ASSERT_NE(PaperByName("letter"), nullptr);
    EXPECT_EQ(PaperByName("letter")->code, 1);
    EXPECT_EQ(PaperByName("A9"), nullptr);
    EXPECT_EQ(PageSizeOf(PaperByCode(8)).size(QPageSize::Millimeter), QSizeF(297, 420));
    EXPECT_EQ(OrientationCodeOf(QPageLayout::Landscape), 2);
    EXPECT_EQ(OrientationCodeOf(QPageLayout::Portrait), 1);
    EXPECT_EQ(PaperBinCodeOf(QPrinter::Auto), 7);
    EXPECT_EQ(PaperBinCodeOf(QPrinter::Cassette), 14);
}
