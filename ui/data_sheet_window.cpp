#include "ui/data_sheet_window.h"

namespace nchi {

DataSheetWindow::DataSheetWindow(AppState& state, Chooser& chooser, QWidget* parent) : QWidget(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("DataSheet"));
}

DataSheetWindow::~DataSheetWindow() = default;

}  // namespace nchi
