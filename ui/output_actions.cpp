#include "ui/output_actions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "ui/document_watcher.h"
#include "ui/page_preview_window.h"
#include "ui/progress_runner.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

namespace nchi {

namespace {

// What a page is drawn from: everything but the main window's own view,
// the changed flag, the presets and the printer.
constexpr Aspects kPictureAspects = kAspectBorings | kAspectStrata | kAspectFigure | kAspectHeaderFooter |
                                    kAspectOutput | kAspectData | kAspectDesign;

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

PagePreviewWindow* OutputWindows::show(const OutputKind& kind) {
    QPointer<PagePreviewWindow>& window = windows_[kind.Id];
    if (!window) {
        // a preview opened shows the files as they are now on disk, read
        // beside the window (a large project takes a moment)
        st_.doc.dataFilesChanged();
        if (!StatisticsWithProgress(qobject_cast<QWidget*>(parent()), st_.doc, qs(kind.Title))) return nullptr;
        window = new PagePreviewWindow(st_, chooser_, kind, nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (stats_) {
            window->setStatisticsSource(stats_);
            window->refresh();
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

PagePreviewWindow* OutputWindows::window(const std::string& id) const {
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
        if (window) window->setStatisticsSource(stats_);
}

void OutputWindows::refreshAll() {
    for (auto& [id, window] : windows_)
        if (window) window->refresh();
}

void AddOutputMenuItems(QMenu& menu, OutputWindows& windows, CommandList& commands) {
    for (const OutputKind& kind : Outputs()) {
        QAction* a = commands.addItem(menu, qs(kind.MenuName), qs(kind.MenuCaption));
        const std::string id = kind.Id;
        const QPointer<QWidget> window = MenuWindow(menu);
        QObject::connect(a, &QAction::triggered, &windows, [&windows, id, window, command = CommandName(a->text())] {
            Guarded(window.data(), command, [&] {
                // the registry may have changed since the menu was built
                if (const OutputKind* k = FindOutput(id)) windows.show(*k);
            });
        });
    }
}

void AddOutputToolButtons(QToolBar& toolbar, CommandList& commands) {
    for (const OutputKind& kind : Outputs())
        if (QAction* target = commands.item(qs(kind.MenuName)))
            commands.addButton(toolbar, qs(kind.ToolKey), qs(kind.ToolTip), qs(kind.ToolIcon), target);
}

}  // namespace nchi
