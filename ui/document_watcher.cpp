#include "ui/document_watcher.h"

#include <QTimer>

namespace nchi {

DocumentWatcher::DocumentWatcher(ProjectDocument& doc, Delivery delivery, QObject* parent)
    : QObject(parent), doc_(doc), alive_(doc.lifetime()), delivery_(delivery) {
    doc_.addObserver(this);
}

DocumentWatcher::~DocumentWatcher() {
    // a window deleted late (after the event loop's turn) may outlive the
    // document it watched
    if (!alive_.expired()) doc_.removeObserver(this);
}

void DocumentWatcher::documentChanged(Aspects aspects) {
    if (delivery_ == Delivery::AtOnce) {
        emit changed(aspects);
        return;
    }
    const bool scheduled = pending_ != 0;
    pending_ |= aspects;
    if (scheduled) return;
    QTimer::singleShot(0, this, [this] {
        const Aspects now = pending_;
        pending_ = 0;
        if (now) emit changed(now);
    });
}

}  // namespace nchi
