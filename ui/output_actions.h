// The main window's part of the paged outputs: one item of the "印刷" menu
// and one toolbar button per registered output, in the registry's order,
// and the preview window each opens (PagePreviewWindow, with the texts and
// abilities the output's registration declares).
#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <string>

#include "render/output_registry.h"
#include "ui/app_state.h"

class QMenu;
class QToolBar;

namespace nchi {

class Chooser;
class CommandList;
class PagePreviewWindow;

// The preview windows of the outputs, one per output while it is open.
class OutputWindows : public QObject {
    Q_OBJECT
public:
    OutputWindows(AppState& state, Chooser& chooser, QObject* parent = nullptr);

    // Opens the output's preview, or brings it to the front when it is
    // open; the window lives until it is closed. Null when the user
    // cancelled reading the project's files.
    PagePreviewWindow* show(const OutputKind& kind);
    // The open preview of an output (null when it is not open).
    PagePreviewWindow* window(const std::string& id) const;
    void closeAll();

    // Where every preview, open or opened later, takes its statistics.
    void setStatisticsSource(StatisticsSource source);
    // Redraws every open preview from the current project, settings and
    // statistics.
    void refreshAll();

private:
    AppState& st_;
    Chooser& chooser_;
    StatisticsSource stats_;
    std::map<std::string, QPointer<PagePreviewWindow>> windows_;
};

// Adds the menu item of every registered output to the menu, each opening
// its preview through `windows`, to the window's commands by object name.
void AddOutputMenuItems(QMenu& menu, OutputWindows& windows, CommandList& commands);
// Adds the toolbar button of every registered output, each triggering (and
// enabled with) the menu item of the same output, to the window's commands
// by key.
void AddOutputToolButtons(QToolBar& toolbar, CommandList& commands);

}  // namespace nchi
