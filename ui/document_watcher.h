// A window's ear on the project document: a Qt signal for every change, at
// once or gathered into one call per turn of the event loop.
#pragma once

#include <QObject>
#include <memory>

#include "core/document/project_document.h"

namespace nchi {

class DocumentWatcher : public QObject, public DocumentObserver {
    Q_OBJECT
public:
    enum class Delivery { AtOnce, OncePerTurn };
    DocumentWatcher(ProjectDocument& doc, Delivery delivery, QObject* parent);
    ~DocumentWatcher() override;
    DocumentWatcher(const DocumentWatcher&) = delete;
    DocumentWatcher& operator=(const DocumentWatcher&) = delete;

    void documentChanged(Aspects aspects) override;

signals:
    void changed(unsigned aspects);

private:
    ProjectDocument& doc_;
    std::weak_ptr<const int> alive_;
    Delivery delivery_;
    Aspects pending_ = 0;
};

}  // namespace nchi
