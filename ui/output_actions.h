// The main window's part of the paged outputs: one item of the "印刷" menu
// and one toolbar button per registered output, in the registry's order,
// and the preview window each opens. The histogram figure opens FrmView,
// the data sheet DataSheetWindow; any other output the generic
// PagePreviewWindow.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/output_registry.h"
#include "ui/app_state.h"

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace nchi {

class Chooser;

// The preview windows of the outputs, one per output while it is open.
class OutputWindows : public QObject {
    Q_OBJECT
public:
    OutputWindows(AppState& state, Chooser& chooser, QObject* parent = nullptr);

    // Opens the output's preview, or brings it to the front when it is
    // open; the window lives until it is closed. Null when the user
    // cancelled reading the project's files.
    QWidget* show(const OutputKind& kind);
    // The open preview of an output (null when it is not open).
    QWidget* window(const std::string& id) const;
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
    std::map<std::string, QPointer<QWidget>> windows_;
};

using NamedActions = std::vector<std::pair<QString, QAction*>>;

// Adds the menu item of every registered output to the menu, each opening
// its preview through `windows`, and lists them in `named` by object name.
void AddOutputMenuItems(QMenu& menu, OutputWindows& windows, NamedActions& named);
// Adds the toolbar button of every registered output, each triggering (and
// enabled with) the menu item of the same output, and lists them in `named`
// by key.
void AddOutputToolButtons(QToolBar& toolbar, const std::function<QAction*(const QString&)>& menuItem,
                          NamedActions& named);

}  // namespace nchi
