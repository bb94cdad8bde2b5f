/*
 * Turns a paged output into files on disk, either one PDF holding the whole output or picture
 * files listed by PictureFileNames. WriteOutputFile sets the page target, then hands a PDF to
 * writePdf or loops over the picture names itself. Both routes draw into the temporary path of a
 * ReplacingFile and call commit only when the drawing is done. What became of each path is
 * gathered in one FileResult, which the caller has to read because nothing is thrown here.
 */
#include "render/output_files.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/fileio.h"
#include "render/qt_surface.h"

namespace nchi {

namespace {


std::string pageStep(int page) { return std::to_string(page) + "ページ"; }

// Millimetres become pixels by way of inches, rounded to the nearest: 210 mm at 150 dpi is
// 1240.16, so 1240 pixels. The lower bound of 1 avoids a null QImage, which cannot be painted on.
QImage blankPicture(double widthMm, double heightMm, int dpi) {
    const int w = std::max(1, static_cast<int>(std::lround(widthMm / kMmPerInch * dpi)));
    const int h = std::max(1, static_cast<int>(std::lround(heightMm / kMmPerInch * dpi)));
    QImage image(w, h, QImage::Format_RGB32);
    // Qt keeps a picture's resolution in dots per metre: 150 dpi gives 5905.5, stored as 5906,
    // which Qt reports as 150 dpi again.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // A new QImage has undefined pixels, so the ground must be filled before drawing.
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
        // The block ends the surface's life before the picture it draws on is read below.
        QtPainterSurface surface(area);
        drawn = output.drawPage(surface, page, context);
    }
    QPainter painter(&sheet);
    // The offset is the paper's margin in pixels: 10 mm at 150 dpi is about 59.
    painter.drawImage(QPointF(printable.left() / kMmPerInch * dpi, printable.top() / kMmPerInch * dpi), area);
    return sheet;
}

void writePdf(PagedOutput& output, const PageContext& context, const FileRequest& request, FileResult& result) {
    // written beside the file asked for, which it replaces once complete
    ReplacingFile file(request.Path);
    bool written = false;
    if (file.ok()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.temporaryPath()));
        printer.setFullPage(false);
        // The layout is set before the surface starts on the printer. One layout serves the whole
        // document, so without a requested paper page 1 decides.
        printer.setPageLayout(request.Page ? *request.Page : output.pageLayout(1));
        QtPainterSurface surface(printer);
        if (surface.isActive()) {
            written = true;
            for (int p = 1; p <= output.pageCount(); ++p) {
                // Asked before the page is drawn, so the count passed on is the pages finished, 0
                // for the first.
                if (!GoOn(request.progress, pageStep(p), p - 1, output.pageCount())) {
                    result.Cancelled = true;
                    break;
                }
                // The printer already stands on its first page; asking for a new one there would
                // put a blank page in front.
                if (p > 1 && !printer.newPage()) {
                    written = false;
                    break;
                }
                if (output.drawPage(surface, p, context) == PageOutcome::Empty) result.Drawn = PageOutcome::Empty;
            }
            // The document must be ended before the printer's state is judged and the file
            // committed, since the end of a PDF is written only then.
            surface.EndDoc();
            written = written && printer.printerState() != QPrinter::Error;
        }
    }
    if (result.Cancelled) return;  // the temporary file goes with `file`
    written = written && file.commit().ok;
    (written ? result.Written : result.Failed).push_back(request.Path);
}

}  // namespace

// Only the last suffix counts and case is ignored: "a.b.PDF" gives Pdf. A name without a suffix
// compares as "." and matches nothing.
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

// The number goes before the last suffix, so "out/a.b.png" becomes "out/a.b-1.png". A bare "a.png"
// becomes "./a-1.png", as QFileInfo gives "." for its folder.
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
    // SVG counts as paper here, together with PDF; only the pixel formats are drawn as pictures.
    c.Target = request.Format == FileFormat::Png || request.Format == FileFormat::Bmp ? PageTarget::Picture
                                                                                       : PageTarget::Paper;
    c.PictureDpi = request.Dpi;
    if (request.Format == FileFormat::Pdf) {
        writePdf(output, c, request, result);
        return result;
    }
    // every page is written beside its file first; the files replace the
    // earlier ones together once all are written, so a cancel leaves them all
    // as they were
    const std::vector<std::string> names = PictureFileNames(output, request.Path);
    // Keeps the temporary files alive until the commits at the end; the early return on a cancel
    // destroys them uncommitted.
    std::vector<std::pair<std::string, std::unique_ptr<ReplacingFile>>> drawnFiles;
    for (int p = 1; p <= static_cast<int>(names.size()); ++p) {
        // The last chance to stop is before the last page; the commits are not interrupted.
        if (!GoOn(request.progress, pageStep(p), p - 1, static_cast<std::int64_t>(names.size()))) {
            result.Cancelled = true;
            return result;
        }
        const std::string& name = names[static_cast<size_t>(p - 1)];
        auto file = std::make_unique<ReplacingFile>(name);
        const QString part = QString::fromStdString(file->temporaryPath());
        // Unlike in a PDF, each page may bring a paper of its own.
        const QPageLayout layout = request.Page ? *request.Page : output.pageLayout(p);
        PageOutcome drawn = PageOutcome::Drawn;
        bool written = false;  // stays false when the temporary file could not be made
        if (file->ok() && request.Format == FileFormat::Svg) {
            // the SVG picture covers the printable area
            const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
            QtPainterSurface surface(part, printable.width(), printable.height());
            written = surface.isActive();
            if (written) drawn = output.drawPage(surface, p, c);
            // Ended before the size is read, so that the check sees the finished file; an empty
            // one counts as failed.
            surface.EndDoc();
            written = written && QFileInfo(part).size() > 0;
        } else if (file->ok()) {
            const QImage image = drawPicture(output, p, c, layout, request.Dpi, drawn);
            // The format is named because QImage would otherwise guess it from the suffix of the
            // temporary name.
            written = image.save(part, request.Format == FileFormat::Bmp ? "BMP" : "PNG");
        }
        if (drawn == PageOutcome::Empty) result.Drawn = PageOutcome::Empty;
        if (written)
            drawnFiles.emplace_back(name, std::move(file));
        else
            result.Failed.push_back(name);
    }
    for (auto& [name, file] : drawnFiles) (file->commit().ok ? result.Written : result.Failed).push_back(name);
    return result;
}

}  // namespace nchi
