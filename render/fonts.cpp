#include "render/fonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QString>
#include <cmath>
#include <map>
#include <string_view>

#include "core/base/cp932.h"

namespace nchi {

namespace {

std::string_view baseFace(const std::string& name) {
    std::string_view n(name);
    if (!n.empty() && n.front() == '@') n.remove_prefix(1);
    return n;
}

// The Windows faces of the settings and the installed fonts drawn for them.
struct FontStandIn {
    const char* face;
    const char* family;
};
constexpr FontStandIn kFontStandIns[] = {
    {"ＭＳ 明朝", "IPAMincho"},         {"ＭＳ Ｐ明朝", "IPAPMincho"},           {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"Times New Roman", "Liberation Serif"},
};

const QPaintDevice& referenceDevice() {
    // 600 dpi in Qt's unit: 600 / 0.0254 = 23622.05, rounded to 23622 dots per metre. The image is
    // built once and only lends its resolution to the metrics.
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(std::lround(600.0 / 0.0254));
        img.setDotsPerMeterX(dotsPerMetre);
        img.setDotsPerMeterY(dotsPerMetre);
        return img;
    }();
    return image;
}

}  // namespace

bool isVerticalFace(const std::string& name) { return !name.empty() && name.front() == '@'; }

void InstallFontSubstitutions() {
    for (const FontStandIn& f : kFontStandIns)
        QFont::insertSubstitution(QString::fromUtf8(f.face), QString::fromUtf8(f.family));
}

bool drawableSize(double sizePt) { return std::isfinite(sizePt) && sizePt > 0; }

QFont fontFor(const std::string& name, double sizePt) {
    const std::string_view face = baseFace(name);
    QString family = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    for (const FontStandIn& f : kFontStandIns)
        if (face == f.face) family = QString::fromUtf8(f.family);
    QFont font(family);
    // Qt rejects point sizes of 0 or less, so for those the font keeps its default size.
    if (drawableSize(sizePt)) font.setPointSizeF(sizePt);
    // Hinting and kerning would make advances depend on the size and on neighbouring characters;
    // the scaling in measureText relies on neither being in play.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

namespace {

// Metrics of a face at a large size on a fine grid: text extents then scale
// in proportion to the size, without the rounding of small sizes.
constexpr double kReferencePt = 1000.0;

// Filled on the user-interface thread, emptied when the application object
// goes (fonts must not outlive it).
std::map<std::string, QFontMetricsF>& metricsCache() {
    static std::map<std::string, QFontMetricsF> cache;
    return cache;
}

const QFontMetricsF& referenceMetrics(const std::string& face) {
    auto& cache = metricsCache();
    // The cache is empty at the first use and again after an application object has gone, so the
    // clean-up is registered once for each filling.
    if (cache.empty()) qAddPostRoutine([] { metricsCache().clear(); });
    auto it = cache.find(face);
    if (it == cache.end()) it = cache.emplace(face, QFontMetricsF(fontFor(face, kReferencePt), &referenceDevice())).first;
    // The reference stays good while other faces are added, because std::map does not move its
    // elements.
    return it->second;
}

}  // namespace

TextExtentMm measureText(const std::string& text, const std::string& face, double sizePt) {
    TextExtentMm e;
    if (!drawableSize(sizePt)) return e;
    const QPaintDevice& dev = referenceDevice();
    const double dpi = dev.logicalDpiY() > 0 ? dev.logicalDpiY() : 96.0;
    const QFontMetricsF& fm = referenceMetrics(face);
    // At 600 dpi a 10 pt text gets 25.4 / 600 × 0.01 = 0.000423 mm per pixel; an em of 8333 pixels
    // at 1000 pt then measures 3.53 mm, which is 10 pt.
    const double mmPerPx = 25.4 / dpi * (sizePt / kReferencePt);
    const QString s = QString::fromStdString(standardText(text));  // measured as drawn
    if (isVerticalFace(face)) {
        double widest = 0;
        qsizetype chars = 0;
        // Going by code points counts a character outside the basic plane once, not as two
        // surrogates.
        for (char32_t c : s.toUcs4()) {
            widest = std::max(widest, fm.horizontalAdvance(QString::fromUcs4(&c, 1)));
            ++chars;
        }
        e.width = static_cast<double>(chars) * fm.height() * mmPerPx;
        e.height = widest * mmPerPx;
        e.ascent = e.height;
        return e;
    }
    e.width = fm.horizontalAdvance(s) * mmPerPx;
    e.height = fm.height() * mmPerPx;
    e.ascent = fm.ascent() * mmPerPx;
    return e;
}

}  // namespace nchi
