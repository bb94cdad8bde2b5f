// The data sheet window.
#pragma once

#include <QWidget>

#include "app/app_state.h"

namespace nchi {

class Chooser;

class DataSheetWindow : public QWidget {
    Q_OBJECT
public:
    DataSheetWindow(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~DataSheetWindow() override;

private:
    AppState& st_;
    Chooser& chooser_;
};

}  // namespace nchi
