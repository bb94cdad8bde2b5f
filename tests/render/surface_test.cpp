/*
 * Checks drawing through the surface interface, first on a recording surface that keeps primitives
 * in millimetres, then on the Qt painter surface for images, PDF and SVG. The recording tests
 * cover units, origin, pen, fonts and text measuring without looking at pixels. The image tests
 * draw on a white bitmap and judge the result by the bounding box of what is no longer white. The
 * file tests call EndDoc before they read the file back. Several checks depend on the fonts
 * installed on the machine.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "render/fonts.h"
#include "render/qt_surface.h"
#include "render/recording_surface.h"

using namespace nchi;

namespace {
constexpr double kTol = 0.01;
// A twip is 1/1440 inch, about 0.0176 mm.
constexpr double kTwipMm = 25.4 / 1440.0;
}  // namespace

// Primitives are stored in millimetres from the top left corner when they are drawn, so later
// changes of unit or origin do not move them. All three lines are therefore compared in
// millimetres at the end, whatever unit they were drawn in.
TEST(RecordingSurface, UnitsAndOriginMapToMillimetresFromTopLeft) {
    RecordingSurface s(200, 287);
    EXPECT_NEAR(s.ScaleWidth(), 200, kTol);
    EXPECT_NEAR(s.ScaleHeight(), 287, kTol);

    s.ScaleLeft = -30;  // x = 0 lies 30 mm right of the left edge
    s.ScaleTop = -100;
    // A stored coordinate is the drawn one minus the origin: x runs from 0 + 30 = 30 to 10 + 30 =
    // 40, y from 0 + 100 = 100 to -50 + 100 = 50.
    s.Line(0, 0, 10, -50);
    s.SetScaleMode(kScaleTwips);  // resets the origin
    EXPECT_EQ(s.ScaleLeft, 0);
    EXPECT_EQ(s.ScaleTop, 0);
    EXPECT_NEAR(s.ScaleWidth(), 200 / kTwipMm, 0.1);
    s.Line(1440, 720, 2880, 720);
    s.ScaleLeft = 1440;  // one inch of the drawing lies left of the edge
    // With the origin at 1440 twips the line starts at the left edge, (1440 - 1440) = 0, and ends
    // one inch in, at 25.4 mm.
    s.Line(1440, 0, 2880, 0);
    s.SetScaleMode(kScaleMillimetres);
    EXPECT_EQ(s.ScaleLeft, 0);

    ASSERT_EQ(s.primitives.size(), 3u);
    const Primitive& a = s.primitives[0];
    EXPECT_NEAR(a.x1, 30, kTol);
    EXPECT_NEAR(a.y1, 100, kTol);
    EXPECT_NEAR(a.x2, 40, kTol);
    EXPECT_NEAR(a.y2, 50, kTol);
    const Primitive& b = s.primitives[1];
    EXPECT_NEAR(b.x1, 25.4, kTol);
    EXPECT_NEAR(b.x2, 50.8, kTol);
    EXPECT_NEAR(b.y1, 12.7, kTol);
    const Primitive& c = s.primitives[2];
    EXPECT_NEAR(c.x1, 0, kTol);
    EXPECT_NEAR(c.x2, 25.4, kTol);
}

TEST(RecordingSurface, KeepsPenFontAndColourOfEachPrimitive) {
    RecordingSurface s(100, 100);
    s.DrawWidth = 3;
    s.ForeColor = rgb(10, 20, 30);
    s.Line(0, 0, 1, 1);
    s.DrawWidth = 0;  // never thinner than one dot
    s.Line(0, 0, 1, 1);
    s.DrawWidth = 2;
    // The box takes the colour passed to it and not ForeColor, which is still rgb(10, 20, 30), but
    // it does keep the current DrawWidth of 2.
    s.FilledBox(5, 7, 9, 7, rgb(255, 0, 0));  // zero height: still recorded
    s.FontName = "ＭＳ ゴシック";
    s.FontSize = 12.5f;
    s.CurrentX = 3;
    s.CurrentY = 4;
    s.PrintText("地層");

    ASSERT_EQ(s.primitives.size(), 4u);
    EXPECT_EQ(s.primitives[0].widthDots, 3);
    EXPECT_EQ(s.primitives[0].color, rgb(10, 20, 30));
    EXPECT_EQ(s.primitives[1].widthDots, 1);
    const Primitive& box = s.primitives[2];
    EXPECT_EQ(box.kind, PrimitiveKind::Box);
    EXPECT_EQ(box.color, rgb(255, 0, 0));
    EXPECT_EQ(box.widthDots, 2);
    EXPECT_NEAR(box.y1, 7, kTol);
    EXPECT_NEAR(box.y2, 7, kTol);
    const Primitive& t = s.primitives[3];
    EXPECT_EQ(t.kind, PrimitiveKind::Text);
    EXPECT_EQ(t.text, "地層");
    EXPECT_EQ(t.font, "ＭＳ ゴシック");
    EXPECT_NEAR(t.sizePt, 12.5, 1e-6);
    EXPECT_NEAR(t.x1, 3, kTol);
    EXPECT_NEAR(t.y1, 4, kTol);
    // A text's x2 is its start plus the measured width, so the recorded extent and TextWidth have
    // to agree.
    EXPECT_NEAR(t.x2 - t.x1, s.TextWidth("地層"), kTol);
}

TEST(RecordingSurface, MeasuresTextsThroughTheFonts) {
    RecordingSurface s(100, 100);
    s.FontName = "ＭＳ ゴシック";
    s.FontSize = 10;
    // A full-width character of a fixed-pitch face is one em wide: 10 pt.
    EXPECT_NEAR(s.TextWidth("Ｎ"), 10 * 25.4 / 72, 0.05);
    EXPECT_NEAR(s.TextWidth("ＮＮ"), 2 * s.TextWidth("Ｎ"), kTol);
    const float h10 = s.TextHeight("Ｎ");
    EXPECT_GT(h10, 3.0f);
    s.FontSize = 20;
    EXPECT_NEAR(s.TextHeight("Ｎ"), 2 * h10, 0.05);
    s.SetScaleMode(kScaleTwips);
    // Widths come back in the current unit: 20 pt is 400 twips, which the factor turns back into
    // 7.06 mm.
    EXPECT_NEAR(s.TextWidth("Ｎ") * kTwipMm, 20 * 25.4 / 72, 0.05);
    s.SetScaleMode(kScaleMillimetres);
    // The proportional face is narrower for Latin letters.
    s.FontName = "ＭＳ Ｐゴシック";
    EXPECT_LT(s.TextWidth("i"), s.TextWidth("W"));
    // Sizes of zero or less measure nothing and draw without failing.
    s.FontSize = 0;
    EXPECT_EQ(s.TextWidth("Ｎ"), 0);
    s.FontSize = -3;
    EXPECT_EQ(s.TextHeight("Ｎ"), 0);
    s.PrintText("Ｎ");
    // The text is still recorded although its size is negative; only its measure is zero.
    EXPECT_EQ(s.primitives.size(), 1u);
}

TEST(RecordingSurface, LeavesOutPrimitivesWithNonFiniteCoordinates) {
    RecordingSurface s(100, 100);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    s.Line(nan, 0, 1, 1);
    s.FilledBox(0, inf, 1, 1, kBlack);
    s.CurrentX = nan;
    s.PrintText("x");
    // A non-finite origin spoils finite coordinates too, so the check has to look at the mapped
    // values and not just at the arguments.
    s.ScaleLeft = nan;
    s.Line(0, 0, 1, 1);
    EXPECT_TRUE(s.primitives.empty());
    s.Cls();
    EXPECT_EQ(s.clearCount, 1);
}

TEST(Fonts, FaceNamesMapToInstalledFonts) {
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {{"ＭＳ 明朝", "IPAMincho"},         {"ＭＳ Ｐ明朝", "IPAPMincho"},
                 {"ＭＳ ゴシック", "IPAGothic"},      {"ＭＳ Ｐゴシック", "IPAPGothic"},
                 {"@ＭＳ ゴシック", "IPAGothic"},     {"Times New Roman", "Liberation Serif"}};
    for (const Case& c : cases) {
        const QFont f = fontFor(c.face, 9.5);
        EXPECT_EQ(f.family().toStdString(), c.family) << c.face;
        EXPECT_NEAR(f.pointSizeF(), 9.5, 1e-6) << c.face;
        // QFont::family() returns the name asked for even when no such font exists; QFontInfo
        // tells which font Qt really picked, so this is the check that fails on a machine without
        // the font.
        EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family) << c.face << ": font not installed";
    }
    EXPECT_TRUE(isVerticalFace("@ＭＳ ゴシック"));
    EXPECT_FALSE(isVerticalFace("ＭＳ ゴシック"));
}

namespace {

// Bounding box of the pixels that are not white.
QRect inkBox(const QImage& img) {
    // Left and top start beyond the far edge and right and bottom at -1, so the first inked pixel
    // sets all four. If r is still negative at the end there was no ink, and the null rectangle
    // tells callers so.
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

QImage whiteImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

}  // namespace

TEST(QtPainterSurface, ImageIsMeasuredAtItsResolutionAndZeroHeightBoxLeavesALine) {
    // At 96 dpi Qt stores 3780 dots per metre, and 378 / 3780 m is exactly 100 mm.
    QImage img = whiteImage(378, 200);  // 100 mm wide at 96 dpi
    {
        // The inner scope destroys the surface before the pixels are read, and Qt allows only one
        // active painter on an image, so the second surface below needs the first one gone.
        QtPainterSurface s(img);
        ASSERT_TRUE(s.isActive());
        EXPECT_NEAR(s.ScaleWidth(), 100.0, 0.01);
        EXPECT_NEAR(s.dotMm(), 25.4 / 96, 1e-4);  // whole dots per metre
        s.FilledBox(10, 20, 50, 20, rgb(255, 0, 0));
    }
    const QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.height(), 2);
    // 10 mm is pixel 37.8 and 50 mm is pixel 189; the tolerance leaves room for the pen and for
    // rounding.
    EXPECT_NEAR(ink.left(), 10 * 96 / 25.4, 1.5);
    EXPECT_NEAR(ink.right(), 50 * 96 / 25.4, 1.5);
    EXPECT_EQ(QColor(img.pixel(ink.center())), QColor(255, 0, 0));

    {
        QtPainterSurface s(img);
        s.Cls();
    }
    EXPECT_TRUE(inkBox(img).isNull());
}

TEST(QtPainterSurface, LineFromEdgeToEdgeSpansTheImageAndDotsArePixels) {
    QImage img = whiteImage(378, 100);
    {
        QtPainterSurface s(img);
        s.DrawWidth = 3;
        s.ScaleLeft = -30;  // origin 30 mm from the left edge
        // In shifted coordinates the image reaches from -30 to 100 - 30 = 70 mm, so the ink must
        // run from pixel 0 to 377, the last column.
        s.Line(-30, 10, s.ScaleWidth() - 30, 10);
    }
    const QRect ink = inkBox(img);
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 377);
    EXPECT_EQ(ink.height(), 3);
}

TEST(QtPainterSurface, VerticalFaceTurnsCharactersAnticlockwise) {
    auto drawOne = [](const std::string& face) {
        QImage img = whiteImage(200, 200);
        QtPainterSurface s(img);
        s.FontName = face;
        s.FontSize = 40;
        s.CurrentX = 5;
        s.CurrentY = 5;
        s.PrintText("一");  // one horizontal stroke
        return inkBox(img);
    };
    const QRect flat = drawOne("ＭＳ ゴシック");
    const QRect turned = drawOne("@ＭＳ ゴシック");
    ASSERT_FALSE(flat.isNull());
    ASSERT_FALSE(turned.isNull());
    // The single stroke is much wider than high when upright and much higher than wide when
    // turned, so the proportions of the ink box show the rotation.
    EXPECT_GT(flat.width(), 3 * flat.height());
    EXPECT_GT(turned.height(), 3 * turned.width());
    // Turning must not scale the glyph: the stroke keeps its length to within 3 pixels.
    EXPECT_NEAR(turned.height(), flat.width(), 3);
    // the turned character keeps its cell below and right of the cursor
    EXPECT_GE(turned.top(), static_cast<int>(5 * 96 / 25.4));
    EXPECT_GE(turned.left(), static_cast<int>(5 * 96 / 25.4));
}

TEST(QtPainterSurface, PdfPrinterUsesThePrintableAreaAndEndDocFinishesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    // Format, file name and layout are set before the surface is made, because QPrinter does not
    // accept a new format or file name while it is printing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
    // The printable area is A4 less 5 mm on each side, 210 - 10 by 297 - 10, while the paper size
    // below is the whole sheet, about 11906 by 16838 twips.
    EXPECT_NEAR(PrintableAreaMm(printer).width(), 200, 0.05);
    EXPECT_NEAR(PrintableAreaMm(printer).height(), 287, 0.05);
    EXPECT_NEAR(PaperSizeTwips(printer).width(), 210 / 25.4 * 1440, 2);
    EXPECT_NEAR(PaperSizeTwips(printer).height(), 297 / 25.4 * 1440, 2);
    QtPainterSurface s(printer);
    ASSERT_TRUE(s.isActive());
    EXPECT_NEAR(s.ScaleWidth(), 200, 0.05);
    EXPECT_NEAR(s.ScaleHeight(), 287, 0.05);
    EXPECT_NEAR(s.dotMm(), 25.4 / 600, 1e-9);
    s.Line(0, 0, 100, 100);
    s.FontName = "ＭＳ 明朝";
    s.CurrentX = 10;
    s.CurrentY = 10;
    s.PrintText("Ｎ値分布図");
    s.EndDoc();
    EXPECT_FALSE(s.isActive());
    s.Line(0, 0, 1, 1);  // after the end: ignored
    // The surface is still in scope here, so the file must be complete through EndDoc alone and
    // not through the destructor.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST(QtPainterSurface, SvgFileHoldsTheDrawingAfterEndDoc) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("page.svg");
    QtPainterSurface s(path, 200, 287);
    ASSERT_TRUE(s.isActive());
    EXPECT_NEAR(s.ScaleWidth(), 200, kTol);
    s.DrawWidth = 2;
    s.Line(10, 10, 100, 10);
    s.FilledBox(10, 20, 60, 40, rgb(0, 0, 255));
    s.EndDoc();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    EXPECT_TRUE(svg.contains("<svg"));
    // The width attribute must carry the unit mm, so that the drawing keeps its real size when it
    // is opened elsewhere.
    const QRegularExpressionMatch m = QRegularExpression("width=\"([0-9.]+)mm\"").match(QString::fromUtf8(svg));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 200, 0.05);
    EXPECT_TRUE(svg.contains("#0000ff"));
}
