#include "ui/output_actions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include "ui/data_sheet_window.h"
#include "ui/document_watcher.h"
#include "ui/frm_view.h"
#include "ui/page_preview_window.h"
#include "ui/progress_runner.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// What a page is drawn from: everything but the main window's own view,
// the changed flag, the presets and the printer.
constexpr Aspects kPictureAspects = kAspectBorings | kAspectStrata | kAspectFigure | kAspectHeaderFooter |
                                    kAspectOutput | kAspectData;

// The outputs with a preview window of their own.
QWidget* makeWindow(AppState& st, Chooser& chooser, const OutputKind& kind) {
    if (kind.Id == "figure") return new FrmView(st, chooser, nullptr);
    if (kind.Id == "sheet") return new DataSheetWindow(st, chooser, nullptr);
    return new PagePreviewWindow(st, chooser, kind, nullptr);
}

void refreshWindow(QWidget* window) {
    if (auto* view = qobject_cast<FrmView*>(window))
        view->refresh();
    else if (auto* pages = qobject_cast<PagePreviewWindow*>(window))
        pages->refresh();
}

void giveStatistics(QWidget* window, const StatisticsSource& source) {
    if (auto* view = qobject_cast<FrmView*>(window))
        view->setStatisticsSource(source);
    else if (auto* pages = qobject_cast<PagePreviewWindow*>(window))
        pages->setStatisticsSource(source);
}

}  // namespace

OutputWindows::OutputWindows(AppState& state, Chooser& chooser, QObject* parent)
    : QObject(parent), st_(state), chooser_(chooser) {
    // An open preview follows the project: it is drawn again, from the
    // statistics of the project as it is then, once the edits of one turn
    // of the event loop are done. The page set-up of the printer chosen
    // when it opened stays.
    auto* watcher = new DocumentWatcher(st_.doc, DocumentWatcher::Delivery::OncePerTurn, this);
    connect(watcher, &DocumentWatcher::changed, this, [this](unsigned aspects) {
        if (aspects & kPictureAspects) refreshAll();
    });
}

QWidget* OutputWindows::show(const OutputKind& kind) {
    QPointer<QWidget>& window = windows_[kind.Id];
    if (!window) {
        // a preview opened shows the files as they are now on disk, read
        // beside the window (a large project takes a moment)
        st_.doc.dataFilesChanged();
        if (!StatisticsWithProgress(qobject_cast<QWidget*>(parent()), st_.doc, qs(kind.Title))) return nullptr;
        window = makeWindow(st_, chooser_, kind);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (stats_) {
            giveStatistics(window, stats_);
            refreshWindow(window);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget* OutputWindows::window(const std::string& id) const {
    const auto w = windows_.find(id);
    return w == windows_.end() ? nullptr : w->second.data();
}

void OutputWindows::closeAll() {
    for (auto& [id, window] : windows_)
        if (window) window->close();
}

void OutputWindows::setStatisticsSource(StatisticsSource source) {
    stats_ = std::move(source);
    for (auto& [id, window] : windows_)
        if (window) giveStatistics(window, stats_);
}

void OutputWindows::refreshAll() {
    for (auto& [id, window] : windows_)
        if (window) refreshWindow(window);
}

void AddOutputMenuItems(QMenu& menu, OutputWindows& windows, NamedActions& named) {
    for (const OutputKind& kind : Outputs()) {
        QAction* a = menu.addAction(qs(kind.MenuCaption));
        a->setObjectName(qs(kind.MenuName));
        const std::string id = kind.Id;
        QObject::connect(a, &QAction::triggered, &windows, [&windows, id]() noexcept {
            try {
                // the registry may have changed since the menu was built
                if (const OutputKind* k = FindOutput(id)) windows.show(*k);
            } catch (...) {
                // no window: the main window stays as it was
            }
        });
        named.emplace_back(qs(kind.MenuName), a);
    }
}

void AddOutputToolButtons(QToolBar& toolbar, const std::function<QAction*(const QString&)>& menuItem,
                          NamedActions& named) {
    for (const OutputKind& kind : Outputs()) {
        QAction* target = menuItem(qs(kind.MenuName));
        if (!target) continue;
        QAction* a = toolbar.addAction(QIcon(qs(kind.ToolIcon)), qs(kind.ToolKey));
        a->setObjectName(qs(kind.ToolKey));
        a->setToolTip(qs(kind.ToolTip));
        a->setEnabled(target->isEnabled());
        QObject::connect(a, &QAction::triggered, target, &QAction::trigger);
        QObject::connect(target, &QAction::enabledChanged, a, &QAction::setEnabled);
        named.emplace_back(qs(kind.ToolKey), a);
    }
}

}  // namespace nchi
