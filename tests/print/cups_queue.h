// The CUPS queue the printing tests print on (set up by scripts/print-queue,
// named by the test command through NCHI_PRINT_QUEUE and NCHI_PRINT_DIR),
// and the PDF tools that look at what it wrote.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/recording_surface.h"

namespace nchi::test {

struct CupsQueue {
    QString name;       // the queue
    QString dir;        // where it writes its PDF files
    QString skipReason; // why the printing tests cannot run here (empty: they can)

    static CupsQueue fromEnvironment() {
        CupsQueue q;
        q.name = qEnvironmentVariable("NCHI_PRINT_QUEUE");
        q.dir = qEnvironmentVariable("NCHI_PRINT_DIR");
        if (q.name.isEmpty() || q.dir.isEmpty()) {
            q.skipReason = qEnvironmentVariable("NCHI_PRINT_SKIP");
            if (q.skipReason.isEmpty())
                q.skipReason = QStringLiteral(
                    "no printer queue for the tests: run ./scripts/test, which sets up the cups-pdf queue");
        }
        return q;
    }

    QSet<QString> files() const {
        QSet<QString> out;
        for (const QString& f : QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files)) out.insert(f);
        return out;
    }

    bool queueIdle() const {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), name});
        p.waitForFinished(20000);
        return p.readAllStandardOutput().trimmed().isEmpty();
    }

    // The job number the queue puts at the end of each file's name.
    static int jobOf(const QString& file) {
        const auto m = QRegularExpression(QStringLiteral("job_(\\d+)\\.pdf$")).match(file);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

    // Waits until `count` PDF files that were not there `before` are
    // written and the queue is idle; returns them in job order (fewer when
    // the queue took longer than two minutes).
    QStringList waitForNew(const QSet<QString>& before, int count) const {
        QElapsedTimer t;
        t.start();
        QStringList found;
        while (t.elapsed() < 120000) {
            found.clear();
            for (const QString& f : files())
                if (!before.contains(f)) found << f;
            if (found.size() >= count && queueIdle()) {
                QThread::msleep(300);  // cups-pdf closes the file before the job ends
                break;
            }
            QThread::msleep(200);
        }
        std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return jobOf(a) < jobOf(b); });
        for (QString& f : found) f = QDir(dir).filePath(f);
        return found;
    }
};

struct PdfInfo {
    int pages = 0;
    double widthPt = 0, heightPt = 0;
};

inline PdfInfo pdfInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(20000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    if (size.hasMatch()) {
        info.widthPt = size.captured(1).toDouble();
        info.heightPt = size.captured(2).toDouble();
    }
    return info;
}

// Page `page` of a PDF file as a picture at `dpi` dots per inch.
inline QImage renderPage(const QString& path, int page, int dpi) {
    QTemporaryDir tmp;
    const QString prefix = tmp.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-singlefile"), path, prefix});
    p.waitForFinished(60000);
    (void)p.readAllStandardError();  // the glyph warnings of pdftoppm
    return QImage(prefix + QStringLiteral(".png"));
}

// Whether any pixel within `radius` pixels of a point given in millimetres
// from the sheet's top-left corner is dark.
inline bool inkNear(const QImage& image, double xMm, double yMm, int dpi, int radius = 3) {
    const int cx = static_cast<int>(xMm / 25.4 * dpi), cy = static_cast<int>(yMm / 25.4 * dpi);
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// The longest lines of a recording drawn at least `minDots` wide: the
// places where a printed page must have ink.
inline std::vector<Primitive> longestLines(const RecordingSurface& rec, int minDots, size_t count) {
    std::vector<Primitive> lines;
    for (const Primitive& p : rec.primitives)
        if (p.kind == PrimitiveKind::Line && p.widthDots >= minDots) lines.push_back(p);
    std::sort(lines.begin(), lines.end(), [](const Primitive& a, const Primitive& b) {
        return std::hypot(a.x2 - a.x1, a.y2 - a.y1) > std::hypot(b.x2 - b.x1, b.y2 - b.y1);
    });
    if (lines.size() > count) lines.resize(count);
    return lines;
}

// A landscape page arrives on portrait paper turned a quarter turn (as CUPS
// prints landscape jobs): a point of the landscape page, given in mm from
// its top-left corner, on the portrait picture, turned clockwise or
// anticlockwise.
inline bool inkNearTurned(const QImage& image, double xMm, double yMm, double landscapeWidthMm,
                          double landscapeHeightMm, bool clockwise, int dpi) {
    return clockwise ? inkNear(image, landscapeHeightMm - yMm, xMm, dpi)
                     : inkNear(image, yMm, landscapeWidthMm - xMm, dpi);
}

}  // namespace nchi::test
