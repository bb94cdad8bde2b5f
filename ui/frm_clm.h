// The stratum classification editor.
#pragma once

#include <QWidget>

#include "app/app_state.h"

namespace nchi {

class Chooser;

// Holds the state and the chooser by reference, so both must outlive the widget.
class FrmClm : public QWidget {
    Q_OBJECT
public:
    FrmClm(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~FrmClm() override;

private:
    AppState& st_;
    Chooser& chooser_;
};

}  // namespace nchi
