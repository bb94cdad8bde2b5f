// A window that opens a file dropped on it: exactly one local file of a
// kind it takes; anything else is refused by the cursor. The window's text
// boxes leave such drops to it (they would insert the file's address).
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace nchi {

// The one local file (or folder) a drag carries; none for several, for
// anything but local files.
std::optional<QString> DroppedPath(const QMimeData* mime);

class FileDropTarget : public QObject {
public:
    // `accepts` says whether a regular file may be dropped, `open` opens it
    // (after the drop has ended: it may ask the user first).
    FileDropTarget(QWidget* window, std::function<bool(const QString&)> accepts,
                   std::function<void(const QString&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> acceptable(const QMimeData* mime) const;

    QWidget* window_;
    std::function<bool(const QString&)> accepts_;
    std::function<void(const QString&)> open_;
};

}  // namespace nchi
