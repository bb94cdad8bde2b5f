// The drawing surface on Qt's painter: the preview picture (a QImage), a
// printer (CUPS or PDF file) and an SVG file.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "render/draw_surface.h"

class QImage;
class QPrinter;
class QSvgGenerator;

namespace nchi {

// Dots of a page on paper: one dot is 1/600 inch.
inline constexpr int kPaperDotsPerInch = 600;
inline constexpr double kMmPerInch = 25.4;

// The printer's measurements as the figure and the preview use them: the
// printable area in millimetres and the whole sheet in twips (1440 per inch),
// both in the printer's current orientation.
QSizeF PrintableAreaMm(const QPrinter& printer);
QSizeF PaperSizeTwips(const QPrinter& printer);

class QtPainterSurface : public DrawSurface {
public:
    // The preview picture: its background is white (the caller creates the
    // image filled white; Cls restores it) and it keeps what is drawn on it
    // beyond the life of the surface; millimetres
    // follow the image's resolution (96 dpi when it has none); one dot is one
    // pixel. The image must outlive the surface.
    explicit QtPainterSurface(QImage& image);
    // A printer page (a CUPS printer or a PDF file): the drawable area is the
    // printable area of the page layout, one dot is 1/600 inch. Starts the
    // document; EndDoc (or the destructor) ends it.
    explicit QtPainterSurface(QPrinter& printer);
    // An SVG file of the given size; one dot is 1/600 inch. The file is
    // complete after EndDoc or the destructor.
    QtPainterSurface(const QString& svgPath, double widthMm, double heightMm);
    ~QtPainterSurface() override;
    QtPainterSurface(const QtPainterSurface&) = delete;
    QtPainterSurface& operator=(const QtPainterSurface&) = delete;

    // False when the target could not be opened for drawing, or after EndDoc.
    bool isActive() const { return painter_.isActive(); }

    double dotMm() const override { return dotMm_; }

protected:
    double widthMm() const override { return widthMm_; }
    double heightMm() const override { return heightMm_; }
    void drawLine(double x1, double y1, double x2, double y2, Color color, int widthDots, int style) override;
    void fillBox(double x1, double y1, double x2, double y2, Color color, int widthDots) override;
    void fillPolygon(const std::vector<double>& corners, Color fill, Color outline, int widthDots) override;
    void fillCircle(double x, double y, double radius, Color fill, Color outline, int widthDots) override;
    void drawText(double x, double y, const std::string& text, const std::string& font, double sizePt,
                  Color color) override;
    double measureWidth(const std::string& text, const std::string& font, double sizePt) override;
    double measureHeight(const std::string& text, const std::string& font, double sizePt) override;
    void clear() override;
    void endDocument() override;

private:
    enum class Target { Image, Printer, Svg };
    QPen penFor(Color color, int widthDots) const;
    // On a picture, a small filled shape drawn many times (the markers of
    // a plot) is drawn once, smoothed, and then copied to every place.
    struct Stamp {
        QImage picture;
        QPointF centre;  // of the shape in the picture
    };
    struct StampKey {
        std::vector<int> shape;  // the corners about the centre (1/64 pixel), or the radius
        Color fill, outline;
        int widthDots;
        auto operator<=>(const StampKey&) const = default;
    };
    const Stamp& stampOf(const StampKey& key, const std::function<void(QPainter&, QPointF)>& draw,
                         double extentPx);
    void stamp(const Stamp& s, QPointF at);

    Target target_;
    std::unique_ptr<QSvgGenerator> svg_;
    QPaintDevice* device_ = nullptr;
    QPainter painter_;
    double pxPerMm_ = 96.0 / 25.4;
    double widthMm_ = 0, heightMm_ = 0;
    double dotMm_ = 25.4 / 600.0;
    std::map<StampKey, Stamp> stamps_;
};

}  // namespace nchi
