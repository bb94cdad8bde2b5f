/*
 * Filters the drag and drop events of one window. Moving and dropping both go through acceptable,
 * so the cursor shows the same verdict that the drop will get. An accepted path is opened from a
 * zero timer, once the drop event has been handled.
 */
#include "ui/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "ui/ui_text.h"

namespace nchi {

// Checks only the shape of the drag; a folder passes here and is turned away by isFile in
// acceptable.
std::optional<QString> DroppedPath(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return std::nullopt;
    return mime->urls().front().toLocalFile();
}

FileDropTarget::FileDropTarget(QWidget* window, std::function<bool(const QString&)> accepts,
                               std::function<void(const QString&)> open)
    : QObject(window), window_(window), accepts_(std::move(accepts)), open_(std::move(open)) {
    window->setAcceptDrops(true);
    // Reaches only the boxes that exist now, so construct this after the window's controls.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->setAcceptDrops(false);
    window->installEventFilter(this);
}

std::optional<QString> FileDropTarget::acceptable(const QMimeData* mime) const {
    const std::optional<QString> path = DroppedPath(mime);
    if (!path || !QFileInfo(*path).isFile() || !accepts_(*path)) return std::nullopt;
    return path;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (acceptable(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<QString> path = acceptable(drop->mimeData());
            if (!path) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // after the drop: opening may ask about the changes first
            QTimer::singleShot(0, window_, [window = window_, open = open_, file = *path] {
                Guarded(window, QStringLiteral("ファイルを開く（%1）").arg(file), [&] { open(file); });
            });
            return true;
        }
        default: return false;
    }
}

}  // namespace nchi
