/*
 * Draws lines, shapes and text given in millimetres on a picture, a printer page or an SVG file
 * through one QPainter. Each constructor works out the scale pxPerMm_ and the line-width unit
 * dotMm_ for its target, then starts the painter; the drawing calls multiply by that scale and do
 * nothing when the painter is not active. On pictures, small markers are rendered once, kept in
 * stamps_ and copied to each place they are needed. For a printer or SVG, endDocument or the
 * destructor finishes the output.
 */
#include "render/qt_surface.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "core/base/cp932.h"
#include "render/fonts.h"

namespace nchi {

namespace {


// The colour holds red in its lowest byte, then green, then blue: 0x0000FF is pure red. Higher
// bits are ignored and the result is opaque.
QColor qcolor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

QSizeF PrintableAreaMm(const QPrinter& printer) {
    return printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
}

QSizeF PaperSizeTwips(const QPrinter& printer) {
    const QRectF full = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // There are 1440 twips to the inch, so the 210 mm width of an A4 sheet becomes about 11906.
    // This is the whole sheet, margins included.
    return full.size() * (1440.0 / kMmPerInch);
}

QtPainterSurface::QtPainterSurface(QImage& image) : target_(Target::Image), device_(&image) {
    // The scale below is derived from the picture's density, so a missing one is first set to 96
    // dpi: 96 / 0.0254 rounds to 3780 dots per metre, or 3.78 pixels per mm. If either axis lacks
    // a density, both are replaced.
    if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0) {
        const int dpm = static_cast<int>(std::lround(96.0 / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    pxPerMm_ = image.dotsPerMeterX() / 1000.0;
    widthMm_ = image.width() / pxPerMm_;
    heightMm_ = image.height() / pxPerMm_;
    // One dot is one pixel here, so line widths on a picture count pixels.
    dotMm_ = 1.0 / pxPerMm_;
    if (!image.isNull() && painter_.begin(&image)) painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QtPainterSurface::QtPainterSurface(QPrinter& printer) : target_(Target::Printer), device_(&printer) {
    // Puts the origin at the corner of the printable area and makes paintRect leave out the
    // margins. It has to come before the area is read and the painter starts.
    printer.setFullPage(false);
    pxPerMm_ = printer.resolution() / kMmPerInch;
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    widthMm_ = area.width();
    heightMm_ = area.height();
    // Line widths count dots of a fixed size, not the printer's own, so a line is equally thick on
    // paper at 300 and at 1200 dpi.
    dotMm_ = kMmPerInch / kPaperDotsPerInch;
    if (painter_.begin(&printer)) {
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
}

QtPainterSurface::QtPainterSurface(const QString& svgPath, double widthMm, double heightMm)
    : target_(Target::Svg), svg_(std::make_unique<QSvgGenerator>()) {
    pxPerMm_ = kPaperDotsPerInch / kMmPerInch;
    widthMm_ = widthMm;
    heightMm_ = heightMm;
    dotMm_ = kMmPerInch / kPaperDotsPerInch;
    const QSize size(static_cast<int>(std::lround(widthMm * pxPerMm_)),
                     static_cast<int>(std::lround(heightMm * pxPerMm_)));
    // The generator takes its file, resolution and size only before painting begins. With the view
    // box equal to the size, one SVG unit is one paper dot, so a line of width 2 is 2 units wide.
    svg_->setFileName(svgPath);
    svg_->setResolution(kPaperDotsPerInch);
    svg_->setSize(size);
    svg_->setViewBox(QRect(QPoint(0, 0), size));
    device_ = svg_.get();
    if (painter_.begin(svg_.get())) painter_.setRenderHint(QPainter::Antialiasing, true);
}

QtPainterSurface::~QtPainterSurface() {
    // Ends the painting while svg_ still exists, since members are destroyed only after this body.
    // An image or printer passed in is not owned and must outlive the surface.
    if (painter_.isActive()) painter_.end();
}

QPen QtPainterSurface::penFor(Color color, int widthDots) const {
    QPen pen(qcolor(color));
    // Converts dots to millimetres and then to device pixels. A width of 0 or less counts as one
    // dot, because Qt would treat 0 as a one-pixel line at any resolution.
    pen.setWidthF(std::max(1, widthDots) * dotMm_ * pxPerMm_);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void QtPainterSurface::drawLine(double x1, double y1, double x2, double y2, Color color, int widthDots, int style) {
    if (!painter_.isActive()) return;
    QPen pen = penFor(color, widthDots);
    if (style == kDashedLine) {
        // dashes of 2 mm with gaps of 1 mm, whatever the line's width
        const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
        // Qt measures dash patterns in pen widths, hence the division: at 4 pixels per mm and a
        // 2-pixel pen the pattern is {4, 2}, giving 8 and 4 pixels. Flat caps are needed because
        // square ones would lengthen each dash into its gap.
        pen.setDashPattern({2.0 * pxPerMm_ / width, 1.0 * pxPerMm_ / width});
        pen.setCapStyle(Qt::FlatCap);
    }
    painter_.setPen(pen);
    painter_.drawLine(QPointF(x1 * pxPerMm_, y1 * pxPerMm_), QPointF(x2 * pxPerMm_, y2 * pxPerMm_));
}

// Shapes of at most this many pixels across are stamped on pictures.
constexpr double kLargestStampPx = 64;

// Returns the cached picture for the key, calling draw only the first time. Whatever changes the
// look of a shape must therefore be part of the key.
const QtPainterSurface::Stamp& QtPainterSurface::stampOf(const StampKey& key,
                                                          const std::function<void(QPainter&, QPointF)>& draw,
                                                          double extentPx) {
    const auto found = stamps_.find(key);
    if (found != stamps_.end()) return found->second;
    const double pen = std::max(1, key.widthDots) * dotMm_ * pxPerMm_;
    // Leaves a border for smoothed edges: an extent of 10 with a pen of 1 gives a side of 14 and a
    // centre at 7, so 1.5 pixels stay free on each side.
    const int side = static_cast<int>(std::ceil(extentPx + pen)) + 3;
    Stamp s{QImage(side, side, QImage::Format_ARGB32_Premultiplied), QPointF(side / 2.0, side / 2.0)};
    s.picture.fill(Qt::transparent);
    QPainter p(&s.picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(penFor(key.outline, key.widthDots));
    p.setBrush(qcolor(key.fill));
    draw(p, s.centre);
    p.end();
    return stamps_.emplace(key, std::move(s)).first->second;
}

void QtPainterSurface::stamp(const Stamp& s, QPointF at) {
    // to the nearest whole pixel: a shift of at most half a pixel
    const QPointF corner = at - s.centre;
    // With a centre of 7, a marker at 20.3 has its corner at 13.3 and is copied to pixel 13.
    painter_.drawImage(QPoint(static_cast<int>(std::lround(corner.x())), static_cast<int>(std::lround(corner.y()))),
                       s.picture);
}

void QtPainterSurface::fillPolygon(const std::vector<double>& corners, Color fill, Color outline, int widthDots) {
    if (!painter_.isActive()) return;
    if (target_ == Target::Image && corners.size() >= 6) {
        // the shape about the centre of its corners
        const size_t n = corners.size() / 2;
        double cx = 0, cy = 0, reach = 0;
        for (size_t i = 0; i < n; ++i) {
            cx += corners[2 * i] * pxPerMm_;
            cy += corners[2 * i + 1] * pxPerMm_;
        }
        cx /= static_cast<double>(n);
        cy /= static_cast<double>(n);
        StampKey key{{}, fill, outline, widthDots};
        QPolygonF shape;
        for (size_t i = 0; i < n; ++i) {
            const double dx = corners[2 * i] * pxPerMm_ - cx, dy = corners[2 * i + 1] * pxPerMm_ - cy;
            reach = std::max({reach, std::fabs(dx), std::fabs(dy)});
            // Offsets from the centre in 1/64 pixel make the key independent of position and of
            // tiny rounding differences: 3.5 pixels becomes 224. Equal markers across the page
            // thus share one stamp.
            key.shape.push_back(static_cast<int>(std::lround(dx * 64)));
            key.shape.push_back(static_cast<int>(std::lround(dy * 64)));
            shape << QPointF(dx, dy);
        }
        if (2 * reach <= kLargestStampPx) {
            // The mean of the corners need not be the middle of the shape, so twice the farthest
            // offset is used as the extent to cover both sides.
            const Stamp& s = stampOf(key, [&](QPainter& p, QPointF c) { p.drawPolygon(shape.translated(c)); }, 2 * reach);
            stamp(s, QPointF(cx, cy));
            return;
        }
    }
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(corners.size() / 2));
    // Coordinates come as x, y pairs; an unpaired last value is ignored.
    for (size_t i = 0; i + 1 < corners.size(); i += 2)
        polygon << QPointF(corners[i] * pxPerMm_, corners[i + 1] * pxPerMm_);
    // markers are smoothed also on the preview picture, whose lines are not
    const bool smooth = painter_.testRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(penFor(outline, widthDots));
    painter_.setBrush(qcolor(fill));
    painter_.drawPolygon(polygon);
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
}

void QtPainterSurface::fillCircle(double x, double y, double radius, Color fill, Color outline, int widthDots) {
    if (!painter_.isActive()) return;
    const double r = radius * pxPerMm_;
    if (target_ == Target::Image && 2 * r <= kLargestStampPx) {
        // A circle's key holds a single number, its radius, and a polygon's at least six, so the
        // two cannot share a stamp.
        const StampKey key{{static_cast<int>(std::lround(r * 64))}, fill, outline, widthDots};
        const Stamp& s = stampOf(key, [&](QPainter& p, QPointF c) { p.drawEllipse(c, r, r); }, 2 * r);
        stamp(s, QPointF(x * pxPerMm_, y * pxPerMm_));
        return;
    }
    const bool smooth = painter_.testRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(penFor(outline, widthDots));
    painter_.setBrush(qcolor(fill));
    painter_.drawEllipse(QPointF(x * pxPerMm_, y * pxPerMm_), radius * pxPerMm_, radius * pxPerMm_);
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
}

void QtPainterSurface::fillBox(double x1, double y1, double x2, double y2, Color color, int widthDots) {
    if (!painter_.isActive()) return;
    // The corners may come in any order; normalizing makes width and height non-negative for the
    // test below.
    const QRectF r = QRectF(QPointF(x1 * pxPerMm_, y1 * pxPerMm_), QPointF(x2 * pxPerMm_, y2 * pxPerMm_))
                         .normalized();
    painter_.setPen(penFor(color, widthDots));
    if (r.height() <= 0 || r.width() <= 0) {
        // a box without area still leaves its outline
        painter_.drawLine(r.topLeft(), r.bottomRight());
        return;
    }
    painter_.setBrush(qcolor(color));
    painter_.drawRect(r);
    painter_.setBrush(Qt::NoBrush);
}

void QtPainterSurface::drawText(double x, double y, const std::string& text, const std::string& font,
                                double sizePt, Color color) {
    if (!painter_.isActive() || !drawableSize(sizePt) || text.empty()) return;
    const QFont f = fontFor(font, sizePt);
    painter_.setFont(f);
    painter_.setPen(qcolor(color));
    const QString s = QString::fromStdString(standardText(text));  // the characters as the user reads them
    const double px = x * pxPerMm_, py = y * pxPerMm_;
    if (!isVerticalFace(font)) {
        const double ascent = measureText(text, font, sizePt).ascent * pxPerMm_;
        // Qt places text by its baseline while y is the top of the text, so the ascent, measured
        // in millimetres, is added after scaling.
        painter_.drawText(QPointF(px, py + ascent), s);
        return;
    }
    // Each character turned a quarter turn anticlockwise; the characters
    // follow one another to the right, each taking one line height.
    const QFontMetricsF fm(f, device_);
    double left = px;
    // Going by code points keeps a character made of two UTF-16 units whole.
    for (char32_t c : s.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        const double advance = fm.horizontalAdvance(ch);
        painter_.save();
        // After the turn, text runs upwards from this point and its line height extends to the
        // right. With py at 100 and an advance of 12, the character starts at 112 and ends at 100,
        // so its upper end meets the requested y.
        painter_.translate(left, py + advance);
        painter_.rotate(-90);
        painter_.drawText(QPointF(0, fm.ascent()), ch);
        painter_.restore();
        left += fm.height();
    }
}

double QtPainterSurface::measureWidth(const std::string& text, const std::string& font, double sizePt) {
    return measureText(text, font, sizePt).width;
}

double QtPainterSurface::measureHeight(const std::string& text, const std::string& font, double sizePt) {
    return measureText(text, font, sizePt).height;
}

void QtPainterSurface::clear() {
    if (target_ != Target::Image || !painter_.isActive()) return;
    painter_.save();
    // Overwrites the old pixels instead of blending with them; the extra pixel in the size covers
    // rounding at the right and bottom edges.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRectF(0, 0, widthMm_ * pxPerMm_ + 1, heightMm_ * pxPerMm_ + 1), Qt::white);
    painter_.restore();
}

void QtPainterSurface::endDocument() {
    if (target_ == Target::Image) return;
    // Completes the print job or SVG file; later drawing calls are ignored and the destructor has
    // nothing left to end. A picture stays open for more drawing.
    if (painter_.isActive()) painter_.end();
}

}  // namespace nchi
