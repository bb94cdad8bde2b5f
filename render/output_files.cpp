#include "render/output_files.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "render/qt_surface.h"

namespace nchi {

namespace {


std::string pageStep(int page) { return std::to_string(page) + "ページ"; }

QImage blankPicture(double widthMm, double heightMm, int dpi) {
    const int w = std::max(1, static_cast<int>(std::lround(widthMm / kMmPerInch * dpi)));
    const int h = std::max(1, static_cast<int>(std::lround(heightMm / kMmPerInch * dpi)));
    QImage image(w, h, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

// The page drawn on the printable area of a picture of the whole sheet.
QImage drawPicture(PagedOutput& output, int page, const PageContext& context, const QPageLayout& layout, int dpi,
                   PageOutcome& drawn) {
    const QRectF sheetMm = layout.fullRect(QPageLayout::Millimeter);
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    QImage sheet = blankPicture(sheetMm.width(), sheetMm.height(), dpi);
    QImage area = blankPicture(printable.width(), printable.height(), dpi);
    {
        QtPainterSurface surface(area);
        drawn = output.drawPage(surface, page, context);
    }
    QPainter painter(&sheet);
    painter.drawImage(QPointF(printable.left() / kMmPerInch * dpi, printable.top() / kMmPerInch * dpi), area);
    return sheet;
}

void writePdf(PagedOutput& output, const PageContext& context, const FileRequest& request, FileResult& result) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(request.Path));
    printer.setFullPage(false);
    printer.setPageLayout(request.Page ? *request.Page : output.pageLayout(1));
    bool written = false;
    {
        QtPainterSurface surface(printer);
        if (surface.isActive()) {
            written = true;
            for (int p = 1; p <= output.pageCount(); ++p) {
                if (!GoOn(request.progress, pageStep(p), p - 1, output.pageCount())) {
                    result.Cancelled = true;
                    printer.abort();
                    break;
                }
                if (p > 1 && !printer.newPage()) {
                    written = false;
                    break;
                }
                if (output.drawPage(surface, p, context) == PageOutcome::Empty) result.Drawn = PageOutcome::Empty;
            }
            surface.EndDoc();
            written = written && printer.printerState() != QPrinter::Error;
        }
    }
    if (result.Cancelled) {
        QFile::remove(QString::fromStdString(request.Path));
        return;
    }
    (written ? result.Written : result.Failed).push_back(request.Path);
}

}  // namespace

std::optional<FileFormat> FileFormatOf(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    for (FileFormat f : {FileFormat::Pdf, FileFormat::Svg, FileFormat::Png, FileFormat::Bmp})
        if (QLatin1Char('.') + suffix == QLatin1String(ExtensionOf(f))) return f;
    return std::nullopt;
}

const char* ExtensionOf(FileFormat format) {
    switch (format) {
        case FileFormat::Pdf: return ".pdf";
        case FileFormat::Svg: return ".svg";
        case FileFormat::Png: return ".png";
        case FileFormat::Bmp: return ".bmp";
    }
    return "";
}

std::vector<std::string> PictureFileNames(const PagedOutput& output, const std::string& path) {
    if (output.pictureFiles() == PictureFiles::OneFile) return {path};
    const QFileInfo info(QString::fromStdString(path));
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-');
    const QString suffix = QLatin1Char('.') + info.suffix();
    std::vector<std::string> names;
    for (int p = 1; p <= output.pageCount(); ++p)
        names.push_back((stem + QString::number(p) + suffix).toStdString());
    return names;
}

FileResult WriteOutputFile(PagedOutput& output, const PageContext& context, const FileRequest& request) {
    FileResult result;
    PageContext c = context;
    c.Target = request.Format == FileFormat::Png || request.Format == FileFormat::Bmp ? PageTarget::Picture
                                                                                       : PageTarget::Paper;
    c.PictureDpi = request.Dpi;
    if (request.Format == FileFormat::Pdf) {
        writePdf(output, c, request, result);
        return result;
    }
    const std::vector<std::string> names = PictureFileNames(output, request.Path);
    for (int p = 1; p <= static_cast<int>(names.size()); ++p) {
        if (!GoOn(request.progress, pageStep(p), p - 1, static_cast<std::int64_t>(names.size()))) {
            // the pages of one request belong together: none is kept
            for (const std::string& done : result.Written) QFile::remove(QString::fromStdString(done));
            for (const std::string& failed : result.Failed) QFile::remove(QString::fromStdString(failed));
            result.Written.clear();
            result.Failed.clear();
            result.Cancelled = true;
            return result;
        }
        const std::string& file = names[static_cast<size_t>(p - 1)];
        const QPageLayout layout = request.Page ? *request.Page : output.pageLayout(p);
        PageOutcome drawn = PageOutcome::Drawn;
        bool written = false;
        if (request.Format == FileFormat::Svg) {
            // the SVG picture covers the printable area
            const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
            QtPainterSurface surface(QString::fromStdString(file), printable.width(), printable.height());
            written = surface.isActive();
            if (written) drawn = output.drawPage(surface, p, c);
            surface.EndDoc();
            written = written && QFileInfo(QString::fromStdString(file)).size() > 0;
        } else {
            const QImage image = drawPicture(output, p, c, layout, request.Dpi, drawn);
            written = image.save(QString::fromStdString(file), request.Format == FileFormat::Bmp ? "BMP" : "PNG");
        }
        if (drawn == PageOutcome::Empty) result.Drawn = PageOutcome::Empty;
        (written ? result.Written : result.Failed).push_back(file);
    }
    return result;
}

}  // namespace nchi
